// Painting the built-in object symbols (ObjectSymbols.h) on a QPainter: the one routine the
// catalogue layers share. The layer chooses the pens (solid and dotted, in its colours) and the
// painter's brush stays hollow.
#pragma once

#include "ObjectSymbols.h"

#include <QPen>
#include <QRect>

class QPainter;

// A box as the symbols give it (right and bottom edges outside the figure) as the rectangle whose
// one-pixel outline covers the same pixels.
QRect GdiBoxRect(int left, int top, int right, int bottom);

// The symbol's boxes and lines with the solid pen or, where a shape says so, the dotted one, and
// its polyline with the solid pen. Nothing when no part of the symbol lies on the device.
void PaintSymbol(QPainter& dc, const SymbolGeometry& symbol, const QPen& solid, const QPen& dotted);
