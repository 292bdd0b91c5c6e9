// The built-in object symbols that the deep-sky, data-catalog and quick-catalog layers draw, and
// how they measure the device, as plain data: each symbol becomes a few boxes, lines and at most
// one polyline with the top of its label, or "nothing drawn". One routine of the window library
// paints that with the layer's own pens (ObjectSymbolPaint.h); the numbers are tested here.
//
// Boxes are given as left, top, right, bottom with the right and bottom edges outside the figure,
// so a box (x - S, y - S, x + S + 1, y + S + 1) covers 2 S + 1 pixels centred on (x, y).
//
// Codes (SymbolCode of the catalog format): 1 bright nebula, 2 dark nebula, 3 galaxy, 4 globular
// cluster, 5 open cluster, 6 planetary nebula, 7 quasar, 8 radio source, 9 star (drawn by the star
// layer, never here), 10 X-ray source; every other nonnegative code draws the general symbol.
#pragma once

#include "CatalogDefinition.h"

#include <array>
#include <cstdint>

class CMapProjection;
struct DeviceMetrics;

// What every symbol of one drawing pass is scaled by.
struct SymbolMeasures {
    int LogPixelsX = 96;
    // The relative width and height of a device pixel (equal on square pixels); Aspect is
    // AspectY / AspectX.
    int AspectX = 96, AspectY = 96;
    double Aspect = 1;
    int S = 4, Sv = 4;  // the default half size of a symbol, 1/20 inch, across and up
    int T = 3, Tv = 3;  // the planetary nebula's, 1/30 inch
    int G = 2;          // the default galaxy's half height
    int MaxExtent = 0;  // the larger of the chart's width and height, pixels
    double P = 0;       // pixels per degree
    int FlipH = 1, FlipV = 1;
    double Rotation = 0;  // radians
};

// The measures of a device of dpiX x dpiY and the chart's projection (its reference size, field,
// flips and rotation, and the chart's width and height).
SymbolMeasures MeasureSymbols(const DeviceMetrics& dc, const CMapProjection& projection);

// Plain values (no initialisers): a symbol fills only as many as it uses, and a chart builds a
// hundred thousand symbols a drawing.
struct SymbolPoint {
    int X, Y;
};

enum class SymbolShapeKind : uint8_t { Rectangle, Ellipse, Line };

struct SymbolShape {
    SymbolShapeKind Kind;
    bool Dotted;
    // Boxes: left, top, right, bottom (right and bottom outside); lines: from (X1, Y1) to (X2, Y2).
    int X1, Y1, X2, Y2;
};

struct SymbolGeometry {
    bool Drawn = false;  // false: nothing is drawn and the object gets no label
    // The symbol's size came from the object (not the default shape of its code).
    bool SizeBased = false;
    int LabelTop = -1;  // pixels; a label is drawn only when this is 0 or more
    // Only the first ShapeCount shapes and PointCount points are set.
    int ShapeCount = 0;
    std::array<SymbolShape, 5> Shapes;
    // A polyline drawn with the solid pen: the galaxy's ellipse (37 points) or the radio
    // source's triangle (4 points, back to the first).
    int PointCount = 0;
    std::array<SymbolPoint, 37> Points;
};

// The geometry of symbol `code` at pixel (x, y) for an object of majorSize by minorSize
// arcseconds (0: no size) and position angle (degrees; negative: none). Code 9 and negative codes
// give nothing (their callers draw them).
SymbolGeometry BuildSymbol(const SymbolMeasures& m, int x, int y, int code, int32_t majorSize,
                           int32_t minorSize, int positionAngle);
