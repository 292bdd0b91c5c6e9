// Small inline helpers of this library's own: unit vectors and inverse trigonometric functions
// whose arguments rounding may carry just past +-1.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sphere {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kHalfPi = std::numbers::pi / 2;
constexpr double kDegToRad = std::numbers::pi / 180;
constexpr double kArcsecToRad = std::numbers::pi / (180.0 * 3600.0);

inline double ClampedAsin(double x) {
    return std::asin(std::clamp(x, -1.0, 1.0));
}
inline double ClampedAcos(double x) {
    return std::acos(std::clamp(x, -1.0, 1.0));
}

// (cos dec cos ra, cos dec sin ra, sin dec).
inline void ToVector(double ra, double dec, double v[3]) {
    const double c = std::cos(dec);
    v[0] = c * std::cos(ra);
    v[1] = c * std::sin(ra);
    v[2] = std::sin(dec);
}
inline void ToVector(double sinRA, double cosRA, double sinDec, double cosDec, double v[3]) {
    v[0] = cosDec * cosRA;
    v[1] = cosDec * sinRA;
    v[2] = sinDec;
}
// Right ascension in [0, 2 pi) and declination of a direction. The declination is taken as
// atan2(z, hypot(x, y)), which equals asin z for a unit vector and keeps full precision near the
// poles and for vectors that rounding has left slightly off unit length.
inline void FromVector(const double v[3], double& ra, double& dec) {
    ra = std::atan2(v[1], v[0]);
    if (ra < 0) ra += kTwoPi;
    if (ra >= kTwoPi) ra = 0;
    dec = std::atan2(v[2], std::hypot(v[0], v[1]));
}

inline bool AllFinite(double a, double b) {
    return std::isfinite(a) && std::isfinite(b);
}

}  // namespace sphere
