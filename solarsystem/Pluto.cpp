// Pluto: PLUTO95 (Chapront and Francou 1995) over 1700-2100, mean orbital elements beyond.
//
// PLUTO95 represents DE200 by a cubic and Poisson series in x = 2 (jd - 2341972.5) / 146120 - 1
// over its 400-year span, good to 0.003". Its x^2 terms make it diverge quickly outside the span
// (about 5 degrees by 1650, hundreds of AU by the year 1000), so it is trusted only a few years
// past its ends; farther out the place comes from mean elements with secular rates fitted by
// Standish to the JPL ephemerides over 3000 BC to 3000 AD (a few arcminutes), and across the
// margin the two are blended so the place never jumps.

#include <cmath>

#include "ObserverDoc.h"
#include "PlanetaryTheories.h"
#include "TheoryHelpers.h"

namespace {

#include "PlutoSeriesData.inc"

constexpr double kDegree = M_PI / 180.0;
constexpr double kObliquityJ2000 = 84381.448 * 4.84813681109536e-6;

void Blend(const double a[3], const double b[3], double weightOfB, double out[3]) {
    for (int k = 0; k < 3; ++k)
        out[k] = a[k] + (b[k] - a[k]) * weightOfB;
}

}  // namespace

void PlutoSeries(double jd, double rect[3]) {
    theory::ClearUpperVectorState();
    const double x = 2.0 * (jd - kPluto95Start) / (kPluto95End - kPluto95Start) - 1.0;
    const double fx = x * (kPluto95End - kPluto95Start) / 2.0;
    for (int c = 0; c < 3; ++c) {
        const double* p = kPlutoPolynomial[c];
        rect[c] = p[0] + x * (p[1] + x * (p[2] + x * p[3]));
    }
    // 82 periodic terms, then 19 Poisson terms of order 1 and 5 of order 2.
    for (int n = 0; n < 106; ++n) {
        const double factor = n < 82 ? 1.0 : n < 101 ? x : x * x;
        const double arg = kPlutoFrequency[n] * fx;
        const double c = std::cos(arg) * factor, s = std::sin(arg) * factor;
        const double* a = kPlutoAmplitude[n];
        rect[0] += a[0] * c + a[1] * s;
        rect[1] += a[2] * c + a[3] * s;
        rect[2] += a[4] * c + a[5] * s;
    }
    for (int c = 0; c < 3; ++c)
        rect[c] /= 1e10;
}

void PlutoMeanElements(double jd, double rect[3]) {
    // Standish, "Keplerian elements for approximate positions of the major planets" (JPL),
    // 3000 BC - 3000 AD: ecliptic and equinox of J2000, T in Julian centuries from J2000.
    const double T = (jd - 2451545.0) / 36525.0;
    const double a = 39.48686035 - 0.00031596 * T;
    const double e = 0.24885238 + 0.00000170 * T;
    const double incl = (17.14104260 + 0.00004818 * T) * kDegree;
    const double meanLongitude = 238.96535011 + 145.18042903 * T;
    const double perihelion = 224.09702598 - 0.00968827 * T;
    const double node = (110.30167986 - 0.00809981 * T) * kDegree;
    const double M = std::remainder((meanLongitude - perihelion - 0.01262724 * T * T) * kDegree, 2 * M_PI);
    const double omega = perihelion * kDegree - node;
    // Kepler's equation by Newton's method; e < 0.25 converges in a handful of steps.
    double E = M + e * std::sin(M);
    for (int i = 0; i < 30; ++i) {
        const double dE = (E - e * std::sin(E) - M) / (1.0 - e * std::cos(E));
        E -= dE;
        if (std::fabs(dE) < 1e-15) break;
    }
    const double xp = a * (std::cos(E) - e);
    const double yp = a * std::sqrt(1.0 - e * e) * std::sin(E);
    const double co = std::cos(omega), so = std::sin(omega);
    const double cn = std::cos(node), sn = std::sin(node);
    const double ci = std::cos(incl), si = std::sin(incl);
    const double x = (co * cn - so * sn * ci) * xp + (-so * cn - co * sn * ci) * yp;
    const double y = (co * sn + so * cn * ci) * xp + (-so * sn + co * cn * ci) * yp;
    const double z = so * si * xp + co * si * yp;
    const double ce = std::cos(kObliquityJ2000), se = std::sin(kObliquityJ2000);
    rect[0] = x;
    rect[1] = y * ce - z * se;
    rect[2] = y * se + z * ce;
}

bool PlutoPosition(CObserverDoc& doc, double jd, double ecl[3], double rect[3]) {
    if (!std::isfinite(jd)) {
        theory::SetUnavailable(ecl, rect);
        return false;
    }
    if (jd >= kPluto95Start && jd <= kPluto95End) {
        PlutoSeries(jd, rect);
    } else {
        const double beyond = jd < kPluto95Start ? kPluto95Start - jd : jd - kPluto95End;
        PlutoMeanElements(jd, rect);
        if (beyond < kPluto95MarginDays) {
            double series[3];
            PlutoSeries(jd, series);
            Blend(series, rect, beyond / kPluto95MarginDays, rect);
        }
    }
    theory::EclipticFromRect(doc, jd, rect, ecl);
    return true;
}
