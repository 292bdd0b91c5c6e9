/*
 * Finds greatest eclipse and the Moon's contacts with the Earth's shadow from cubics in time.
 * ComputeElements takes its samples from ShadowElementsAt and fits them into m_Poly,
 * EvaluateElements turns the cubics into the m_e* fields, and Circumstances steps t until those
 * fields meet the condition of each instant. The m_e* fields are shared scratch and belong to the
 * last evaluated t. m_DeltaT and the Moon corrections have to be set before the fit, which is not
 * repeated once it succeeds.
 */
#include "LunarEclipse.h"

#include "FitCubic.h"
#include "ObserverDoc.h"
#include "SolarEclipse.h"
#include "Utility.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kRadToArcsec = 206264.80624709636;
constexpr double kHoursToRad = 0.2617993877991494;
constexpr double kSiderealRatio = 1.0027379;
constexpr double kParallaxFactor = 0.99834;  // the Earth's mean radius at the shadow's edge
constexpr double kEnlargement = 1.02;        // the atmosphere's share of the shadow
constexpr int kSamplesEachWay = 16;
// Newton steps on a cubic converge in a handful; the bound only guards against a degenerate fit.
constexpr int kMaxSteps = 99;

// Takes out the Earth's rotation during DeltaT and folds the angle into (-pi, pi]: 3.5 with theta
// 0 becomes 3.5 - 6.283 = -2.783, which is east.
double Gha(double gha, double theta) {
    double g = mod2pi(gha - theta);
    if (g > kPi) g -= kTwoPi;
    return g;
}

}  // namespace

CLunarEclipse::CLunarEclipse() {
    ReadEclipseMoonCorrection(m_MoonLong, m_MoonLat);
}

bool CLunarEclipse::ShadowElementsAt(CObserverDoc& doc, const EclipseBodyPlaces& places, double jd,
                                     LunarShadowSample& sample, bool keepSemiDiameter) {
    if (!EclipseBodyPlacesFinite(places) || !std::isfinite(jd)) return false;
    double am = places.moonRa, dm = places.moonDec;
    CorrectMoonPlace(doc.MeanObliquity(jd), m_MoonLong, m_MoonLat, am, dm);
    // The shadow's centre lies opposite the Sun, so x and y below are the Moon's offset from the
    // antisolar point.
    const double a0 = places.sunRa + kPi, d0 = -places.sunDec;
    LunarShadowSample s;
    s.x = std::sin(am - a0) * std::cos(dm) * kRadToArcsec;
    s.y = (std::cos(d0) * std::sin(dm) - std::cos(am - a0) * std::sin(d0) * std::cos(dm)) * kRadToArcsec;
    const double p = kParallaxFactor * places.moonParallax;
    // With a lunar parallax of 3600, a solar one of 9 and a solar semi-diameter of 960 arcseconds,
    // p is 3594, the penumbra 1.02 * 4563 = 4654 and the umbra 1.02 * 2643 = 2696.
    const double penumbra = kEnlargement * (p + places.sunParallax + places.sunSemiDiameter);
    const double umbra = kEnlargement * (p + places.sunParallax - places.sunSemiDiameter);
    const double sm = places.moonSemiDiameter;
    s.penumbraPlusSD = penumbra + sm;
    s.umbraPlusSD = umbra + sm;
    s.umbraMinusSD = umbra - sm;
    s.dec = dm;
    s.gha = mod2pi(doc.GMST(jd) * kHoursToRad - am);
    sample = s;
    if (keepSemiDiameter) m_S = sm;
    return true;
}

void CLunarEclipse::ComputeElements(CObserverDoc& doc, const EclipseEphemeris& ephemeris, double jd) {
    // A finished fit is kept, so changing m_DeltaT afterwards has no effect on m_Theta or the
    // cubics.
    if (m_ElementsFitted || !std::isfinite(jd) || !std::isfinite(m_DeltaT)) return;
    const double eps = doc.MeanObliquity(jd);
    double dpsi, deps;
    doc.NutationTerms(jd, dpsi, deps);
    const double equation = dpsi * std::cos(eps + deps);
    m_Theta = m_DeltaT / 3600.0 * kHoursToRad * kSiderealRatio;

    constexpr int kCount = 2 * kSamplesEachWay + 1;
    double t[kCount], v[7][kCount];
    for (int k = 0; k < kCount; ++k) {
        // Steps of 1/96 day are 15 minutes: k = 0 is jd - 4 h, k = 16 is jd itself, whose
        // semi-diameter goes to m_S, and k = 32 is jd + 4 h.
        const double when = jd + (k - kSamplesEachWay) / 96.0;
        EclipseBodyPlaces places;
        LunarShadowSample s;
        if (!ephemeris(when, places) || !ShadowElementsAt(doc, places, when, s, k == kSamplesEachWay)) return;
        t[k] = (k - kSamplesEachWay) / 4.0;
        v[0][k] = s.x;
        v[1][k] = s.y;
        v[2][k] = s.penumbraPlusSD;
        v[3][k] = s.umbraPlusSD;
        v[4][k] = s.umbraMinusSD;
        v[5][k] = s.dec;
        // The hour angle of the true equinox, made continuous across 2 pi.
        v[6][k] = s.gha + equation;
        // A cubic cannot follow the jump at 2 pi: 6.25 followed by 0.03 is stored as 6.25 and
        // 6.313.
        if (k > 0)
            while (v[6][k] < v[6][k - 1])
                v[6][k] += kTwoPi;
    }
    for (int i = 0; i < 7; ++i)
        if (!FitCubic(t, v[i], kCount, m_Poly[i])) return;
    // Set last, so that an early return above leaves the object marked as not fitted and a later
    // call tries again.
    m_T0 = jd;
    m_ElementsFitted = 1;
}

