// Painting a catalogue layer's drawing items (CatalogSymbolPlan.h) on a QPainter: the one painter
// that the user data catalogs' and the quick catalog's layers share.
#pragma once

#include "CatalogSymbolPlan.h"
#include "DeviceMetrics.h"
#include "FontTables.h"

#include <QFont>
#include <QImage>
#include <QPen>
#include <QRawFont>
#include <QRect>

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CStarLayer;
class QPainter;

// Symbols with a solid and a dotted pen in each item's colour (made anew where the colour
// changes), stars through the star layer (its symbol colour, the star label colour and the
// variable-star label font of the tables), and labels in the label font (entry 9) and the label
// colour, centred on the object with their top at the label top. Hollow shapes and a transparent
// background; the painter's state is restored when the painter goes.
//
// Labels are set glyph by glyph from the font, without kerning, as a text line of the program's
// own drawing always was; a label with a character the font lacks is set by the text layout.
//
// A picture in memory, painted without transformation, clipping or opacity (the chart's image),
// takes the symbols of the default sizes, which most objects have, as stamps drawn once each, and
// the labels' glyphs straight into its pixels; the same shapes and glyphs as the painter draws.
class CCatalogPainter {
public:
    CCatalogPainter(QPainter& dc, const CStarLayer& starLayer, const ColourTable& colours,
                    const FontTable& fonts, int colourMode, ColourRef textColour);
    ~CCatalogPainter();
    CCatalogPainter(const CCatalogPainter&) = delete;
    CCatalogPainter& operator=(const CCatalogPainter&) = delete;

    void Paint(const CatalogDrawItem& item);

private:
    void PaintLabel(int x, int top, const std::string& label);
    // The glyph table, made when the first label is set.
    void PrepareGlyphs();
    // The symbol from its stamp; false when it is drawn by the painter instead.
    bool StampSymbol(const SymbolGeometry& symbol, int x, int y);
    void Stamp(const QImage& image, int x, int y);
    // The glyphs of a label into the picture, the first one's origin at (left, baseline).
    void BlitLabel(double left, double baseline, const std::string& label);

    QPainter& m_Dc;
    const CStarLayer& m_Stars;
    const ColourTable& m_Colours;
    const FontTable& m_Fonts;
    int m_Mode;
    int m_DpiY = 96;
    QRect m_Device;  // what can be seen, pixels
    QFont m_Font;
    QPen m_Text;
    QPen m_Solid, m_Dotted;
    ColourRef m_PenColour = 0;
    bool m_HavePens = false;
    // The label font's glyph and advance of every Windows-1252 byte (glyph 0: not in the font).
    bool m_GlyphsReady = false;
    QRawFont m_Raw;
    std::array<quint32, 256> m_Glyphs{};
    std::array<double, 256> m_Advances{};
    double m_Ascent = 0, m_Height = 0;
    QImage* m_Target = nullptr;  // the picture whose pixels take stamps and glyphs
    std::unordered_map<std::string, QImage> m_Stamps;
    std::string m_Key;
    std::array<QImage, 256> m_GlyphImages;  // alpha maps, made on first use
    std::array<QPoint, 256> m_GlyphOffsets{};
    std::array<bool, 256> m_GlyphImageReady{};
    QList<quint32> m_RunGlyphs;
    QList<QPointF> m_RunPositions;
};

// All items of a plan.
void PaintCatalogPlan(QPainter& dc, const CatalogDrawPlan& plan, const CStarLayer& starLayer,
                      const ColourTable& colours, const FontTable& fonts, int colourMode);

// The painter's device as drawing metrics (a printer's pages marked as a printer's).
DeviceMetrics PainterMetrics(const QPainter& dc);
