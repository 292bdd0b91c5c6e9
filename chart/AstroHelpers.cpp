#include "AstroHelpers.h"

#include "ObserverDoc.h"
#include "SphericalMath.h"
#include "Utility.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

using namespace sphere;

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

AberrationFunction g_aberration = nullptr;
AberrationAtFunction g_aberrationAt = nullptr;

void Aberrate(CSolarSystem* solarSystem, double v[3]) {
    if (solarSystem != nullptr && g_aberration != nullptr) g_aberration(solarSystem, v);
}
void AberrateAt(CSolarSystem* solarSystem, CObserverDoc& doc, double v[3], double jd) {
    if (solarSystem != nullptr && g_aberrationAt != nullptr) g_aberrationAt(solarSystem, doc, v, jd);
}
}  // namespace

void SetAberrationFunctions(AberrationFunction aberration, AberrationAtFunction aberrationAt) {
    g_aberration = aberration;
    g_aberrationAt = aberrationAt;
}

// Spherical astronomy of the horizon system (Meeus, Astronomical Algorithms, ch. 13), with the hour
// angle H = LAST - ra and azimuth from north through east.
void RADecToAltAz(CObserverDoc& doc, double ra, double dec, double& alt, double& az) {
    if (!AllFinite(ra, dec)) {
        alt = az = kNaN;
        return;
    }
    const double phi = doc.LatitudeRad();
    const double hourAngle = doc.LAST() * kPi / 12.0 - ra;
    const double sinDec = std::sin(dec), cosDec = std::cos(dec);
    const double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
    const double cosH = std::cos(hourAngle), sinH = std::sin(hourAngle);
    double h = ClampedAsin(cosDec * cosH * cosPhi + sinDec * sinPhi);
    if (h > -0.1) {
        // Refraction lifts a body near the horizon; one still below it after lifting stays
        // at its geometric altitude.
        const double refracted = h + doc.Refraction(h);
        if (refracted >= 0) h = refracted;
    }
    alt = h;
    az = std::atan2(-cosDec * sinH, cosPhi * sinDec - cosDec * cosH * sinPhi);
    if (az < 0) az += kTwoPi;
}

void AltAzToRADec(CObserverDoc& doc, double alt, double az, double& ra, double& dec) {
    if (!AllFinite(alt, az)) {
        ra = dec = kNaN;
        return;
    }
    const double phi = doc.LatitudeRad();
    double h = alt;
    if (h > 0) h -= doc.InverseRefraction(h);
    const double sinH = std::sin(h), cosH = std::cos(h);
    const double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
    const double sinA = std::sin(az), cosA = std::cos(az);
    const double hourAngle = std::atan2(-sinA * cosH, sinH * cosPhi - cosH * cosA * sinPhi);
    ra = mod2pi(doc.LAST() * kPi / 12.0 - hourAngle);
    dec = ClampedAsin(cosPhi * cosH * cosA + sinH * sinPhi);
}

void PrecessRADec(CObserverDoc& doc, double& ra, double& dec, int direction) {
    if (!AllFinite(ra, dec)) return;
    double v[3];
    ToVector(ra, dec, v);
    doc.PrecessXYZ(v, direction);
    FromVector(v, ra, dec);
}

void PrecessRADecAt(double jd, CObserverDoc& doc, double& ra, double& dec, int direction) {
    if (!AllFinite(ra, dec) || !std::isfinite(jd)) return;
    double v[3];
    ToVector(ra, dec, v);
    doc.PrecessXYZ(v, jd, direction);
    FromVector(v, ra, dec);
}

void PrecessRADecSinCos(CObserverDoc& doc, double sinRA, double cosRA, double sinDec, double cosDec,
                        double& ra, double& dec, int direction) {
    if (!AllFinite(sinRA, cosRA) || !AllFinite(sinDec, cosDec)) {
        ra = dec = kNaN;
        return;
    }
    double v[3];
    ToVector(sinRA, cosRA, sinDec, cosDec, v);
    doc.PrecessXYZ(v, direction);
    FromVector(v, ra, dec);
}

void MeanToApparent(CObserverDoc& doc, CSolarSystem* solarSystem, double& ra, double& dec, int skip) {
    if (!AllFinite(ra, dec)) return;
    double v[3];
    ToVector(ra, dec, v);
    if (!skip) Aberrate(solarSystem, v);
    doc.PrecessXYZ(v, -1);
    if (!skip) doc.NutateXYZ(v);
    FromVector(v, ra, dec);
}

