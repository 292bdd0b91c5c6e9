// Jupiter: the physical ephemeris (Meeus, Astronomical Algorithms, the chapter on the ephemeris
// for physical observations of Jupiter, with light time, nutation and aberration), the Great Red
// Spot on the visible disc, and the four Galilean satellites by the higher-accuracy method of the
// book's first edition (Lieske's E2x3), seen from the Earth and from the Sun.

#include "JupiterMoons.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <span>
#include <stdexcept>
#include <vector>

#include "ObserverDoc.h"
#include "SolarMath.h"
#include "SolarSystem.h"
#include "TheoryHelpers.h"

using namespace solar;

namespace {

struct JupiterSeriesTerm {
    double amplitude;
    const char* argument;
};

#include "JupiterSatelliteSeries.inc"

// The quantities the arguments are made of (JupiterSatelliteSeries.inc).
enum Quantity : int {
    kL1 = 0,   // l1..l4: 0..3
    kPi1 = 4,  // pi1..pi4: 4..7
    kOm1 = 8,  // om1..om4: 8..11
    kPsi = 12,
    kG = 13,
    kGp = 14,
    kPI = 15,
    kPhi = 16,
    kTrue1 = 17,  // L1..L4: 17..20
    kQuantities = 21,
};

// A term with its argument compiled: a constant, a multiple of the satellite's own sum S, and up
// to six integer multiples of the quantities.
struct CompiledTerm {
    double amplitude = 0;
    double constantDeg = 0;
    double sigma = 0;
    int count = 0;
    std::array<uint8_t, 6> quantity{};
    std::array<int8_t, 6> multiple{};
};

int QuantityIndex(const std::string& name) {
    static const std::pair<const char*, int> kNames[] = {
        {"l1", kL1},       {"l2", kL1 + 1},   {"l3", kL1 + 2},   {"l4", kL1 + 3},    {"pi1", kPi1},
        {"pi2", kPi1 + 1}, {"pi3", kPi1 + 2}, {"pi4", kPi1 + 3}, {"om1", kOm1},      {"om2", kOm1 + 1},
        {"om3", kOm1 + 2}, {"om4", kOm1 + 3}, {"psi", kPsi},     {"G", kG},          {"Gp", kGp},
        {"PI", kPI},       {"phi", kPhi},     {"L1", kTrue1},    {"L2", kTrue1 + 1}, {"L3", kTrue1 + 2},
        {"L4", kTrue1 + 3}};
    for (const auto& [text, index] : kNames)
        if (name == text) return index;
    return -1;
}

// "2l1-4l2+2om2", "5Gp-2G+52.225", "3L1-4l2-1.9927S+om2".
CompiledTerm Compile(const JupiterSeriesTerm& term) {
    CompiledTerm out;
    out.amplitude = term.amplitude;
    const std::string text = term.argument;
    size_t pos = 0;
    while (pos < text.size()) {
        double sign = 1;
        if (text[pos] == '+' || text[pos] == '-') sign = text[pos++] == '-' ? -1 : 1;
        size_t end = pos;
        while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.'))
            ++end;
        const bool hasNumber = end > pos;
        const double number = hasNumber ? std::strtod(text.substr(pos, end - pos).c_str(), nullptr) : 1.0;
        pos = end;
        size_t nameEnd = pos;
        while (nameEnd < text.size() && text[nameEnd] != '+' && text[nameEnd] != '-')
            ++nameEnd;
        const std::string name = text.substr(pos, nameEnd - pos);
        pos = nameEnd;
        if (name.empty()) {
            out.constantDeg += sign * number;
        } else if (name == "S") {
            out.sigma += sign * number;
        } else {
            const int index = QuantityIndex(name);
            if (index < 0 || out.count >= static_cast<int>(out.quantity.size()) ||
                number != std::floor(number))
                throw std::logic_error("bad term argument");
            out.quantity[static_cast<size_t>(out.count)] = static_cast<uint8_t>(index);
            out.multiple[static_cast<size_t>(out.count)] = static_cast<int8_t>(sign * number);
            ++out.count;
        }
    }
    return out;
}

std::vector<CompiledTerm> CompileAll(std::span<const JupiterSeriesTerm> terms) {
    std::vector<CompiledTerm> out;
    out.reserve(terms.size());
    for (const JupiterSeriesTerm& term : terms)
        out.push_back(Compile(term));
    return out;
}

struct CompiledSeries {
    std::vector<CompiledTerm> longitude[4], latitude[4], radius[4];
};

const CompiledSeries& Series() {
    static const CompiledSeries series = [] {
        CompiledSeries s;
        const std::span<const JupiterSeriesTerm> longitude[4] = {kIoLongitude, kEuropaLongitude,
                                                                 kGanymedeLongitude, kCallistoLongitude};
        const std::span<const JupiterSeriesTerm> latitude[4] = {kIoLatitude, kEuropaLatitude,
                                                                kGanymedeLatitude, kCallistoLatitude};
        const std::span<const JupiterSeriesTerm> radius[4] = {kIoRadius, kEuropaRadius, kGanymedeRadius,
                                                              kCallistoRadius};
        for (int i = 0; i < 4; ++i) {
            s.longitude[i] = CompileAll(longitude[i]);
            s.latitude[i] = CompileAll(latitude[i]);
            s.radius[i] = CompileAll(radius[i]);
        }
        return s;
    }();
    return series;
}

// The argument of a term in radians; q holds the quantities in degrees.
double Argument(const CompiledTerm& term, const double q[kQuantities], double sigmaDeg) {
    double a = term.constantDeg + term.sigma * sigmaDeg;
    for (int j = 0; j < term.count; ++j)
        a += term.multiple[static_cast<size_t>(j)] * q[term.quantity[static_cast<size_t>(j)]];
    return a * kDegToRad;
}

double Reduce360(double degrees) {
    degrees = std::fmod(degrees, 360.0);
    return degrees < 0 ? degrees + 360.0 : degrees;
}

// Semi-major axes (Jupiter radii) and the light-time constants K of the four satellites.
constexpr double kSemiMajor[4] = {5.9073, 9.39912, 14.9924, 26.3699};
constexpr double kLightTimeK[4] = {17295, 21819, 27558, 36548};
// Y stretched for the flattening: 1.071374^2.
constexpr double kFlatteningSquared = 1.1478422;
constexpr double kPolarStretch = 1.071374;
constexpr double kLightTimeDaysPerAu = 0.0057755183;

}  // namespace

