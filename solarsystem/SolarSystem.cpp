/*
 * Computes where the Sun, Moon and planets stand for an observer's date and keeps the results for
 * the chart and the information panel. Heliocentric places come from one theory or another by date
 * and body, are turned into apparent directions, then into places of date, phase, magnitude and
 * topocentric place. ComputeAll does this for the whole set and caches it by Julian date;
 * ComputeBody does it for one body at any date without touching the cached records. The getters
 * read the cache as it stands, so ComputeAll must have run first, while PrepareChart, FillInfo and
 * DayNightChart see to that themselves.
 */
#include "SolarSystem.h"

#include <strings.h>
#include <charconv>
#include <cmath>
#include <cstring>

#include "AstroHelpers.h"
#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "Constellation.h"
#include "Format.h"
#include "MapProjection.h"
#include "ObserverDoc.h"
#include "PlanetaryTheories.h"
#include "Profile.h"
#include "SolarMath.h"
#include "StringTable.h"
#include "Tass17.h"
#include "TextHelpers.h"
#include "TheoryHelpers.h"

using namespace solar;

namespace {

// The interval is half open: a date equal to kSeriesFirst is inside, one equal to kSeriesEnd is
// not.
constexpr double kSeriesFirst = kEphem96First;
constexpr double kSeriesEnd = kEphem96End;

constexpr const char* kProfileSection = "Planets";
constexpr const char* kGRSLongKey = "GRSLong";
constexpr double kDefaultGRSLong = 80.0;
// The map settings file holds the block from this format version on.
constexpr int kFirstVersionWithBlock = 10;

// The smallest chart radius the placement takes: half a degree.
constexpr double kSmallestChartRadius = 0.008726646259971648;
// A body farther than about 95 degrees from the chart centre is never placed on it.
constexpr double kFarSideCosine = -0.09;
// The step north that gives the direction of north on the chart (radians).
constexpr double kNorthStep = 0.0001;
// Saturn's and Uranus's satellites are placed when the planet lies within about a degree of the
// chart centre.
constexpr double kSatelliteCosine = 0.99985;

// std::from_chars accepts neither leading blanks nor a plus sign, so both are stepped over first.
// Text after the number is ignored: " +95.5 deg" gives 95.5, while "abc", an empty string or "inf"
// give the default of 80.
double ParseGRSLong(const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    while (first != last && (*first == ' ' || *first == '\t'))
        ++first;
    if (first != last && *first == '+') ++first;
    double value = 0;
    const auto result = std::from_chars(first, last, value);
    if (result.ec != std::errc() || !std::isfinite(value)) return kDefaultGRSLong;
    return value;
}

// A record whose place is not available: NaN places and distances, no magnitude, no events.
void MarkUnavailable(BodyEphemeris& rec) {
    // lon, lat and r are left alone here; a caller that wants them NaN as well sets them itself,
    // as UnavailableRecord does.
    for (double& c : rec.direction)
        c = kNaN;
    rec.ra = rec.dec = rec.topoRa = rec.topoDec = kNaN;
    rec.distance = rec.topoDistance = rec.lightTime = kNaN;
    rec.altitude = rec.azimuth = kNaN;
    rec.phaseAngle = rec.fraction = rec.elongation = kNaN;
    rec.equatorialSD = rec.polarSD = rec.parallax = kNaN;
    rec.magnitude = kNoMagnitude;
}

BodyEphemeris UnavailableRecord() {
    BodyEphemeris rec;
    MarkUnavailable(rec);
    rec.lon = rec.lat = rec.r = kNaN;
    return rec;
}

// These two adapt member functions to the plain function pointers that the constructor registers.
// The first uses whichever Earth velocity is current, the second the velocity of the date passed
// in.
void AberrationHook(CSolarSystem* solarSystem, double v[3]) {
    solarSystem->Aberration(v);
}
void AberrationAtHook(CSolarSystem* solarSystem, CObserverDoc& doc, double v[3], double jd) {
    solarSystem->ApplyAberration(doc, v, jd);
}

// A static inside the function is built on first use, so the handler can be set before any
// CSolarSystem exists. All objects share it, and the reference returned lets the setter assign to
// it.
CSolarSystem::DayNightChartHandler& DayNightHandler() {
    static CSolarSystem::DayNightChartHandler handler;
    return handler;
}

// The Moon's phase angle from its elongation psi, its distance D and the Sun's Rs (km).
double MoonPhaseAngle(double psi, double D, double Rs) {
    // Solves the Sun-Earth-Moon triangle. atan2 keeps the quadrant: at psi = 0 (new Moon) the
    // second argument D - Rs is negative and the angle is pi, giving a lit fraction of 0; at psi =
    // pi (full Moon) the angle is 0 and the fraction 1.
    return std::atan2(Rs * std::sin(psi), D - Rs * std::cos(psi));
}

// The spherical cosine rule, for places in the same equator and equinox. Rounding can carry the
// sum just past 1 when the two directions nearly coincide, and the callers' acos would then return
// NaN, hence the clamp.
double CosElongation(const BodyEphemeris& sun, double ra, double dec) {
    return std::clamp(
        std::cos(sun.ra - ra) * std::cos(sun.dec) * std::cos(dec) + std::sin(sun.dec) * std::sin(dec), -1.0,
        1.0);
}

}  // namespace

