// Plane geometry shared by every layer: Cohen-Sutherland line clipping on the projection plane
// (doubles) and on the device (integers), and two small powers.
#pragma once

#include "DeviceMetrics.h"

// A device pixel.
struct ScreenPoint {
    int x = 0;
    int y = 0;
};

// A rectangle on the projection plane (or any double-valued plane).
struct ClipBox {
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
};

// Outcode bits of the double clipper: above the y maximum, below the y minimum, right of the x
// maximum, left of the x minimum. The integer clipper works in device coordinates (y down), where
// the same bits read: below the bottom, above the top, right, left.
enum : int { kOutTop = 8, kOutBottom = 4, kOutRight = 2, kOutLeft = 1 };

int ComputeOutCode(double x, double y, const ClipBox& box);
int ComputeOutCodeInt(const ScreenPoint& p, const DeviceRect& rect);

// Clips the segment (x1, y1)-(x2, y2) in place to the box. Returns 1 when a part remains (the ends
// moved onto the box where they lay outside), 0 when the segment lies wholly outside or an end is
// not a finite number.
int ClipLine(double& x1, double& y1, double& x2, double& y2, const ClipBox& box);

// The same on device pixels with the rectangle's left, top, right and bottom as inclusive edges;
// intersections in 64-bit integer arithmetic, division truncating.
bool ClipLineInt(ScreenPoint& p1, ScreenPoint& p2, const DeviceRect& rect);

inline double Square(double x) {
    return x * x;
}
inline double Cube(double x) {
    return x * x * x;
}