// ---- The satellites ----

void GalileanSatelliteSeries(double jde, double tauDays, JupiterSatelliteOrbits& out) {
    theory::ClearUpperVectorState();
    const double t = jde - 2443000.5 - tauDays;
    double q[kQuantities] = {};
    q[kL1 + 0] = Reduce360(106.07947 + 203.488955432 * t);
    q[kL1 + 1] = Reduce360(175.72938 + 101.37472455 * t);
    q[kL1 + 2] = Reduce360(120.55434 + 50.31760911 * t);
    q[kL1 + 3] = Reduce360(84.44868 + 21.571071314 * t);
    q[kPi1 + 0] = Reduce360(58.3329 + 0.16103936 * t);
    q[kPi1 + 1] = Reduce360(132.8959 + 0.04647985 * t);
    q[kPi1 + 2] = Reduce360(187.2887 + 0.0071274 * t);
    q[kPi1 + 3] = Reduce360(335.3418 + 0.00183998 * t);
    q[kOm1 + 0] = Reduce360(311.0793 - 0.1327943 * t);
    q[kOm1 + 1] = Reduce360(100.5099 - 0.03263047 * t);
    q[kOm1 + 2] = Reduce360(119.1688 - 0.00717704 * t);
    q[kOm1 + 3] = Reduce360(322.5729 - 0.00175934 * t);
    // The great inequality of Jupiter and Saturn.
    const double gamma = 0.33033 * std::sin((163.679 + 0.0010512 * t) * kDegToRad) +
                         0.03439 * std::sin((34.486 - 0.0161731 * t) * kDegToRad);
    q[kPhi] = Reduce360(191.8132 + 0.17390023 * t);
    q[kPsi] = Reduce360(316.5182 - 0.00000208 * t);
    q[kG] = Reduce360(30.23756 + 0.0830925701 * t + gamma);
    q[kGp] = Reduce360(31.97853 + 0.0334597339 * t);
    q[kPI] = 13.469942;

    const CompiledSeries& series = Series();
    double sigma[4];
    for (int i = 0; i < 4; ++i) {
        double sum = 0;
        for (const CompiledTerm& term : series.longitude[i])
            sum += term.amplitude * std::sin(Argument(term, q, 0));
        sigma[i] = sum;
        q[kTrue1 + i] = q[kL1 + i] + sum;
    }
    // From B1950 to the equinox of date.
    const double T0 = (jde - 2433282.423) / 36525.0;
    const double precession = 1.3966626 * T0 + 0.0003088 * T0 * T0;
    for (int i = 0; i < 4; ++i) {
        double latitude = 0, radius = 0;
        for (const CompiledTerm& term : series.latitude[i])
            latitude += term.amplitude * std::sin(Argument(term, q, sigma[i]));
        for (const CompiledTerm& term : series.radius[i])
            radius += term.amplitude * std::cos(Argument(term, q, sigma[i]));
        out.longitude[i] = (q[kTrue1 + i] + precession) * kDegToRad;
        out.latitude[i] = std::atan(latitude);
        out.radius[i] = kSemiMajor[i] * (1 + radius);
        out.sigmaDeg[i] = sigma[i];
    }
    out.psi = (q[kPsi] + precession) * kDegToRad;
    const double T1900 = (jde - 2415020.0) / 36525.0;
    out.inclination = (3.120262 + 0.0006 * T1900) * kDegToRad;
    const double T = (jde - 2451545.0) / 36525.0;
    out.node =
        Reduce360(100.464441 + 1.020955 * T + 0.00040117 * T * T + 0.000000569 * T * T * T) * kDegToRad;
    out.orbitInclination =
        Reduce360(1.303270 - 0.0054966 * T + 0.00000465 * T * T - 0.000000004 * T * T * T) * kDegToRad;
}

