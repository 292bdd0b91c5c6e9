// Painting a catalogue layer's drawing items (CatalogSymbolPlan.h) on a QPainter: the one painter
// that the user data catalogs' and the quick catalog's layers share.
#pragma once

#include "CatalogSymbolPlan.h"
#include "DeviceMetrics.h"
#include "FontTables.h"
#include "SymbolRaster.h"

#include <QFont>
#include <QFontMetrics>
#include <QPen>
#include <QRect>

#include <optional>

class CStarLayer;
class QImage;
class QPainter;

// Symbols with a solid and a dotted pen in each item's colour (made anew where the colour
// changes), stars through the star layer (its symbol colour, the star label colour and the
// variable-star label font of the tables), and labels in the label font (entry 9) and the label
// colour, centred on the object with their top at the label top. Hollow shapes and a transparent
// background; the painter's state is restored when the painter goes. The chart's picture in
// memory takes shapes and labels straight into its pixels (SymbolRaster.h).
class CCatalogPainter {
public:
    CCatalogPainter(QPainter& dc, const CStarLayer& starLayer, const ColourTable& colours,
                    const FontTable& fonts, int colourMode, ColourRef textColour);
    ~CCatalogPainter();
    CCatalogPainter(const CCatalogPainter&) = delete;
    CCatalogPainter& operator=(const CCatalogPainter&) = delete;

    void Paint(const CatalogDrawItem& item);

private:
    void SetPens(ColourRef colour);
    void PaintLabel(int x, int top, const std::string& label);
    // A star-type object on the picture in memory: the star layer's symbol, and its label set
    // from the label font's drawings where the star layer places it.
    void PaintStarOnPicture(const CatalogDrawItem& item);

    QPainter& m_Dc;
    const CStarLayer& m_Stars;
    const ColourTable& m_Colours;
    const FontTable& m_Fonts;
    int m_Mode;
    QRect m_Device;  // what can be seen, pixels
    QFont m_Font;
    QFontMetrics m_Metrics;
    QColor m_Text;
    QPen m_Solid, m_Dotted;
    ColourRef m_PenColour = 0;
    bool m_HavePens = false;
    QImage* m_Target = nullptr;             // the picture that takes the raster's drawing
    std::optional<CSymbolRaster> m_Raster;  // in the current pen colour
    std::optional<QFont> m_StarFont;        // the star labels' font on this device
    int m_StarAscent = 0;
    struct ShapedLabels* m_StarLabels = nullptr;  // the labels shaped in that font
};

// All items of a plan.
void PaintCatalogPlan(QPainter& dc, const CatalogDrawPlan& plan, const CStarLayer& starLayer,
                      const ColourTable& colours, const FontTable& fonts, int colourMode);

// The painter's device as drawing metrics (a printer's pages marked as a printer's).
DeviceMetrics PainterMetrics(const QPainter& dc);