void CLunarEclipse::EvaluateElements(double t) {
    m_ex = EvaluateCubic(m_Poly[0], t);
    m_ey = EvaluateCubic(m_Poly[1], t);
    m_em = std::sqrt(m_ex * m_ex + m_ey * m_ey);
    m_ePenumbra = EvaluateCubic(m_Poly[2], t);
    m_eUmbraPlus = EvaluateCubic(m_Poly[3], t);
    m_eUmbraMinus = EvaluateCubic(m_Poly[4], t);
    m_eDec = EvaluateCubic(m_Poly[5], t);
    m_eGha = EvaluateCubic(m_Poly[6], t);
    m_exp = CubicDerivative(m_Poly[0], t);
    m_eyp = CubicDerivative(m_Poly[1], t);
}

bool CLunarEclipse::Circumstances(CObserverDoc&, LunarEclipseCircumstances& r) {
    r = LunarEclipseCircumstances();
    for (double& t : r.time)
        t = kLunarNoContact;
    if (!m_ElementsFitted) {
        r.umbralMagnitude = r.penumbralMagnitude = -1;
        return true;
    }
    // Reads the m_e* fields, so it must run before the next EvaluateElements. They belong to t
    // before the final correction, which is at most 1e-6 hours or 0.0036 seconds. Adding pi turns
    // the Moon's offset round into the direction from the Moon to the shadow's centre.
    const auto store = [&](int i, double t) {
        r.time[i] = t;
        r.positionAngle[i] = mod2pi(std::atan2(m_ex, m_ey) + kPi);
        r.dec[i] = m_eDec;
        r.gha[i] = Gha(m_eGha, m_Theta);
    };

    // Greatest eclipse: the least distance of the Moon from the shadow's centre.
    double tg = 0;
    bool converged = false;
    for (int k = 0; k < kMaxSteps && !converged; ++k) {
        EvaluateElements(tg);
        // Time to the foot of the perpendicular from the shadow's centre to the Moon's path, exact
        // for straight uniform motion; repeating it takes in the curvature.
        const double d = -(m_ex * m_exp + m_ey * m_eyp) / (m_exp * m_exp + m_eyp * m_eyp);
        tg += d;
        converged = std::fabs(d) <= 1e-6;
    }
    if (!converged) {
        r.umbralMagnitude = r.penumbralMagnitude = -1;
        return true;
    }
    // Magnitude 1 means the Moon just fits inside the umbra: there the distance is umbra - s, and
    // (umbra + s - umbra + s) / 2s = 1. It is negative when the Moon misses the umbra.
    r.umbralMagnitude = (m_eUmbraPlus - m_em) / (2 * m_S);
    r.penumbralMagnitude = (m_ePenumbra - m_em) / (2 * m_S);
    store(kLunarGreatest, tg);

    // Contacts with the circle of radius R (the radius plus or minus the Moon's semi-diameter):
    // the first of a pair with -sqrt, the second with +sqrt.
    const auto contact = [&](int index, double sign) {
        double t = tg;
        for (int k = 0; k < kMaxSteps; ++k) {
            EvaluateElements(t);
            const double radius = index == kLunarP1 || index == kLunarP4   ? m_ePenumbra
                                  : index == kLunarU1 || index == kLunarU4 ? m_eUmbraPlus
                                                                           : m_eUmbraMinus;
            const double n2 = m_exp * m_exp + m_eyp * m_eyp, n = std::sqrt(n2);
            const double s = (m_ex * m_eyp - m_ey * m_exp) / n;
            // s is the distance of the Moon's path from the shadow's centre and q the square of
            // half the chord. With radius 1500 and s 1200 the half chord is 900, which at 1800
            // arcseconds an hour puts the contacts half an hour either side of the middle.
            const double q = radius * radius - s * s;
            if (q < 0) {
                // Does not occur: 999, the rest from this evaluation.
                store(index, kLunarNoContact);
                return;
            }
            const double tau = -(m_ex * m_exp + m_ey * m_eyp) / n2 + sign * std::sqrt(q) / n;
            t += tau;
            if (std::fabs(tau) <= 1e-6) {
                store(index, t);
                return;
            }
        }
        // No convergence: counted as not occurring, with nothing else stated.
        r.time[index] = kLunarNoContact;
        r.positionAngle[index] = r.dec[index] = r.gha[index] = 0;
    };
    contact(kLunarP1, -1);
    contact(kLunarP4, +1);
    contact(kLunarU1, -1);
    contact(kLunarU4, +1);
    contact(kLunarU2, -1);
    contact(kLunarU3, +1);

    // Tested from the innermost contact outwards, because a total eclipse also has the umbral and
    // penumbral contacts of the lesser types.
    if (r.time[kLunarU2] != kLunarNoContact)
        r.type = 3;
    else if (r.time[kLunarU1] != kLunarNoContact)
        r.type = 2;
    else if (r.time[kLunarP1] != kLunarNoContact)
        r.type = 1;
    return true;
}
