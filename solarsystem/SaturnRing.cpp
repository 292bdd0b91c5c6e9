// The ring of Saturn seen from the Earth: Meeus, Astronomical Algorithms, ch. 45. Angles in
// degrees where the book has them, radians in the results but for delta-U.

#include <cmath>

#include "ObserverDoc.h"
#include "SolarMath.h"
#include "SolarSystem.h"

using namespace solar;

namespace {

// The ring plane's inclination and node on the ecliptic and equinox of date (radians).
void RingPlane(double T, double& incl, double& node) {
    incl = (28.075216 - 0.012998 * T + 0.000004 * T * T) * kDegToRad;
    node = (169.50847 + 1.394681 * T + 0.000412 * T * T) * kDegToRad;
}

// Saturn's geocentric ecliptic longitude and latitude (radians) and distance (AU) from its
// heliocentric place and the Earth's.
void Geocentric(double l, double b, double r, const double earth[3], double& lambda, double& beta,
                double& D) {
    const double l0 = earth[0], b0 = earth[1], R = earth[2];
    const double x = r * std::cos(b) * std::cos(l) - R * std::cos(l0);
    const double y = r * std::cos(b) * std::sin(l) - R * std::sin(l0);
    const double z = r * std::sin(b) - R * std::sin(b0);
    D = std::sqrt(x * x + y * y + z * z);
    lambda = std::atan2(y, x);
    beta = std::atan2(z, std::sqrt(x * x + y * y));
}

// B and delta-U (degrees, 0..180) from Saturn's heliocentric and geocentric places.
void TiltAndDeltaU(double T, double incl, double node, double l, double b, double r, double lambda,
                   double beta, double& B, double& Bprime, double& deltaU) {
    B = ClampedAsin(std::sin(incl) * std::cos(beta) * std::sin(lambda - node) -
                    std::cos(incl) * std::sin(beta));
    const double N = (113.6655 + 0.8771 * T) * kDegToRad;
    const double lp = l - 0.01759 * kDegToRad / r;
    const double bp = b - 0.000764 * kDegToRad * std::cos(l - N) / r;
    Bprime = ClampedAsin(std::sin(incl) * std::cos(bp) * std::sin(lp - node) - std::cos(incl) * std::sin(bp));
    const double U1 =
        std::atan2(std::sin(incl) * std::sin(bp) + std::cos(incl) * std::cos(bp) * std::sin(lp - node),
                   std::cos(bp) * std::cos(lp - node));
    const double U2 = std::atan2(
        std::sin(incl) * std::sin(beta) + std::cos(incl) * std::cos(beta) * std::sin(lambda - node),
        std::cos(beta) * std::cos(lambda - node));
    deltaU = std::fabs(U1 - U2) * kRadToDeg;
    if (deltaU >= 180.0) deltaU = 360.0 - deltaU;
}

void EclipticToEquatorial(double lambda, double beta, double eps, double& alpha, double& delta) {
    alpha = std::atan2(std::sin(lambda) * std::cos(eps) - std::tan(beta) * std::sin(eps), std::cos(lambda));
    delta = ClampedAsin(std::sin(beta) * std::cos(eps) + std::cos(beta) * std::sin(eps) * std::sin(lambda));
}

}  // namespace

int CSolarSystem::SaturnRings(CObserverDoc& doc) {
    const double jde = doc.JulianDateTDT();
    const double T = (jde - 2451545.0) / 36525.0;
    double incl, node;
    RingPlane(T, incl, node);
    const double tau = m_Bodies[kBodySaturn].lightTime / 86400.0;
    double ecl[3], rect[3];
    SaturnRingData& ring = m_SaturnRing;
    if (!HeliocentricPosition(doc, kBodySaturn, jde - tau, ecl, rect)) {
        ring.B = ring.Bprime = ring.semiMajor = ring.semiMinor = ring.P = ring.deltaU = kNaN;
        return 1;
    }
    const double l = ecl[0], b = ecl[1], r = ecl[2];
    double lambda, beta, D;
    Geocentric(l, b, r, m_EarthEcliptic, lambda, beta, D);
    TiltAndDeltaU(T, incl, node, l, b, r, lambda, beta, ring.B, ring.Bprime, ring.deltaU);
    ring.semiMajor = 187.675 / D;
    ring.semiMinor = ring.semiMajor * std::sin(std::fabs(ring.B));

    // Position angle of the ring's minor axis: the pole of the ring plane and Saturn, both with
    // aberration and nutation, referred to the true equator.
    const double lambda0 = node - kPi / 2, beta0 = kPi / 2 - incl;
    const double l0 = m_EarthEcliptic[0];
    const double k = 0.005693 * kDegToRad;
    const double dLambda = k * std::cos(l0 - lambda) / std::cos(beta);
    beta += k * std::sin(l0 - lambda) * std::sin(beta);
    lambda += dLambda;
    double dpsi, deps;
    doc.Nutation(dpsi, deps);
    const double eps = doc.MeanObliquity() + deps;
    double alpha0, delta0, alpha, delta;
    EclipticToEquatorial(lambda0 + dpsi, beta0, eps, alpha0, delta0);
    EclipticToEquatorial(lambda + dpsi, beta, eps, alpha, delta);
    ring.P = Wrap2Pi(std::atan2(
        std::cos(delta0) * std::sin(alpha0 - alpha),
        std::sin(delta0) * std::cos(delta) - std::cos(delta0) * std::sin(delta) * std::cos(alpha0 - alpha)));
    return 1;
}

void CSolarSystem::SaturnRingTilt(CObserverDoc& doc, double jd, const double earthEcl[3],
                                  const BodyEphemeris& saturn, double& B, double& deltaU) {
    const double T = (jd - 2451545.0) / 36525.0;
    double incl, node, lambda, beta, D, Bprime;
    RingPlane(T, incl, node);
    Geocentric(saturn.lon, saturn.lat, saturn.r, earthEcl, lambda, beta, D);
    TiltAndDeltaU(T, incl, node, saturn.lon, saturn.lat, saturn.r, lambda, beta, B, Bprime, deltaU);
}
