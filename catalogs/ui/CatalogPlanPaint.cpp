#include "CatalogPlanPaint.h"

#include "Codec.h"
#include "DeviceMetricsQt.h"
#include "FontConvert.h"
#include "ObjectSymbolPaint.h"
#include "StarLayer.h"

#include <QPaintDevice>
#include <QPainter>

DeviceMetrics PainterMetrics(const QPainter& dc) {
    DeviceMetrics m;
    if (const QPaintDevice* device = dc.device()) {
        m = MetricsFromPaintDevice(*device);
        m.isPrinter = device->devType() == QInternal::Printer;
    }
    return m;
}

namespace {

QFont LabelFont(const QPainter& dc, const FontTable& fonts) {
    const QPaintDevice* device = dc.device();
    return FontFromLogFont(fonts[kFontDeepSkyLabels], device ? device->logicalDpiY() : 96);
}

}  // namespace

CCatalogPainter::CCatalogPainter(QPainter& dc, const CStarLayer& starLayer, const ColourTable& colours,
                                 const FontTable& fonts, int colourMode, ColourRef textColour)
    : m_Dc(dc),
      m_Stars(starLayer),
      m_Colours(colours),
      m_Fonts(fonts),
      m_Mode(colourMode),
      m_Font(LabelFont(dc, fonts)),
      m_Metrics(m_Font, dc.device()),
      m_Text(ToQColor(textColour)) {
    m_Dc.save();
    const QPaintDevice* device = dc.device();
    m_Device = device ? QRect(0, 0, device->width(), device->height()) : QRect();
    if (dc.hasClipping()) m_Device &= dc.clipBoundingRect().toAlignedRect();
    m_Dc.setFont(m_Font);
    m_Dc.setBrush(Qt::NoBrush);
    m_Dc.setBackgroundMode(Qt::TransparentMode);
    m_Target = CSymbolRaster::TargetOf(dc);
}

CCatalogPainter::~CCatalogPainter() {
    m_Dc.restore();
}

void CCatalogPainter::SetPens(ColourRef colour) {
    m_PenColour = colour;
    m_HavePens = true;
    const QColor pen = ToQColor(colour);
    m_Solid = QPen(pen, 0, Qt::SolidLine);
    m_Dotted = QPen(pen, 0, Qt::DotLine);
    if (m_Target) m_Raster.emplace(*m_Target, pen, m_Text, m_Font);
}

void CCatalogPainter::Paint(const CatalogDrawItem& item) {
    if (!m_HavePens || item.NewPens || item.PenColour != m_PenColour) SetPens(item.PenColour);
    switch (item.Symbol) {
        case CatalogDrawItem::Kind::BuiltIn:
            if (m_Raster)
                m_Raster->Symbol(item.BuiltIn);
            else
                PaintSymbol(m_Dc, item.BuiltIn, m_Solid, m_Dotted);
            break;
        case CatalogDrawItem::Kind::Star:
            // The star carries its own label, in its own pens and font.
            m_Stars.DrawStarSymbol(m_Dc, item.X, item.Y, item.Magnitude, item.Label.c_str(), m_PenColour,
                                   m_Colours[kColourStarLabels], m_Fonts[kFontVariableStarLabels], m_Mode);
            return;
        case CatalogDrawItem::Kind::User:
            if (!m_Raster) m_Dc.setPen(m_Solid);
            for (const UserSymbolShape& s : item.User.Shapes) {
                if (m_Raster) {
                    if (s.Ellipse)
                        m_Raster->Ellipse(s.X1, s.Y1, s.X2, s.Y2, false);
                    else
                        m_Raster->Line(s.X1, s.Y1, s.X2, s.Y2, false);
                } else if (s.Ellipse) {
                    m_Dc.drawEllipse(GdiBoxRect(s.X1, s.Y1, s.X2, s.Y2));
                } else {
                    m_Dc.drawLine(s.X1, s.Y1, s.X2, s.Y2);
                }
            }
            break;
    }
    if (item.LabelTop >= 0 && !item.Label.empty()) PaintLabel(item.X, item.LabelTop, item.Label);
}

void CCatalogPainter::PaintLabel(int x, int top, const std::string& label) {
    if (m_Raster) {
        m_Raster->Text(x - m_Raster->TextWidth(label) / 2, top, label);
        return;
    }
    // Nothing to set for a label outside what can be seen.
    if (top > m_Device.bottom() || top + m_Metrics.height() < m_Device.top()) return;
    const QString text = FromCp1252(label);
    const int width = m_Metrics.horizontalAdvance(text);
    const int left = x - width / 2;
    if (left > m_Device.right() || left + width < m_Device.left()) return;
    m_Dc.setPen(m_Text);
    m_Dc.drawText(left, top + m_Metrics.ascent(), text);
}

void PaintCatalogPlan(QPainter& dc, const CatalogDrawPlan& plan, const CStarLayer& starLayer,
                      const ColourTable& colours, const FontTable& fonts, int colourMode) {
    if (plan.Items.empty()) return;
    CCatalogPainter painter(dc, starLayer, colours, fonts, colourMode, plan.TextColour);
    for (const CatalogDrawItem& item : plan.Items)
        painter.Paint(item);
}
