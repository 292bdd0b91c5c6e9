#include "Geometry.h"

#include <cmath>

namespace {
// Cohen-Sutherland moves one end per pass and each pass clears a bit for good, so four passes per
// end suffice; the cap only guards against a rounding pathology.
constexpr int kMaxClipPasses = 16;
}  // namespace

int ComputeOutCode(double x, double y, const ClipBox& box) {
    int code = 0;
    if (y > box.yMax)
        code |= kOutTop;
    else if (y < box.yMin)
        code |= kOutBottom;
    if (x > box.xMax)
        code |= kOutRight;
    else if (x < box.xMin)
        code |= kOutLeft;
    return code;
}

int ComputeOutCodeInt(const ScreenPoint& p, const DeviceRect& rect) {
    int code = 0;
    if (p.y > rect.bottom)
        code |= kOutTop;  // below the bottom on the device
    else if (p.y < rect.top)
        code |= kOutBottom;
    if (p.x > rect.right)
        code |= kOutRight;
    else if (p.x < rect.left)
        code |= kOutLeft;
    return code;
}

int ClipLine(double& x1, double& y1, double& x2, double& y2, const ClipBox& box) {
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return 0;
    int code1 = ComputeOutCode(x1, y1, box);
    int code2 = ComputeOutCode(x2, y2, box);
    for (int pass = 0; pass < kMaxClipPasses; ++pass) {
        if ((code1 | code2) == 0) return 1;
        if ((code1 & code2) != 0) return 0;
        const int code = code1 ? code1 : code2;
        double x = 0, y = 0;
        if (code & kOutTop) {
            y = box.yMax;
            x = x1 + (box.yMax - y1) * (x2 - x1) / (y2 - y1);
        } else if (code & kOutBottom) {
            y = box.yMin;
            x = x1 + (box.yMin - y1) * (x2 - x1) / (y2 - y1);
        } else if (code & kOutRight) {
            x = box.xMax;
            y = y1 + (y2 - y1) * (box.xMax - x1) / (x2 - x1);
        } else {
            x = box.xMin;
            y = y1 + (y2 - y1) * (box.xMin - x1) / (x2 - x1);
        }
        if (code == code1) {
            x1 = x;
            y1 = y;
            code1 = ComputeOutCode(x1, y1, box);
        } else {
            x2 = x;
            y2 = y;
            code2 = ComputeOutCode(x2, y2, box);
        }
    }
    return 0;
}

bool ClipLineInt(ScreenPoint& p1, ScreenPoint& p2, const DeviceRect& rect) {
    int code1 = ComputeOutCodeInt(p1, rect);
    int code2 = ComputeOutCodeInt(p2, rect);
    for (int pass = 0; pass < kMaxClipPasses; ++pass) {
        if ((code1 | code2) == 0) return true;
        if ((code1 & code2) != 0) return false;
        const int code = code1 ? code1 : code2;
        // Wide products: two differences of pixel coordinates far off the device (a line to a point
        // near the antipode of the chart centre) multiply to far more than 32 bits; with 128-bit
        // intermediates no int input can overflow.
        using Wide = __int128;
        const Wide x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;
        Wide x = 0, y = 0;
        if (code & kOutTop) {
            y = rect.bottom;
            x = x1 + (y - y1) * (x2 - x1) / (y2 - y1);
        } else if (code & kOutBottom) {
            y = rect.top;
            x = x1 + (y - y1) * (x2 - x1) / (y2 - y1);
        } else if (code & kOutRight) {
            x = rect.right;
            y = y1 + (y2 - y1) * (x - x1) / (x2 - x1);
        } else {
            x = rect.left;
            y = y1 + (y2 - y1) * (x - x1) / (x2 - x1);
        }
        // The intersection lies between the two ends, so it fits an int.
        if (code == code1) {
            p1 = {static_cast<int>(x), static_cast<int>(y)};
            code1 = ComputeOutCodeInt(p1, rect);
        } else {
            p2 = {static_cast<int>(x), static_cast<int>(y)};
            code2 = ComputeOutCodeInt(p2, rect);
        }
    }
    return false;
}
