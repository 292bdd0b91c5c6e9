// Drawing helpers in sky coordinates for the layers that draw lines across the chart: the chart's
// window on the projection plane, the stereographic position of a J2000 direction given by its
// sines and cosines, a polyline clipped to the window vertex by vertex, and the points of a
// great-circle arc at a bounded spacing. All of it is plain computation on the plane (units of
// CMapProjection: one unit is one radian of sky at the centre; y toward the south).
#pragma once

#include "Geometry.h"

#include <cmath>

class CMapProjection;

// A direction counts as in front of the observer while the cosine of its distance from the chart
// centre is at least this (about 95 degrees): beyond it the stereographic plane stretches so fast
// that a straight segment on the plane no longer stands for the arc of sky between its ends.
inline constexpr double kMinFrontCosDistance = -0.09;

struct SkyPlanePoint {
    double X = 0;
    double Y = 0;
    double CosDistance = 1;  // cosine of the angle from the chart centre
    bool InFront() const { return CosDistance >= kMinFrontCosDistance; }
};

// The stereographic projection about the chart's J2000 centre (Snyder, eq. 21-2 to 21-4; the same
// plane as CMapProjection::SkyToPlane) and the chart's window: the square -h <= x, y <= h with
// h = 2 sin R / (1 + cos R), the plane distance of the covering radius R.
class CSkyPlane {
public:
    explicit CSkyPlane(const CMapProjection& projection);

    // The direction whose J2000 right ascension and declination have these sines and cosines. The
    // centre's antipode, and a direction within rounding of it, has no position: X and Y are NaN.
    SkyPlanePoint Project(double sinRA, double cosRA, double sinDec, double cosDec) const;
    // The same from the angles (radians).
    SkyPlanePoint ProjectRADec(double ra, double dec) const;
    // The same from a unit vector on J2000 axes (x toward 0h, z toward the north pole).
    SkyPlanePoint ProjectVector(const double v[3]) const;

    // The plane's axes on the sphere: the centre's direction and the directions of +x (east) and +y
    // (south) at the centre, J2000 unit vectors. A direction v lies at x = 2 (v.east) / (1 + v.c),
    // y = 2 (v.south) / (1 + v.c).
    void Axes(double centre[3], double east[3], double south[3]) const;

    double HalfSize() const { return m_HalfSize; }
    const ClipBox& Window() const { return m_Window; }
    // In front and inside the window (its edges included).
    bool InView(const SkyPlanePoint& p) const;

private:
    double m_SinRA0 = 0, m_CosRA0 = 1, m_SinDec0 = 0, m_CosDec0 = 1;
    double m_HalfSize = 0;
    ClipBox m_Window;
};

// A polyline on the plane clipped to a window, segment by segment, by one of two rules.
//
// Drawn lines (constellation figures, boundaries): a segment counts only when both of its ends are
// in front of the observer; its part inside the window is handed out as points with a pen flag:
// 0 where a run of the clipped line starts (the first point, or where the line comes back into the
// window), 1 for a point that the run continues to. A segment whose two ends lie outside the
// window but that crosses it is drawn over its crossing.
//
// Grid lines (ForGridLine): the points are tested against an inside box and segments are clipped
// to a clip box (the same box, or a slightly larger one for a line that should run on a little
// beyond the field). The first point is handed out as a move wherever it lies, so that a line
// that misses the field still leaves its one move. A segment with an end inside is clipped and
// drawn whether or not its ends are in front (a whole-sky chart reaches past the front limit); a
// segment with both ends outside is drawn over its crossing of the clip box when both ends are
// in front. AnyInside says whether the line met the field: a point inside, or a segment drawn
// across it. A point whose plane position is not a finite number (the centre's antipode) counts
// as outside and is never handed out.
class CClippedPolyline {
public:
    explicit CClippedPolyline(const ClipBox& window) : m_Window(window), m_Inside(window) {}
    static CClippedPolyline ForGridLine(const ClipBox& inside, const ClipBox& clip) {
        CClippedPolyline line(clip);
        line.m_Inside = inside;
        line.m_GridRule = true;
        return line;
    }

    // Starts a new line at the point; nothing is handed out yet.
    void MoveTo(double x, double y, bool inFront) {
        m_X = x;
        m_Y = y;
        m_InFront = inFront;
        m_HasPoint = true;
        m_RunOpen = false;
        m_PrevInside = m_GridRule && IsInside(x, y);
        m_AnyInside = m_PrevInside;
    }

    // Starts a grid line at the point and hands it out as a move (when its position is finite).
    template <class Out>
    void StartLine(double x, double y, bool inFront, Out&& out) {
        MoveTo(x, y, inFront);
        if (std::isfinite(x) && std::isfinite(y)) {
            out(x, y, 0);
            m_RunOpen = true;
            m_LastX = x;
            m_LastY = y;
        }
    }

