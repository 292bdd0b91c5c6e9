// The reduction from the theories' heliocentric places to apparent geocentric places: the Earth's
// velocity, light time with the relativistic delay, light deflection by the Sun, relativistic
// annual aberration, precession and nutation (Explanatory Supplement to the Astronomical Almanac,
// 1992, ch. 3.2).
//
// The aberration uses the Earth's heliocentric velocity; the Sun's own motion about the
// barycentre (13 m/s) changes it by less than 0.01".

#include <cmath>

#include "ObserverDoc.h"
#include "PlanetNodes.h"
#include "SolarMath.h"
#include "SolarSystem.h"

using namespace solar;

namespace {

// The two instants either side of jd whose Earth places give the velocity (days), and their
// distance apart in light days' worth of AU: 0.002 day x 173.1446327 AU/day.
constexpr double kVelocityHalfStep = 0.001;
constexpr double kVelocityBaseline = 0.3462892654;

void SetNaN(double v[3]) {
    v[0] = v[1] = v[2] = kNaN;
}

}  // namespace

void CSolarSystem::UsePlanetNodes(CPlanetNodes* nodes) {
    m_PlanetNodes = nodes;
    // A velocity worked out on the other places must not stand for this date's.
    m_VelocityJD = kNaN;
}

bool CSolarSystem::ReductionRect(CObserverDoc& doc, int body, double jd, double rect[3]) {
    if (m_PlanetNodes && m_PlanetNodes->Rect(doc, body, jd, rect)) return true;
    return HeliocentricRect(doc, body, jd, rect);
}

int CSolarSystem::EarthPosition(CObserverDoc& doc, double jd, double rect[3]) {
    return ReductionRect(doc, kBodyEarth, jd, rect) ? 1 : 0;
}

double CSolarSystem::EarthVelocity(CObserverDoc& doc, int body, double jd, double v[3]) {
    double earlier[3], later[3];
    if (!ReductionRect(doc, body, jd - kVelocityHalfStep, earlier) ||
        !ReductionRect(doc, body, jd + kVelocityHalfStep, later)) {
        SetNaN(v);
        return kNaN;
    }
    for (int k = 0; k < 3; ++k)
        v[k] = (later[k] - earlier[k]) / kVelocityBaseline;
    return 1.0 / std::sqrt(1.0 - Dot(v, v));
}

// The velocity belongs to a date: it is recomputed whenever it is asked for at another one, so a
// reduction for one date never runs with the velocity another caller left behind.
void CSolarSystem::UseEarthVelocityAt(CObserverDoc& doc, double jd) {
    if (jd == m_VelocityJD) return;
    m_LorentzFactor = EarthVelocity(doc, kBodyEarth, jd, m_EarthVelocity);
    if (!std::isfinite(m_LorentzFactor)) {
        // Without the Earth's place, directions keep their geometric value.
        m_EarthVelocity[0] = m_EarthVelocity[1] = m_EarthVelocity[2] = 0;
        m_LorentzFactor = 1.0;
    }
    m_VelocityJD = jd;
}

// Light time in two passes: the second pass only refines tau from the retarded place. The
// relativistic delay is (2 GM/c^3) ln((E + P + Q) / (E - P + Q)) (Explanatory Supplement 3.315).
void CSolarSystem::LightTime(CObserverDoc& doc, int body, double jd, double planet[3], const double earth[3],
                             BodyEphemeris* rec) {
    double tau = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const double d[3] = {planet[0] - earth[0], planet[1] - earth[1], planet[2] - earth[2]};
        const double P = Norm(d), E = Norm(earth), Q = Norm(planet);
        tau = (P + kTwiceSunGravRadiusAu * std::log((E + P + Q) / (E - P + Q))) / kLightAuPerDay;
        if (pass == 0) {
            if (rec) rec->distance = P;
            ReductionRect(doc, body, jd - tau, planet);
        }
    }
    if (rec) rec->lightTime = tau * 86400.0;
}

void CSolarSystem::LightDeflection(double u[3], const double earth[3], const double planet[3], double qe,
                                   double uq, double eu, double E, double Q) {
    const double g = kTwiceSunGravRadiusAu / ((1.0 + qe) * E);
    for (int k = 0; k < 3; ++k)
        u[k] += g * (uq * earth[k] / E - eu * planet[k] / Q);
}

void CSolarSystem::Aberration(double u[3]) {
    // The document's time is the date in hand: a velocity left by a reduction for another date
    // is replaced by the clock's.
    if (m_ChartObserver != nullptr) UseEarthVelocityAt(*m_ChartObserver, m_ChartObserver->JulianDateTDT());
    AberrateWithHeldVelocity(u);
}

void CSolarSystem::ApplyAberration(CObserverDoc& doc, double u[3], double jd) {
    UseEarthVelocityAt(doc, jd);
    AberrateWithHeldVelocity(u);
}

void CSolarSystem::AberrateWithHeldVelocity(double u[3]) const {
    const double* V = m_EarthVelocity;
    const double gamma = m_LorentzFactor;
    const double s = Dot(u, V);
    const double f = 1.0 + s / (1.0 + 1.0 / gamma);
    for (int k = 0; k < 3; ++k)
        u[k] = (u[k] / gamma + f * V[k]) / (1.0 + s);
}

