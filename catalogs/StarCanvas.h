// What the star drawing needs of a device: pixels, circles, lines, text in the star fonts and the
// star bitmaps. The star layer decides what goes where (a plain computation, tested with a
// recording canvas); the Qt canvas of catalogs_ui paints it with a QPainter.
//
// Coordinates are device pixels. Texts are Windows-1252; the Bayer font's texts are the Latin
// letters under which a symbol face keeps the Greek ones ("a" alpha, "b" beta, "q" theta ...),
// which the canvas shows as Greek letters.
#pragma once

#include "ColourTables.h"

#include <string>

// The fonts of the star drawing (the font table's entries 6, 7, 8, 16 and 27, the superscript
// font made from entry 8, and the label font a caller of DrawStarSymbol passes).
enum class StarFont { ProperName, Flamsteed, Bayer, Superscript, Variable, Double, Symbol };

struct StarFontMetrics {
    int Height = 0;      // the font's height on the device: -(points x dpiY / 72), negative
    int CellHeight = 0;  // ascent + descent, pixels
    int Ascent = 0;      // pixels
};

class CStarCanvas {
public:
    virtual ~CStarCanvas() = default;

    virtual int DpiX() const = 0;
    virtual int DpiY() const = 0;
    // A screen or picture (not a printer): only there are stars coloured and bitmaps used.
    virtual bool IsRasterDisplay() const = 0;
    virtual StarFontMetrics FontMetrics(StarFont font) const = 0;

    // The text with its top-left corner at (x, y), transparent background, drawn only when its
    // extent is visible; the width of the text in pixels either way.
    virtual int Text(StarFont font, int x, int y, const std::string& text, ColourRef colour) = 0;
    virtual void Pixel(int x, int y, ColourRef colour) = 0;
    // The ellipse inscribed in the rectangle, outlined with a thin pen, filled unless hollow;
    // nothing when the rectangle is not visible.
    virtual void Ellipse(int left, int top, int right, int bottom, ColourRef pen, bool filled,
                         ColourRef fill) = 0;
    // A line in the colour, style and width of the entry.
    virtual void Line(int x1, int y1, int x2, int y2, const ColourEntry& pen) = 0;

    // The star bitmaps: n = 0 for the faintest stars up to BitmapCount() - 1.
    virtual int BitmapCount() const = 0;
    virtual int BitmapWidth(int n) const = 0;
    // Bitmap n centred on (x, y), tinted for the colour mode (0 normal, 1 black and white, 2 red).
    virtual void Bitmap(int n, int x, int y, ColourRef tint, int colourMode) = 0;
};
