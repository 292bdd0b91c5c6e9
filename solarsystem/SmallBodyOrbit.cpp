#include "SmallBodyOrbit.h"

#include "BracketRootFinder.h"
#include "ObserverDoc.h"
#include "SolarMath.h"
#include "Utility.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace solar;

namespace {

// The J2000 obliquity as Meeus's ch. 33 takes it.
constexpr double kCosEps = 0.91748206;
constexpr double kSinEps = 0.39777716;
// Newton steps that polish a hyperbolic anomaly the root finder settled on: its function
// tolerance leaves H uncertain by 1e-10 / (e cosh H - 1), which is coarse when e is near 1.
constexpr int kHyperbolicPolish = 3;

bool Finite(double v) {
    return std::isfinite(v);
}

void SetNaN(double& v, double& r) {
    v = r = kNaN;
}

// Mean motion in degrees per day of a semi-major axis in AU.
double MeanMotionDeg(double a) {
    return kMeanMotionAt1AU / (a * std::sqrt(a));
}

}  // namespace

void SetSmallBodyName(char (&field)[kSmallBodyNameSize], const std::string& text) {
    const size_t n = std::min(text.size(), static_cast<size_t>(kSmallBodyNameSize - 1));
    std::memcpy(field, text.data(), n);
    std::memset(field + n, 0, kSmallBodyNameSize - n);
}

bool ElementsGiveOrbit(const AsteroidElements& o) {
    for (double x : {o.epochDay, o.meanAnomaly, o.semiMajorAxis, o.eccentricity, o.argPerihelion,
                     o.ascendingNode, o.inclination, o.slopeG, o.absMagH})
        if (!Finite(x)) return false;
    return o.semiMajorAxis > 0 && o.eccentricity >= 0 && o.eccentricity < 1;
}

bool ElementsGiveOrbit(const CometElements& o) {
    for (double x : {o.periDay, o.periDistance, o.eccentricity, o.argPerihelion, o.ascendingNode,
                     o.inclination, o.slopeK, o.absMagH})
        if (!Finite(x)) return false;
    return o.periDistance > 0 && o.eccentricity >= 0;
}

void PlaneVectors(double ascendingNodeDeg, double inclinationDeg, OrbitPlaneVectors& vec) {
    const double node = ascendingNodeDeg * kDegToRad, inc = inclinationDeg * kDegToRad;
    const double sinO = std::sin(node), cosO = std::cos(node);
    const double sinI = std::sin(inc), cosI = std::cos(inc);
    const double F = cosO;
    const double G = sinO * kCosEps;
    const double H = sinO * kSinEps;
    const double P = -sinO * cosI;
    const double Q = cosO * cosI * kCosEps - sinI * kSinEps;
    const double R = cosO * cosI * kSinEps + sinI * kCosEps;
    vec.A = std::atan2(F, P);
    vec.B = std::atan2(G, Q);
    vec.C = std::atan2(H, R);
    vec.a = std::hypot(F, P);
    vec.b = std::hypot(G, Q);
    vec.c = std::hypot(H, R);
}

void OrbitVectors(AsteroidElements& orbit, OrbitPlaneVectors& vectors) {
    PlaneVectors(orbit.ascendingNode, orbit.inclination, vectors);
    orbit.epochJD = CObserverDoc::JulianDate(orbit.epochYear, orbit.epochMonth, orbit.epochDay);
}

void OrbitVectors(const CometElements& orbit, OrbitPlaneVectors& vectors) {
    PlaneVectors(orbit.ascendingNode, orbit.inclination, vectors);
}

double PerihelionJD(const CometElements& orbit) {
    return CObserverDoc::JulianDate(orbit.periYear, orbit.periMonth, orbit.periDay);
}

void PlanePosition(const OrbitPlaneVectors& vec, double argPerihelionDeg, double v, double r, double out[3]) {
    const double u = argPerihelionDeg * kDegToRad + v;
    out[0] = r * vec.a * std::sin(vec.A + u);
    out[1] = r * vec.b * std::sin(vec.B + u);
    out[2] = r * vec.c * std::sin(vec.C + u);
}

bool SolveKepler(double M, double e, double& E) {
    E = kNaN;
    if (!Finite(M) || !Finite(e) || e < 0 || e >= 1) return false;
    // From M the Newton rounds can wander for e near 1; Danby's start lies beyond the root on the
    // side of sin M, from where they converge for every e below 1 (Danby, Fundamentals of
    // Celestial Mechanics, 1988).
    return SolveKeplerFrom(M, e, e < 0.8 ? M : M + 0.85 * e * (std::sin(M) >= 0 ? 1.0 : -1.0), E);
}

