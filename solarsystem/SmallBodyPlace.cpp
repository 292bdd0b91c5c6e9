#include "SmallBodyPlace.h"

#include "AstroHelpers.h"
#include "MapProjection.h"
#include "ObserverDoc.h"
#include "SolarMath.h"
#include "SolarSystem.h"
#include "Utility.h"

#include <algorithm>
#include <climits>

using namespace solar;

namespace smallbody {

namespace {

// sin of the horizontal parallax at 1 AU: 8.794" (Meeus ch. 40).
constexpr double kParallaxSine1AU = 0.000042635;

}  // namespace

void ApparentDirection(CObserverDoc& observer, CSolarSystem* solarSystem, const double geo[3], double jd,
                       bool observerTime, double u[3]) {
    const double length = Norm(geo);
    for (int k = 0; k < 3; ++k)
        u[k] = geo[k] / length;
    // The Earth's velocity of jd: the place of another date (a track, a rise or set) gets the
    // velocity of its own date, not the chart's.
    if (solarSystem) solarSystem->ApplyAberration(observer, u, jd);
    if (observerTime) {
        observer.PrecessXYZ(u, -1);
        observer.NutateXYZ(u);
    } else {
        observer.PrecessXYZ(u, jd, -1);
        observer.NutateXYZ(u, jd);
    }
}

void ApparentFromGeocentric(CObserverDoc& observer, CSolarSystem* solarSystem, const double geo[3], double jd,
                            bool observerTime, double& ra, double& dec) {
    double u[3];
    ApparentDirection(observer, solarSystem, geo, jd, observerTime, u);
    ra = Wrap2Pi(std::atan2(u[1], u[0]));
    dec = ClampedAsin(u[2] / Norm(u));
}

void TopocentricPlace(double theta, double rhoSinPhi, double rhoCosPhi, double ra, double dec, double delta,
                      double& topoRa, double& topoDec) {
    const double H = theta - ra;
    const double sinPi = kParallaxSine1AU / delta;
    const double x = std::cos(dec) * std::sin(H);
    const double y = std::cos(dec) * std::cos(H) - sinPi * rhoCosPhi;
    const double z = std::sin(dec) - sinPi * rhoSinPhi;
    const double topoH = std::atan2(x, y);
    topoDec = std::asin(z / std::sqrt(x * x + y * y + z * z));
    topoRa = mod2pi(theta - topoH);
}

TopocentricFrame::TopocentricFrame(CObserverDoc& observer) {
    theta = observer.LAST() * kPi / 12.0;
    sinTheta = std::sin(theta);
    cosTheta = std::cos(theta);
    observer.GeocentricPosition(rhoSinPhi, rhoCosPhi);
}

void TopocentricOfDirection(const TopocentricFrame& f, const double u[3], double delta, double& topoRa,
                            double& topoDec, double topo[3]) {
    // With u = (cos d cos a, cos d sin a, sin d) and H = theta - a: cos d sin H and cos d cos H.
    const double sinPi = kParallaxSine1AU / delta;
    const double x = f.sinTheta * u[0] - f.cosTheta * u[1];
    const double y = f.cosTheta * u[0] + f.sinTheta * u[1] - sinPi * f.rhoCosPhi;
    const double z = u[2] - sinPi * f.rhoSinPhi;
    const double length = std::sqrt(x * x + y * y + z * z);
    topoDec = std::asin(z / length);
    topoRa = mod2pi(f.theta - std::atan2(x, y));
    // Back from the hour-angle frame: cos d' cos a' = cos d' cos(theta - H'), and so on.
    topo[0] = (f.cosTheta * y + f.sinTheta * x) / length;
    topo[1] = (f.sinTheta * y - f.cosTheta * x) / length;
    topo[2] = z / length;
}

double PhaseAngle(double r, double delta, double R) {
    return ClampedAcos((r * r + delta * delta - R * R) / (2 * r * delta));
}

double Elongation(double r, double delta, double R) {
    return ClampedAcos((R * R + delta * delta - r * r) / (2 * R * delta));
}

double ParallaxArcsec(double delta) {
    return std::asin(6378.137 / (delta * 149597870.0)) * 206264.80624709636;
}

int16_t StoredMagnitude(double m) {
    if (!std::isfinite(m)) return kNoMagnitude;
    const int hundredths = NearestInt(m * 100.0);
    return static_cast<int16_t>(
        std::clamp(hundredths, static_cast<int>(INT16_MIN), static_cast<int>(INT16_MAX)));
}

int16_t AsteroidMagnitude(double H, double G, double r, double delta, double phaseAngle) {
    const double t = std::tan(phaseAngle / 2);
    // t^0.63 and t^1.22 from one logarithm; at zero phase both phase functions are 1.
    const double logT = t > 0 ? std::log(t) : -HUGE_VAL;
    const double phi1 = std::exp(-3.33 * std::exp(0.63 * logT));
    const double phi2 = std::exp(-1.87 * std::exp(1.22 * logT));
    // 5 log10(r delta) - 2.5 log10(phase) = 2.5 log10((r delta)^2 / phase).
    const double rd = r * delta;
    return StoredMagnitude(H + 2.5 * std::log10(rd * rd / ((1 - G) * phi1 + G * phi2)));
}

int16_t CometMagnitude(double H, double K, double r, double delta) {
    return StoredMagnitude(H + 5 * std::log10(delta) + 2.5 * K * std::log10(r));
}

CInFieldCollector::CInFieldCollector(CObserverDoc& observer, const CMapProjection& projection)
    : m_Observer(observer), m_Plane(projection), m_CosCover(std::cos(projection.m_CoverRadius)) {}

void CInFieldCollector::Entry(double topoRa, double topoDec, InFieldEntry& entry) const {
    entry = InFieldEntry{};
    if (!std::isfinite(topoRa) || !std::isfinite(topoDec)) return;
    double v[3];
    ToVector(topoRa, topoDec, v);
    EntryOfDirection(v, entry);
}

void CInFieldCollector::EntryOfDirection(const double topo[3], InFieldEntry& entry) const {
    entry = InFieldEntry{};
    // The direction, precessed to J2000 as a vector: its components are the sines and cosines the
    // plane takes, and no angle is formed on the way.
    double v[3] = {topo[0], topo[1], topo[2]};
    if (!AllFinite(v)) return;
    m_Observer.PrecessXYZ(v, +1);
    const double cosDec = std::hypot(v[0], v[1]);
    const double sinRA = cosDec > 0 ? v[1] / cosDec : 0, cosRA = cosDec > 0 ? v[0] / cosDec : 1;
    const SkyPlanePoint p = m_Plane.Project(sinRA, cosRA, v[2], cosDec);
    if (p.CosDistance < m_CosCover) return;
    entry.planeX = static_cast<float>(p.X);
    entry.planeY = static_cast<float>(p.Y);
    entry.inside = 1;
}

bool EarthPlaceAt(CObserverDoc& observer, CSolarSystem* solarSystem, double jdTT, double earth[3]) {
    return solarSystem && std::isfinite(jdTT) && solarSystem->EarthPosition(observer, jdTT, earth);
}

void ClearSmallBodyEphemeris(BodyEphemeris& rec) {
    rec = BodyEphemeris{};
    rec.ra = rec.dec = rec.topoRa = rec.topoDec = rec.altitude = rec.azimuth = kNaN;
    rec.magnitude = kNoMagnitude;
}

void FillSmallBodyEphemeris(CObserverDoc& observer, CSolarSystem* solarSystem, const LightTimePlace& lt,
                            const double earth[3], double jdTT, int toJ2000, int16_t magnitude,
                            BodyEphemeris& rec) {
    double u[3];
    ApparentDirection(observer, solarSystem, lt.geo, jdTT, false, u);
    if (toJ2000) observer.PrecessXYZ(u, jdTT, +1);
    FromVector(u, rec.ra, rec.dec);
    const double R = Norm(earth);
    rec.lon = rec.lat = 0;
    rec.equatorialSD = rec.polarSD = 0;
    rec.r = lt.r;
    rec.distance = rec.topoDistance = lt.firstDelta;
    rec.lightTime = lt.tau * 86400.0;
    rec.parallax = ParallaxArcsec(lt.firstDelta);
    rec.phaseAngle = PhaseAngle(lt.r, lt.delta, R);
    rec.elongation = Elongation(lt.r, lt.delta, R);
    rec.fraction = (1 + std::cos(rec.phaseAngle)) / 2;
    rec.magnitude = magnitude;
    // The topocentric and horizon steps of the solar system; index 3 takes the parallax from the
    // distance in AU.
    solarSystem->ComputeTopocentric(observer, kBodySun, jdTT, toJ2000, rec);
    solarSystem->ComputeAltAz(observer, jdTT, toJ2000, rec);
}

}  // namespace smallbody
