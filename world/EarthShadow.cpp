/*
 * Places the Earth's shadow on the chart as seen from the observer's site, with the radii of umbra
 * and penumbra in degrees. Compute clears the old result, has ShadowCentre find the centre for the
 * equinox of date, precesses it, tests it against the field and then projects it. When it returns
 * early, the cleared geometry with inField 0 is the answer.
 */
#include "AstroHelpers.h"
#include "Eclipses.h"
#include "MapProjection.h"
#include "ObserverDoc.h"
#include "SolarSystem.h"
#include "Utility.h"

#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kHourToRad = 0.2617993877991494;
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kArcsecToDeg = 1.0 / 3600.0;
}  // namespace

void CEarthShadow::ShadowCentre(CObserverDoc& observer, double sunRa, double sunDec, double moonParallax,
                                double last, double& ra, double& dec) {
    // The shadow's axis points opposite the Sun: half a turn in right ascension, declination
    // negated.
    const double alpha = sunRa + kPi, delta = -sunDec;
    const double h = last * kHourToRad - alpha;
    const double p = 0.99834 * moonParallax * kArcsecToDeg;
    double rhoSinPhi = 0, rhoCosPhi = 0;
    observer.GeocentricPosition(rhoSinPhi, rhoCosPhi);
    // Unit vector to the geocentric centre, less the observer's position in units of the Moon's
    // distance; the parallax in radians stands in for its sine.
    const double x = std::cos(delta) * std::sin(h);
    const double y = std::cos(delta) * std::cos(h) - p * kDegToRad * rhoCosPhi;
    const double z = std::sin(delta) - p * kDegToRad * rhoSinPhi;
    const double hTopo = std::atan2(x, y);
    dec = std::asin(z / std::sqrt(x * x + y * y + z * z));
    ra = mod2pi(last * kHourToRad - hTopo);
}

void CEarthShadow::Compute(CObserverDoc& observer, const CMapProjection& projection,
                           CSolarSystem* solarSystem) {
    m_Geometry = EarthShadowGeometry{};
    if (!solarSystem) return;
    const BodyEphemeris& sun = solarSystem->GetBody(kBodySun);
    const BodyEphemeris& moon = solarSystem->GetBody(kBodyMoon);
    double ra = 0, dec = 0;
    ShadowCentre(observer, sun.ra, sun.dec, moon.parallax, observer.LAST(), ra, dec);
    PrecessRADec(observer, ra, dec, 1);
    const double cosC = std::cos(dec) * std::cos(projection.m_Dec2000) * std::cos(ra - projection.m_RA2000) +
                        std::sin(dec) * std::sin(projection.m_Dec2000);
    // A smaller cosine means a larger distance: the centre must lie within the cover radius, and
    // never more than about 95 degrees away.
    if (!std::isfinite(cosC) || cosC < std::cos(projection.m_CoverRadius) || cosC < -0.09) return;
    m_Geometry.inField = 1;
    projection.SkyToPlane(ra, dec, m_Geometry.x, m_Geometry.y);
    const double p = 0.99834 * moon.parallax;
    // With solar semidiameter 960, solar parallax 8.8 and p 3416.3 arcseconds, the penumbra is
    // 1.242 and the umbra 0.698 degrees; the factor 1.02 enlarges both by 2 percent.
    m_Geometry.penumbra = 1.02 * (sun.equatorialSD + sun.parallax + p) * kArcsecToDeg;
    m_Geometry.umbra = 1.02 * (sun.parallax + p - sun.equatorialSD) * kArcsecToDeg;
}
