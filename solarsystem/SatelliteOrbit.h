// Orbits in equinoctial elements, shared by the satellite theories of Saturn (TASS 1.7) and
// Uranus (GUST86): a (semi-major axis), n (mean motion), lambda (mean longitude), the eccentricity
// vector k = e cos(varpi), h = e sin(varpi) and the inclination vector q = sin(i/2) cos(node),
// p = sin(i/2) sin(node), all referred to the theory's own plane.
#pragma once

struct EquinoctialOrbit {
    double a = 0;  // length unit of the results
    double n = 0;  // rad per time unit of the velocities
    double lambda = 0, k = 0, h = 0, q = 0, p = 0;
};

// The eccentric longitude F of F - k sin F + h cos F = lambda, by Newton's method from
// F0 = lambda + h cos(lambda) - k sin(lambda) until the correction is below 1e-14 or after
// maxRounds rounds.
double EccentricLongitude(double lambda, double k, double h, int maxRounds);

// Position and velocity in the theory's frame for the eccentric longitude F (Vienne and Duriez
// 1995; Laskar and Jacobson 1987): in the orbit's plane
//   x1 = a (cos F - k - h psi), y1 = a (sin F - h + k psi), psi = (h cos F - k sin F) / (1 + phi),
//   phi = sqrt(1 - k^2 - h^2),
// then out of it by the inclination vector, chi = sqrt(1 - q^2 - p^2):
//   X = (1 - 2p^2) x1 + 2pq y1, Y = 2pq x1 + (1 - 2q^2) y1, Z = 2 chi (q y1 - p x1).
void EquinoctialToRectangular(const EquinoctialOrbit& orbit, double F, double position[3],
                              double velocity[3]);