// ---- Construction, settings, map settings file ----

CSolarSystem::CSolarSystem() {
    RegisterSolarSystemStrings();
    m_Jupiter.grsLong = ParseGRSLong(GetProfileString(kProfileSection, kGRSLongKey, "80"));
    // Each maps its file once per process; a missing file only leaves its theory unloaded.
    LoadVSOP87();
    LoadEphem96();
    // From here on, code that knows only the registered functions can apply this object's
    // aberration.
    SetAberrationFunctions(&AberrationHook, &AberrationAtHook);
}

void CSolarSystem::SaveSettings() const {
    WriteProfileString(kProfileSection, kGRSLongKey, StrFormat("%f", m_Jupiter.grsLong));
}

void CSolarSystem::WriteMapFile(CBinaryWriter& file) const {
    file.WriteF64(m_Jupiter.grsLong);
}

// Must read exactly what WriteMapFile wrote, one F64. An older file has no such block, so nothing
// is read and the longitude in use stays. A value that is not finite is refused before the member
// is changed.
bool CSolarSystem::ReadMapFile(CBinaryReader& file, int version) {
    if (version < kFirstVersionWithBlock) return true;
    const double value = file.ReadF64();
    if (!std::isfinite(value)) return false;
    m_Jupiter.grsLong = value;
    return true;
}

void CSolarSystem::ReleaseDataFiles() {
    FreeTass17();
    UnloadEphem96();
    UnloadVSOP87();
}

// ---- Names ----

int CSolarSystem::BodyIndexFromName(const char* name) {
    // The name must match in full, apart from the case of its letters. The strings are registered
    // here too, because the function can be called before any object has been constructed.
    if (name == nullptr || name[0] == '\0') return -1;
    RegisterSolarSystemStrings();
    for (int i = 0; i < kBodyCount; ++i) {
        const std::string body = LoadResString(kBodyNameStringBase + i);
        if (!body.empty() && strcasecmp(body.c_str(), name) == 0) return i;
    }
    return -1;
}

int FindBodyByName(const char* name) {
    return CSolarSystem::BodyIndexFromName(name);
}

// Takes kilometres, returns arcseconds: the Moon at 384400 km gives about 3423, the Sun at 1 AU
// about 8.794. Callers that hold a distance in AU multiply by kAuKm first.
double HorizontalParallax(double km) {
    return std::asin(kEarthRadiusKm / km) * kRadToArcsec;
}

// ---- Theories ----

bool CSolarSystem::HeliocentricPosition(CObserverDoc& doc, int body, double jd, double ecl[3],
                                        double rect[3]) {
    theory::ClearUpperVectorState();
    // Only the bodies 1 to 9 have a heliocentric place here; other indices and dates that are not
    // finite are turned away before a theory is asked.
    if (body < 1 || body > 9 || !std::isfinite(jd)) {
        theory::SetUnavailable(ecl, rect);
        return false;
    }
    // The series is tried first within its dates. If it gives no place, control falls through to
    // Pluto's own theory for body 9 and to VSOP87 for the others, so a failure here is not yet an
    // error.
    if (jd >= kSeriesFirst && jd < kSeriesEnd && Ephem96Position(doc, body, jd, ecl, rect)) return true;
    if (body == 9) return PlutoPosition(doc, jd, ecl, rect);
    return VSOP87Position(doc, body, jd, ecl, rect);
}

