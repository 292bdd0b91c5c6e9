// What the catalogue layers (deep sky, data catalogs, quick catalog) draw on: the built-in symbols
// with the layer's solid and dotted pens, outlines joined point to point, label texts, and the
// star-like symbol that the star layer draws for them. A layer decides what goes where (a plain
// computation, tested with a recording canvas); the Qt canvas of catalogs_ui paints it.
//
// Coordinates are device pixels; texts are Windows-1252.
#pragma once

#include "ObjectSymbols.h"

#include <cstdint>
#include <string>

class CSymbolCanvas {
public:
    virtual ~CSymbolCanvas() = default;

    // The drawable area, pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    // A symbol's boxes and lines with the solid pen, or the dotted one where the shape says so, and
    // its polyline with the solid pen; hollow.
    virtual void Symbol(const SymbolGeometry& symbol) = 0;
    // The star-like symbol of an object of that magnitude (x 100), with its label to its right.
    virtual void StarSymbol(int x, int y, int16_t magnitude, const std::string& label) = 0;

    // Label texts in the layer's font and text colour, transparent background.
    virtual int TextWidth(const std::string& text) = 0;
    virtual int TextHeight() = 0;
    virtual void Text(int left, int top, const std::string& text) = 0;

    // Outlines: the pen for the lines that follow, then moves and lines.
    virtual void SelectOutlinePen(bool dotted) = 0;
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
};
