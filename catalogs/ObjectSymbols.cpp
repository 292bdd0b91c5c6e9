#include "ObjectSymbols.h"

#include "DeviceMetrics.h"
#include "MapProjection.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
constexpr int kEllipseSteps = 36;  // every 10 degrees, the first point repeated at 360

// sin and cos of t = 0, 10, ..., 360 degrees, the whole-degree values the ellipse walks.
struct EllipseTable {
    std::array<double, kEllipseSteps + 1> Sin{}, Cos{};
    EllipseTable() {
        for (int i = 0; i <= kEllipseSteps; ++i) {
            Sin[static_cast<size_t>(i)] = std::sin(10.0 * i * kDegToRad);
            Cos[static_cast<size_t>(i)] = std::cos(10.0 * i * kDegToRad);
        }
    }
};

// Half away from zero, as lround, for the small offsets of a symbol.
int RoundToPixel(double v) {
    return v >= 0 ? static_cast<int>(v + 0.5) : -static_cast<int>(-v + 0.5);
}

const EllipseTable& Table() {
    static const EllipseTable table;
    return table;
}

class CShapes {
public:
    explicit CShapes(SymbolGeometry& g) : m_G(g) {}
    void Box(SymbolShapeKind kind, bool dotted, int left, int top, int right, int bottom) {
        Add({kind, dotted, left, top, right, bottom});
    }
    void Line(int x1, int y1, int x2, int y2) { Add({SymbolShapeKind::Line, false, x1, y1, x2, y2}); }
    void Point(int x, int y) {
        if (m_G.PointCount < static_cast<int>(m_G.Points.size()))
            m_G.Points[static_cast<size_t>(m_G.PointCount++)] = {x, y};
    }

private:
    void Add(const SymbolShape& s) {
        if (m_G.ShapeCount < static_cast<int>(m_G.Shapes.size()))
            m_G.Shapes[static_cast<size_t>(m_G.ShapeCount++)] = s;
    }
    SymbolGeometry& m_G;
};

}  // namespace

SymbolMeasures MeasureSymbols(const DeviceMetrics& dc, const CMapProjection& projection) {
    SymbolMeasures m;
    m.LogPixelsX = dc.dpiX > 0 ? dc.dpiX : 96;
    // A pixel's width over its height is dpiY / dpiX.
    m.AspectX = dc.dpiY > 0 ? dc.dpiY : 96;
    m.AspectY = m.LogPixelsX;
    m.Aspect = static_cast<double>(m.AspectY) / m.AspectX;
    m.S = m.LogPixelsX / 20;
    m.Sv = m.S * m.AspectX / m.AspectY;
    m.T = m.LogPixelsX / 30;
    m.Tv = m.T * m.AspectX / m.AspectY;
    m.G = 3 * m.S * m.AspectX / m.AspectY / 5;
    m.MaxExtent = std::max(projection.m_Width, projection.m_Height);
    const double field = projection.m_Field;
    m.P = field > 0 && std::isfinite(field) ? projection.GetReferenceSize() / field / 2.0 : 0.0;
    m.FlipH = projection.m_FlipH < 0 ? -1 : 1;
    m.FlipV = projection.m_FlipV < 0 ? -1 : 1;
    m.Rotation = projection.m_Rotation;
    return m;
}

