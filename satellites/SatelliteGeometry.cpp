#include "SatelliteGeometry.h"

#include "SatelliteConstants.h"
#include "SatelliteMath.h"
#include "Sgp4Propagator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// WGS-72 radius with the flattening 1/298.26.
constexpr double kFlattening = 1.0 / 298.26;
constexpr double kE2 = kFlattening * (2.0 - kFlattening);  // first eccentricity squared
// Earth rotation, rad/s: 1.00273790934 turns per day of 86400 s.
constexpr double kOmegaEarth = SatTwoPi * 1.00273790934 / 86400.0;
constexpr double kSunRadiusKm = 696000.0;
constexpr double kAstronomicalUnitKm = 149597870.0;
// Beyond these distances from the Earth's and the Sun's centres the Earth's semi-diameter is
// below 81.9 degrees and the Sun's below 4 degrees.
constexpr double kClearOfSurfaceKm = 1.01 * SatEarthRadiusKm;
constexpr double kFarFromSunKm = 1.0e7;
// The geodetic latitude iteration converges in a handful of steps; the cap bounds it for input
// that is not a number.
constexpr double kLatitudeTolerance = 1e-10;  // rad
constexpr int kLatitudeIterations = 50;
constexpr double kNoRefractionBelowDeg = -1.0;

double DegToRad(double deg) {
    return deg * SatDegToRad;
}

}  // namespace

double ThetaGAtJD(double jd) {
    // GMST of IAU 1982 (Aoki et al. 1982): the polynomial at 0 h UT plus the sidereal rotation
    // during the UT of the day.
    const double shifted = jd + 0.5;
    const double ut = shifted - std::floor(shifted);
    const double jd0 = jd - ut;
    const double t = (jd0 - 2451545.0) / 36525.0;
    double gmst = 24110.54841 + t * (8640184.812866 + t * (0.093104 - 6.2e-6 * t)) + 86636.555366976 * ut;
    gmst = SatModulus(gmst, 86400.0);
    return SatTwoPi * gmst / 86400.0;
}

GeodeticPoint GeodeticPosition(const EciVector& position, double jd) {
    GeodeticPoint point;
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z) ||
        !std::isfinite(jd)) {
        point.latitude = point.longitude = point.height = point.meridianRA = std::nan("");
        return point;
    }
    const double theta = std::atan2(position.y, position.x);
    point.meridianRA = SatFMod2p(theta);
    point.longitude = SatFMod2p(theta - ThetaGAtJD(jd));
    const double r = std::sqrt(position.x * position.x + position.y * position.y);
    double phi = std::atan2(position.z, r);
    double c = 1.0;
    double next = phi;
    // Fixed-point iteration on the geodetic latitude (Kelso, Orbital Coordinate Systems III).
    for (int i = 0; i < kLatitudeIterations; ++i) {
        const double sinPhi = std::sin(phi);
        c = 1.0 / std::sqrt(1.0 - kE2 * sinPhi * sinPhi);
        next = std::atan2(position.z + SatEarthRadiusKm * c * kE2 * sinPhi, r);
        if (std::fabs(next - phi) < kLatitudeTolerance) break;
        phi = next;
    }
    point.latitude = next;
    point.height = r / std::cos(next) - SatEarthRadiusKm * c;
    return point;
}

EciVector SunPosition(double jd) {
    const double mjd = jd - 2415020.0;
    const double year = 1900.0 + mjd / 365.25;
    const double t = (mjd + SatelliteDeltaT(year) / 86400.0) / 36525.0;
    const double m = DegToRad(SatModulus(
        358.47583 + SatModulus(35999.04975 * t, 360.0) - (0.00015 + 0.0000033 * t) * t * t, 360.0));
    const double l =
        DegToRad(SatModulus(279.69668 + SatModulus(36000.76892 * t, 360.0) + 0.0003025 * t * t, 360.0));
    const double e = 0.01675104 - (0.0000418 + 0.000000126 * t) * t;
    const double c = DegToRad((1.91946 - (0.004789 + 0.000014 * t) * t) * std::sin(m) +
                              (0.020094 - 0.0001 * t) * std::sin(2.0 * m) + 0.000293 * std::sin(3.0 * m));
    const double o = DegToRad(SatModulus(259.18 - 1934.142 * t, 360.0));
    // Apparent longitude: nutation in longitude and aberration.
    const double lsa = SatFMod2p(l + c - DegToRad(0.00569 - 0.00479 * std::sin(o)));
    const double nu = SatFMod2p(m + c);
    const double r = 1.0000002 * (1.0 - e * e) / (1.0 + e * std::cos(nu)) * kAstronomicalUnitKm;
    const double eps =
        DegToRad(23.452294 - (0.0130125 + (0.00000164 - 0.000000503 * t) * t) * t + 0.00256 * std::cos(o));
    EciVector sun;
    sun.x = r * std::cos(lsa);
    sun.y = r * std::sin(lsa) * std::cos(eps);
    sun.z = r * std::sin(lsa) * std::sin(eps);
    sun.mag = r;
    return sun;
}

