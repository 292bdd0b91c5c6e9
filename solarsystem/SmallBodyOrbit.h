// Two-body orbits of asteroids and comets: the orbital-plane constants, Kepler's equation, and the
// true anomaly and radius of elliptic, parabolic and hyperbolic orbits (Meeus, Astronomical
// Algorithms, ch. 30, 33, 34, 35).
//
// Every solution is bounded: Kepler's equation stops after kKeplerRounds Newton rounds (from
// Danby's starting value when e >= 0.8), the parabolic case is solved in closed form, the
// hyperbolic case by the bracketing root finder with a cap on its cycles. A solution that does not
// settle, or elements that describe no orbit, give no position (false; the outputs NaN).
#pragma once

#include "SmallBodyElements.h"

// Newton rounds of Kepler's equation and the correction at which they stop (radians).
inline constexpr int kKeplerRounds = 50;
inline constexpr double kKeplerTolerance = 1e-8;
// The Gaussian gravitational constant (radians per day) and the mean motion of a body at 1 AU
// in degrees per day.
inline constexpr double kGaussK = 0.01720209895;
inline constexpr double kMeanMotionAt1AU = 0.9856076686;

// Whether the elements describe an orbit: every number finite, a > 0 and 0 <= e < 1 (asteroids);
// q > 0 and e >= 0 (comets).
bool ElementsGiveOrbit(const AsteroidElements& orbit);
bool ElementsGiveOrbit(const CometElements& orbit);

// The orbital-plane constants of an orbit's node and inclination (degrees), J2000 obliquity.
void PlaneVectors(double ascendingNodeDeg, double inclinationDeg, OrbitPlaneVectors& vectors);
// The asteroid's plane constants; also sets orbit.epochJD from its epoch.
void OrbitVectors(AsteroidElements& orbit, OrbitPlaneVectors& vectors);
void OrbitVectors(const CometElements& orbit, OrbitPlaneVectors& vectors);
// The Julian date (TT) of a comet's perihelion time.
double PerihelionJD(const CometElements& orbit);
// Heliocentric equatorial J2000 position (AU) at true anomaly v (radians) and radius r (AU).
void PlanePosition(const OrbitPlaneVectors& vectors, double argPerihelionDeg, double v, double r,
                   double out[3]);

// Kepler's equation E - e sin E = M for 0 <= e < 1: Newton rounds from M (from Danby's
// M + 0.85 e sign(sin M) when e >= 0.8) until a correction is at most kKeplerTolerance, at most
// kKeplerRounds. False (E NaN) when it does not settle or an input is not finite.
bool SolveKepler(double M, double e, double& E);

// Kepler's equation from a starting value of E (a solution for a nearby date), at most
// kKeplerRounds rounds.
bool SolveKeplerFrom(double M, double e, double start, double& E);

// The asteroid's true anomaly v (radians) and radius r (AU) at jd (TT); orbit.epochJD must have
// been set (OrbitVectors). False, with NaN outputs, when there is none.
bool KeplerPosition(const AsteroidElements& orbit, double jd, double& v, double& r);

// An asteroid's orbit made ready for its position at many dates (the chart's thousands of places,
// each with its light-time passes). The position follows from the eccentric anomaly alone:
// r cos v = a (cos E - e) and r sin v = a sqrt(1 - e^2) sin E, so that
// x = r a' sin(A + omega + v) = a' sin(A + omega) r cos v + a' cos(A + omega) r sin v, and so on:
// the same place as KeplerPosition and PlanePosition give, without the true anomaly.
struct EllipticOrbit {
    bool valid = false;
    double a = 0, e = 0, b = 0;         // AU; b = a sqrt(1 - e^2)
    double epochJD = 0, M0 = 0, n = 0;  // TT; mean anomaly at the epoch (degrees); degrees per day
    double P[3] = {0, 0, 0}, Q[3] = {0, 0, 0};
    double E = 0;  // the last eccentric anomaly, where the next solution starts
};
// False (orbit.valid false) when the elements give no orbit.
bool MakeEllipticOrbit(const AsteroidElements& elements, EllipticOrbit& orbit);
// The heliocentric equatorial J2000 position (AU) and radius at jd (TT); false when Kepler's
// equation does not settle.
bool EllipticOrbitPosition(EllipticOrbit& orbit, double jd, double position[3], double& r);

// The comet's true anomaly (radians; negative before perihelion) and radius at jd (TT): elliptic
// for e < 1, parabolic for e = 1 exactly, hyperbolic for e > 1. Returns 1, or 0 (NaN outputs)
// when the equation of the orbit has no solution that settles.
int CometPosition(const CometElements& orbit, double jd, double& v, double& r);

// A comet's orbit made ready for its positions: its elements with their orbital-plane constants.
struct CometOrbit {
    bool valid = false;
    CometElements elements;
    OrbitPlaneVectors vectors;
};
// False (orbit.valid false) when the elements give no orbit or their perihelion time is not a
// finite date.
bool MakeCometOrbit(const CometElements& elements, CometOrbit& orbit);
// The heliocentric equatorial J2000 position (AU) and radius at jd (TT): CometPosition placed in
// the orbit's plane. False when the orbit is not valid or its equation has no solution.
bool CometOrbitPosition(const CometOrbit& orbit, double jd, double position[3], double& r);

// The true anomaly and radius of a parabolic orbit t days after perihelion (Barker's equation,
// solved in closed form and polished by one Newton step).
void ParabolicPosition(double q, double daysFromPerihelion, double& v, double& r);