void GalileanSatelliteView(const JupiterSatelliteOrbits& orbits, double lambda0, double beta0, double delta,
                           double X[4], double Y[4], double Z[4]) {
    // Satellites 0..3 and a fifth body on Jupiter's axis, rotated from Jupiter's equator to the
    // ecliptic of date and then to the observer's sky (Meeus: A, B, C of steps 1 to 6).
    double A[5], B[5], C[5];
    for (int i = 0; i < 4; ++i) {
        const double u = orbits.longitude[i] - orbits.psi;
        A[i] = orbits.radius[i] * std::cos(u) * std::cos(orbits.latitude[i]);
        B[i] = orbits.radius[i] * std::sin(u) * std::cos(orbits.latitude[i]);
        C[i] = orbits.radius[i] * std::sin(orbits.latitude[i]);
    }
    A[4] = 0;
    B[4] = 0;
    C[4] = 1;
    const double cI = std::cos(orbits.inclination), sI = std::sin(orbits.inclination);
    const double dNode = orbits.psi - orbits.node;
    const double cN = std::cos(dNode), sN = std::sin(dNode);
    const double ci = std::cos(orbits.orbitInclination), si = std::sin(orbits.orbitInclination);
    const double cO = std::cos(orbits.node), sO = std::sin(orbits.node);
    const double cl = std::cos(lambda0), sl = std::sin(lambda0);
    const double cb = std::cos(beta0), sb = std::sin(beta0);
    double a6[5], b6[5], c6[5];
    for (int i = 0; i < 5; ++i) {
        const double a1 = A[i], b1 = B[i] * cI - C[i] * sI, c1 = B[i] * sI + C[i] * cI;
        const double a2 = a1 * cN - b1 * sN, b2 = a1 * sN + b1 * cN, c2 = c1;
        const double a3 = a2, b3 = b2 * ci - c2 * si, c3 = b2 * si + c2 * ci;
        const double a4 = a3 * cO - b3 * sO, b4 = a3 * sO + b3 * cO, c4 = c3;
        const double a5 = a4 * sl - b4 * cl, b5 = a4 * cl + b4 * sl, c5 = c4;
        a6[i] = a5;
        b6[i] = c5 * sb + b5 * cb;
        c6[i] = c5 * cb - b5 * sb;
    }
    // Turned about the line of sight so that Jupiter's axis points along Y.
    const double D = std::atan2(a6[4], c6[4]);
    const double cD = std::cos(D), sD = std::sin(D);
    for (int i = 0; i < 4; ++i) {
        double x = a6[i] * cD - c6[i] * sD;
        double y = a6[i] * sD + c6[i] * cD;
        const double z = b6[i];
        // The satellite's light time across its orbit, then perspective.
        const double ratio = x / orbits.radius[i];
        x += std::fabs(z) / kLightTimeK[i] * std::sqrt(std::max(0.0, 1 - ratio * ratio));
        const double W = delta / (delta + z / 2095.0);
        X[i] = x * W;
        Y[i] = y * W;
        Z[i] = z;
    }
}