bool CSolarSystem::HeliocentricRect(CObserverDoc& doc, int body, double jd, double rect[3]) {
    theory::ClearUpperVectorState();
    // A shortcut for callers that need no ecliptic coordinates. When it does not apply or fails,
    // the full routine runs and its ecliptic result is dropped.
    if (body >= 1 && body <= 9 && jd >= kSeriesFirst && jd < kSeriesEnd &&
        Ephem96HeliocentricRect(body, jd, rect))
        return true;
    double ecl[3];
    return HeliocentricPosition(doc, body, jd, ecl, rect);
}

// ---- One body at one instant ----

bool CSolarSystem::ComputeBody(CObserverDoc& doc, int body, double jd, int toJ2000, BodyEphemeris& rec) {
    // Neutral values for what a branch may leave unset: the Sun keeps phase angle 0, fraction 1
    // and elongation 0. On failure MarkUnavailable turns the rest to NaN but leaves lon, lat and r
    // as they are.
    rec.lon = rec.lat = rec.r = 0;
    rec.lightTime = 0;
    rec.phaseAngle = 0;
    rec.fraction = 1;
    rec.elongation = 0;
    if (body < 0 || body >= kBodyCount || !std::isfinite(jd)) {
        MarkUnavailable(rec);
        return false;
    }

    if (body == kBodyMoon) {
        double ra, dec, D;
        if (!MoonPosition(jd, doc, ra, dec, D)) {
            MarkUnavailable(rec);
            return false;
        }
        // The Moon's distance is in km, unlike the AU of the other bodies, so its light time is a
        // plain division: 384400 / 299792.5 is about 1.28 seconds.
        rec.distance = D;
        rec.lightTime = D / kLightKmPerSecond;
        ComputeSemiDiameter(kBodyMoon, rec);
        rec.parallax = HorizontalParallax(D);
        BodyEphemeris sun;
        // The Sun is asked for in coordinates of date (toJ2000 = 0), since ra and dec are still of
        // date and the elongation compares the two. The recursion goes one level deep, because the
        // Sun takes the other branch.
        ComputeBody(doc, kBodySun, jd, 0, sun);
        const double psi = std::acos(CosElongation(sun, ra, dec));
        rec.elongation = psi;
        rec.phaseAngle = MoonPhaseAngle(psi, D, sun.distance * kAuKm);
        rec.fraction = (1 + std::cos(rec.phaseAngle)) / 2;
        ComputeMagnitude(kBodyMoon, rec);
        // Precession comes after the elongation and phase; done earlier, it would mix a J2000 Moon
        // with a Sun of date.
        if (toJ2000) PrecessRADec(jd, doc, ra, dec, +1);
        rec.ra = ra;
        rec.dec = dec;
    } else {
        // Sets the velocity used for aberration, so it has to come before the apparent direction
        // is formed.
        UseEarthVelocityAt(doc, jd);
        double earthEcl[3], earth[3], w[3];
        if (!HeliocentricPosition(doc, kBodyEarth, jd, earthEcl, earth)) {
            MarkUnavailable(rec);
            return false;
        }
        if (body == kBodySun) {
            SunApparentDirection(earth, w, &rec);
        } else {
            double ecl[3], planet[3];
            if (!HeliocentricPosition(doc, body, jd, ecl, planet)) {
                MarkUnavailable(rec);
                return false;
            }
            rec.lon = ecl[0] < 0 ? ecl[0] + kTwoPi : ecl[0];
            rec.lat = ecl[1];
            rec.r = ecl[2];
            PlanetApparentDirection(doc, body, jd, planet, earth, w, &rec);
        }
        if (!AllFinite(w)) {
            MarkUnavailable(rec);
            return false;
        }
        // -1 carries the vector from J2000 to the equinox of date, where nutation belongs. With
        // toJ2000 only the precession is taken back, so the nutation stays in the result.
        doc.PrecessXYZ(w, jd, -1);
        doc.NutateXYZ(w, jd);
        if (toJ2000) doc.PrecessXYZ(w, jd, +1);
        FromVector(w, rec.ra, rec.dec);
        if (body != kBodySun) ComputePhase(earthEcl[2], rec);
        ComputeSemiDiameter(body, rec);
        if (body == kBodySaturn) {
            // The ring's tilt from the geometric places at jd (no light time).
            double B, deltaU;
            SaturnRingTilt(doc, jd, earthEcl, rec, B, deltaU);
            ComputeMagnitude(body, B, deltaU, rec);
        } else {
            ComputeMagnitude(body, 0, 0, rec);
        }
        rec.parallax = HorizontalParallax(rec.distance * kAuKm);
    }
    // The topocentric step runs before the horizon step, and both are told through toJ2000 which
    // equinox the record is in.
    ComputeTopocentric(doc, body, jd, toJ2000, rec);
    ComputeAltAz(doc, jd, toJ2000, rec);
    return true;
}