void MeanToApparentAt(CObserverDoc& doc, CSolarSystem* solarSystem, double jd, double& ra, double& dec) {
    if (!AllFinite(ra, dec) || !std::isfinite(jd)) return;
    double v[3];
    ToVector(ra, dec, v);
    AberrateAt(solarSystem, doc, v, jd);
    doc.PrecessXYZ(v, jd, -1);
    doc.NutateXYZ(v, jd);
    FromVector(v, ra, dec);
}

namespace {
void ApparentOnJ2000Axes(CObserverDoc& doc, CSolarSystem* solarSystem, double v[3], int inputIsJ2000) {
    if (!inputIsJ2000) doc.PrecessXYZ(v, +1);
    Aberrate(solarSystem, v);
    doc.PrecessXYZ(v, -1);
    doc.NutateXYZ(v);
    doc.PrecessXYZ(v, +1);
}
}  // namespace

void ApparentPlaceJ2000(CObserverDoc& doc, CSolarSystem* solarSystem, double& ra, double& dec,
                        int inputIsJ2000) {
    if (!AllFinite(ra, dec)) return;
    double v[3];
    ToVector(ra, dec, v);
    ApparentOnJ2000Axes(doc, solarSystem, v, inputIsJ2000);
    FromVector(v, ra, dec);
}

void ApparentPlaceJ2000SinCos(CObserverDoc& doc, CSolarSystem* solarSystem, double& ra, double& dec,
                              double sinRA, double cosRA, double sinDec, double cosDec, int inputIsJ2000) {
    if (!AllFinite(sinRA, cosRA) || !AllFinite(sinDec, cosDec)) {
        ra = dec = kNaN;
        return;
    }
    double v[3];
    ToVector(sinRA, cosRA, sinDec, cosDec, v);
    ApparentOnJ2000Axes(doc, solarSystem, v, inputIsJ2000);
    FromVector(v, ra, dec);
}

// Space motion through position and velocity vectors (the rigorous method of the Hipparcos
// catalogue, vol. 1, sect. 1.5.5; ERFA eraStarpm without the light-time and relativistic terms).
void ApplySpaceMotion(double& ra, double& dec, double pmRA, double pmDec, double parallax,
                      double radialVelocity, double years) {
    if (!AllFinite(ra, dec) || !AllFinite(pmRA, pmDec) || !AllFinite(parallax, radialVelocity) ||
        !std::isfinite(years))
        return;
    if (parallax <= 0) {
        // Unknown distance: far enough that the radial motion cannot show.
        parallax = 1e-7;
        radialVelocity = 0;
    }
    const double distance = 1.0 / std::sin(parallax * kArcsecToRad);  // AU
    const double sinRA = std::sin(ra), cosRA = std::cos(ra);
    const double sinDec = std::sin(dec), cosDec = std::cos(dec);
    double p[3] = {distance * cosDec * cosRA, distance * cosDec * sinRA, distance * sinDec};
    // km/s -> AU per Julian year.
    const double vr = radialVelocity * 3.15576e7 / 149597870.0;
    const double u = cosDec * distance * pmRA * kArcsecToRad;
    const double w = distance * pmDec * kArcsecToRad;
    const double vel[3] = {cosRA * cosDec * vr - sinRA * u - cosRA * sinDec * w,
                           sinRA * cosDec * vr + cosRA * u - sinRA * sinDec * w, sinDec * vr + cosDec * w};
    for (int i = 0; i < 3; ++i)
        p[i] += years * vel[i];
    double r = std::atan2(p[1], p[0]);
    if (r < 0) r += kTwoPi;
    if (r >= kTwoPi) r = 0;
    const double length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    if (!(length > 0)) return;  // the star passed through the Sun: leave it where it was
    ra = r;
    dec = ClampedAsin(p[2] / length);
}

double BesselianEpochToJD(double epoch) {
    return (epoch - 1950.0) * 365.2421988 + 2433282.4235;
}

double JulianEpochToJD(double epoch) {
    return (epoch - 2000.0) * 365.25 + 2451545.0;
}

bool EpochTextToJD(const char* text, double& jd) {
    if (text == nullptr || text[0] == '\0' || text[1] == '\0') return false;
    if (text[0] != 'B' && text[0] != 'J') return false;
    // The number is read in the C locale whatever the user's locale (from_chars ignores it).
    const char* first = text + 1;
    const char* last = first + std::strlen(first);
    while (first != last && (*first == ' ' || *first == '\t'))
        ++first;
    double epoch = 0;
    const auto [end, error] = std::from_chars(first, last, epoch);
    if (error != std::errc() || !std::isfinite(epoch)) return false;
    for (const char* p = end; p != last; ++p)
        if (*p != ' ' && *p != '\t') return false;
    jd = text[0] == 'B' ? BesselianEpochToJD(epoch) : JulianEpochToJD(epoch);
    return true;
}
