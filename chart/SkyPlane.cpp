#include "SkyPlane.h"

#include "MapProjection.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// The centre's antipode has no place on the plane (1 + cos c = 0 divides by zero). Within rounding
// of it the formula gives arbitrary numbers (two rounding errors divided by each other, often of
// the size of the chart), so such a direction gets no position: NaN, outside every window.
void NoPlaceAtTheAntipode(SkyPlanePoint& p) {
    if (!(p.CosDistance + 1.0 > 1e-14)) p.X = p.Y = std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

CSkyPlane::CSkyPlane(const CMapProjection& projection) {
    m_SinRA0 = std::sin(projection.m_RA2000);
    m_CosRA0 = std::cos(projection.m_RA2000);
    m_SinDec0 = std::sin(projection.m_Dec2000);
    m_CosDec0 = std::cos(projection.m_Dec2000);
    const double r = projection.m_CoverRadius;
    m_HalfSize = 2.0 * std::sin(r) / (1.0 + std::cos(r));
    m_Window = {-m_HalfSize, -m_HalfSize, m_HalfSize, m_HalfSize};
}

SkyPlanePoint CSkyPlane::Project(double sinRA, double cosRA, double sinDec, double cosDec) const {
    // With cos(a - a0) = cos a cos a0 + sin a sin a0 and sin(a - a0) = sin a cos a0 - cos a sin a0,
    // no angle is formed: the file's sines and cosines go straight in.
    SkyPlanePoint p;
    const double e = cosDec * (cosRA * m_CosRA0 + sinRA * m_SinRA0);
    p.CosDistance = e * m_CosDec0 + sinDec * m_SinDec0;
    const double k = 2.0 / (p.CosDistance + 1.0);
    p.X = k * cosDec * (sinRA * m_CosRA0 - cosRA * m_SinRA0);
    p.Y = k * (e * m_SinDec0 - sinDec * m_CosDec0);
    NoPlaceAtTheAntipode(p);
    return p;
}

SkyPlanePoint CSkyPlane::ProjectRADec(double ra, double dec) const {
    return Project(std::sin(ra), std::cos(ra), std::sin(dec), std::cos(dec));
}

SkyPlanePoint CSkyPlane::ProjectVector(const double v[3]) const {
    // The direction's sines and cosines are v[2], hypot(v[0], v[1]) and v[0], v[1] over it; the
    // formula of Project multiplied out needs no division by cos dec.
    SkyPlanePoint p;
    const double e = v[0] * m_CosRA0 + v[1] * m_SinRA0;
    p.CosDistance = e * m_CosDec0 + v[2] * m_SinDec0;
    const double k = 2.0 / (p.CosDistance + 1.0);
    p.X = k * (v[1] * m_CosRA0 - v[0] * m_SinRA0);
    p.Y = k * (e * m_SinDec0 - v[2] * m_CosDec0);
    NoPlaceAtTheAntipode(p);
    return p;
}

void CSkyPlane::Axes(double centre[3], double east[3], double south[3]) const {
    centre[0] = m_CosRA0 * m_CosDec0;
    centre[1] = m_SinRA0 * m_CosDec0;
    centre[2] = m_SinDec0;
    east[0] = -m_SinRA0;
    east[1] = m_CosRA0;
    east[2] = 0;
    south[0] = m_CosRA0 * m_SinDec0;
    south[1] = m_SinRA0 * m_SinDec0;
    south[2] = -m_CosDec0;
}

bool CSkyPlane::InView(const SkyPlanePoint& p) const {
    return p.InFront() && std::fabs(p.X) <= m_HalfSize && std::fabs(p.Y) <= m_HalfSize;
}

namespace skyplane_detail {

int ArcSteps(const double a[3], const double b[3], double maxStep, double& angle) {
    const double cx = a[1] * b[2] - a[2] * b[1], cy = a[2] * b[0] - a[0] * b[2],
                 cz = a[0] * b[1] - a[1] * b[0];
    const double sine = std::sqrt(cx * cx + cy * cy + cz * cz);
    angle = std::atan2(sine, a[0] * b[0] + a[1] * b[1] + a[2] * b[2]);
    // No plane holds two coincident or opposite directions and a unique arc between them.
    if (!(sine > 1e-12) || !(maxStep > 0)) return 1;
    // At most a step per 1e-4 radian, so that a tiny step cannot make the loop endless.
    const double steps = std::ceil(angle / std::max(maxStep, 1e-4));
    return std::max(1, static_cast<int>(steps));
}

void VectorOf(double ra, double dec, double v[3]) {
    v[0] = std::cos(dec) * std::cos(ra);
    v[1] = std::cos(dec) * std::sin(ra);
    v[2] = std::sin(dec);
}

void AnglesOf(const double v[3], double& ra, double& dec) {
    ra = std::atan2(v[1], v[0]);
    if (ra < 0) ra += 2.0 * std::numbers::pi;
    dec = std::atan2(v[2], std::hypot(v[0], v[1]));
}

}  // namespace skyplane_detail
