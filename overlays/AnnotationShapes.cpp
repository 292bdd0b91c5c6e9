#include "AnnotationShapes.h"

#include "MapAnnotation.h"
#include "MapProjection.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// a x b / c in 64 bits, truncated and saturated: a text mark's lengths come from a file.
int Scale(int64_t a, int64_t b, int64_t c) {
    return SaturatedInt(static_cast<double>(a * b / c));
}
int ScaleDouble(double a, int dpi, double c) {
    return SaturatedInt(dpi * a / c);
}

DeviceRect CircleAt(int x, int y, int halfHeight, double aspect) {
    const int h = SaturatedInt(halfHeight * aspect);
    return {x - h, y - halfHeight, x + h + 1, y + halfHeight + 1};
}

void ScreenPoint(const CMapProjection& p, double x, double y, int& px, int& py) {
    p.PlaneToScreen(x, y, px, py);
}

}  // namespace

DeviceRect AnnotationCircleRect(const CMapProjection& projection, int x, int y, double diameterDeg) {
    const int v = AnnotationHalfSize(projection.GetReferenceSize(), diameterDeg, projection.m_Field);
    // ASPECTY / ASPECTX of the device; the projection keeps its inverse.
    const double aspect = projection.m_Aspect > 0 ? 1.0 / projection.m_Aspect : 1.0;
    return CircleAt(x, y, v, aspect);
}

bool BuildAnnotationShape(const DeviceMetrics& dc, const MapAnnotation& a, const CMapProjection& projection,
                          AnnotationShape& s) {
    if (!a.Visible) return false;
    const bool deviceText = a.Kind == kAnnotText && a.Flags[0];
    if (!deviceText && !(std::isfinite(a.PlaneX) && std::isfinite(a.PlaneY))) return false;
    // Sizes that are not numbers (kept as a file gave them) have nothing to draw.
    const int sizesUsed = a.Kind == kAnnotEyepiece ? 1
                          : a.Kind == kAnnotFrame  ? 4
                          : a.Kind == kAnnotFinder ? std::clamp(static_cast<int>(a.Styles[0]), 1, 3)
                          : deviceText             ? 2
                                                   : 0;
    for (int i = 0; i < sizesUsed; ++i)
        if (!std::isfinite(a.Sizes[static_cast<size_t>(i)])) return false;
    s = AnnotationShape();
    s.kind = a.Kind;
    if (!deviceText) ScreenPoint(projection, a.PlaneX, a.PlaneY, s.cx, s.cy);
    s.colour = dc.isPrinter ? a.Colours[1] : a.Colours[0];
    s.background = dc.isPrinter ? a.Colours[3] : a.Colours[2];
    const double R = projection.GetReferenceSize();
    const double F = projection.m_Field;
    auto circle = [&](double diameterDeg) {
        return AnnotationCircleRect(projection, s.cx, s.cy, diameterDeg);
    };
    switch (a.Kind) {
        case kAnnotEyepiece:
            s.r1 = circle(a.Sizes[0]);
            s.p[0] = a.Styles[0];
            return true;
        case kAnnotTelRad:
            s.r1 = circle(4.0);
            s.r2 = circle(2.0);
            s.r3 = circle(0.5);
            s.p[0] = a.Styles[0];
            return true;
        case kAnnotFrame:
            s.p[0] = AnnotationHalfSize(R, a.Sizes[0], F);
            s.p[1] = AnnotationHalfSize(R, a.Sizes[1], F);
            s.p[2] = a.Styles[0];
            s.p[3] = a.Styles[1];
            s.p[4] = AnnotationHalfSize(R, a.Sizes[2], F);
            s.p[5] = AnnotationHalfSize(R, a.Sizes[3], F);
            s.p[6] = AnnotationFullSize(R, a.Styles[2] / 3600.0, F);
            s.q0 = a.Flags[0];
            s.q1 = a.Flags[1];
            return true;
        case kAnnotText: {
            const int dpi = dc.dpiY;
            s.font = a.Font;
            s.font.height = Scale(dpi, a.Styles[1], 720);
            const int w = Scale(dpi, a.Styles[2], 720);
            const int t = Scale(dpi, a.Styles[3], 720);
            const int m = t / 2;
            s.p[0] = Scale(dpi, a.Styles[4], 72);
            s.q0 = a.Flags[1];
            s.text = a.Text;
            const int anchor = a.Styles[0];
            DeviceRect r;
            if (deviceText) {
                const DeviceRect& chart = projection.m_Rect;
                const int X = ScaleDouble(a.Sizes[0], dpi, 720.0);
                const int Y = ScaleDouble(a.Sizes[1], dpi, 720.0);
                switch (anchor) {
                    case 0:
                        r.left = chart.left + X;
                        r.top = chart.top + Y;
                        r.right = r.left + w;
                        r.bottom = r.top + t;
                        break;
                    case 1:
                        r.left = chart.left + X;
                        r.bottom = chart.bottom - Y;
                        r.right = r.left + w;
                        r.top = r.bottom - t;
                        break;
                    case 2:
                        r.right = chart.right - X;
                        r.top = chart.top + Y;
                        r.left = r.right - w;
                        r.bottom = r.top + t;
                        break;
                    case 3:
                        r.right = chart.right - X;
                        r.bottom = chart.bottom - Y;
                        r.left = r.right - w;
                        r.top = r.bottom - t;
                        break;
                    case 4: {
                        const int x = (chart.left + chart.right) / 2 + X;
                        const int y = (chart.top + chart.bottom) / 2 + Y;
                        r = {x - w / 2, y - t / 2, x - w / 2 + w, y - t / 2 + t};
                        break;
                    }
                    default:
                        break;
                }
            } else {
                const int x = s.cx, y = s.cy;
                switch (anchor) {
                    case 0:
                        r = {x, y, x + w, y + t};
                        break;
                    case 1:
                        r = {x, y - t, x + w, y};
                        break;
                    case 2:
                        r = {x - w, y, x, y + t};
                        break;
                    case 3:
                        r = {x - w, y - t, x, y};
                        break;
                    case 4: {
                        const int half = Scale(dpi, a.Styles[2], 1440);
                        r = {x - half, y - m, x + half, y + m};
                        break;
                    }
                    default:
                        break;
                }
            }
            s.r1 = r;
            return true;
        }
        case kAnnotLine: {
            int ex = 0, ey = 0;
            if (!(std::isfinite(a.Sizes[0]) && std::isfinite(a.Sizes[1]))) return false;
            ScreenPoint(projection, a.Sizes[0], a.Sizes[1], ex, ey);
            s.r1 = {s.cx, s.cy, ex, ey};
            s.p[0] = a.Styles[0];
            s.p[1] = a.Styles[1];
            return true;
        }
        case kAnnotFinder:
            s.r1 = circle(a.Sizes[0] / 60.0);
            if (a.Styles[0] > 1) s.r2 = circle(a.Sizes[1] / 60.0);
            if (a.Styles[0] > 2) s.r3 = circle(a.Sizes[2] / 60.0);
            s.p[0] = a.Styles[1];
            s.p[1] = a.Styles[0];
            return true;
        default:
            // A kind this program does not know is kept in the list but not drawn.
            return false;
    }
}

void BuildAnnotationShapes(const DeviceMetrics& dc, const CAnnotationList& list,
                           const CMapProjection& projection, std::vector<AnnotationShape>& shapes) {
    for (const MapAnnotation& a : list.Annotations) {
        AnnotationShape shape;
        if (BuildAnnotationShape(dc, a, projection, shape)) shapes.push_back(std::move(shape));
    }
}
