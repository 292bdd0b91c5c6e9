// The quantities a body's apparent place leads to: elongation, phase angle and illuminated
// fraction, visual magnitude, semi-diameters, the topocentric place, altitude and azimuth, the
// position angle of the bright limb and the physical ephemeris of Mars.

#include <cmath>

#include "ObserverDoc.h"
#include "SolarMath.h"
#include "SolarSystem.h"

using namespace solar;

namespace {

// Magnitudes are kept in hundredths, truncated toward zero; one that cannot be computed (or
// would not fit) is "none".
int16_t Hundredths(double magnitude) {
    const double h = std::trunc(magnitude * 100.0);
    if (!std::isfinite(h) || h < -32000.0 || h > 32000.0) return kNoMagnitude;
    return static_cast<int16_t>(h);
}

// Equatorial and polar semi-diameters at 1 AU (arcseconds; polar 0 for a single value), by body.
struct SemiDiameter {
    double equatorial, polar;
};
constexpr SemiDiameter kSemiDiameterAt1Au[kBodyCount] = {
    {0, 0},  // the Moon: from its distance in km
    {3.36, 0},      {8.34, 0},  {959.63, 0}, {4.68, 0}, {98.44, 92.06},
    {82.73, 73.82}, {35.02, 0}, {33.5, 0},   {2.07, 0},
};

// Right ascension and declination from ecliptic longitude and latitude with obliquity eps.
void EclipticToEquatorial(double lambda, double beta, double eps, double& alpha, double& delta) {
    alpha = std::atan2(std::sin(lambda) * std::cos(eps) - std::tan(beta) * std::sin(eps), std::cos(lambda));
    delta = ClampedAsin(std::sin(beta) * std::cos(eps) + std::cos(beta) * std::sin(eps) * std::sin(lambda));
}

// Position angle of the direction to (alpha0, delta0) seen from (alpha, delta) (Meeus 42).
double PositionAngle(double alpha0, double delta0, double alpha, double delta) {
    return std::atan2(
        std::cos(delta0) * std::sin(alpha0 - alpha),
        std::sin(delta0) * std::cos(delta) - std::cos(delta0) * std::sin(delta) * std::cos(alpha0 - alpha));
}

}  // namespace

// Meeus 41.1 and 41.2 from the three sides of the Sun-Earth-body triangle.
void CSolarSystem::ComputePhase(double R, BodyEphemeris& rec) {
    const double r = rec.r, D = rec.distance;
    rec.elongation = ClampedAcos((R * R + D * D - r * r) / (2 * R * D));
    rec.phaseAngle = ClampedAcos((r * r + D * D - R * R) / (2 * r * D));
    rec.fraction = (1 + std::cos(rec.phaseAngle)) / 2;
}

// The magnitudes of the Astronomical Almanac from 1984 (Meeus ch. 41); the Moon's from its phase
// angle alone.
void CSolarSystem::ComputeMagnitude(int body, double ringB, double deltaU, BodyEphemeris& rec) {
    double i = rec.phaseAngle * kRadToDeg;
    const double distances = 5 * std::log10(rec.r * rec.distance);
    double m;
    switch (body) {
        case kBodyMoon:
            i = std::fmod(i, 360.0);
            if (i < 0) i += 360.0;
            m = -12.73 + 0.026 * i + 4e-9 * i * i * i * i;
            break;
        case kBodyMercury:
            m = -0.42 + distances + i * (0.038 + i * (-0.000273 + i * 2e-6));
            break;
        case kBodyVenus:
            m = -4.4 + distances + i * (0.0009 + i * (0.000239 - i * 6.5e-7));
            break;
        case kBodySun:
            m = -26.8;
            break;
        case kBodyMars:
            m = -1.52 + distances + 0.016 * i;
            break;
        case kBodyJupiter:
            m = -9.4 + distances + 0.005 * i;
            break;
        case kBodySaturn: {
            const double s = std::sin(std::fabs(ringB));
            m = -8.88 + distances + 0.044 * deltaU - 2.6 * s + 1.25 * s * s;
            break;
        }
        case kBodyUranus:
            m = -7.19 + distances;
            break;
        case kBodyNeptune:
            m = -6.87 + distances;
            break;
        case kBodyPluto:
            m = -1 + distances;
            break;
        default:
            m = kNaN;
            break;
    }
    rec.magnitude = Hundredths(m);
}

void CSolarSystem::ComputeMagnitude(int body, BodyEphemeris& rec) {
    ComputeMagnitude(body, m_SaturnRing.B, m_SaturnRing.deltaU, rec);
}

