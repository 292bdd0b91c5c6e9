// Small numeric helpers shared by the satellite files: powers, vector products and the angle
// reductions of the NORAD models (FMOD2P and ACTAN of Spacetrack Report No. 3).
#pragma once

#include "SatelliteConstants.h"
#include "SatelliteGeometry.h"

#include <cmath>

inline double SatSquare(double x) {
    return x * x;
}
inline double SatCube(double x) {
    return x * x * x;
}

inline double SatDot(const EciVector& a, const EciVector& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Stores the magnitude of the vector in its fourth element.
inline void SatMagnitude(EciVector& v) {
    v.mag = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// std::fmod(value, b) for a positive modulus b, the same to the bit, without the library's
// bit-by-bit long division (the satellite geometry reduces every sidereal time and solar angle
// with it). fmod's result is exact: value - n b with n the quotient cut to a whole number, which
// is a multiple of b's last place below b in size and so a double. With q = trunc(value / b),
// value - q b by one fused multiply-add is that exact remainder, or, where value / b rounded
// across a whole number, one modulus off: taken again from q -+ 1. A zero takes value's sign, as
// fmod's does. Beyond 2^40 moduli, and for values that are not finite, the library's fmod.
inline double SatExactRemainder(double value, double b) {
    if (!(std::fabs(value) < b * 1099511627776.0)) return std::fmod(value, b);
    const double q = std::trunc(value / b);
    double r = std::fma(-q, b, value);
    if (value > 0.0) {
        if (r < 0.0)
            r = std::fma(-(q - 1.0), b, value);
        else if (r >= b)
            r = std::fma(-(q + 1.0), b, value);
    } else {
        if (r > 0.0)
            r = std::fma(-(q + 1.0), b, value);
        else if (r <= -b)
            r = std::fma(-(q - 1.0), b, value);
    }
    if (r == 0.0) r = std::copysign(0.0, value);
    return r;
}

// The value reduced into 0..b for a positive modulus b (a negative remainder gets b added).
inline double SatModulus(double value, double b) {
    // Within one modulus either side fmod returns the value itself: spare the division.
    if (value >= 0.0 && value < b) return value;
    if (value < 0.0 && value > -b) return value + b;
    double r = SatExactRemainder(value, b);
    if (r < 0) r += b;
    return r;
}

// An angle reduced into 0..2 pi.
inline double SatFMod2p(double angle) {
    return SatModulus(angle, SatTwoPi);
}

// The angle whose sine and cosine are proportional to (s, c), in 0..2 pi.
inline double SatActan(double s, double c) {
    return SatFMod2p(std::atan2(s, c));
}

// Brouwer (un-Kozai'd) mean motion from the mean motion n of an element set (rad/min), its
// eccentricity and inclination (Spacetrack Report No. 3): a1 = (xke / n)^(2/3),
// d1 = 1.5 k2 (3 cos^2 i - 1) / ((1 - e^2)^1.5 a1^2), a0 = a1 (1 - d1/3 - d1^2 - 134/81 d1^3),
// d0 = d1 a1^2 / a0^2, Brouwer n = n / (1 + d0). Returns the Brouwer mean motion with a0 and d0.
inline double SatBrouwerMeanMotion(double n, double e, double inclination, double& a0, double& d0) {
    const double cosi = std::cos(inclination);
    const double a1 = std::pow(SatXke / n, 2.0 / 3.0);
    const double t = 1.5 * SatK2 * (3.0 * cosi * cosi - 1.0) / std::pow(1.0 - e * e, 1.5);
    const double d1 = t / (a1 * a1);
    a0 = a1 * (1.0 - d1 / 3.0 - d1 * d1 - 1.654320987654321 * d1 * d1 * d1);
    d0 = t / (a0 * a0);
    return n / (1.0 + d0);
}
