#include "ChartMarks.h"

#include <cmath>
#include <numbers>

namespace {

// Bar lengths in arcseconds, longest first: 90, 45, 30, 15, 10, 5, 2 and 1 degrees, 30, 15, 10, 5,
// 2 and 1 minutes, 30, 15, 10, 5, 2 and 1 seconds; 0 ends every search.
constexpr int kLengths[] = {324000, 162000, 108000, 54000, 36000, 18000, 7200, 3600, 1800, 900, 600,
                            300,    120,    60,     30,    15,    10,    5,    2,    1,    0};

}  // namespace

ScaleBarChoice ChooseScaleBar(const DeviceRect& rect, double span, int spanKind, int dpiX, int dpiY) {
    ScaleBarChoice choice;
    const int width = rect.Width(), height = rect.Height();
    // Degrees per horizontal pixel.
    double d = span;
    if (spanKind == 0)
        d = height > 0 && dpiX > 0 ? span / height * (static_cast<double>(dpiY) / dpiX) : 0.0;
    else if (spanKind == 1)
        d = width > 0 ? span / width : 0.0;
    if (width <= 0 || height <= 0 || !std::isfinite(d) || !(d > 0)) return choice;
    choice.drawn = true;
    // A quarter of the width in arcseconds, to the nearest one.
    const double quarter = std::trunc(width / 4.0 * d * 3600.0 + 0.5);
    for (int length : kLengths) {
        if (length <= quarter) {
            choice.length = length;
            break;
        }
    }
    const double pixels = std::trunc(choice.length / 3600.0 / d);
    choice.pixels = pixels < 1e9 ? static_cast<int>(pixels) : 1000000000;
    return choice;
}

ScaleBarLayout LayoutScaleBar(const DeviceRect& rect, int corner, int pixels, int dpiX, int dpiY,
                              int labelWidth, int labelHeight) {
    const int tx = dpiX / 4, ty = dpiY / 4, g = dpiY / 20;
    ScaleBarLayout layout;
    layout.markHalf = g;
    const bool right = corner == 1 || corner == 3, bottom = corner == 2 || corner == 3;
    layout.left.x = right ? rect.right - pixels - tx : rect.left + tx;
    layout.left.y = bottom ? rect.bottom - ty : rect.top + ty + g + labelHeight;
    layout.labelTopLeft = {layout.left.x + pixels - (pixels + labelWidth) / 2,
                           layout.left.y - labelHeight - g};
    return layout;
}

CompassLayout LayoutCompass(const DeviceRect& rect, double rotation, bool flipVertical, bool flipHorizontal,
                            int dpiX, int dpiY, const std::array<int, 4>& letterWidth,
                            const std::array<int, 4>& letterHeight) {
    const int X = dpiX, Y = dpiY;
    // The sky is seen from below: east on the left, unless one mirror turns it round.
    double angle = rotation;
    if (flipVertical && flipHorizontal)
        angle = rotation + std::numbers::pi;
    else if (flipVertical || flipHorizontal)
        angle = -rotation;
    angle = -angle;
    const double s = std::sin(angle), c = std::cos(angle);

    CompassLayout layout;
    const bool northDown = flipVertical && !flipHorizontal;
    if (northDown)
        layout.letter = {kCompassSouth, kCompassNorth, kCompassEast, kCompassWest};
    else if (flipHorizontal && !flipVertical)
        layout.letter = {kCompassNorth, kCompassSouth, kCompassWest, kCompassEast};
    else
        layout.letter = {kCompassNorth, kCompassSouth, kCompassEast, kCompassWest};
    const int up = layout.letter[0], left = layout.letter[2];
    layout.centre = {rect.left + X / 20 + 2 * (X / 4) + letterWidth[static_cast<size_t>(left)],
                     rect.top + Y / 20 + 2 * (Y / 4) + letterHeight[static_cast<size_t>(up)]};

    auto at = [&](int dx, int dy) {
        return ScreenPoint{static_cast<int>(std::trunc(layout.centre.x + dx * c - dy * s)),
                           static_cast<int>(std::trunc(layout.centre.y + dx * s + dy * c))};
    };
    layout.strokes[0] = {at(0, -Y / 4), at(0, Y / 4)};
    layout.strokes[1] = {at(-X / 4, 0), at(X / 4, 0)};
    if (northDown) {
        layout.strokes[2] = {at(0, Y / 4), at(-X / 16, 3 * Y / 16)};
        layout.strokes[3] = {at(0, Y / 4), at(X / 16, 3 * Y / 16)};
    } else {
        layout.strokes[2] = {at(0, -Y / 4), at(-X / 16, -(3 * Y / 16))};
        layout.strokes[3] = {at(0, -Y / 4), at(X / 16, -(3 * Y / 16) + 1)};
    }
    const ScreenPoint centres[4] = {at(0, -(Y / 4 + Y / 8)), at(0, Y / 4 + Y / 8), at(-(X / 4 + X / 8), 0),
                                    at(X / 4 + X / 8, 0)};
    for (size_t i = 0; i < 4; ++i) {
        const size_t l = static_cast<size_t>(layout.letter[i]);
        layout.letterTopLeft[i] = {centres[i].x - letterWidth[l] / 2, centres[i].y - letterHeight[l] / 2};
    }
    return layout;
}
