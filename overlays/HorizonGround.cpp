#include "HorizonGround.h"

#include "MapProjection.h"
#include "ObserverDoc.h"
#include "SkyPlane.h"
#include "SphericalMath.h"

#include <algorithm>
#include <cmath>

using namespace sphere;

namespace {

// A circle of the plane larger than this many reaches is taken as its tangent line: within reach
// the two differ by less than a millionth of the reach.
constexpr double kLineRatio = 1e6;
constexpr int kMaxArcSegments = 20000;

double Dot(const double a[3], const double b[3]) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Points of the circle (centre cx, cy, radius r) from angle a0 to a1 (radians, either way round),
// both ends included, in chords that stay within tolerance of the circle.
void AppendArc(std::vector<PlaneXY>& ring, double cx, double cy, double r, double a0, double a1,
               double tolerance) {
    const double sweep = a1 - a0;
    double step = 2.0 * std::acos(std::clamp(1.0 - tolerance / r, -1.0, 1.0));
    if (!(step > 0)) step = 1e-3;
    const int n = std::clamp(static_cast<int>(std::ceil(std::fabs(sweep) / step)), 8, kMaxArcSegments);
    for (int i = 0; i <= n; ++i) {
        const double a = a0 + sweep * i / n;
        ring.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
}

// The reach circle (the outer boundary of what is wanted) needs no precision: it lies outside the
// chart, which it holds with room to spare.
constexpr int kReachSegments = 128;

void AppendReachArc(std::vector<PlaneXY>& ring, double reach, double a0, double a1) {
    const double sweep = a1 - a0;
    const int n = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / (2 * kPi) * kReachSegments)));
    // The chords of the reach circle are pushed out so that they never cut into it.
    const double r = reach / std::cos(std::fabs(sweep) / n / 2);
    for (int i = 0; i <= n; ++i) {
        const double a = a0 + sweep * i / n;
        const double rr = (i == 0 || i == n) ? reach : r;
        ring.push_back({rr * std::cos(a), rr * std::sin(a)});
    }
}

// The half-plane a x + b y + e >= 0 within reach.
PlaneRegion HalfPlane(double a, double b, double e, double reach) {
    PlaneRegion region;
    const double norm = std::hypot(a, b);
    if (!(norm > 0)) {
        region.kind = e >= 0 ? PlaneRegion::kAll : PlaneRegion::kNone;
        return region;
    }
    const double d = e / norm;  // the origin's signed distance from the line, positive inside
    if (d >= reach) {
        region.kind = PlaneRegion::kAll;
        return region;
    }
    if (d <= -reach) return region;
    // The reach circle's points inside lie within the angle acos(-d / reach) of the normal.
    const double normal = std::atan2(b, a), half = std::acos(std::clamp(-d / reach, -1.0, 1.0));
    std::vector<PlaneXY> ring;
    AppendReachArc(ring, reach, normal - half, normal + half);
    region.kind = PlaneRegion::kRings;
    region.rings.push_back(std::move(ring));
    return region;
}

}  // namespace

PlaneRegion CapOnPlane(const CSkyPlane& plane, const double axis[3], double cosRadius, double reach,
                       double tolerance) {
    PlaneRegion region;
    double c[3], e[3], s[3];
    plane.Axes(c, e, s);
    // With v = (4x e + 4y s + (4 - r^2) c) / (4 + r^2), the inverse of the projection, v . axis >=
    // cosRadius becomes  -(g + k) r^2 + 4 a x + 4 b y + 4 (g - k) >= 0  (r^2 = x^2 + y^2,
    // a = e.axis, b = s.axis, g = c.axis, k = cosRadius): a disk when g + k > 0, the outside of a
    // disk when g + k < 0 (the centre's antipode is in the cap), a half-plane when g + k = 0.
    const double a = Dot(e, axis), b = Dot(s, axis), g = Dot(c, axis), k = cosRadius;
    const double sum = g + k;
    if (!std::isfinite(sum) || !(reach > 0)) return region;
    const double sinRadius = std::sqrt(std::max(0.0, 1.0 - k * k));
    const double radius = sum != 0 ? 2.0 * sinRadius / std::fabs(sum) : HUGE_VAL;
    if (!(radius <= kLineRatio * reach)) return HalfPlane(a, b, g - k, reach);

    const double cx = 2.0 * a / sum, cy = 2.0 * b / sum;
    const bool inside = sum > 0;  // the region is the disk itself, else its outside
    const double d = std::hypot(cx, cy);
    if (d >= radius + reach) {  // the circle lies wholly beyond reach
        if (!inside) region.kind = PlaneRegion::kAll;
        return region;
    }
    if (d + reach <= radius) {  // everything within reach is inside the circle
        if (inside) region.kind = PlaneRegion::kAll;
        return region;
    }
    region.kind = PlaneRegion::kRings;
    if (d + radius <= reach) {  // the whole circle is within reach
        std::vector<PlaneXY> circle;
        AppendArc(circle, cx, cy, radius, 0, 2 * kPi, tolerance);
        if (!inside) {
            std::vector<PlaneXY> outer;
            AppendReachArc(outer, reach, 0, 2 * kPi);
            region.rings.push_back(std::move(outer));
        }
        region.rings.push_back(std::move(circle));
        return region;
    }
    // The two circles cross at x u +- h u', u the direction from the origin to the circle's
    // centre: the circle's arc within reach spans 2 alpha about -u (seen from its centre), the
    // reach circle's arc inside the circle 2 beta about u.
    const double ux = cx / d, uy = cy / d;
    const double along = (d * d + reach * reach - radius * radius) / (2 * d);
    const double alpha = std::acos(std::clamp((d - along) / radius, -1.0, 1.0));
    const double beta = std::acos(std::clamp(along / reach, -1.0, 1.0));
    const double towardOrigin = std::atan2(-uy, -ux), outward = std::atan2(uy, ux);
    std::vector<PlaneXY> ring;
    // The circle's arc from the crossing at outward + beta to the one at outward - beta.
    AppendArc(ring, cx, cy, radius, towardOrigin - alpha, towardOrigin + alpha, tolerance);
    // Back along the reach circle: through the inside of the circle, or round its outside.
    if (inside)
        AppendReachArc(ring, reach, outward - beta, outward + beta);
    else
        AppendReachArc(ring, reach, outward - beta, outward + beta - 2 * kPi);
    region.rings.push_back(std::move(ring));
    return region;
}

PlaneRegion GroundOnPlane(CObserverDoc& observer, const CMapProjection& projection, double reach,
                          double tolerance) {
    // The nadir of date, on J2000 axes.
    const double theta = observer.LAST() * kPi / 12.0, phi = observer.LatitudeRad();
    double nadir[3] = {-std::cos(phi) * std::cos(theta), -std::cos(phi) * std::sin(theta), -std::sin(phi)};
    observer.PrecessXYZ(nadir, 1);
    // Below the apparent horizon: a true altitude under -InverseRefraction(0), that is within
    // 90 degrees - InverseRefraction(0) of the nadir.
    const double depression = observer.InverseRefraction(0.0);
    const CSkyPlane plane(projection);
    return CapOnPlane(plane, nadir, std::sin(depression), reach, tolerance);
}