int JupiterSatelliteFlags(double X, double Y, double Z, bool earthView) {
    if (!(X * X + kFlatteningSquared * Y * Y < 1)) return 0;
    if (earthView) return Z < 0 ? kJupiterTransit : kJupiterOccultation;
    return Z >= 0 ? kJupiterEclipse : kJupiterShadowTransit;
}

void JupiterShadowPoint(double X, double Y, double phaseAngle, double elongationSign, double& Xs,
                        double& Ys) {
    const double a = std::acos(std::clamp(kPolarStretch * Y, -1.0, 1.0));
    const double sa = std::sin(a);
    double beta = sa > 0 ? std::asin(std::clamp(X / sa, -1.0, 1.0)) : 0.0;
    beta += elongationSign * phaseAngle;
    Xs = sa * std::sin(beta);
    Ys = Y;
}

namespace {

// Jupiter's geocentric (Earth view) or heliocentric (Sun view) rectangular ecliptic coordinates,
// with its longitude and latitude seen from there.
void ViewDirection(const BodyEphemeris& jupiter, const double earthEcl[3], bool earthView, double& lambda0,
                   double& beta0, double& delta) {
    const double l = jupiter.lon, b = jupiter.lat, r = jupiter.r;
    double x = r * std::cos(b) * std::cos(l), y = r * std::cos(b) * std::sin(l), z = r * std::sin(b);
    if (earthView) {
        // Plus the Sun's geocentric place: the Earth's heliocentric one turned round (Meeus leaves
        // cos b0 out, b0 being below an arcsecond).
        const double l0 = Wrap2Pi(earthEcl[0] + kPi), b0 = -earthEcl[1], R = earthEcl[2];
        x += R * std::cos(l0);
        y += R * std::sin(l0);
        z += R * std::sin(b0);
    }
    delta = std::sqrt(x * x + y * y + z * z);
    lambda0 = std::atan2(y, x);
    beta0 = std::atan2(z, std::sqrt(x * x + y * y));
}

}  // namespace

bool CSolarSystem::JupiterAndEarthAt(CObserverDoc& doc, double jd, BodyEphemeris& jupiter,
                                     double earthEcl[3]) {
    // The fields of ComputeBody's record that the satellites use, by the same steps: the
    // geometric heliocentric place at jd, the distance and light time of the light-time step, the
    // phase angle. The apparent-place reduction, which they do not use, is left out.
    double earth[3], ecl[3], planet[3];
    if (!HeliocentricPosition(doc, kBodyEarth, jd, earthEcl, earth) ||
        !HeliocentricPosition(doc, kBodyJupiter, jd, ecl, planet))
        return false;
    jupiter.lon = ecl[0] < 0 ? ecl[0] + kTwoPi : ecl[0];
    jupiter.lat = ecl[1];
    jupiter.r = ecl[2];
    LightTime(doc, kBodyJupiter, jd, planet, earth, &jupiter);
    ComputePhase(earthEcl[2], jupiter);
    return AllFinite(planet) && std::isfinite(jupiter.lightTime);
}

