// The Moon: truncated ELP 2000-82B series (Chapront-Touze and Chapront), stored as twelve blocks
// of doubles (45,216 bytes; data/solarsystem/make_moondata.py):
//
//   block  terms  doubles  contributes
//     1     218     6      longitude, main problem: A (degrees) sin(arg)
//     2     244     3      longitude, perturbations: A (1e-3 degree) sin(arg)
//     3     154     3      longitude, perturbations times T
//     4      25     3      longitude, perturbations times T^2 x 1e-4
//     5-8   188, 64, 64, 12   latitude, the same four kinds
//     9-12  154, 114, 68, 19  distance: A (km) cos(arg), the same four kinds
//
// A main-problem term is A, phase (degrees), rate (degrees per Julian century) and the
// coefficients of T^2, T^3, T^4 of its argument in 1e-4, 1e-6 and 1e-8 degrees; a perturbation
// term is A, phase and rate. The series give the geometric place referred to the mean ecliptic
// and equinox of date (mean longitude W1 with the accumulated precession); small constant and
// periodic terms then allow for light time, and the nutation is added to reach the apparent
// place. No light-time iteration, deflection or aberration: the Moon moves with the Earth.

#include <cmath>
#include <limits>

#include "ObserverDoc.h"
#include "PlanetaryTheories.h"
#include "SolarSystem.h"
#include "TheoryHelpers.h"
#include "Utility.h"

namespace {

alignas(8) constexpr double kMoonData[] = {
#include "MoonData.inc"
};
static_assert(sizeof kMoonData == 45216, "the lunar series are 45,216 bytes");

struct Block {
    int offset;  // in doubles
    int terms;
    int stride;  // 6 for the main problem, 3 for perturbations
};
constexpr Block kBlocks[12] = {
    {0, 218, 6},   {1308, 244, 3}, {2040, 154, 3}, {2502, 25, 3},  {2577, 188, 6}, {3705, 64, 3},
    {3897, 64, 3}, {4089, 12, 3},  {4125, 154, 6}, {5049, 114, 3}, {5391, 68, 3},  {5595, 19, 3},
};
static_assert(kBlocks[11].offset + kBlocks[11].terms * kBlocks[11].stride == 45216 / 8);

constexpr double kDegree = M_PI / 180.0;

// An argument reduced to 0..360 degrees, in radians. Inline floor rather than fmod: the walk
// over 1,158 terms is dominated by this and the sine (the rounding, 1e-8 degree for arguments of
// millions of degrees, is far below the series' precision).
inline double Reduced(double degrees) {
    return (degrees - 360.0 * std::floor(degrees / 360.0)) * kDegree;
}

// Sum of one block: A sin(arg), or A cos(arg) for the distance.
double BlockSum(const Block& block, double T, bool cosine) {
    const double* term = kMoonData + block.offset;
    const double T2 = T * T, T3 = T2 * T, T4 = T3 * T;
    double sum = 0;
    for (int i = 0; i < block.terms; ++i, term += block.stride) {
        double arg = term[1] + term[2] * T;
        if (block.stride == 6) arg += term[3] * 1e-4 * T2 + term[4] * 1e-6 * T3 + term[5] * 1e-8 * T4;
        const double a = Reduced(arg);
        sum += term[0] * (cosine ? std::cos(a) : std::sin(a));
    }
    return sum;
}

// The four kinds of one coordinate: S0 (main problem), S1, S2, S3 (perturbations of order 0..2).
void CoordinateSums(int first, double T, bool cosine, double s[4]) {
    for (int k = 0; k < 4; ++k)
        s[k] = BlockSum(kBlocks[first + k], T, cosine);
}

}  // namespace

namespace {

// The series; the distance only when asked for (its sums touch neither coordinate).
bool EvaluateSeries(double jd, double& longitude, double& latitude, double* distanceKm) {
    theory::ClearUpperVectorState();
    if (!std::isfinite(jd)) {
        longitude = latitude = std::numeric_limits<double>::quiet_NaN();
        if (distanceKm) *distanceKm = longitude;
        return false;
    }
    const double T = (jd - 2451545.0) / 36525.0;
    const double T2 = T * T;
    double s[4];
    // Mean longitude of the Moon referred to the mean equinox of date (ELP W1 plus the
    // accumulated precession, Laskar 1986).
    const double w1 =
        mod360(218.31665 + 481267.88134 * T - 0.00132681 * T2 + 1.8561e-6 * T2 * T - 1.5341e-8 * T2 * T2);
    CoordinateSums(0, T, false, s);
    double lambda = mod360(w1 + s[0] + 0.001 * (s[1] + T * s[2] + 1e-4 * T2 * s[3]));
    CoordinateSums(4, T, false, s);
    double beta = s[0] + 0.001 * (s[1] + T * s[2] + 1e-4 * T2 * s[3]);
    if (distanceKm) {
        CoordinateSums(8, T, true, s);
        *distanceKm = 385000.57 + s[0] + s[1] + T * s[2] + 1e-4 * T2 * s[3];
    }
    // Light time: the Moon's motion during the 1.3 s its light takes (mean and periodic parts).
    lambda += -0.00019524 - 0.00001059 * std::sin(Reduced(225.0 + 477198.9 * T));
    beta += -0.00001754 * std::sin(Reduced(183.3 + 483202.0 * T));
    longitude = mod360(lambda) * kDegree;
    latitude = beta * kDegree;
    return true;
}

// Apparent right ascension and declination of date from the series' longitude and latitude.
void ApparentFromSeries(double jd, CObserverDoc& doc, double lambda, double beta, double& ra, double& dec) {
    double dpsi, deps;
    doc.NutationTerms(jd, dpsi, deps);
    const double eps = doc.MeanObliquity(jd) + deps;
    lambda += dpsi;
    const double sl = std::sin(lambda), cl = std::cos(lambda);
    const double sb = std::sin(beta), cb = std::cos(beta);
    const double se = std::sin(eps), ce = std::cos(eps);
    ra = std::atan2(cb * sl * ce - sb * se, cl * cb);
    if (ra < 0) ra += 2 * M_PI;
    dec = std::asin(sb * ce + cb * se * sl);
}

}  // namespace

bool MoonSeries(double jd, double& longitude, double& latitude, double& distanceKm) {
    return EvaluateSeries(jd, longitude, latitude, &distanceKm);
}

bool MoonSeries(double jd, double& longitude, double& latitude) {
    return EvaluateSeries(jd, longitude, latitude, nullptr);
}

bool CSolarSystem::MoonPosition(double jd, CObserverDoc& doc, double& ra, double& dec, double& distanceKm) {
    double lambda, beta;
    if (!MoonSeries(jd, lambda, beta, distanceKm)) {
        ra = dec = std::numeric_limits<double>::quiet_NaN();
        return false;
    }
    ApparentFromSeries(jd, doc, lambda, beta, ra, dec);
    return true;
}

bool CSolarSystem::MoonPlace(double jd, CObserverDoc& doc, double& ra, double& dec) {
    double lambda, beta;
    if (!MoonSeries(jd, lambda, beta)) {
        ra = dec = std::numeric_limits<double>::quiet_NaN();
        return false;
    }
    ApparentFromSeries(jd, doc, lambda, beta, ra, dec);
    return true;
}