double SatelliteDeltaT(double year) {
    return 26.465 + 0.747622 * (year - 1950.0) + 1.886913 * std::sin(SatTwoPi * (year - 1975.0) / 33.0);
}

double SatApparentElevation(double elevation) {
    const double h = elevation / SatDegToRad;
    // The formula holds near and above the horizon; below -1 degree (where no refraction could lift
    // a body to the horizon) it would divide by h + 5.11 and throw bodies near -5.1 degrees high
    // into the sky.
    if (!(h > kNoRefractionBelowDeg)) return elevation;
    const double arcmin = 1.02 / std::tan(DegToRad(h + 10.3 / (h + 5.11)));
    return elevation + DegToRad(arcmin / 60.0);
}

const CSgp4Propagator::ObserverTerms& CSgp4Propagator::TermsFor(const GeodeticPoint& observer) {
    ObserverTerms& terms = m_ObserverTerms;
    if (terms.known && std::memcmp(&terms.latitude, &observer.latitude, sizeof(double)) == 0 &&
        std::memcmp(&terms.height, &observer.height, sizeof(double)) == 0)
        return terms;
    terms.latitude = observer.latitude;
    terms.height = observer.height;
    terms.known = true;
    terms.sinLat = std::sin(observer.latitude);
    terms.cosLat = std::cos(observer.latitude);
    const double c = 1.0 / std::sqrt(1.0 - kE2 * terms.sinLat * terms.sinLat);
    const double s = SatSquare(1.0 - kFlattening) * c;
    terms.achcp = (SatEarthRadiusKm * c + observer.height) * terms.cosLat;
    terms.z = (SatEarthRadiusKm * s + observer.height) * terms.sinLat;
    return terms;
}

CSgp4Propagator::Meridian CSgp4Propagator::MeridianAt(const GeodeticPoint& observer, double jd) {
    Meridian m;
    m.ra = SatFMod2p(ThetaGAtJD(jd) + observer.longitude);
    m.sinRA = std::sin(m.ra);
    m.cosRA = std::cos(m.ra);
    return m;
}

void CSgp4Propagator::ObserverPosition(GeodeticPoint& observer, double jd, EciVector& position,
                                       EciVector& velocity) {
    ObserverPosition(observer, MeridianAt(observer, jd), position, velocity);
}

void CSgp4Propagator::ObserverPosition(GeodeticPoint& observer, const Meridian& meridian, EciVector& position,
                                       EciVector& velocity) {
    observer.meridianRA = meridian.ra;
    const ObserverTerms& terms = TermsFor(observer);
    m_SinMeridian = meridian.sinRA;
    m_CosMeridian = meridian.cosRA;
    position.x = terms.achcp * m_CosMeridian;
    position.y = terms.achcp * m_SinMeridian;
    position.z = terms.z;
    velocity.x = -kOmegaEarth * position.y;
    velocity.y = kOmegaEarth * position.x;
    velocity.z = 0.0;
    SatMagnitude(position);
    SatMagnitude(velocity);
}

LookAngleSet CSgp4Propagator::LookAngles(const EciVector& position, const EciVector& velocity,
                                         GeodeticPoint& observer, double jd) {
    return LookAngles(position, velocity, observer, MeridianAt(observer, jd));
}

