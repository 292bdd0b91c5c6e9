#include "CatalogPlanPaint.h"

#include "Codec.h"
#include "DeviceMetricsQt.h"
#include "FontConvert.h"
#include "ObjectSymbolPaint.h"
#include "StarBitmaps.h"
#include "StarCanvas.h"
#include "StarLayer.h"

#include <QCoreApplication>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <unordered_map>

DeviceMetrics PainterMetrics(const QPainter& dc) {
    DeviceMetrics m;
    if (const QPaintDevice* device = dc.device()) {
        m = MetricsFromPaintDevice(*device);
        m.isPrinter = device->devType() == QInternal::Printer;
    }
    return m;
}

namespace {

QFont LabelFont(const QPainter& dc, const FontTable& fonts, int font = kFontDeepSkyLabels) {
    const QPaintDevice* device = dc.device();
    return FontFromLogFont(fonts[static_cast<size_t>(font)], device ? device->logicalDpiY() : 96);
}

// The star layer's star drawing run on a canvas that draws nothing: it answers as a picture's
// canvas does (resolution, bitmaps) and keeps the label the layer sets, where and in what colour.
class CStarLabelPlace final : public CStarCanvas {
public:
    CStarLabelPlace(const QPaintDevice& device, const CStarBitmaps& bitmaps)
        : m_DpiX(device.logicalDpiX()), m_DpiY(device.logicalDpiY()), m_Bitmaps(bitmaps) {}

    int DpiX() const override { return m_DpiX; }
    int DpiY() const override { return m_DpiY; }
    bool IsRasterDisplay() const override { return true; }  // a picture in memory
    StarFontMetrics FontMetrics(StarFont) const override { return {}; }
    int Text(StarFont font, int x, int y, const std::string& text, ColourRef colour) override {
        Label = {font, x, y, text, colour};
        HasLabel = true;
        return 0;
    }
    void Pixel(int, int, ColourRef) override {}
    void Ellipse(int, int, int, int, ColourRef, bool, ColourRef) override {}
    void Line(int, int, int, int, const ColourEntry&) override {}
    int BitmapCount() const override { return m_Bitmaps.Count(); }
    int BitmapWidth(int n) const override {
        int width = 0, height = 0;
        m_Bitmaps.GetSize(n, &width, &height);
        return width;
    }
    void Bitmap(int, int, int, ColourRef, int) override {}

    struct Placed {
        StarFont Font = StarFont::Symbol;
        int X = 0, Y = 0;
        std::string Text;
        ColourRef Colour = 0;
    };
    Placed Label;
    bool HasLabel = false;

private:
    int m_DpiX, m_DpiY;
    const CStarBitmaps& m_Bitmaps;
};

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
            if (m_Target) {
                PaintStarOnPicture(item);
                return;
            }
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

// The glyphs star labels shape to in a font on a device, kept from chart to chart (a chart draws
// the same labels at every redraw); a bounded number of labels and fonts.
constexpr size_t kMaxShapedLabels = 1 << 16;
struct ShapedLabels {
    std::unordered_map<std::string, QList<QGlyphRun>> Runs;
};

static ShapedLabels& ShapedLabelsOf(const QFont& font, const QPaintDevice* device) {
    // One table per drawing thread, freed when the thread ends; the main thread's, freed after
    // the application object, is kept (glyph runs must not outlive it).
    struct Tables {
        std::unordered_map<QString, ShapedLabels>* byFont = new std::unordered_map<QString, ShapedLabels>;
        ~Tables() {
            if (QCoreApplication::instance()) delete byFont;
        }
    };
    thread_local Tables tables;
    const QString key = font.key() + QChar(0x1F) + QString::number(device ? device->logicalDpiY() : 96);
    auto& byFont = *tables.byFont;
    if (byFont.size() >= 16 && byFont.find(key) == byFont.end()) byFont.clear();
    return byFont[key];
}

// Shaping each star's label again at every redraw costs as much as setting all the other labels:
// the glyphs a label's text shapes to are kept from chart to chart and set where the star layer
// itself would put the text.
void CCatalogPainter::PaintStarOnPicture(const CatalogDrawItem& item) {
    CStarLabelPlace place(*m_Dc.device(), m_Stars.Bitmaps ? *m_Stars.Bitmaps : ProgramStarBitmaps());
    m_Stars.DrawStarSymbol(place, item.X, item.Y, item.Magnitude, item.Label.c_str(), m_PenColour,
                           m_Colours[kColourStarLabels], m_Mode);
    // A label in another of the star layer's fonts is left to the star layer.
    const bool kept = place.HasLabel && place.Label.Font == StarFont::Symbol;
    m_Stars.DrawStarSymbol(m_Dc, item.X, item.Y, item.Magnitude, kept ? "" : item.Label.c_str(), m_PenColour,
                           m_Colours[kColourStarLabels], m_Fonts[kFontVariableStarLabels], m_Mode);
    if (!kept || place.Label.Text.empty()) return;
    if (!m_StarFont) {
        m_StarFont = LabelFont(m_Dc, m_Fonts, kFontVariableStarLabels);
        m_StarAscent = QFontMetrics(*m_StarFont, m_Dc.device()).ascent();
        m_StarLabels = &ShapedLabelsOf(*m_StarFont, m_Dc.device());
    }
    auto it = m_StarLabels->Runs.find(place.Label.Text);
    if (it == m_StarLabels->Runs.end()) {
        if (m_StarLabels->Runs.size() >= kMaxShapedLabels) m_StarLabels->Runs.clear();
        QTextLayout layout(FromCp1252(place.Label.Text), *m_StarFont, m_Dc.device());
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        QList<QGlyphRun> runs = layout.glyphRuns();
        // The runs' glyphs stand on the line's baseline; the text is drawn on the font's.
        for (QGlyphRun& run : runs) {
            QList<QPointF> positions = run.positions();
            for (QPointF& p : positions)
                p.ry() -= line.ascent();
            run.setPositions(positions);
        }
        it = m_StarLabels->Runs.emplace(place.Label.Text, std::move(runs)).first;
    }
    m_Dc.setPen(QPen(ToQColor(place.Label.Colour & 0xFFFFFF), 0));
    for (const QGlyphRun& run : it->second)
        m_Dc.drawGlyphRun(QPointF(place.Label.X, place.Label.Y + m_StarAscent), run);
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
