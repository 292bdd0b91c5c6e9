// Physical constants of the NORAD orbit models (WGS-72), shared by the element reader, the
// SGP4/SDP4 propagator and the satellite geometry. The models work in Earth radii and minutes.
//
// References: Hoots & Roehrich, Spacetrack Report No. 3 (1980); WGS-72 (GM = 398600.8 km^3/s^2,
// J2 = 1.082616e-3, J3 = -2.53881e-6, J4 = -1.65597e-6).
#pragma once

// Earth equatorial radius, km.
inline constexpr double SatEarthRadiusKm = 6378.135;
// sqrt(GM) in Earth radii^1.5 per minute: sqrt(3600 GM / ae^3) with GM in km^3/s^2.
inline constexpr double SatXke = 0.0743669161331734;
// Second and fourth zonal harmonics in the models' form: k2 = J2 / 2, k4 = -3 J4 / 8 (ae = 1).
inline constexpr double SatK2 = 0.0005413079;
inline constexpr double SatK4 = 6.2098875e-7;
// Third zonal harmonic J3; the models use A3,0 / k2 = -J3 / k2.
inline constexpr double SatJ3 = -2.53881e-6;
// Density function parameters: q0 = 1 + 120 km / ae, s0 = 1 + 78 km / ae, qoms2t = (q0 - s0)^4.
inline constexpr double SatQ0 = 1.018814277214264;
inline constexpr double SatS0 = 1.0122292801892716;
inline constexpr double SatQoms2t = 1.880279159e-9;

inline constexpr double SatTwoPi = 6.283185307179586;
inline constexpr double SatPi = 3.141592653589793;
inline constexpr double SatDegToRad = 0.017453292519943295;

// A period of this many minutes or more selects the deep-space model (SDP4).
inline constexpr double SatDeepSpacePeriodMin = 225.0;