void CSolarSystem::SunDistance(const double earth[3], BodyEphemeris* rec) {
    if (!rec) return;
    rec->distance = Norm(earth);
    rec->lightTime = rec->distance / kLightAuPerDay * 86400.0;
}

void CSolarSystem::SunApparentDirection(const double earth[3], double out[3], BodyEphemeris* rec) {
    SunDistance(earth, rec);
    const double E = Norm(earth);
    for (int k = 0; k < 3; ++k)
        out[k] = -earth[k] / E;
    AberrateWithHeldVelocity(out);
}

void CSolarSystem::PlanetApparentDirection(CObserverDoc& doc, int body, double jd, double planet[3],
                                           const double earth[3], double out[3], BodyEphemeris* rec) {
    LightTime(doc, body, jd, planet, earth, rec);
    const double E = Norm(earth), Q = Norm(planet);
    double u[3] = {planet[0] - earth[0], planet[1] - earth[1], planet[2] - earth[2]};
    const double length = Norm(u);
    for (int k = 0; k < 3; ++k)
        out[k] = u[k] / length;
    const double q[3] = {planet[0] / Q, planet[1] / Q, planet[2] / Q};
    const double e[3] = {earth[0] / E, earth[1] / E, earth[2] / E};
    LightDeflection(out, earth, planet, Dot(q, e), Dot(out, q), Dot(e, out), E, Q);
    AberrateWithHeldVelocity(out);
}

namespace {

// A place of jd re-expressed for the clock's sky: altitude and azimuth at jd (no refraction), then
// back to right ascension and declination with the sidereal time of the document's clock.
void KeepHorizonPlace(CObserverDoc& doc, double jd, double& ra, double& dec) {
    const double phi = doc.LatitudeRad();
    const double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
    const double sinDec = std::sin(dec), cosDec = std::cos(dec);
    const double H = doc.LAST(jd) * kPi / 12.0 - ra;
    const double h = ClampedAsin(cosDec * std::cos(H) * cosPhi + sinDec * sinPhi);
    const double A = std::atan2(-cosDec * std::sin(H), cosPhi * sinDec - cosDec * std::cos(H) * sinPhi);
    const double sinH = std::sin(h), cosH = std::cos(h);
    const double hourAngle = std::atan2(-std::sin(A) * cosH, sinH * cosPhi - cosH * std::cos(A) * sinPhi);
    ra = Wrap2Pi(doc.LAST() * kPi / 12.0 - hourAngle);
    dec = ClampedAsin(cosPhi * cosH * std::cos(A) + sinH * sinPhi);
}

}  // namespace

// The apparent direction of the Sun (body 3) or a planet at jd, of date; false when a place is
// not available.
bool CSolarSystem::ApparentPlaceOfDate(CObserverDoc& doc, int body, double jd, double& ra, double& dec) {
    // Only the rectangular frame is needed here.
    double earth[3], w[3];
    ra = dec = kNaN;
    if (!std::isfinite(jd) || !ReductionRect(doc, kBodyEarth, jd, earth)) return false;
    UseEarthVelocityAt(doc, jd);
    if (body == kBodySun) {
        SunApparentDirection(earth, w, nullptr);
    } else {
        double planet[3];
        if (!ReductionRect(doc, body, jd, planet)) return false;
        PlanetApparentDirection(doc, body, jd, planet, earth, w, nullptr);
    }
    if (!AllFinite(w)) return false;
    doc.PrecessXYZ(w, jd, -1);
    doc.NutateXYZ(w, jd);
    FromVector(w, ra, dec);
    return true;
}

void CSolarSystem::FixedHorizonPlace(CObserverDoc& doc, double jd, double& ra, double& dec) {
    KeepHorizonPlace(doc, jd, ra, dec);
}

bool CSolarSystem::ApparentRADec(CObserverDoc& doc, int body, double jd, double& ra, double& dec, int toJ2000,
                                 int fixedHorizon) {
    if (body < 1 || body > 9 || !ApparentPlaceOfDate(doc, body, jd, ra, dec)) {
        ra = dec = kNaN;
        return false;
    }
    if (fixedHorizon) KeepHorizonPlace(doc, jd, ra, dec);
    if (toJ2000) PrecessRADec(jd, doc, ra, dec, +1);
    return true;
}

bool CSolarSystem::SunApparentRADec(CObserverDoc& doc, double jd, double& ra, double& dec, int toJ2000,
                                    int fixedHorizon) {
    if (!ApparentPlaceOfDate(doc, kBodySun, jd, ra, dec)) return false;
    if (fixedHorizon) KeepHorizonPlace(doc, jd, ra, dec);
    if (toJ2000) PrecessRADec(jd, doc, ra, dec, +1);
    return true;
}

void CSolarSystem::PrecessRADec(double jd, CObserverDoc& doc, double& ra, double& dec, int dir) {
    if (!std::isfinite(ra) || !std::isfinite(dec) || !std::isfinite(jd)) return;
    double v[3];
    ToVector(ra, dec, v);
    doc.PrecessXYZ(v, jd, dir);
    FromVector(v, ra, dec);
}