// ---- The cached set ----

int CSolarSystem::ComputeAll(CObserverDoc& doc) {
    theory::ClearUpperVectorState();
    // Only the address is kept, so the observer must live as long as this pointer is used.
    m_ChartObserver = &doc;
    const double JD = doc.JulianDate();
    const double T = doc.JulianDateTDT();
    // The date alone is the key. A changed observing site at the same date keeps the geocentric
    // records; the topocentric part below is redone on each call. The comparison is exact, so even
    // a tiny step in time recomputes everything.
    if (JD != m_LastJD) {
        m_Mars.valid = 0;
        m_Jupiter.valid = 0;
        m_SunDayValid = 0;
        UseEarthVelocityAt(doc, T);
        const bool earthOk = HeliocentricPosition(doc, kBodyEarth, T, m_EarthEcliptic, m_EarthRect);

        BodyEphemeris& sun = m_Bodies[kBodySun];
        // Seen from the Earth the Sun lies opposite to the Earth's heliocentric place: an Earth
        // longitude of 1.0 gives -2.14, wrapped to 4.14, and the latitude changes sign.
        sun.lon = m_EarthEcliptic[0] - kPi;
        if (sun.lon < 0) sun.lon += kTwoPi;
        sun.lat = -m_EarthEcliptic[1];
        sun.r = m_EarthEcliptic[2];
        // Every cached time of day belongs to the old date, the Moon's included.
        for (BodyEphemeris& rec : m_Bodies)
            rec.riseSetValid = 0;

        for (int body = 1; body < kBodyCount; ++body) {
            // The Sun's index lies among those of the planets, but its record is filled from the
            // Earth's place after the loop.
            if (body == kBodySun) continue;
            BodyEphemeris& rec = m_Bodies[body];
            double ecl[3], planet[3], w[3];
            if (!earthOk || !HeliocentricPosition(doc, body, T, ecl, planet)) {
                MarkUnavailable(rec);
                rec.lon = rec.lat = rec.r = kNaN;
                continue;
            }
            rec.lon = ecl[0] < 0 ? ecl[0] + kTwoPi : ecl[0];
            rec.lat = ecl[1];
            rec.r = ecl[2];
            PlanetApparentDirection(doc, body, T, planet, m_EarthRect, w, &rec);
            // The overloads without a date use the observer's own matrices for its clock, which
            // fit because T is that clock's time.
            doc.PrecessXYZ(w, -1);
            doc.NutateXYZ(w);
            for (int k = 0; k < 3; ++k)
                rec.direction[k] = w[k];
            FromVector(w, rec.ra, rec.dec);
            // Sets the ring data ahead of Saturn's magnitude. FillInfo later copies m_SaturnRing
            // without computing it again.
            if (body == kBodySaturn) SaturnRings(doc);
            ComputePhase(sun.r, rec);
            ComputeSemiDiameter(body, rec);
            ComputeMagnitude(body, rec);
            rec.parallax = HorizontalParallax(rec.distance * kAuKm);
        }

        if (earthOk) {
            double w[3];
            SunApparentDirection(m_EarthRect, w, &sun);
            doc.PrecessXYZ(w, -1);
            doc.NutateXYZ(w);
            FromVector(w, sun.ra, sun.dec);
            sun.phaseAngle = 0;
            sun.fraction = 1;
            sun.elongation = 0;
            ComputeSemiDiameter(kBodySun, sun);
            ComputeMagnitude(kBodySun, sun);
            sun.parallax = HorizontalParallax(sun.distance * kAuKm);
        } else {
            MarkUnavailable(sun);
        }

        BodyEphemeris& moon = m_Bodies[kBodyMoon];
        double D;
        if (MoonPosition(T, doc, moon.ra, moon.dec, D)) {
            moon.distance = D;
            moon.lightTime = D / kLightKmPerSecond;
            moon.parallax = HorizontalParallax(D);
            // The Sun's record has to be complete by now: elongation, bright limb and phase angle
            // all read its place or distance.
            const double psi = std::acos(CosElongation(sun, moon.ra, moon.dec));
            moon.elongation = psi;
            const double dra = sun.ra - moon.ra;
            // Position angle of the lit limb, counted from north through east. With both bodies on
            // the equator and the Sun 90 degrees east, this is atan2(1, 0) = pi/2, due east.
            m_MoonBrightLimb = std::atan2(std::cos(sun.dec) * std::sin(dra),
                                          std::sin(sun.dec) * std::cos(moon.dec) -
                                              std::cos(sun.dec) * std::sin(moon.dec) * std::cos(dra));
            moon.phaseAngle = MoonPhaseAngle(psi, D, sun.distance * kAuKm);
            moon.fraction = (1 + std::cos(moon.phaseAngle)) / 2;
            ComputeMagnitude(kBodyMoon, moon);
        } else {
            MarkUnavailable(moon);
        }
        m_LastJD = JD;
    }
    ComputeTopocentricAll(doc);
    return 1;
}