void CSolarSystem::ComputeSemiDiameter(int body, BodyEphemeris& rec) {
    if (body < 0 || body >= kBodyCount) return;
    if (body == kBodyMoon) {
        rec.equatorialSD = kMoonSDTimesKm / rec.distance;
        rec.polarSD = 0;
        return;
    }
    rec.equatorialSD = kSemiDiameterAt1Au[body].equatorial / rec.distance;
    rec.polarSD = kSemiDiameterAt1Au[body].polar / rec.distance;
}

namespace {

// The topocentric place for the sidereal time theta (radians) and the parallax sine s (Meeus
// 40.2 in rectangular form); ra, dec of date.
void Topocentric(CObserverDoc& doc, double theta, double s, double ra, double dec, double& topoRa,
                 double& topoDec) {
    double rhoSin, rhoCos;
    doc.GeocentricPosition(rhoSin, rhoCos);
    const double H = theta - ra;
    const double x = std::cos(dec) * std::cos(H) - s * rhoCos;
    const double y = std::cos(dec) * std::sin(H);
    const double z = std::sin(dec) - s * rhoSin;
    topoDec = ClampedAsin(z / std::sqrt(x * x + y * y + z * z));
    topoRa = Wrap2Pi(theta - std::atan2(y, x));
}

double ParallaxSine(int body, double distance) {
    // The Moon's distance is in km; every other index takes the solar parallax 8.794" at 1 AU.
    static const double kSolarParallaxSine = std::sin(8.794 * kArcsecToRad);
    return body == kBodyMoon ? kEarthRadiusRhoKm / distance : kSolarParallaxSine / distance;
}

// Altitude (with the chart's refraction rule) and azimuth from north through east.
void AltAz(CObserverDoc& doc, double theta, double ra, double dec, double& altitude, double& azimuth) {
    const double phi = doc.LatitudeRad();
    const double H = theta - ra;
    const double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
    double h = ClampedAsin(std::cos(dec) * std::cos(H) * cosPhi + std::sin(dec) * sinPhi);
    if (h > -0.1) {
        // Refraction lifts a body near the horizon; one still below it after lifting keeps its
        // geometric altitude.
        const double refracted = h + doc.Refraction(h);
        if (refracted >= 0) h = refracted;
    }
    altitude = h;
    azimuth = std::atan2(-std::cos(dec) * std::sin(H),
                         cosPhi * std::sin(dec) - std::cos(dec) * std::cos(H) * sinPhi);
    if (azimuth < 0) azimuth += kTwoPi;
}

}  // namespace

void CSolarSystem::ComputeTopocentric(CObserverDoc& doc, int body, double jd, int toJ2000,
                                      BodyEphemeris& rec) {
    double a = rec.ra, d = rec.dec;
    if (toJ2000) PrecessRADec(jd, doc, a, d, -1);
    const double theta = doc.LAST(jd) * kPi / 12.0;
    Topocentric(doc, theta, ParallaxSine(body, rec.distance), a, d, rec.topoRa, rec.topoDec);
    if (toJ2000) PrecessRADec(jd, doc, rec.topoRa, rec.topoDec, +1);
}

void CSolarSystem::ComputeAltAz(CObserverDoc& doc, double jd, int toJ2000, BodyEphemeris& rec) {
    double a = rec.topoRa, d = rec.topoDec;
    if (toJ2000) PrecessRADec(jd, doc, a, d, -1);
    AltAz(doc, doc.LAST(jd) * kPi / 12.0, a, d, rec.altitude, rec.azimuth);
}

void CSolarSystem::ComputeTopocentricAll(CObserverDoc& doc) {
    const double theta = doc.LAST() * kPi / 12.0;
    for (int body = 0; body < kBodyCount; ++body) {
        BodyEphemeris& rec = m_Bodies[body];
        Topocentric(doc, theta, ParallaxSine(body, rec.distance), rec.ra, rec.dec, rec.topoRa, rec.topoDec);
        AltAz(doc, theta, rec.topoRa, rec.topoDec, rec.altitude, rec.azimuth);
        if (body != kBodyMoon) rec.topoDistance = rec.distance;
    }
    // The Moon's distance from the observer: the geocentric distance less the observer's reach
    // toward it, with h the Moon's geocentric altitude.
    BodyEphemeris& moon = m_Bodies[kBodyMoon];
    const double phi = doc.LatitudeRad();
    const double H = theta - moon.ra;
    const double sinH = std::cos(moon.dec) * std::cos(H) * std::cos(phi) + std::sin(moon.dec) * std::sin(phi);
    const double cosH = std::sqrt(std::max(0.0, 1 - sinH * sinH));
    const double D = moon.distance;
    moon.topoDistance =
        std::sqrt(D * D - (kEarthRadiusKm * cosH) * (kEarthRadiusKm * cosH)) - kEarthRadiusKm * sinH;
    moon.equatorialSD = kMoonSDTimesKm / moon.topoDistance;
    moon.polarSD = 0;
}