SymbolGeometry BuildSymbol(const SymbolMeasures& m, int x, int y, int code, int32_t majorSize,
                           int32_t minorSize, int positionAngle) {
    SymbolGeometry g;
    if (code < 0 || code == kSymbolStar) return g;
    CShapes shapes(g);

    const bool hasSize = majorSize != 0;
    // Half the major diameter in pixels, and its vertical; sizes are arcseconds.
    const double radius = majorSize * m.P / 7200.0;
    const int64_t r64 = hasSize && std::isfinite(radius) ? static_cast<int64_t>(radius) : 0;
    const int r = static_cast<int>(std::clamp<int64_t>(r64, INT32_MIN / 4, INT32_MAX / 4));
    const int rv = static_cast<int>(static_cast<int64_t>(r) * m.AspectX / m.AspectY);
    // A shape drawn to the object's size that would be larger than the chart is not drawn at all.
    auto tooLarge = [&] { return r64 > m.MaxExtent || rv > m.MaxExtent; };

    // The box of the default size s (sv up) or, with a usable size, of the object's.
    auto box = [&](int threshold, int s, int sv, int& left, int& top, int& right, int& bottom) {
        const bool sized = hasSize && r >= threshold;
        const int hx = sized ? r : s, hy = sized ? rv : sv;
        left = x - hx;
        top = y - hy;
        right = x + hx + 1;
        bottom = y + hy + 1;
        return sized;
    };

    int left = 0, top = 0, right = 0, bottom = 0;
    switch (code) {
        case kSymbolBrightNebula:
        case kSymbolDarkNebula:
            g.SizeBased = box(m.S, m.S, m.Sv, left, top, right, bottom);
            if (g.SizeBased && tooLarge()) return g;
            shapes.Box(SymbolShapeKind::Rectangle, code == kSymbolDarkNebula, left, top, right, bottom);
            g.LabelTop = bottom;
            break;
        case kSymbolGalaxy: {
            if (!hasSize || r < m.S) {
                shapes.Box(SymbolShapeKind::Ellipse, false, x - m.S, y - m.G, x + m.S, y + m.G);
                g.LabelTop = y + m.G + 1;
                break;
            }
            g.SizeBased = true;
            if (tooLarge()) return g;
            const double a = radius;
            const double b = minorSize != 0 ? minorSize * m.P / 7200.0 : a;
            const double theta = (positionAngle >= 0 ? positionAngle : 90) * kDegToRad + m.Rotation;
            const double st = std::sin(theta), ct = std::cos(theta);
            const EllipseTable& t = Table();
            for (int i = 0; i <= kEllipseSteps; ++i) {
                const double cs = t.Cos[static_cast<size_t>(i)], sn = t.Sin[static_cast<size_t>(i)];
                const double px = m.Aspect * (a * st * cs - b * ct * sn);
                const double py = a * ct * cs + b * st * sn;
                // Rounded to the nearest pixel, so that the outline is symmetric about (x, y).
                shapes.Point(x + RoundToPixel(m.FlipH * px), y + RoundToPixel(m.FlipV * py));
            }
            // Truncated; the nudge keeps a value such as 20 cos 120 degrees (-9.9999...) at 10.
            g.LabelTop = y + static_cast<int>(std::max(std::fabs(a * ct), std::fabs(b * st)) + 1e-9) + 1;
            break;
        }
        case kSymbolGlobularCluster:
        case kSymbolOpenCluster:
            g.SizeBased = box(m.S, m.S, m.Sv, left, top, right, bottom);
            if (g.SizeBased && tooLarge()) return g;
            shapes.Box(SymbolShapeKind::Ellipse, code == kSymbolOpenCluster, left, top, right, bottom);
            if (code == kSymbolGlobularCluster) {
                shapes.Line(left, y, right, y);
                shapes.Line(x, top, x, bottom);
            }
            g.LabelTop = bottom;
            break;
        case kSymbolPlanetaryNebula:
            g.SizeBased = box(m.T, m.T, m.Tv, left, top, right, bottom);
            if (g.SizeBased && tooLarge()) return g;
            shapes.Box(SymbolShapeKind::Ellipse, false, left, top, right, bottom);
            shapes.Line(left - m.T, y, left, y);
            shapes.Line(right, y, right + m.T, y);
            shapes.Line(x, top - m.Tv, x, top);
            shapes.Line(x, bottom, x, bottom + m.Tv);
            g.LabelTop = bottom + m.Tv;
            break;
        case kSymbolQuasar:  // always the default size
            shapes.Box(SymbolShapeKind::Ellipse, false, x - m.S, y - m.Sv, x + m.S + 1, y + m.Sv + 1);
            shapes.Line(x - m.S, y - m.Sv, x + m.S + 1, y + m.Sv + 1);
            g.LabelTop = y + m.Sv + 1;
            break;
        case kSymbolRadioSource:
        case kSymbolXRaySource: {
            g.SizeBased = hasSize && r >= m.S;
            if (g.SizeBased && tooLarge()) return g;
            const int R = g.SizeBased ? r : m.S, V = g.SizeBased ? rv : m.Sv;
            if (code == kSymbolRadioSource) {
                const int dx = static_cast<int>(0.866 * R);
                shapes.Point(x, y - V);
                shapes.Point(x + dx + 1, y + V / 2 + 1);
                shapes.Point(x - dx, y + V / 2 + 1);
                shapes.Point(x, y - V);
                g.LabelTop = y + static_cast<int>(0.866 * V) + 1;
            } else {
                shapes.Line(x - R, y - V, x - R / 4 + 1, y - V / 4 + 1);
                shapes.Line(x + R / 4, y - V / 4, x + R + 1, y - V - 1);
                shapes.Line(x - R, y + V, x - R / 4, y + V / 4);
                shapes.Line(x + R / 4, y + V / 4, x + R + 1, y + V + 1);
                g.LabelTop = y + V + 1;
            }
            break;
        }
        default:  // the general symbol: the object's size with no minimum
            if (hasSize) {
                g.SizeBased = true;
                if (tooLarge()) return g;
                left = x - r;
                top = y - rv;
                right = x + r + 1;
                bottom = y + rv + 1;
            } else {
                left = x - m.S;
                top = y - m.Sv;
                right = x + m.S + 1;
                bottom = y + m.Sv + 1;
            }
            shapes.Box(SymbolShapeKind::Ellipse, false, left, top, right, bottom);
            g.LabelTop = bottom;
            break;
    }
    g.Drawn = true;
    return g;
}
