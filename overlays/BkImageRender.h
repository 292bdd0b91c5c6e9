// Warping a background sky image onto the chart: the grey image of a plate extract (0..127, row 0
// at the top) is laid over the chart pixels its corners project to.
//
// The image is taken to be an affine image of the chart between its corners: the map from chart
// pixels to image pixels is the exact affine map through three corner pairs (image (0, 0),
// (width, 0) and (0, height) at their chart points), written in barycentric form over the
// determinant of the chart triangle. Each chart row of the tile is mapped to the image, the
// mapped segment is clipped to the image, its ends are mapped back to chart columns, and the
// columns are walked with the image position stepped in 20.12 fixed point. Everything is done in
// doubles or 64-bit integers before it becomes a pixel index.
#pragma once

#include "DeviceMetrics.h"

#include <cstdint>

struct ChartPoint {
    double x = 0, y = 0;
};

// The affine maps between chart pixels and image pixels of one tile.
class CTileMapping {
public:
    // Image corners (0, 0), (width, 0), (0, height) at chart points c0, c1, c2. False when the
    // chart triangle has no area (a zero determinant): nothing can be rendered.
    bool Set(int width, int height, ChartPoint c0, ChartPoint c1, ChartPoint c2);
    ChartPoint ChartToImage(double x, double y) const;
    ChartPoint ImageToChart(double u, double v) const;

private:
    int m_Width = 0, m_Height = 0;
    ChartPoint m_C0, m_C1, m_C2;
    double m_Det = 0;
};

// The tile's rectangle: the bounding box of the four corner points intersected with the chart
// rectangle (right and bottom exclusive). False when they do not meet.
bool TileRectangle(const ChartPoint corners[4], const DeviceRect& chart, DeviceRect& tile);

// Renders the grey image into the tile's pixels: `bits` holds rect.Height() rows of `pitch` bytes,
// row 0 being the rectangle's top row; every byte is first set to the fill value (127 when
// printing in reverse, else 0), then each pixel the image covers gets the image's value, or
// 127 minus it in reverse video. False, with only the fill done, when the mapping has no area.
bool RenderTile(const uint8_t* grey, int width, int height, const ChartPoint corners[3],
                const DeviceRect& rect, bool reverse, bool fillWhite, uint8_t* bits, int pitch);
