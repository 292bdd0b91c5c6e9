/*
 * Evaluates trigonometric series for five satellites and turns them into positions and velocities
 * at one instant. UranusSatelliteTheory first fills the secular angles of the state; Argument then
 * combines them with the integer multipliers of each series term. The sums give every satellite a
 * mean motion, a longitude and two pairs of orbital elements. The mean motion fixes the axis by
 * Kepler's third law, Gust86EccentricLongitude solves for the place on the orbit, and the
 * resulting vectors are rotated from the theory's frame into the output axes.
 */
#include "Gust86.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

#include "IntegerPower.h"
#include "SatelliteOrbit.h"

namespace {

struct Gust86Term {
    double amplitude;
    int8_t longitude[5];  // multipliers of the mean longitudes
    int8_t apse[5];       // of the apse angles
    int8_t node[5];       // of the node angles
};
// The list decides how a term is used: meanMotion sums cosines, longitude sums sines, and the
// other two use each amplitude for both a cosine and a sine sum.
struct Gust86Satellite {
    std::span<const Gust86Term> meanMotion, longitude, eccentricity, inclination;
};

#include "Gust86Series.inc"

constexpr double kEpoch = 2444239.5;  // 1980 January 1.0 TT
constexpr double kTwoPi = 2 * M_PI;
constexpr double kDegPerYearToRadPerDay = M_PI / (180.0 * 365.25);
// Takes GM from km^3/s^2 to km^3/day^2, to match mean motions in radians per day.
constexpr double kSecondsPerDaySquared = 7.46496e9;  // 86400^2
constexpr double kAuKm = 149597870.0;

// Secular angles, theory order: mean motion and longitude at epoch; apse and node rates (degrees
// per Julian year) and phases.
constexpr double kN0[5] = {4.44519055, 2.492952519, 1.516148111, 0.721718509, 0.46669212};
constexpr double kLambda0[5] = {-0.238051, 3.098046, 2.285402, 0.856359, -0.915592};
constexpr double kApseRate[5] = {20.082, 6.217, 2.865, 2.078, 0.386};
constexpr double kApsePhase[5] = {0.611392, 2.408974, 2.067774, 0.735131, 0.426767};
constexpr double kNodeRate[5] = {-20.309, -6.288, -2.836, -1.843, -0.259};
constexpr double kNodePhase[5] = {5.702313, 0.395757, 0.589326, 1.746237, 4.206896};
// GM (km^3/s^2) of the satellites; Uranus's is the system's 5794554.5 minus theirs.
constexpr double kSatelliteGM[5] = {4.4, 86.1, 84.0, 230.0, 200.0};
constexpr double kSystemGM = 5794554.5;

// The theory's frame: z toward Uranus's pole (B1950 equator) at these right ascension and
// declination, x along Uranus's equator at right ascension a - 90 degrees.
constexpr double kPoleRA = 1.3370385623111227;
constexpr double kPoleDec = 0.26236177166923647;

// Output slot of each satellite in theory order: Miranda goes last.
constexpr int kOutputSlot[5] = {4, 0, 1, 2, 3};

// fmod keeps the sign of its input, so a negative remainder needs one more turn: -0.238051 becomes
// about 6.045134.
double Reduce(double angle) {
    angle = std::fmod(angle, kTwoPi);
    return angle < 0 ? angle + kTwoPi : angle;
}

// The multipliers are integers, so the whole turns dropped by Reduce do not change the sine or
// cosine of the result.
double Argument(const Gust86Term& term, const UranusSatelliteState& s) {
    double a = 0;
    for (int j = 0; j < 5; ++j)
        a += term.longitude[j] * s.meanLongitude[j] + term.apse[j] * s.apse[j] + term.node[j] * s.node[j];
    return a;
}

}  // namespace

