/*
 * Replaces repeated evaluations of the solar and lunar series by short Chebyshev fits made once
 * per eclipse. The constructor samples five quantities of each body at the nodes, joins the right
 * ascensions across the turn, fits them and marks the window valid as its last step. Places and
 * MoonAltitude ask Covers first: inside a valid window they evaluate the fits, otherwise they
 * count the call and go to the solar system.
 */
#include "EclipseSearchBodies.h"

#include "ObserverDoc.h"
#include "SolarSystem.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// The node k of n on [-1, 1]: cos(pi (k + 1/2) / n).
double Node(int k, int n) {
    // The nodes run from the late end of the window to the early one. For n = 4 the first is
    // cos(22.5 degrees) = 0.924, about 5.5 hours after the centre.
    return std::cos(kPi * (k + 0.5) / n);
}

// Coefficients of the polynomial through the values at the n nodes (Chebyshev form, the first
// coefficient halved on evaluation).
template <int N>
void Fit(const double (&values)[N], double (&c)[N]) {
    // The cosines are orthogonal over these nodes, so the coefficients are plain sums and no
    // system is solved. values[k] must belong to Node(k, N).
    for (int j = 0; j < N; ++j) {
        double sum = 0;
        for (int k = 0; k < N; ++k)
            sum += values[k] * std::cos(kPi * j * (k + 0.5) / N);
        // This scale doubles the constant term: four values of 3 give c[0] = 6, which Evaluate
        // halves back to 3.
        c[j] = 2.0 * sum / N;
    }
}

// Clenshaw's recurrence at x in [-1, 1].
template <int N>
double Evaluate(const double (&c)[N], double x) {
    double b1 = 0, b2 = 0;
    for (int j = N - 1; j >= 1; --j) {
        const double b = 2.0 * x * b1 - b2 + c[j];
        b2 = b1;
        b1 = b;
    }
    return x * b1 - b2 + 0.5 * c[0];
}

// Right ascensions of successive nodes made continuous across 2 pi.
template <int N>
void Unwrap(double (&ra)[N]) {
    // Node values 0.010 and 6.270 become 0.010 and -0.013; a polynomial through the raw jump would
    // swing wildly. The input must be finite, since an infinite value would never leave these
    // loops.
    for (int k = 1; k < N; ++k) {
        while (ra[k] - ra[k - 1] > kPi)
            ra[k] -= kTwoPi;
        while (ra[k] - ra[k - 1] < -kPi)
            ra[k] += kTwoPi;
    }
}

double Wrap(double ra) {
    // fmod keeps the sign, so -0.013 needs a turn added to become 6.270.
    ra = std::fmod(ra, kTwoPi);
    return ra < 0 ? ra + kTwoPi : ra;
}

}  // namespace

bool CEclipseSearchBodies::MoonGeocentric(double jd, double& ra, double& dec, double& distanceKm) {
    return CSolarSystem::MoonPosition(jd, m_Doc, ra, dec, distanceKm) && std::isfinite(ra) &&
           std::isfinite(dec) && std::isfinite(distanceKm);
}