    // Continues the line to the point; `out(x, y, pen)` receives the visible part of the segment.
    template <class Out>
    void LineTo(double x, double y, bool inFront, Out&& out) {
        if (!m_HasPoint) return MoveTo(x, y, inFront);
        if (m_GridRule) return GridLineTo(x, y, inFront, out);
        bool runOpen = false;
        if (m_InFront && inFront) {
            double x1 = m_X, y1 = m_Y, x2 = x, y2 = y;
            if (ClipLine(x1, y1, x2, y2, m_Window)) {
                if (!m_RunOpen) out(x1, y1, 0);
                out(x2, y2, 1);
                // The run goes on from this point only when its end was not moved onto the edge.
                runOpen = x2 == x && y2 == y;
            }
        }
        m_X = x;
        m_Y = y;
        m_InFront = inFront;
        m_RunOpen = runOpen;
    }

    // Grid lines: whether any point was inside or any segment was drawn across the field.
    bool AnyInside() const { return m_AnyInside; }

private:
    bool IsInside(double x, double y) const {
        // NaN fails every comparison, so a position that is not a number is outside.
        return x >= m_Inside.xMin && x <= m_Inside.xMax && y >= m_Inside.yMin && y <= m_Inside.yMax &&
               std::isfinite(x) && std::isfinite(y);
    }

    template <class Out>
    void GridLineTo(double x, double y, bool inFront, Out&& out) {
        const bool inside = IsInside(x, y);
        const bool finite = std::isfinite(x) && std::isfinite(y);
        const bool previousFinite = std::isfinite(m_X) && std::isfinite(m_Y);
        bool runOpen = false;
        const bool endInside = m_PrevInside || inside;
        if (finite && previousFinite && (endInside || (m_InFront && inFront))) {
            double x1 = m_X, y1 = m_Y, x2 = x, y2 = y;
            if (ClipLine(x1, y1, x2, y2, m_Window)) {
                // A move where the run does not already stand at the segment's start.
                if (!(m_RunOpen && x1 == m_LastX && y1 == m_LastY)) out(x1, y1, 0);
                out(x2, y2, 1);
                runOpen = true;
                m_LastX = x2;
                m_LastY = y2;
                if (!endInside) m_AnyInside = true;
            }
        } else if (inside && !previousFinite) {
            out(x, y, 0);
            runOpen = true;
            m_LastX = x;
            m_LastY = y;
        }
        if (inside) m_AnyInside = true;
        m_X = x;
        m_Y = y;
        m_InFront = inFront;
        m_PrevInside = inside;
        m_RunOpen = runOpen;
    }

    ClipBox m_Window;  // the clip box
    ClipBox m_Inside;  // grid lines: the box a point must lie in to count
    double m_X = 0, m_Y = 0;
    double m_LastX = 0, m_LastY = 0;  // grid lines: the last point handed out
    bool m_InFront = false;
    bool m_HasPoint = false;
    bool m_RunOpen = false;
    bool m_GridRule = false;
    bool m_PrevInside = false;
    bool m_AnyInside = false;
};

// The points of the shorter great-circle arc from (ra1, dec1) to (ra2, dec2) (radians), evenly
// spaced at no more than maxStep radians, the end point included and the start point not:
// `point(ra, dec)` is called once for each. Two coincident or opposite directions give the end
// point alone.
template <class Point>
void ForEachGreatCirclePoint(double ra1, double dec1, double ra2, double dec2, double maxStep, Point&& point);

// ---- Implementation of the template ----

namespace skyplane_detail {
// The arc between the unit vectors a and b: its angle and the number of equal steps.
int ArcSteps(const double a[3], const double b[3], double maxStep, double& angle);
void VectorOf(double ra, double dec, double v[3]);
void AnglesOf(const double v[3], double& ra, double& dec);
}  // namespace skyplane_detail

template <class Point>
void ForEachGreatCirclePoint(double ra1, double dec1, double ra2, double dec2, double maxStep,
                             Point&& point) {
    using namespace skyplane_detail;
    double a[3], b[3];
    VectorOf(ra1, dec1, a);
    VectorOf(ra2, dec2, b);
    double angle = 0;
    const int n = ArcSteps(a, b, maxStep, angle);
    // Spherical linear interpolation: equal angles along the arc.
    const double s = std::sin(angle);
    for (int k = 1; k < n; ++k) {
        const double t = static_cast<double>(k) / n;
        const double wa = std::sin((1 - t) * angle) / s, wb = std::sin(t * angle) / s;
        const double v[3] = {wa * a[0] + wb * b[0], wa * a[1] + wb * b[1], wa * a[2] + wb * b[2]};
        double ra = 0, dec = 0;
        AnglesOf(v, ra, dec);
        point(ra, dec);
    }
    point(ra2, dec2);
}