int CSolarSystem::PrepareChart(CObserverDoc& doc, const CMapProjection& proj, int skipCompute) {
    // skipCompute is honoured only if the cached set belongs to the observer's present date;
    // otherwise the placements would come from old positions.
    if (!skipCompute || m_LastJD != doc.JulianDate()) ComputeAll(doc);
    double d = proj.m_CoverRadius;
    // Written as a negated test so that a NaN radius also falls back to the smallest one.
    if (!(d >= kSmallestChartRadius)) d = kSmallestChartRadius;
    // The stereographic radius of a point d from the centre, 2 tan(d / 2), on the same scale as
    // project below: d = 60 degrees gives 1.732 / 1.5 = 1.155. It serves as half the side of the
    // square that counts as on the chart.
    const double E = 2 * std::sin(d) / (1 + std::cos(d));
    const double ra0 = proj.m_RA2000, dec0 = proj.m_Dec2000;
    const double sinDec0 = std::sin(dec0), cosDec0 = std::cos(dec0);
    // The chart's own stereographic plane about the J2000 centre, y growing southwards.
    auto project = [&](double a, double b, double& x, double& y) {
        // Returns the cosine of the distance from the chart centre. Towards the opposite point 1 +
        // cosC nears 0 and x and y grow without limit, so the caller checks the cosine before
        // relying on them.
        const double cosC = sinDec0 * std::sin(b) + cosDec0 * std::cos(b) * std::cos(a - ra0);
        const double k = 2 / (1 + cosC);
        x = k * std::cos(b) * std::sin(a - ra0);
        y = k * (sinDec0 * std::cos(b) * std::cos(a - ra0) - cosDec0 * std::sin(b));
        return cosC;
    };
    for (SatelliteRecord& s : m_SaturnMoons)
        s.visible = 0;
    for (SatelliteRecord& s : m_UranusMoons)
        s.visible = 0;
    for (int body = 0; body < kBodyCount; ++body) {
        BodyChartPlacement& place = m_Placements[body];
        const BodyEphemeris& rec = m_Bodies[body];
        double a = rec.topoRa, b = rec.topoDec;
        // Altitude and azimuth need the place of date, so they are taken before the next call
        // precesses a and b to J2000 in place.
        RADecToAltAz(doc, a, b, place.altitude, place.azimuth);
        ::PrecessRADec(doc, a, b, +1);
        double x = 0, y = 0;
        const double cosC = project(a, b, x, y);
        // Satellites only where they can be told from their planet: within about a degree of the
        // centre.
        if (cosC > kSatelliteCosine && (body == kBodySaturn || body == kBodyUranus)) {
            const bool saturn = body == kBodySaturn;
            if (saturn ? SaturnMoons(doc) : UranusMoons(doc)) {
                SatelliteRecord* moons = saturn ? m_SaturnMoons : m_UranusMoons;
                const int count = saturn ? 8 : 5;
                const double D = rec.distance;
                for (int i = 0; i < count; ++i) {
                    SatelliteRecord& moon = moons[i];
                    const double X = moon.offset[0], Y = moon.offset[1], Z = moon.offset[2];
                    // The offset is resolved along east and north at the planet and divided by its
                    // distance, which must be in the same unit, to give radians. The eastward part
                    // is divided by cos b as well, because a step in right ascension shrinks with
                    // declination. At a = b = 0, Y = 0.01 and D = 10 move the satellite by 0.001.
                    const double as = a + ((Y * std::cos(a) - X * std::sin(a)) / D) / std::cos(b);
                    const double bs =
                        b +
                        (Z * std::cos(b) - X * std::cos(a) * std::sin(b) - Y * std::sin(a) * std::sin(b)) / D;
                    double xs = 0, ys = 0;
                    project(as, bs, xs, ys);
                    moon.visible = (std::fabs(xs) <= E && std::fabs(ys) <= E) ? 1 : 0;
                    moon.planeX = xs;
                    moon.planeY = ys;
                }
            }
        }
        // A body without a place has a NaN cosine, fails this test and is marked as not on the
        // chart.
        if (cosC >= kFarSideCosine) {
            // The step is made in coordinates of date and precessed like the body itself, so the
            // angle shows north of date. It is 0 when north points straight up the chart, where y
            // decreases.
            double aN = rec.topoRa, bN = rec.topoDec + kNorthStep, xN, yN;
            ::PrecessRADec(doc, aN, bN, +1);
            project(aN, bN, xN, yN);
            place.northAngle = std::atan2(x - xN, y - yN);
            place.onChart = (std::fabs(x) <= E && std::fabs(y) <= E) ? 1 : 0;
        } else {
            place.onChart = 0;
        }
        // Off the chart, planeX and planeY keep their earlier values, so readers must look at
        // onChart first.
        if (place.onChart) {
            place.planeX = static_cast<float>(x);
            place.planeY = static_cast<float>(y);
        }
    }
    return 1;
}