CEclipseSearchBodies::CEclipseSearchBodies(CObserverDoc& doc, CSolarSystem& ss, double centre)
    : m_Doc(doc), m_SolarSystem(ss), m_Centre(centre) {
    // Any early return leaves m_Valid false, and the object still works through the full series.
    if (!std::isfinite(centre)) return;
    double sun[5][kSunNodes], moon[5][kMoonNodes];
    for (int k = 0; k < kSunNodes; ++k) {
        BodyEphemeris rec;
        if (!ss.ComputeBody(doc, kBodySun, centre + kHalfWindowDays * Node(k, kSunNodes), 0, rec)) return;
        const double v[5] = {rec.ra, rec.dec, rec.distance, rec.parallax, rec.equatorialSD};
        for (int i = 0; i < 5; ++i) {
            if (!std::isfinite(v[i])) return;
            sun[i][k] = v[i];
        }
    }
    // The Moon's record as the solar system fills it (apparent place, parallax and semi-diameter
    // from the distance), without the Sun that its full record also computes.
    for (int k = 0; k < kMoonNodes; ++k) {
        BodyEphemeris rec;
        if (!MoonGeocentric(centre + kHalfWindowDays * Node(k, kMoonNodes), rec.ra, rec.dec, rec.distance))
            return;
        // The distance must already be in rec, as the semi-diameter is derived from it.
        ss.ComputeSemiDiameter(kBodyMoon, rec);
        const double v[5] = {rec.ra, rec.dec, rec.distance, HorizontalParallax(rec.distance),
                             rec.equatorialSD};
        for (int i = 0; i < 5; ++i) {
            if (!std::isfinite(v[i])) return;
            moon[i][k] = v[i];
        }
    }
    // Row 0 is the right ascension, the one row that can jump by a turn, and it must be continuous
    // before the fit.
    Unwrap(sun[0]);
    Unwrap(moon[0]);
    for (int i = 0; i < 5; ++i) {
        Fit(sun[i], m_Sun[i]);
        Fit(moon[i], m_Moon[i]);
    }
    m_Valid = true;
}

bool CEclipseSearchBodies::Covers(double jd) const {
    // Both ends are included, where x is -1 or 1. A NaN time compares false and so is not covered.
    return m_Valid && std::fabs(jd - m_Centre) <= kHalfWindowDays;
}

bool CEclipseSearchBodies::Places(double jd, EclipseBodyPlaces& p) {
    if (!Covers(jd)) {
        ++m_FullSeriesCalls;
        return SolarSystemEclipseEphemeris(m_Doc, m_SolarSystem)(jd, p);
    }
    // Three hours after the centre is 0.125 / 0.25 = 0.5.
    const double x = (jd - m_Centre) / kHalfWindowDays;
    p.sunRa = Wrap(Evaluate(m_Sun[0], x));
    p.sunDec = Evaluate(m_Sun[1], x);
    p.sunDistanceAu = Evaluate(m_Sun[2], x);
    p.sunParallax = Evaluate(m_Sun[3], x);
    p.sunSemiDiameter = Evaluate(m_Sun[4], x);
    p.moonRa = Wrap(Evaluate(m_Moon[0], x));
    p.moonDec = Evaluate(m_Moon[1], x);
    // Row 2, the Moon's distance, is passed over here; MoonAltitude uses it.
    p.moonParallax = Evaluate(m_Moon[3], x);
    p.moonSemiDiameter = Evaluate(m_Moon[4], x);
    return EclipseBodyPlacesFinite(p);
}

bool CEclipseSearchBodies::MoonAltitude(double jd, double& altitude) {
    BodyEphemeris rec;
    if (Covers(jd)) {
        const double x = (jd - m_Centre) / kHalfWindowDays;
        rec.ra = Wrap(Evaluate(m_Moon[0], x));
        rec.dec = Evaluate(m_Moon[1], x);
        rec.distance = Evaluate(m_Moon[2], x);
        // The altitude follows the Earth's rotation, so it is computed for this instant from the
        // interpolated place. The shift to the observer's place comes before the conversion to
        // altitude.
        m_SolarSystem.ComputeTopocentric(m_Doc, kBodyMoon, jd, 0, rec);
        m_SolarSystem.ComputeAltAz(m_Doc, jd, 0, rec);
    } else {
        ++m_FullSeriesCalls;
        if (!m_SolarSystem.ComputeBody(m_Doc, kBodyMoon, jd, 0, rec)) return false;
    }
    altitude = rec.altitude;
    return std::isfinite(altitude);
}

EclipseEphemeris CEclipseSearchBodies::Ephemeris() {
    return [this](double jd, EclipseBodyPlaces& p) { return Places(jd, p); };
}
