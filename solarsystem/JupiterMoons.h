// The Galilean satellites of Jupiter by the higher-accuracy method of Meeus, Astronomical
// Algorithms (first edition, 1991), based on Lieske's theory E2x3: the pure steps that
// CSolarSystem::GalileanMoons and ComputeJupiterMoons are made of.
//
// Satellites 0..3: Io, Europa, Ganymede, Callisto. X, Y, Z in Jupiter's equatorial radii: X
// along Jupiter's equator toward the west, Y toward Jupiter's north, Z away from the observer.
#pragma once

// Phenomenon flags of a satellite.
constexpr int kJupiterTransit = 1;        // in front of the disc, seen from the Earth
constexpr int kJupiterOccultation = 2;    // behind the disc, seen from the Earth
constexpr int kJupiterShadowTransit = 4;  // in front of the disc seen from the Sun: its shadow on Jupiter
constexpr int kJupiterEclipse = 8;        // behind the disc seen from the Sun: in Jupiter's shadow

// The satellites' orbits at an instant, on Jupiter's equator: true longitudes (precessed from
// B1950 to the equinox of date), latitudes and radius vectors (Jupiter radii), with the node of
// Jupiter's equator psi (precessed), its inclination I on Jupiter's orbit and that orbit's node
// and inclination on the ecliptic of date (radians). sigmaDeg: each satellite's sum of longitude
// terms (degrees).
struct JupiterSatelliteOrbits {
    double longitude[4] = {}, latitude[4] = {}, radius[4] = {}, sigmaDeg[4] = {};
    double psi = 0, inclination = 0, node = 0, orbitInclination = 0;
};

// The periodic series at jde (TT) for a light time tauDays (days) from Jupiter to the observer.
void GalileanSatelliteSeries(double jde, double tauDays, JupiterSatelliteOrbits& out);
// The satellites seen from a place where Jupiter is at ecliptic longitude lambda0, latitude beta0
// (radians, of date) and distance delta (AU), the satellites' light time and perspective included.
void GalileanSatelliteView(const JupiterSatelliteOrbits& orbits, double lambda0, double beta0, double delta,
                           double X[4], double Y[4], double Z[4]);
// The phenomenon of a satellite at X, Y, Z (the disc flattened by 1.071374): from the Earth a
// transit or an occultation, from the Sun a shadow transit or an eclipse; 0 off the disc and on
// its very edge.
int JupiterSatelliteFlags(double X, double Y, double Z, bool earthView);
// The point of a satellite's shadow on the disc as seen from the Earth, from the satellite's
// place X, Y seen from the Sun and Jupiter's phase angle (radians), added when sign is +1 (the
// Earth east of the Sun-Jupiter line) and taken off when -1.
void JupiterShadowPoint(double X, double Y, double phaseAngle, double sign, double& Xs, double& Ys);
