// Where the chart's two fixed marks go: the scale bar (a bar of a whole number of arcseconds,
// minutes or degrees, about a quarter of the chart wide, in a corner) and the compass rose (a
// cross with the four direction letters in the top-left corner that turns with the chart's
// rotation and flips). Plain geometry in device pixels: the text extents are handed in.
#pragma once

#include "DeviceMetrics.h"
#include "Geometry.h"

#include <array>

// ---- Scale bar ----

struct ScaleBarChoice {
    int length = 0;      // arcseconds, from the table of lengths (0 when nothing fits)
    int pixels = 0;      // the bar's length on the device
    bool drawn = false;  // false for a chart with no width or height or no span: no bar at all
};

// The bar for a chart rectangle: spanKind 0 takes the span (degrees) over the chart's height (the
// vertical pixels scaled to horizontal ones by dpiY / dpiX), 1 over its width; any other kind
// takes the span as degrees per pixel. The longest table length within a quarter of the width.
ScaleBarChoice ChooseScaleBar(const DeviceRect& rect, double span, int spanKind, int dpiX, int dpiY);

struct ScaleBarLayout {
    ScreenPoint left;  // the bar's left end
    int markHalf = 0;  // the end marks run markHalf above and below the bar
    ScreenPoint labelTopLeft;
};

// The bar's place in corner 0 top left, 1 top right, 2 bottom left, 3 bottom right, with its label
// centred above it.
ScaleBarLayout LayoutScaleBar(const DeviceRect& rect, int corner, int pixels, int dpiX, int dpiY,
                              int labelWidth, int labelHeight);

// ---- Compass rose ----

// The direction letters, in the order of their strings (North, South, West, East).
enum CompassLetter : int { kCompassNorth = 0, kCompassSouth = 1, kCompassWest = 2, kCompassEast = 3 };

struct CompassLayout {
    ScreenPoint centre;
    // The two arms, then the two strokes of the arrowhead at the end that carries N.
    std::array<std::array<ScreenPoint, 2>, 4> strokes{};
    // Up, down, left and right of the chart as drawn: which letter stands there and its text's top
    // left corner.
    std::array<int, 4> letter{};
    std::array<ScreenPoint, 4> letterTopLeft{};
};

// The rose for a chart rectangle, its rotation (radians) and flips (true when the flip is -1), the
// letters' text extents by letter.
CompassLayout LayoutCompass(const DeviceRect& rect, double rotation, bool flipVertical, bool flipHorizontal,
                            int dpiX, int dpiY, const std::array<int, 4>& letterWidth,
                            const std::array<int, 4>& letterHeight);