double CSolarSystem::BrightLimbAngle(int body) const {
    const BodyEphemeris& sun = GetBody(kBodySun);
    const BodyEphemeris& rec = GetBody(body);
    return Wrap2Pi(PositionAngle(sun.ra, sun.dec, rec.ra, rec.dec));
}

// Meeus, Astronomical Algorithms, ch. 42 (the physical ephemeris of Mars), with the Earth of the
// cached set and Mars at the instant its light left.
int CSolarSystem::MarsPhysical(CObserverDoc& doc) {
    if (m_Mars.valid) return 1;
    const double jde = doc.JulianDateTDT();
    const double T = (jde - 2451545.0) / 36525.0;
    const double lambda0 = (352.9065 + 1.1733 * T) * kDegToRad;
    const double beta0 = (63.2818 - 0.00394 * T) * kDegToRad;
    const double tau = m_Bodies[kBodyMars].lightTime / 86400.0;
    double ecl[3], rect[3];
    if (!HeliocentricPosition(doc, kBodyMars, jde - tau, ecl, rect)) {
        m_Mars = MarsPhysicalData{};
        m_Mars.De = m_Mars.Ds = m_Mars.P = m_Mars.omega = kNaN;
        m_Mars.valid = 1;
        return 1;
    }
    const double l = ecl[0], b = ecl[1], r = ecl[2];
    const double l0 = m_EarthEcliptic[0], b0 = m_EarthEcliptic[1], R = m_EarthEcliptic[2];
    const double x = r * std::cos(b) * std::cos(l) - R * std::cos(l0);
    const double y = r * std::cos(b) * std::sin(l) - R * std::sin(l0);
    const double z = r * std::sin(b) - R * std::sin(b0);
    double lambda = std::atan2(y, x);
    double beta = std::atan2(z, std::sqrt(x * x + y * y));
    m_Mars.De = ClampedAsin(-std::sin(beta0) * std::sin(beta) -
                            std::cos(beta0) * std::cos(beta) * std::cos(lambda0 - lambda));
    const double N = (49.5581 + 0.7721 * T) * kDegToRad;
    const double lp = l - 0.00697 * kDegToRad / r;
    const double bp = b - 0.000225 * kDegToRad * std::cos(l - N) / r;
    m_Mars.Ds = ClampedAsin(-std::sin(beta0) * std::sin(bp) -
                            std::cos(beta0) * std::cos(bp) * std::cos(lambda0 - lp));

    // Central meridian: W less the angle zeta between the pole's and Mars' hour circles, from the
    // geometric place referred to the mean equator of date.
    const double W = std::fmod(11.504 + 350.89200025 * (jde - tau - 2433282.5), 360.0);
    const double eps0 = doc.MeanObliquity();
    double alpha0, delta0;
    EclipticToEquatorial(lambda0, beta0, eps0, alpha0, delta0);
    const double u = y * std::cos(eps0) - z * std::sin(eps0);
    const double alpha = std::atan2(u, x);
    const double delta = std::atan2(y * std::sin(eps0) + z * std::cos(eps0), std::sqrt(x * x + u * u));
    const double zeta = std::atan2(
        std::sin(delta0) * std::cos(delta) * std::cos(alpha0 - alpha) - std::sin(delta) * std::cos(delta0),
        std::cos(delta) * std::sin(alpha0 - alpha));
    double omega = std::fmod(W - zeta * kRadToDeg, 360.0);
    if (omega < 0) omega += 360.0;
    m_Mars.omega = omega;

    // Position angle of the axis on the apparent sky: aberration (Meeus 42 step 12), nutation of
    // both directions, the true obliquity.
    const double k = 0.005693 * kDegToRad;
    const double dLambda = k * std::cos(l0 - lambda) / std::cos(beta);
    beta += k * std::sin(l0 - lambda) * std::sin(beta);
    lambda += dLambda;
    double dpsi, deps;
    doc.Nutation(dpsi, deps);
    const double eps = eps0 + deps;
    double alpha0t, delta0t, alphat, deltat;
    EclipticToEquatorial(lambda0 + dpsi, beta0, eps, alpha0t, delta0t);
    EclipticToEquatorial(lambda + dpsi, beta, eps, alphat, deltat);
    m_Mars.P = Wrap2Pi(PositionAngle(alpha0t, delta0t, alphat, deltat));
    m_Mars.valid = 1;
    return 1;
}