LookAngleSet CSgp4Propagator::LookAngles(const EciVector& position, const EciVector& velocity,
                                         GeodeticPoint& observer, const Meridian& meridian) {
    EciVector obsPos, obsVel;
    ObserverPosition(observer, meridian, obsPos, obsVel);
    m_ObserverPosition = obsPos;
    m_RangeVector.x = position.x - obsPos.x;
    m_RangeVector.y = position.y - obsPos.y;
    m_RangeVector.z = position.z - obsPos.z;
    SatMagnitude(m_RangeVector);
    EciVector rangeRate;
    rangeRate.x = velocity.x - obsVel.x;
    rangeRate.y = velocity.y - obsVel.y;
    rangeRate.z = velocity.z - obsVel.z;

    // Topocentric south, east and zenith components (topocentric-horizon frame).
    const double sinLat = m_ObserverTerms.sinLat;
    const double cosLat = m_ObserverTerms.cosLat;
    const double sinTheta = m_SinMeridian;
    const double cosTheta = m_CosMeridian;
    const EciVector& r = m_RangeVector;
    const double south = sinLat * cosTheta * r.x + sinLat * sinTheta * r.y - cosLat * r.z;
    const double east = -sinTheta * r.x + cosTheta * r.y;
    const double zenith = cosLat * cosTheta * r.x + cosLat * sinTheta * r.y + sinLat * r.z;

    LookAngleSet look;
    // atan2 gives the quadrants of atan(-E / S) (+ pi when S > 0) without dividing by S, so a
    // satellite on the meridian (E = 0) or on the prime vertical (S = 0) is handled alike.
    look.azimuth = SatFMod2p(std::atan2(east, -south));
    look.elevation = std::asin(std::clamp(zenith / r.mag, -1.0, 1.0));
    look.range = r.mag;
    look.rangeRate = SatDot(r, rangeRate) / r.mag;

    const double apparent = SatApparentElevation(look.elevation);
    if (apparent >= 0.0) {
        look.elevation = apparent;
        m_AboveHorizon = 1;
    } else {
        m_AboveHorizon = 0;
    }
    return look;
}

void CSgp4Propagator::TopocentricRADec(double& ra, double& dec) const {
    ra = SatFMod2p(std::atan2(m_RangeVector.y, m_RangeVector.x));
    dec = std::asin(std::clamp(m_RangeVector.z / m_RangeVector.mag, -1.0, 1.0));
}

double CSgp4Propagator::SunElevation(GeodeticPoint& observer, double jd) {
    EciVector obsPos, obsVel;
    ObserverPosition(observer, jd, obsPos, obsVel);
    const EciVector sun = SunPosition(jd);
    EciVector v;
    v.x = sun.x - obsPos.x;
    v.y = sun.y - obsPos.y;
    v.z = sun.z - obsPos.z;
    SatMagnitude(v);
    const double sinLat = m_ObserverTerms.sinLat;
    const double cosLat = m_ObserverTerms.cosLat;
    const double elevation =
        std::asin(((v.x * m_CosMeridian + v.y * m_SinMeridian) * cosLat + v.z * sinLat) / v.mag);
    const double apparent = SatApparentElevation(elevation);
    return apparent >= 0.0 ? apparent : elevation;
}

namespace {

// The satellite's position with its magnitude, and the vector from it to the Sun.
void SatelliteAndSun(const EciVector& position, const EciVector& sun, EciVector& p, EciVector& rho) {
    p = position;
    SatMagnitude(p);
    rho.x = sun.x - p.x;
    rho.y = sun.y - p.y;
    rho.z = sun.z - p.z;
    SatMagnitude(rho);
}

// The shadow's cones seen from the satellite: the semi-diameters of the Earth (de) and the Sun
// (ds) and the separation of their centres (delta), rad.
struct ConeAngles {
    double de, ds, delta;
};
ConeAngles ConesSeenFrom(const EciVector& p, const EciVector& rho, const EciVector& sun) {
    return {std::asin(SatEarthRadiusKm / p.mag), std::asin(kSunRadiusKm / rho.mag),
            std::acos(std::clamp(-SatDot(p, sun) / (p.mag * rho.mag), -1.0, 1.0))};
}

int StateInCones(const ConeAngles& a) {
    if (a.de > a.ds && a.de - a.ds > a.delta) return SatUmbral;
    if (std::fabs(a.de - a.ds) < a.delta && a.de + a.ds > a.delta) return SatPenumbral;
    return SatSunlit;
}

}  // namespace

