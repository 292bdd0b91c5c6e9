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
    double x = e < 0.8 ? M : M + 0.85 * e * (std::sin(M) >= 0 ? 1.0 : -1.0);
    for (int round = 0; round < kKeplerRounds; ++round) {
        const double dE = (e * std::sin(x) + M - x) / (1.0 - e * std::cos(x));
        if (!Finite(dE)) return false;
        x += dE;
        if (std::fabs(dE) <= kKeplerTolerance) {
            E = x;
            return true;
        }
    }
    return false;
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
