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

    // The direction whose J2000 right ascension and declination have these sines and cosines.
    SkyPlanePoint Project(double sinRA, double cosRA, double sinDec, double cosDec) const;
    // The same from the angles (radians).
    SkyPlanePoint ProjectRADec(double ra, double dec) const;

    double HalfSize() const { return m_HalfSize; }
    const ClipBox& Window() const { return m_Window; }
    // In front and inside the window (its edges included).
    bool InView(const SkyPlanePoint& p) const;

private:
    double m_SinRA0 = 0, m_CosRA0 = 1, m_SinDec0 = 0, m_CosDec0 = 1;
    double m_HalfSize = 0;
    ClipBox m_Window;
};

// A polyline on the plane clipped to a window, segment by segment. A segment counts only when both
// of its ends are in front of the observer; its part inside the window is handed out as points with
// a pen flag: 0 where a run of the clipped line starts (the first point, or where the line comes
// back into the window), 1 for a point that the run continues to. A segment whose two ends lie
// outside the window but that crosses it is drawn over its crossing.
class CClippedPolyline {
public:
    explicit CClippedPolyline(const ClipBox& window) : m_Window(window) {}

    // Starts a new line at the point; nothing is handed out yet.
    void MoveTo(double x, double y, bool inFront) {
        m_X = x;
        m_Y = y;
        m_InFront = inFront;
        m_HasPoint = true;
        m_RunOpen = false;
    }

    // Continues the line to the point; `out(x, y, pen)` receives the visible part of the segment.
    template <class Out>
    void LineTo(double x, double y, bool inFront, Out&& out) {
        if (!m_HasPoint) return MoveTo(x, y, inFront);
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

private:
    ClipBox m_Window;
    double m_X = 0, m_Y = 0;
    bool m_InFront = false;
    bool m_HasPoint = false;
    bool m_RunOpen = false;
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
