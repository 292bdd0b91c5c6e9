// The deep-sky layer's painting on a QPainter: a CSymbolCanvas over the painter, with the layer's
// pens, label font and text colour for the colour mode, through which the layer's drawing rules
// paint; star symbols go to the star layer.
#include "Codec.h"
#include "DeepSkyCatalog.h"
#include "DeepSkyLayer.h"
#include "DeviceMetricsQt.h"
#include "FontConvert.h"
#include "MapProjection.h"
#include "ObjectSymbolPaint.h"
#include "StarLayer.h"
#include "SymbolCanvas.h"
#include "SymbolRaster.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

#include <optional>

namespace {

// Black on white for printing, red for night vision.
ColourRef ModeColour(ColourRef colour, int colourMode) {
    if (colourMode == kColourModeMono) return RGBColour(0, 0, 0);
    if (colourMode == kColourModeRed) return RGBColour(255, 0, 0);
    return colour;
}

class CQtDeepSkyCanvas final : public CSymbolCanvas {
public:
    CQtDeepSkyCanvas(QPainter& painter, const CStarLayer& stars, const ColourTable& colours,
                     const FontTable& fonts, int colourMode)
        : m_Painter(painter),
          m_Stars(stars),
          m_StarColour(colours[kColourStarSymbols].colour),
          m_StarLabel(colours[kColourStarLabels]),
          m_StarFont(fonts[kFontVariableStarLabels]),
          m_Mode(colourMode),
          m_Metrics(painter.font()) {
        const QColor colour = ToQColor(ModeColour(colours[kColourDeepSkySymbols].colour, colourMode));
        m_Solid = QPen(colour, 0, Qt::SolidLine);
        m_Dotted = QPen(colour, 0, Qt::DotLine);
        m_Text = ToQColor(ModeColour(colours[kColourDeepSkyLabels].colour, colourMode));
        const QPaintDevice* device = painter.device();
        const int dpiY = device ? device->logicalDpiY() : 96;
        m_Width = device ? device->width() : 0;
        m_Height = device ? device->height() : 0;
        m_Painter.setFont(FontFromLogFont(fonts[kFontDeepSkyLabels], dpiY));
        m_Metrics = QFontMetrics(m_Painter.font(), device);
        m_Painter.setBrush(Qt::NoBrush);
        m_Painter.setBackgroundMode(Qt::TransparentMode);
        m_Painter.setPen(m_Solid);
        if (QImage* image = CSymbolRaster::TargetOf(painter))
            m_Raster.emplace(*image, colour, m_Text, m_Painter.font());
    }

    int Width() const override { return m_Width; }
    int Height() const override { return m_Height; }

    void Symbol(const SymbolGeometry& symbol) override {
        if (m_Raster) {
            m_Raster->Symbol(symbol);
            return;
        }
        PaintSymbol(m_Painter, symbol, m_Solid, m_Dotted);
        m_PenIsText = false;
    }

    void StarSymbol(int x, int y, int16_t magnitude, const std::string& label) override {
        m_Stars.DrawStarSymbol(m_Painter, x, y, magnitude, label.c_str(), m_StarColour, m_StarLabel,
                               m_StarFont, m_Mode);
        m_PenIsText = false;
    }

    int TextWidth(const std::string& text) override {
        return m_Raster ? m_Raster->TextWidth(text) : m_Metrics.horizontalAdvance(FromCp1252(text));
    }
    int TextHeight() override { return m_Metrics.height(); }

    void Text(int left, int top, const std::string& text) override {
        if (m_Raster) {
            m_Raster->Text(left, top, text);
            return;
        }
        if (top > m_Height || top + m_Metrics.height() < 0 || left > m_Width) return;
        const QString q = FromCp1252(text);
        if (left + m_Metrics.horizontalAdvance(q) < 0) return;
        if (!m_PenIsText) {
            m_Painter.setPen(m_Text);
            m_PenIsText = true;
        }
        m_Painter.drawText(left, top + m_Metrics.ascent(), q);
    }

    void SelectOutlinePen(bool dotted) override {
        m_OutlineDotted = dotted;
        if (m_Raster) return;
        m_Painter.setPen(dotted ? m_Dotted : m_Solid);
        m_PenIsText = false;
    }
    void MoveTo(int x, int y) override { m_Position = QPoint(x, y); }
    void LineTo(int x, int y) override {
        const QPoint to(x, y);
        if (m_Raster)
            m_Raster->Line(m_Position.x(), m_Position.y(), x, y, m_OutlineDotted);
        else
            m_Painter.drawLine(m_Position, to);
        m_Position = to;
    }

private:
    QPainter& m_Painter;
    const CStarLayer& m_Stars;
    ColourRef m_StarColour;
    ColourEntry m_StarLabel;
    LogFont m_StarFont;
    int m_Mode;
    QPen m_Solid, m_Dotted;
    QColor m_Text;
    QFontMetrics m_Metrics;
    int m_Width = 0, m_Height = 0;
    bool m_PenIsText = false;
    bool m_OutlineDotted = false;
    QPoint m_Position;
    // Straight into the picture's pixels where that gives the same result (SymbolRaster.h).
    std::optional<CSymbolRaster> m_Raster;
};

}  // namespace

void CDeepSkyLayer::Draw(QPainter& dc, const CDeepSkyCatalog& catalog, const CMapProjection& projection,
                         const CStarLayer& starLayer, const ColourTable* colours, const FontTable* fonts,
                         bool /*daylight*/, int colourMode) const {
    if (Visible == 0 || !colours || !fonts || (Items.empty() && OutlineScreen.empty())) return;
    dc.save();
    {
        DeviceMetrics metrics;
        if (const QPaintDevice* device = dc.device()) metrics = MetricsFromPaintDevice(*device);
        CQtDeepSkyCanvas canvas(dc, starLayer, *colours, *fonts, colourMode);
        DrawObjects(canvas, catalog, MeasureSymbols(metrics, projection));
    }
    dc.restore();
}
