// Constants and small vector helpers of the ephemeris object (not part of the public interface).
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace solar {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kDegToRad = std::numbers::pi / 180;
constexpr double kRadToDeg = 180 / std::numbers::pi;
constexpr double kArcsecToRad = std::numbers::pi / (180.0 * 3600.0);
// Radians to arcseconds as the program rounds it.
constexpr double kRadToArcsec = 206264.806;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Speed of light in AU per day (IAU 1976: 299792.458 km/s, 1 AU = 149597870 km), and in km/s as
// the Moon's light time takes it.
constexpr double kLightAuPerDay = 173.1446327;
constexpr double kLightKmPerSecond = 299792.5;
// Twice the Sun's gravitational radius, 2 GM/c^2, in AU: the light-time delay and deflection.
constexpr double kTwiceSunGravRadiusAu = 1.974e-8;
// The astronomical unit in km (IAU 1976), the one value used everywhere here.
constexpr double kAuKm = 149597870.0;
// The Earth's equatorial radius for parallaxes (km), and the radius that the observer's rho sin
// phi', rho cos phi' are counted in (IAU 1976).
constexpr double kEarthRadiusKm = 6378.137;
constexpr double kEarthRadiusRhoKm = 6378.14;
// The Moon's semi-diameter in arcseconds times its distance in km: k = 0.272481 Earth radii.
constexpr double kMoonSDTimesKm = 358473400.0;

inline double Dot(const double a[3], const double b[3]) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
inline double Norm(const double v[3]) {
    return std::sqrt(Dot(v, v));
}
inline bool AllFinite(const double v[3]) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}
inline double ClampedAcos(double x) {
    return std::acos(std::clamp(x, -1.0, 1.0));
}
inline double ClampedAsin(double x) {
    return std::asin(std::clamp(x, -1.0, 1.0));
}
// An angle brought into [0, 2 pi).
inline double Wrap2Pi(double a) {
    a = std::fmod(a, kTwoPi);
    if (a < 0) a += kTwoPi;
    if (a >= kTwoPi) a = 0;
    return a;
}
// Degrees brought into (-180, 180].
inline double Wrap180(double d) {
    d = std::fmod(d, 360.0);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}
inline void ToVector(double ra, double dec, double v[3]) {
    const double c = std::cos(dec);
    v[0] = c * std::cos(ra);
    v[1] = c * std::sin(ra);
    v[2] = std::sin(dec);
}
// Right ascension 0..2 pi and declination of a direction of any length.
inline void FromVector(const double v[3], double& ra, double& dec) {
    ra = Wrap2Pi(std::atan2(v[1], v[0]));
    dec = std::atan2(v[2], std::hypot(v[0], v[1]));
}

}  // namespace solar