// For changes that leave the date as it is; a new date already clears these flags in ComputeAll.
void CSolarSystem::InvalidateRiseSet() {
    for (BodyEphemeris& rec : m_Bodies)
        rec.riseSetValid = 0;
}

void CSolarSystem::GetRiseTransitSet(CObserverDoc& doc, int body, double& rise, double& set,
                                     double& transit) {
    if (body < 0 || body >= kBodyCount) {
        rise = set = transit = kNoEvent;
        return;
    }
    BodyEphemeris& rec = m_Bodies[body];
    // Computed on first request and kept until ComputeAll meets a new date or InvalidateRiseSet is
    // called.
    if (!rec.riseSetValid) {
        RiseTransitSet(doc.JulianDate(), doc, body, rec.rise, rec.set, rec.transit);
        rec.riseSetValid = 1;
    }
    rise = rec.rise;
    set = rec.set;
    transit = rec.transit;
}

// A valid index gives the live record, whose contents change with the next computation; copy what
// must last. Any other index gives a shared record of NaN, which the getters below pass on.
const BodyEphemeris& CSolarSystem::GetBody(int body) const {
    static const BodyEphemeris unavailable = UnavailableRecord();
    return (body >= 0 && body < kBodyCount) ? m_Bodies[body] : unavailable;
}

void CSolarSystem::GetApparentRADec(int body, double& ra, double& dec) const {
    const BodyEphemeris& rec = GetBody(body);
    ra = rec.ra;
    dec = rec.dec;
}

void CSolarSystem::GetTopocentricRADec(int body, double& ra, double& dec) const {
    const BodyEphemeris& rec = GetBody(body);
    ra = rec.topoRa;
    dec = rec.topoDec;
}

void CSolarSystem::GetHeliocentricLonLat(int body, double& lon, double& lat) const {
    const BodyEphemeris& rec = GetBody(body);
    lon = rec.lon;
    lat = rec.lat;
}

void CSolarSystem::GetEarthPosition(double rect[3]) const {
    for (int k = 0; k < 3; ++k)
        rect[k] = m_EarthRect[k];
}

// ---- Information and the day-and-night chart ----