int CSolarSystem::GalileanMoons(CObserverDoc& doc, double jd, int earthView) {
    BodyEphemeris jupiter;
    double earthEcl[3];
    if (!JupiterAndEarthAt(doc, jd, jupiter, earthEcl)) {
        for (int i = 0; i < 4; ++i) {
            if (earthView) m_Jupiter.X[i] = m_Jupiter.Y[i] = m_Jupiter.Z[i] = kNaN;
            m_Jupiter.flags[i] = 0;
        }
        return 1;
    }
    JupiterSatelliteOrbits orbits;
    GalileanSatelliteSeries(jd, jupiter.lightTime / 86400.0, orbits);
    ApplyGalileanView(orbits, jupiter, earthEcl, earthView != 0);
    return 1;
}

void CSolarSystem::ApplyGalileanView(const JupiterSatelliteOrbits& orbits, const BodyEphemeris& jupiter,
                                     const double earthEcl[3], bool earthView) {
    double lambda0, beta0, delta;
    ViewDirection(jupiter, earthEcl, earthView, lambda0, beta0, delta);
    double X[4], Y[4], Z[4];
    GalileanSatelliteView(orbits, lambda0, beta0, delta, X, Y, Z);
    // The shadow falls on the side of the disc away from the Sun as seen from the Earth.
    const double d = Wrap2Pi(jupiter.lon - earthEcl[0]);
    const double sign = d > kPi ? 1.0 : -1.0;
    for (int i = 0; i < 4; ++i) {
        const int flags = JupiterSatelliteFlags(X[i], Y[i], Z[i], earthView);
        if (earthView) {
            m_Jupiter.X[i] = X[i];
            m_Jupiter.Y[i] = Y[i];
            m_Jupiter.Z[i] = Z[i];
        } else if (flags & kJupiterShadowTransit) {
            JupiterShadowPoint(X[i], Y[i], jupiter.phaseAngle, sign, m_Jupiter.Xs[i], m_Jupiter.Ys[i]);
        }
        m_Jupiter.flags[i] |= flags;
    }
}

int CSolarSystem::ComputeJupiterMoons(CObserverDoc& doc, double jd) {
    theory::ClearUpperVectorState();
    // Whatever instant this is, the block no longer describes the chart's time by itself.
    m_Jupiter.valid = 0;
    for (int32_t& flags : m_Jupiter.flags)
        flags = 0;
    BodyEphemeris jupiter;
    double earthEcl[3];
    if (!JupiterAndEarthAt(doc, jd, jupiter, earthEcl)) {
        for (int i = 0; i < 4; ++i)
            m_Jupiter.X[i] = m_Jupiter.Y[i] = m_Jupiter.Z[i] = kNaN;
        return 1;
    }
    // Both views share the satellites' orbits of the instant (one light time for both).
    JupiterSatelliteOrbits orbits;
    GalileanSatelliteSeries(jd, jupiter.lightTime / 86400.0, orbits);
    ApplyGalileanView(orbits, jupiter, earthEcl, true);
    ApplyGalileanView(orbits, jupiter, earthEcl, false);
    return 1;
}

// ---- The physical ephemeris ----