double Gust86EccentricLongitude(double lambda, double k, double h) {
    if (lambda == 0) return 0;
    constexpr int kMaxRounds = 20;
    constexpr double kTolerance = 1e-16;
    double F0 = lambda;
    // Caps the first change at |lambda|. With lambda = 0.001, k = 0 and h = 0.01 the full step is
    // about 0.01, and four halvings bring it to 0.000625.
    double previousChange = std::fabs(lambda);
    double F = F0;
    for (int round = 0; round < kMaxRounds; ++round) {
        const double s = std::sin(F0), c = std::cos(F0);
        const double residual = F0 - k * s + h * c - lambda;
        // The divisor is the derivative of the residual with respect to F0; it stays positive
        // while k^2 + h^2 < 1.
        const double step = residual / (1 - k * c - h * s);
        // Halve the step while the change would grow (at most as often as halving can matter).
        double change = 0;
        for (int halving = 0; halving < 64; ++halving) {
            // Each trial starts again from F0, and halving 0 is the full Newton step.
            F = F0 - step * IntegerPower(0.5, halving);
            change = std::fabs(F - F0);
            // Written as a negation so that a NaN change leaves the loop at once.
            if (!(change > previousChange)) break;
        }
        // The residual belongs to F0, before this step. Testing it too keeps a change made tiny by
        // halving from passing as convergence.
        if (change <= kTolerance && std::fabs(residual) <= kTolerance) break;
        F0 = F;
        previousChange = change;
    }
    return F;
}

void UranusSatelliteTheory(double jd, UranusSatelliteState& state) {
    state = UranusSatelliteState{};
    // The reset above leaves the angles at 0 in this case.
    if (!std::isfinite(jd)) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        for (int i = 0; i < kUranusSatellites; ++i)
            for (int k = 0; k < 3; ++k)
                state.position[i][k] = state.velocity[i][k] = nan;
        return;
    }
    const double t = jd - kEpoch;
    // All five satellites' angles must be ready before any series is summed, because Argument
    // reads all of them for every term.
    for (int i = 0; i < 5; ++i) {
        state.meanLongitude[i] = Reduce(kN0[i] * t + kLambda0[i]);
        state.apse[i] = Reduce(kApsePhase[i] + kApseRate[i] * kDegPerYearToRadPerDay * t);
        state.node[i] = Reduce(kNodePhase[i] + kNodeRate[i] * kDegPerYearToRadPerDay * t);
    }
    // 5794554.5 less the satellites' 604.5 leaves 5793950.0.
    double uranusGM = kSystemGM;
    for (double gm : kSatelliteGM)
        uranusGM -= gm;

    const double sa = std::sin(kPoleRA), ca = std::cos(kPoleRA);
    const double sd = std::sin(kPoleDec), cd = std::cos(kPoleDec);
    // The theory's axes as right-handed, perpendicular unit vectors in output coordinates.
    const double xAxis[3] = {sa, -ca, 0};
    const double yAxis[3] = {sd * ca, sd * sa, -cd};
    const double zAxis[3] = {cd * ca, cd * sa, sd};

    for (int i = 0; i < 5; ++i) {
        const Gust86Satellite& series = kGust86Series[i];
        double n = kGust86MeanMotionConstant[i];
        for (const Gust86Term& term : series.meanMotion)
            n += term.amplitude * std::cos(Argument(term, state));
        // The satellite's own longitude has its own constant and rate; state.meanLongitude only
        // feeds the arguments.
        double lambda = kGust86LongitudeConstant[i] + kGust86LongitudeRate[i] * t;
        for (const Gust86Term& term : series.longitude)
            lambda += term.amplitude * std::sin(Argument(term, state));
        lambda = Reduce(lambda);
        double k = 0, h = 0, q = 0, p = 0;
        for (const Gust86Term& term : series.eccentricity) {
            const double a = Argument(term, state);
            k += term.amplitude * std::cos(a);
            h += term.amplitude * std::sin(a);
        }
        for (const Gust86Term& term : series.inclination) {
            const double a = Argument(term, state);
            q += term.amplitude * std::cos(a);
            p += term.amplitude * std::sin(a);
        }
        const double mu = uranusGM + kSatelliteGM[i];
        // Kepler's third law, a^3 = mu / n^2: for the first satellite, n near 4.445 gives about
        // 129,800 km.
        const double aKm = std::cbrt(mu * kSecondsPerDaySquared / (n * n));
        const EquinoctialOrbit orbit{aKm / kAuKm, n, lambda, k, h, q, p};
        double r[3], v[3];
        EquinoctialToRectangular(orbit, Gust86EccentricLongitude(lambda, k, h), r, v);
        // Only positions and velocities are reordered: position[4] belongs with meanLongitude[0].
        const int slot = kOutputSlot[i];
        for (int c = 0; c < 3; ++c) {
            state.position[slot][c] = r[0] * xAxis[c] + r[1] * yAxis[c] + r[2] * zAxis[c];
            // The axes do not turn with time, so velocity takes the same rotation with no extra
            // term.
            state.velocity[slot][c] = v[0] * xAxis[c] + v[1] * yAxis[c] + v[2] * zAxis[c];
        }
    }
}