namespace {

// Newton rounds of Kepler's equation from x, keeping the sine and cosine of the
// last one: after a correction dE of at most 1e-8, sin E = sin x + dE cos x and cos E =
// cos x - dE sin x to within dE^2.
bool KeplerRounds(double M, double e, double x, double& E, double& sinE, double& cosE) {
    for (int round = 0; round < kKeplerRounds; ++round) {
        const double s = std::sin(x), c = std::cos(x);
        const double dE = (e * s + M - x) / (1.0 - e * c);
        if (!Finite(dE)) return false;
        x += dE;
        if (std::fabs(dE) <= kKeplerTolerance) {
            E = x;
            sinE = s + dE * c;
            cosE = c - dE * s;
            return true;
        }
    }
    return false;
}

}  // namespace

bool SolveKeplerFrom(double M, double e, double start, double& E) {
    E = kNaN;
    if (!Finite(M) || !Finite(e) || !Finite(start) || e < 0 || e >= 1) return false;
    double sinE, cosE;
    return KeplerRounds(M, e, start, E, sinE, cosE);
}

namespace {

// v and r of an elliptic orbit of semi-major axis a at mean anomaly M (radians).
bool EllipticPosition(double a, double e, double M, double& v, double& r) {
    double E;
    if (!SolveKepler(M, e, E)) {
        SetNaN(v, r);
        return false;
    }
    r = a * (1.0 - e * std::cos(E));
    // tan(v/2) = sqrt((1 + e)/(1 - e)) tan(E/2), as an arctangent of a quotient so that E = pi is
    // no pole.
    v = 2.0 * std::atan(std::sin(E / 2) * std::sqrt((1.0 + e) / (1.0 - e)) / std::cos(E / 2));
    if (!Finite(v))
        v = 2.0 * std::atan2(std::sqrt(1.0 + e) * std::sin(E / 2), std::sqrt(1.0 - e) * std::cos(E / 2));
    return Finite(v) && Finite(r);
}

}  // namespace

bool KeplerPosition(const AsteroidElements& orbit, double jd, double& v, double& r) {
    if (!Finite(jd) || !ElementsGiveOrbit(orbit)) {
        SetNaN(v, r);
        return false;
    }
    const double a = orbit.semiMajorAxis;
    const double M = mod2pi(((jd - orbit.epochJD) * MeanMotionDeg(a) + orbit.meanAnomaly) * kDegToRad);
    return EllipticPosition(a, orbit.eccentricity, M, v, r);
}

bool MakeEllipticOrbit(const AsteroidElements& elements, EllipticOrbit& orbit) {
    orbit = EllipticOrbit{};
    if (!ElementsGiveOrbit(elements)) return false;
    // With A = atan2(F, P) and a = sqrt(F^2 + P^2) of PlaneVectors, a sin(A + omega) =
    // F cos omega + P sin omega and a cos(A + omega) = P cos omega - F sin omega; likewise for the
    // other two axes with (G, Q) and (H, R).
    const double node = elements.ascendingNode * kDegToRad, inc = elements.inclination * kDegToRad;
    const double omega = elements.argPerihelion * kDegToRad;
    const double sinO = std::sin(node), cosO = std::cos(node);
    const double sinI = std::sin(inc), cosI = std::cos(inc);
    const double sinW = std::sin(omega), cosW = std::cos(omega);
    const double first[3] = {cosO, sinO * kCosEps, sinO * kSinEps};                  // F, G, H
    const double second[3] = {-sinO * cosI, cosO * cosI * kCosEps - sinI * kSinEps,  // P, Q
                              cosO * cosI * kSinEps + sinI * kCosEps};               // R
    for (int k = 0; k < 3; ++k) {
        orbit.P[k] = first[k] * cosW + second[k] * sinW;
        orbit.Q[k] = second[k] * cosW - first[k] * sinW;
    }
    orbit.a = elements.semiMajorAxis;
    orbit.e = elements.eccentricity;
    orbit.b = orbit.a * std::sqrt(1.0 - orbit.e * orbit.e);
    orbit.epochJD = CObserverDoc::JulianDate(elements.epochYear, elements.epochMonth, elements.epochDay);
    orbit.M0 = elements.meanAnomaly;
    orbit.n = MeanMotionDeg(orbit.a);
    orbit.E = kNaN;
    orbit.valid = Finite(orbit.epochJD);
    return orbit.valid;
}