namespace {

// Meeus steps 1 to 3 and 7 to 12 for Jupiter at l, b, r and the Earth at l0, b0, R (radians, AU):
// D_S, D_E, the two central meridians before the phase correction (degrees), and what the
// position angle and the phase correction need.
struct JupiterGeometry {
    double Ds = 0, De = 0, omega1 = 0, omega2 = 0;
    double x = 0, y = 0, z = 0, delta = 0;
    double alpha0 = 0, delta0 = 0;  // the pole, radians
};

JupiterGeometry Geometry(double jde, double l, double b, double r, const double earth[3], double eps0) {
    JupiterGeometry g;
    const double d = jde - 2433282.5;
    const double T1 = d / 36525.0;
    g.alpha0 = Reduce360(268.00 + 0.1061 * T1) * kDegToRad;
    g.delta0 = Reduce360(64.50 - 0.0164 * T1) * kDegToRad;
    const double W1 = Reduce360(17.710 + 877.90003539 * d);
    const double W2 = Reduce360(16.838 + 870.27003539 * d);
    const double l0 = earth[0], b0 = earth[1], R = earth[2];
    g.x = r * std::cos(b) * std::cos(l) - R * std::cos(l0);
    g.y = r * std::cos(b) * std::sin(l) - R * std::sin(l0);
    g.z = r * std::sin(b) - R * std::sin(b0);
    g.delta = std::sqrt(g.x * g.x + g.y * g.y + g.z * g.z);
    // Jupiter's heliocentric right ascension and declination, then D_S.
    const double alphaS =
        std::atan2(std::cos(eps0) * std::sin(l) - std::sin(eps0) * std::tan(b), std::cos(l));
    const double deltaS =
        ClampedAsin(std::cos(eps0) * std::sin(b) + std::sin(eps0) * std::cos(b) * std::sin(l));
    g.Ds = ClampedAsin(-std::sin(g.delta0) * std::sin(deltaS) -
                       std::cos(g.delta0) * std::cos(deltaS) * std::cos(g.alpha0 - alphaS));
    // The geocentric place (mean equator of date), then D_E and the angle xi.
    const double u = g.y * std::cos(eps0) - g.z * std::sin(eps0);
    const double v = g.y * std::sin(eps0) + g.z * std::cos(eps0);
    const double alpha = std::atan2(u, g.x);
    const double dec = std::atan2(v, std::sqrt(g.x * g.x + u * u));
    const double xi = std::atan2(
        std::sin(g.delta0) * std::cos(dec) * std::cos(g.alpha0 - alpha) - std::sin(dec) * std::cos(g.delta0),
        std::cos(dec) * std::sin(g.alpha0 - alpha));
    g.De = ClampedAsin(-std::sin(g.delta0) * std::sin(dec) -
                       std::cos(g.delta0) * std::cos(dec) * std::cos(g.alpha0 - alpha));
    g.omega1 = Reduce360(W1 - xi * kRadToDeg - 5.07033 * g.delta);
    g.omega2 = Reduce360(W2 - xi * kRadToDeg - 5.02626 * g.delta);
    return g;
}

}  // namespace

