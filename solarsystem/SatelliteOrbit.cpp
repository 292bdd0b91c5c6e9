#include "SatelliteOrbit.h"

#include <cmath>

double EccentricLongitude(double lambda, double k, double h, int maxRounds) {
    double F = lambda + h * std::cos(lambda) - k * std::sin(lambda);
    for (int round = 0; round < maxRounds; ++round) {
        const double s = std::sin(F), c = std::cos(F);
        const double correction = (F - k * s + h * c - lambda) / (1 - k * c - h * s);
        F -= correction;
        if (!(std::fabs(correction) >= 1e-14)) break;
    }
    return F;
}

void EquinoctialToRectangular(const EquinoctialOrbit& o, double F, double position[3], double velocity[3]) {
    const double k = o.k, h = o.h, q = o.q, p = o.p;
    const double phi = std::sqrt(1 - k * k - h * h);
    const double beta = 1 / (1 + phi);
    const double s = std::sin(F), c = std::cos(F);
    // x1 = a ((1 - beta h^2) cos F + beta h k sin F - k), y1 = a ((1 - beta k^2) sin F + beta h k cos F - h).
    const double x1 = o.a * ((1 - beta * h * h) * c + beta * h * k * s - k);
    const double y1 = o.a * ((1 - beta * k * k) * s + beta * h * k * c - h);
    // dF/dt = n / (1 - k cos F - h sin F).
    const double rate = o.n / (1 - k * c - h * s);
    const double vx1 = rate * o.a * (-(1 - beta * h * h) * s + beta * h * k * c);
    const double vy1 = rate * o.a * ((1 - beta * k * k) * c - beta * h * k * s);
    const double chi = std::sqrt(1 - q * q - p * p);
    auto lift = [&](double u, double v, double out[3]) {
        out[0] = (1 - 2 * p * p) * u + 2 * p * q * v;
        out[1] = 2 * p * q * u + (1 - 2 * q * q) * v;
        out[2] = 2 * chi * (q * v - p * u);
    };
    lift(x1, y1, position);
    lift(vx1, vy1, velocity);
}