bool SurelySunlit(const EciVector& position, const EciVector& sunNear) {
    // EclipseStateInSun gives SatSunlit unless delta < de + ds, delta = acos(-(p.s) / (|p| |rho|)).
    // With the Sun at least kNearestSunKm from the satellite its semi-diameter ds stays below
    // kSunMaxSemiDiameter (the Sun of SunPosition is 0.983 AU away at its nearest in our era),
    // and delta >= de + that is enough.
    // A Sun 1e-6 rad and 1e-6 of its length away moves -(p.s) / (|p| |rho|) by under 5e-6 for
    // these distances: kCosineMargin keeps the test on the safe side of it and of rounding.
    constexpr double kFarthestKm = 2.0e6;
    constexpr double kNearestSunKm = 1.4e8;
    constexpr double kSunMaxSemiDiameter = 0.005;  // rad; asin(696000 / 1.4e8) = 0.0049715
    constexpr double kCosineMargin = 1e-5;
    const double pm = position.mag;
    if (!(pm > kClearOfSurfaceKm && pm < kFarthestKm)) return false;
    EciVector p, rho;
    SatelliteAndSun(position, sunNear, p, rho);
    if (!(rho.mag > kNearestSunKm)) return false;
    const double c = -SatDot(position, sunNear) / (pm * rho.mag);
    const double sinDe = SatEarthRadiusKm / pm;
    const double cosDe = std::sqrt(1.0 - sinDe * sinDe);
    // cos(de + kSunMaxSemiDiameter)
    const double bound = cosDe * std::cos(kSunMaxSemiDiameter) - sinDe * std::sin(kSunMaxSemiDiameter);
    return c < bound - kCosineMargin;
}

int SureEclipseState(const EciVector& position, const EciVector& sunNear) {
    // The angles EclipseStateInSun compares, worked out on sunNear. A Sun 1e-6 rad and 1e-6 of
    // its length away turns the direction of the Sun from the satellite by under 1.1e-6 rad, so
    // moves the separation delta by as much, and the Sun's semi-diameter by 5e-9 rad; the Earth's
    // semi-diameter does not move. Every comparison that clears kAngleMargin comes out the same
    // on such a Sun.
    constexpr double kAngleMargin = 1e-5;
    constexpr double kNearestSunKm = 1.4e8;
    EciVector p, rho;
    SatelliteAndSun(position, sunNear, p, rho);
    if (!(p.mag > kClearOfSurfaceKm) || !(rho.mag > kNearestSunKm)) return -1;
    const ConeAngles a = ConesSeenFrom(p, rho, sunNear);
    const double inner = a.de - a.ds, outer = a.de + a.ds;
    if (!(std::fabs(inner - a.delta) > kAngleMargin && std::fabs(std::fabs(inner) - a.delta) > kAngleMargin &&
          std::fabs(outer - a.delta) > kAngleMargin))
        return -1;
    return StateInCones(a);
}

int CSgp4Propagator::EclipseState(const EciVector& position, double jd) {
    return EclipseStateInSun(position, SunPosition(jd));
}

int CSgp4Propagator::EclipseStateInSun(const EciVector& position, const EciVector& sun) {
    // Cone geometry of the Earth's shadow seen from the satellite: semi-diameters of the Earth
    // and the Sun and their separation.
    m_SunVector = sun;
    const EciVector& s = m_SunVector;
    EciVector p, rho;
    SatelliteAndSun(position, s, p, rho);
    int state = SatSunlit;
    // On the Sun's side of the Earth (the angle between the Earth's and the Sun's centres, delta,
    // is 90 degrees or more), clear of the surface and far from the Sun (the Earth's and the Sun's
    // semi-diameters together are well below 90 degrees) the tests below cannot hold: sunlit.
    if (SatDot(p, s) >= 0.0 && p.mag > kClearOfSurfaceKm && rho.mag > kFarFromSunKm) {
        m_EclipseState = static_cast<int16_t>(state);
        return state;
    }
    state = StateInCones(ConesSeenFrom(p, rho, s));
    m_EclipseState = static_cast<int16_t>(state);
    return state;
}
