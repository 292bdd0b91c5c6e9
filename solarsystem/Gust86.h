// GUST86 (Laskar and Jacobson 1987, A&A 188, 212): the five main satellites of Uranus.
//
// The constants and periodic series are those of the published theory, built into the program.
// Positions and velocities are Uranocentric, Earth mean equator and equinox of B1950, AU and AU
// per day, at a Julian date of dynamical time. Output order: Ariel, Umbriel, Titania, Oberon,
// Miranda (the theory's own order is Miranda, Ariel, Umbriel, Titania, Oberon).
#pragma once

constexpr int kUranusSatellites = 5;

struct UranusSatelliteState {
    double position[kUranusSatellites][3] = {};
    double velocity[kUranusSatellites][3] = {};
    // The secular angles of the instant, in the theory's order (rad, 0..2 pi): mean longitudes,
    // apse angles, node angles.
    double meanLongitude[kUranusSatellites] = {};
    double apse[kUranusSatellites] = {};
    double node[kUranusSatellites] = {};
};

// The theory at jd (TT). A non-finite date gives NaN states.
void UranusSatelliteTheory(double jd, UranusSatelliteState& state);

// The eccentric longitude of F - k sin F + h cos F = lambda as the theory's authors solve it:
// Newton's method whose step is halved (by 0.5, 0.25, ...) while the change would grow, at most
// 20 rounds, stopping when the change is at most 1e-16 and the residual not above 1e-16. A mean
// longitude of exactly 0 gives 0 at once.
double Gust86EccentricLongitude(double lambda, double k, double h);
