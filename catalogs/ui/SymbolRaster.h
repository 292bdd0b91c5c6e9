// Drawing the catalogue layers' symbols, outlines and labels straight into the pixels of a
// picture in memory. A chart can hold a hundred thousand objects, each with a label; through
// QPainter every shape and text costs microseconds, here a fraction of that. Used only where the
// result is the same: a 32-bit picture painted without transformation, clipping or opacity (the
// window's chart image, saved pictures, offscreen tests). Printers and transformed painters take
// the QPainter path.
//
// Lines are one pixel wide and, as the symbols' coordinates expect, leave out their last pixel;
// dotted lines draw every other pixel. Boxes leave out their right and bottom edges (the box
// (l, t, r, b) covers l..r-1 and t..b-1). Ellipses are stamped from a drawing of their box made
// once per size. Labels are set from drawings of the font's characters (Windows-1252 texts),
// blended over the picture as antialiased text is: a label's glyphs are laid side by side into
// one mask and blended row by row, several pixels at a time, with the same pixels as glyph by
// glyph (TextByGlyph).
#pragma once

#include "ObjectSymbols.h"

#include <QColor>
#include <QFont>
#include <QImage>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class QPainter;
struct SymbolGlyphTable;

class CSymbolRaster {
public:
    // Whether labels may be blended with the processor's wider instructions where it has them
    // (the default); returns whether they now are. For tests of the narrower way.
    static bool AllowWideInstructions(bool allow);

    // The picture the painter paints on, when this path applies to it; null otherwise.
    static QImage* TargetOf(QPainter& painter);

    CSymbolRaster(QImage& target, QColor pen, QColor text, const QFont& font);

    // ---- Shapes in the pen colour ----
    void Line(int x1, int y1, int x2, int y2, bool dotted);
    void Box(int left, int top, int right, int bottom, bool dotted);
    void Ellipse(int left, int top, int right, int bottom, bool dotted);
    // A whole symbol (ObjectSymbols.h).
    void Symbol(const SymbolGeometry& symbol);

    // ---- Labels in the text colour ----
    int TextWidth(const std::string& text) const;
    int TextHeight() const { return m_Height; }
    void Text(int left, int top, const std::string& text);
    // The same pixels set glyph by glyph and run by run (slower: the reference of Text).
    void TextByGlyph(int left, int top, const std::string& text);

private:
    void Plot(int x, int y) {
        if (static_cast<unsigned>(x) < m_Width && static_cast<unsigned>(y) < m_HeightPixels)
            reinterpret_cast<QRgb*>(m_Bits + static_cast<size_t>(y) * m_Stride)[x] = m_Pen;
    }
    // Line without its tests, for a solid line whose ends (and so every pixel) are on the picture.
    void SolidLineOnPicture(int x1, int y1, int x2, int y2);
    const std::vector<std::pair<int16_t, int16_t>>& EllipsePixels(int width, int height);

    QImage& m_Target;
    uchar* m_Bits;
    size_t m_Stride;
    unsigned m_Width, m_HeightPixels;
    QRgb m_Pen;
    QColor m_TextColour;
    const SymbolGlyphTable& m_Glyphs;
    int m_Height = 0;
    // The pixels of an ellipse's outline by box size, relative to the box's top-left corner.
    std::unordered_map<uint32_t, std::vector<std::pair<int16_t, int16_t>>> m_Ellipses;
};