bool EllipticOrbitPosition(EllipticOrbit& orbit, double jd, double position[3], double& r) {
    if (!orbit.valid || !Finite(jd)) return false;
    const double M = mod2pi(((jd - orbit.epochJD) * orbit.n + orbit.M0) * kDegToRad);
    const double e = orbit.e;
    double E = kNaN, sinE = 0, cosE = 0;
    // A solution for a date close by (a light-time pass, the chart's previous time) is the best
    // start, unless it lies on the other side of the wrap of M or does not settle; else Danby's
    // start for e >= 0.8 and the first-order solution M + e sin M below it.
    const bool warm =
        Finite(orbit.E) && std::fabs(orbit.E - M) < 1.0 && KeplerRounds(M, e, orbit.E, E, sinE, cosE);
    if (!warm) {
        const double start = e >= 0.8 ? M + 0.85 * e * (std::sin(M) >= 0 ? 1.0 : -1.0) : M + e * std::sin(M);
        if (!KeplerRounds(M, e, start, E, sinE, cosE)) {
            orbit.E = kNaN;
            return false;
        }
    }
    orbit.E = E;
    const double along = orbit.a * (cosE - orbit.e), across = orbit.b * sinE;
    for (int k = 0; k < 3; ++k)
        position[k] = orbit.P[k] * along + orbit.Q[k] * across;
    r = orbit.a * (1.0 - orbit.e * cosE);
    return true;
}

void ParabolicPosition(double q, double t, double& v, double& r) {
    // Barker's equation s^3 + 3 s = W with s = tan(v/2) (Meeus ch. 34): one real root,
    // s = Y - 1/Y with Y^3 = W/2 + sqrt(W^2/4 + 1), taken for |W| and given W's sign.
    const double W = 3.0 * t * kGaussK * std::sqrt(2.0 / q) / (2.0 * q);
    const double w = std::fabs(W);
    const double Y = std::cbrt(w / 2 + std::hypot(w / 2, 1.0));
    double s = Y - 1.0 / Y;
    const double polish = (s * s * s + 3 * s - w) / (3 * s * s + 3);
    if (Finite(polish)) s -= polish;
    if (W < 0) s = -s;
    v = 2.0 * std::atan(s);
    r = q * (1.0 + s * s);
}

namespace {

bool HyperbolicPosition(double q, double e, double t, double& v, double& r) {
    const double a = q / (e - 1.0);
    double M = t * MeanMotionDeg(a) * kDegToRad;
    const bool before = M < 0;
    if (before) M = -M;
    auto f = [e, M](double H) { return e * std::sinh(H) - H - M; };
    // e sinh H - H - M is negative at asinh(M/e) and not negative at (6 M)^(1/3).
    const double low = std::log(M / e + std::sqrt((M / e) * (M / e) + 1.0));
    const double high = std::cbrt(6.0 * M);
    CBracketRootFinder finder(f, low, high);
    double H;
    if (!finder.Solve(3, 1) || !finder.Result(H)) {
        SetNaN(v, r);
        return false;
    }
    for (int i = 0; i < kHyperbolicPolish; ++i) {
        const double step = f(H) / (e * std::cosh(H) - 1.0);
        const double next = H - step;
        if (!Finite(next) || next < low || next > high) break;
        H = next;
    }
    r = (e * std::cosh(H) - 1.0) * a;
    v = 2.0 * std::atan(std::tanh(H / 2) * std::sqrt((e + 1.0) / (e - 1.0)));
    if (before) v = -v;
    if (!Finite(v) || !Finite(r)) {
        SetNaN(v, r);
        return false;
    }
    return true;
}

}  // namespace

int CometPosition(const CometElements& orbit, double jd, double& v, double& r) {
    if (!Finite(jd) || !ElementsGiveOrbit(orbit)) {
        SetNaN(v, r);
        return 0;
    }
    const double q = orbit.periDistance, e = orbit.eccentricity;
    const double t = jd - orbit.periJD;
    if (e < 1.0) {
        const double a = q / (1.0 - e);
        // The mean anomaly is left unreduced: one revolution of a long-period comet is many
        // thousands of days, and the reduction gains nothing.
        return EllipticPosition(a, e, t * MeanMotionDeg(a) * kDegToRad, v, r) ? 1 : 0;
    }
    if (e == 1.0) {
        ParabolicPosition(q, t, v, r);
        return Finite(v) && Finite(r) ? 1 : 0;
    }
    return HyperbolicPosition(q, e, t, v, r) ? 1 : 0;
}

bool MakeCometOrbit(const CometElements& elements, CometOrbit& orbit) {
    orbit = CometOrbit{};
    orbit.elements = elements;
    OrbitVectors(orbit.elements, orbit.vectors);
    orbit.valid = ElementsGiveOrbit(elements) && Finite(elements.periJD);
    return orbit.valid;
}

bool CometOrbitPosition(const CometOrbit& orbit, double jd, double position[3], double& r) {
    double v;
    if (!orbit.valid || !CometPosition(orbit.elements, jd, v, r)) return false;
    PlanePosition(orbit.vectors, orbit.elements.argPerihelion, v, r, position);
    return true;
}