void CSolarSystem::FillInfo(int body, CObserverDoc& doc, PlanetInfo& info) {
    info = PlanetInfo{};
    if (body < 0 || body >= kBodyCount) return;
    // Comes first because it clears the Mars and Jupiter data when the date has changed; the
    // physical routines below then work from the new positions.
    ComputeAll(doc);
    const BodyEphemeris& rec = m_Bodies[body];
    info.body = body;
    GetApparentRADec(body, info.ra, info.dec);
    GetTopocentricRADec(body, info.topoRa, info.topoDec);
    info.distance = rec.distance;
    info.parallax = rec.parallax;
    info.lon = rec.lon;
    info.lat = rec.lat;
    info.r = rec.r;
    info.magnitude = rec.magnitude;
    info.fraction = rec.fraction;
    info.polarSD = rec.polarSD;
    info.equatorialSD = rec.equatorialSD;
    info.phaseAngle = rec.phaseAngle;
    info.elongation = rec.elongation;
    info.lightTime = rec.lightTime;
    info.brightLimb = BrightLimbAngle(body);
    RADecToAltAz(doc, info.topoRa, info.topoDec, info.altitude, info.azimuth);
    const int constellation =
        ConstellationFromPosition(info.topoRa * kRadToDeg, info.topoDec * kRadToDeg, doc.JulianDateTDT());
    // 255 stands for no constellation, as the field is unsigned and cannot hold the negative
    // result.
    info.constellation = constellation < 0 ? 255 : static_cast<uint8_t>(constellation);
    GetRiseTransitSet(doc, body, info.rise, info.set, info.transit);
    if (body == kBodyMars) {
        MarsPhysical(doc);
        info.mars = m_Mars;
    } else if (body == kBodyJupiter) {
        JupiterPhysical(doc);
        info.jupiterDe = m_Jupiter.De;
        info.jupiterDs = m_Jupiter.Ds;
        info.jupiterP = m_Jupiter.P;
        info.jupiterCM1 = m_Jupiter.centralMeridian1;
        info.jupiterCM2 = m_Jupiter.centralMeridian2;
        for (int j = 0; j < 4; ++j) {
            info.jupiterX[j] = m_Jupiter.X[j];
            info.jupiterY[j] = m_Jupiter.Y[j];
            info.jupiterZ[j] = m_Jupiter.Z[j];
            info.jupiterFlags[j] = m_Jupiter.flags[j];
        }
    } else if (body == kBodySaturn) {
        info.ringB = m_SaturnRing.B;
        info.ringBprime = m_SaturnRing.Bprime;
        info.ringSemiMajor = m_SaturnRing.semiMajor;
        info.ringSemiMinor = m_SaturnRing.semiMinor;
        info.ringP = m_SaturnRing.P;
        info.satelliteCount = GetSatellitePositions(body, info.satellites, doc);
    } else if (body == kBodyUranus) {
        info.satelliteCount = GetSatellitePositions(body, info.satellites, doc);
    }
    info.valid = 1;
}

void CSolarSystem::DayNightChart(CObserverDoc& doc, DayNightChartData& data) {
    data = DayNightChartData{};
    ComputeAll(doc);
    // Has to follow ComputeAll, which resets m_SunDayValid for a new date; the twilight arrays are
    // read right after it.
    PrepareSunDay(doc);
    // Astronomical, nautical, civil: the twilight arrays taken last to first.
    for (int i = 0; i < 3; ++i) {
        data.morning[i] = m_TwilightMorning[2 - i];
        data.evening[i] = m_TwilightEvening[2 - i];
    }
    GetRiseTransitSet(doc, kBodySun, data.rise, data.set, data.transit);
    // With neither a rise nor a set the Sun stays on one side of the horizon all day, so its
    // altitude at this one moment tells the midnight sun from the polar night.
    if (data.rise < -100 && data.set < -100) {
        double altitude, azimuth;
        RADecToAltAz(doc, m_Bodies[kBodySun].topoRa, m_Bodies[kBodySun].topoDec, altitude, azimuth);
        data.sunNeverSets = altitude >= 0 ? 1 : 0;
    }
    FormatJulianDate(doc.JulianDate() - doc.TimeDifference(), data.dateText);
}

void CSolarSystem::ShowDayNightChart(CObserverDoc& doc) {
    DayNightChartData data;
    DayNightChart(doc, data);
    // Without a handler the data is computed and then dropped.
    if (DayNightHandler()) DayNightHandler()(data);
}

void CSolarSystem::SetDayNightChartHandler(DayNightChartHandler handler) {
    DayNightHandler() = std::move(handler);
}