int CSolarSystem::JupiterPhysical(CObserverDoc& doc) {
    if (m_LastJD != doc.JulianDate()) ComputeAll(doc);
    if (m_Jupiter.valid) return 1;
    const double jde = doc.JulianDateTDT();
    const double tau = m_Bodies[kBodyJupiter].lightTime / 86400.0;
    double ecl[3], rect[3];
    if (!std::isfinite(tau) || !HeliocentricPosition(doc, kBodyJupiter, jde - tau, ecl, rect)) {
        m_Jupiter.De = m_Jupiter.Ds = m_Jupiter.P = kNaN;
        m_Jupiter.centralMeridian1 = m_Jupiter.centralMeridian2 = kNaN;
        m_Jupiter.redSpotVisible = 0;
        ComputeJupiterMoons(doc, jde);
        m_Jupiter.valid = 1;
        return 1;
    }
    const double l = ecl[0], b = ecl[1], r = ecl[2];
    const double eps0 = doc.MeanObliquity();
    const JupiterGeometry g = Geometry(jde, l, b, r, m_EarthEcliptic, eps0);
    m_Jupiter.De = g.De;
    m_Jupiter.Ds = g.Ds;

    // The phase correction, signed as sin(l - l0).
    const double R = m_EarthEcliptic[2], delta = g.delta;
    double phase = std::fabs((R * R + 2 * delta * r - r * r - delta * delta) * 57.2958 / (4 * delta * r));
    if (std::sin(l - m_EarthEcliptic[0]) < 0) phase = -phase;
    m_Jupiter.centralMeridian1 = Reduce360(g.omega1 + phase);
    m_Jupiter.centralMeridian2 = Reduce360(g.omega2 + phase);

    // The position angle of the axis on the apparent sky: Jupiter with aberration and nutation,
    // the pole with nutation, the true obliquity.
    double dpsi, deps;
    doc.Nutation(dpsi, deps);
    const double eps = eps0 + deps;
    const double l0 = m_EarthEcliptic[0];
    const double u = g.y * std::cos(eps0) - g.z * std::sin(eps0);
    const double v = g.y * std::sin(eps0) + g.z * std::cos(eps0);
    double alpha = std::atan2(u, g.x);
    double dec = std::atan2(v, std::sqrt(g.x * g.x + u * u));
    constexpr double kAberration = 0.00009936159431603718;  // 0.005693 degree
    const double dAlpha = kAberration *
                          (std::cos(alpha) * std::cos(l0) * std::cos(eps) + std::sin(alpha) * std::sin(l0)) /
                          std::cos(dec);
    const double dDec = kAberration * (std::cos(l0) * std::cos(eps) *
                                           (std::tan(eps) * std::cos(dec) - std::sin(alpha) * std::sin(dec)) +
                                       std::cos(alpha) * std::sin(dec) * std::sin(l0));
    alpha += dAlpha;
    dec += dDec;
    auto nutate = [&](double& a, double& d) {
        const double da = dpsi * (std::cos(eps) + std::sin(eps) * std::sin(a) * std::tan(d)) -
                          deps * std::cos(a) * std::tan(d);
        const double dd = dpsi * std::sin(eps) * std::cos(a) + deps * std::sin(a);
        a += da;
        d += dd;
    };
    double alpha0 = g.alpha0, delta0 = g.delta0;
    nutate(alpha0, delta0);
    nutate(alpha, dec);
    m_Jupiter.P = Wrap2Pi(std::atan2(
        std::cos(delta0) * std::sin(alpha0 - alpha),
        std::sin(delta0) * std::cos(dec) - std::cos(delta0) * std::sin(dec) * std::cos(alpha0 - alpha)));

    ComputeJupiterMoons(doc, jde);
    RedSpotOutline(g.omega2);
    m_Jupiter.valid = 1;
    return 1;
}

void CSolarSystem::RedSpotOutline(double centralMeridian2) {
    const double diff = Wrap180(centralMeridian2 - m_Jupiter.grsLong);
    if (!(std::fabs(diff) < 90.0)) {
        m_Jupiter.redSpotVisible = 0;
        return;
    }
    // The spot spans 18.6 degrees of longitude between latitudes -15 and -25 degrees; y is counted
    // in equatorial radii on the flattened disc.
    const double c20 = std::cos(20.0 * kDegToRad);
    m_Jupiter.redSpotVisible = 1;
    m_Jupiter.x1 = c20 * std::sin(std::max(diff - 9.3, -90.0) * kDegToRad);
    m_Jupiter.x2 = c20 * std::sin(std::min(diff + 9.3, 90.0) * kDegToRad);
    m_Jupiter.y1 = std::sin(-15.0 * kDegToRad) / kPolarStretch;
    m_Jupiter.y2 = std::sin(-25.0 * kDegToRad) / kPolarStretch;
}

double CSolarSystem::JupiterCentralMeridian2(CObserverDoc& doc, double jd) {
    BodyEphemeris jupiter;
    double earthEcl[3];
    if (!JupiterAndEarthAt(doc, jd, jupiter, earthEcl)) return kNaN;
    const JupiterGeometry g =
        Geometry(jd, jupiter.lon, jupiter.lat, jupiter.r, earthEcl, doc.MeanObliquity(jd));
    double diff = Reduce360(g.omega2 - m_Jupiter.grsLong);
    if (diff > 180.0) diff -= 360.0;
    return diff;
}
