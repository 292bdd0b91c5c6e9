#include "CatalogPlanPaint.h"

#include "Codec.h"
#include "DeviceMetricsQt.h"
#include "FontConvert.h"
#include "ObjectSymbolPaint.h"
#include "StarLayer.h"

#include <QFontMetrics>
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

void PaintCatalogPlan(QPainter& dc, const CatalogDrawPlan& plan, const CStarLayer& starLayer,
                      const ColourTable& colours, const FontTable& fonts, int colourMode) {
    if (plan.Items.empty()) return;
    dc.save();
    const QPaintDevice* device = dc.device();
    const int dpiY = device ? device->logicalDpiY() : 96;
    dc.setFont(FontFromLogFont(fonts[kFontDeepSkyLabels], dpiY));
    const QFontMetrics metrics(dc.font(), device);
    const QColor text = ToQColor(plan.TextColour);
    dc.setBrush(Qt::NoBrush);
    dc.setBackgroundMode(Qt::TransparentMode);

    QPen solid, dotted;
    ColourRef penColour = 0;
    for (const CatalogDrawItem& item : plan.Items) {
        if (item.NewPens || item.PenColour != penColour) {
            penColour = item.PenColour;
            solid = QPen(ToQColor(penColour), 0, Qt::SolidLine);
            dotted = QPen(ToQColor(penColour), 0, Qt::DotLine);
        }
        switch (item.Symbol) {
            case CatalogDrawItem::Kind::BuiltIn:
                PaintSymbol(dc, item.BuiltIn, solid, dotted);
                break;
            case CatalogDrawItem::Kind::Star:
                // The star carries its own label.
                starLayer.DrawStarSymbol(dc, item.X, item.Y, item.Magnitude, item.Label.c_str(), penColour,
                                         colours[kColourStarLabels], fonts[kFontVariableStarLabels],
                                         colourMode);
                dc.setFont(FontFromLogFont(fonts[kFontDeepSkyLabels], dpiY));
                dc.setBrush(Qt::NoBrush);
                continue;
            case CatalogDrawItem::Kind::User:
                dc.setPen(solid);
                for (const UserSymbolShape& s : item.User.Shapes) {
                    if (s.Ellipse)
                        dc.drawEllipse(GdiBoxRect(s.X1, s.Y1, s.X2, s.Y2));
                    else
                        dc.drawLine(s.X1, s.Y1, s.X2, s.Y2);
                }
                break;
        }
        if (item.LabelTop < 0 || item.Label.empty()) continue;
        const QString label = FromCp1252(item.Label);
        dc.setPen(text);
        const int width = metrics.horizontalAdvance(label);
        dc.drawText(item.X - width / 2, item.LabelTop + metrics.ascent(), label);
    }
    dc.restore();
}
