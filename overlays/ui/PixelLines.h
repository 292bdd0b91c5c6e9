// Polylines one pixel wide on a picture, drawn straight into its pixels.
//
// The raster engine draws a one-pixel line a pixel at a time through its general blending, which
// makes the long lines of whole-sky grids the larger part of drawing a chart. When the painter
// paints an ordinary 32-bit picture without transform, clipping, antialiasing or transparency,
// with a solid pen one or two pixels wide, the runs are drawn here with Bresenham's algorithm; on
// any other device (a printer, a PDF file) or in any other state the painter draws them, a pen
// wider than a pixel segment by segment.
#pragma once

#include <QPolygon>

class QPainter;

// Draws each run (two or more points) as a polyline with the painter's pen.
void DrawPixelPolylines(QPainter& dc, const QPolygon* runs, int count);
inline void DrawPixelPolyline(QPainter& dc, const QPolygon& run) {
    DrawPixelPolylines(dc, &run, 1);
}
