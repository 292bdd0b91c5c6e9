// The per-document ephemeris object of the Sun, the Moon, the planets and Pluto.
//
// Every chart and world-map document holds one by value beside its observer. For any instant it
// computes the apparent geocentric place of each body by one fixed reduction (light time with the
// relativistic delay, light deflection by the Sun, relativistic annual aberration, IAU 1976
// precession and IAU 1980 nutation), and from it the topocentric place, altitude and azimuth,
// phase, magnitude, semi-diameters and horizontal parallax. It caches one full set of results
// (ten BodyEphemeris records) for the document's time, places the bodies on the chart, and gives
// rise, transit, set and twilight times.
//
// Units: angles in radians unless a name says otherwise; right ascensions 0..2 pi; distances in AU
// (the Moon's in km); times of day in hours of the observer's local civil day, -999 for none.
// Julian dates of the theories and of every reduction are dynamical time (TT); the document's
// clock and the rise, transit, set and twilight routines take UT, as each comment says.
//
// A body whose place no theory can give (the planetary data files missing, a date outside every
// theory) comes out with NaN places, magnitude 9999, no rise or set and off the chart: nothing
// is reported, and nothing downstream mistakes it for a position.
//
// The first object built maps the planetary data files for the whole process; ReleaseDataFiles
// lets them go at exit. Building one also installs this library's aberration into the chart core
// (SetAberrationFunctions), so that catalogue places reduced there get the Earth's velocity.
#pragma once

#include "Magnitudes.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

class CBinaryReader;
class CBinaryWriter;
class CMapProjection;
class CObserverDoc;
class CPlanetNodes;
struct JupiterSatelliteOrbits;

// Numbering of the bodies everywhere. Index 3 is the Sun in geocentric results and the Earth in
// heliocentric theory calls.
enum BodyIndex : int {
    kBodyMoon = 0,
    kBodyMercury = 1,
    kBodyVenus = 2,
    kBodySun = 3,
    kBodyEarth = 3,
    kBodyMars = 4,
    kBodyJupiter = 5,
    kBodySaturn = 6,
    kBodyUranus = 7,
    kBodyNeptune = 8,
    kBodyPluto = 9,
};
constexpr int kBodyCount = 10;
// The display name of body i is string 768 + i ("Moon" .. "Pluto").
constexpr int kBodyNameStringBase = 768;
// No rise, transit, set or twilight in the day.
constexpr double kNoEvent = -999.0;

// The computed circumstances of one body (also filled by the asteroid and comet code).
struct BodyEphemeris {
    // Apparent geocentric unit vector, true equator and equinox of date (ComputeAll, bodies 1..9
    // but 3).
    double direction[3] = {0, 0, 0};
    // Heliocentric ecliptic longitude 0..2 pi and latitude, mean ecliptic and equinox of date,
    // geometric. The Sun (ComputeAll only): its geocentric ecliptic longitude and latitude.
    double lon = 0, lat = 0;
    double r = 0;            // heliocentric distance, AU; for the Sun the Earth-Sun distance
    double distance = 0;     // geocentric, geometric at the instant; AU (the Moon km)
    double lightTime = 0;    // seconds
    double ra = 0, dec = 0;  // apparent geocentric, of date (or on J2000 axes when asked)
    double topoRa = 0, topoDec = 0;
    double topoDistance = 0;  // the Moon's true topocentric distance (km); others = distance
    double altitude = 0;      // refracted by the rule of ComputeAltAz
    double azimuth = 0;       // 0..2 pi from north through east
    double phaseAngle = 0;
    double fraction = 1;  // illuminated fraction 0..1
    double elongation = 0;
    double equatorialSD = 0;  // arcseconds
    double polarSD = 0;       // arcseconds; 0 but for Jupiter and Saturn
    int16_t magnitude = 0;    // visual magnitude x 100, truncated toward zero
    double parallax = 0;      // horizontal parallax, arcseconds
    int32_t riseSetValid = 0;
    double rise = kNoEvent, transit = kNoEvent, set = kNoEvent;  // hours of the local day
};

// Where a body falls on the chart (PrepareChart).
struct BodyChartPlacement {
    uint8_t onChart = 0;
    float planeX = 0, planeY = 0;      // stereographic plane of the chart, valid when onChart
    double altitude = 0, azimuth = 0;  // radians (RADecToAltAz of the topocentric place)
    double northAngle = 0;             // direction of celestial north on the chart
};
using BodyChartState = BodyChartPlacement;

// One satellite of Saturn or Uranus: offset from the planet (equatorial J2000, AU, light time
// allowed for), its plane point and whether it is on the chart, magnitude x 100 (rounded).
struct SatelliteRecord {
    double offset[3] = {0, 0, 0};
    double planeX = 0, planeY = 0;
    int32_t visible = 0;
    int16_t magnitude = 0;
};

// A satellite as seen beside its planet (GetSatellitePositions).
struct SatelliteView {
    double positionAngle = 0;  // degrees 0..360 from north through east
    double separation = 0;     // arcseconds
    int16_t magnitude = 0;     // x 100
};

// The physical ephemeris of Mars (Meeus ch. 42): planetocentric declinations of the Earth and the
// Sun, position angle of the axis (radians), central meridian (degrees).
struct MarsPhysicalData {
    int32_t valid = 0;
    double De = 0, Ds = 0, P = 0, omega = 0;
};

// Jupiter's physical ephemeris and Galilean satellites, with the Great Red Spot's System II
// longitude (degrees; a setting). X along Jupiter's equator toward the west, Y toward Jupiter's
// north, Z away from the observer, in equatorial radii; satellites Io, Europa, Ganymede,
// Callisto. Flags: 1 transit, 2 occultation, 4 shadow transit, 8 eclipse.
struct JupiterPhysicalData {
    int32_t valid = 0;
    double De = 0, Ds = 0, P = 0;
    double grsLong = 80.0;
    uint8_t redSpotVisible = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double centralMeridian1 = 0, centralMeridian2 = 0;
    double X[4] = {0, 0, 0, 0}, Y[4] = {0, 0, 0, 0}, Z[4] = {0, 0, 0, 0};
    double Xs[4] = {0, 0, 0, 0}, Ys[4] = {0, 0, 0, 0};
    int32_t flags[4] = {0, 0, 0, 0};
};

// Saturn's ring seen from the Earth (Meeus ch. 45): tilts B (toward the Earth) and B' (toward the
// Sun), semi-axes of the outer edge (arcseconds), position angle of the minor axis (0..2 pi) and
// the difference of the Saturnicentric longitudes of the Sun and the Earth (degrees 0..180).
struct SaturnRingData {
    double B = 0, Bprime = 0;
    double semiMajor = 0, semiMinor = 0;
    double P = 0;
    double deltaU = 0;
};

// Everything the planet information window shows about one body (FillInfo).
struct PlanetInfo {
    int32_t body = 0;
    double altitude = 0, azimuth = 0;
    double rise = kNoEvent, set = kNoEvent, transit = kNoEvent;
    double ra = 0, dec = 0;
    double topoRa = 0, topoDec = 0;
    double distance = 0;  // AU; the Moon km
    double lon = 0, lat = 0;
    double r = 0;
    int32_t magnitude = 0;
    double fraction = 0;
    double polarSD = 0, equatorialSD = 0;
    double parallax = 0;
    double phaseAngle = 0, elongation = 0;
    double lightTime = 0;
    double brightLimb = 0;
    MarsPhysicalData mars;  // its valid flag is not part of the record's meaning
    // Jupiter: De, Ds, P, central meridians of Systems I and II, satellites and their flags.
    double jupiterDe = 0, jupiterDs = 0, jupiterP = 0, jupiterCM1 = 0, jupiterCM2 = 0;
    double jupiterX[4] = {0, 0, 0, 0}, jupiterY[4] = {0, 0, 0, 0}, jupiterZ[4] = {0, 0, 0, 0};
    int32_t jupiterFlags[4] = {0, 0, 0, 0};
    // Saturn: the ring; Saturn or Uranus: the satellites beside the planet.
    double ringB = 0, ringBprime = 0, ringSemiMajor = 0, ringSemiMinor = 0, ringP = 0;
    SatelliteView satellites[8];
    int32_t satelliteCount = 0;
    uint8_t constellation = 0;  // 0..87; 255 none
    uint8_t valid = 0;
};

// What the day-and-night chart shows for the observer's local date (ShowDayNightChart): the
// morning and evening times of astronomical, nautical and civil twilight, the Sun's rise, set and
// transit (hours of the local day, -999 none), whether the Sun stays up when it neither rises nor
// sets, and the date text.
struct DayNightChartData {
    double morning[3] = {kNoEvent, kNoEvent, kNoEvent};  // astronomical, nautical, civil
    double evening[3] = {kNoEvent, kNoEvent, kNoEvent};
    double rise = kNoEvent, set = kNoEvent, transit = kNoEvent;
    int sunNeverSets = 0;
    std::string dateText;
};

class CSolarSystem {
public:
    // Reads GRSLong, loads VSOP87 and the series file (once per process; a missing file leaves
    // its theory unloaded), installs the aberration into the chart core.
    CSolarSystem();
    ~CSolarSystem() = default;
    CSolarSystem(const CSolarSystem&) = delete;
    CSolarSystem& operator=(const CSolarSystem&) = delete;

    // ---- Settings and the map settings file ----
    // Profile section "Planets", key "GRSLong" (degrees, "%f").
    void SaveSettings() const;
    // The block: one little-endian double, GRSLong.
    void WriteMapFile(CBinaryWriter& file) const;
    // Reads the block of a file of format `version`: present from version 10 on; an older file
    // keeps the profile value. A value that is not a finite number is refused (false, the setting
    // kept). Throws CFileFormatError when the block is cut short.
    bool ReadMapFile(CBinaryReader& file, int version);

    // Unmaps the series file and the VSOP87 file (program exit).
    static void ReleaseDataFiles();

    // ---- Names ----
    // The body whose display name (string 768 + i) equals the name without regard to case; -1
    // when none.
    static int BodyIndexFromName(const char* name);
    static int FindPlanetByName(const char* name) { return BodyIndexFromName(name); }

    // ---- Theories ----
    // Heliocentric place of body 1..9 (3 = the Earth) at jd (TT), in both frames:
    //   ecl  = longitude 0..2 pi, latitude (radians), radius (AU), mean ecliptic and equinox of date;
    //   rect = x, y, z (AU), mean equator and equinox of J2000.
    // From 1900 January 1.0 up to 2099 October 4.0 the series file serves; outside that window,
    // or when the file is missing or does not cover the date, VSOP87 serves bodies 1..8 and
    // PLUTO95 (or Pluto's mean elements far from its span) body 9.
    // Returns false, with both outputs NaN, when no theory can give the place (the VSOP87 files
    // missing or damaged, a body out of range, a non-finite date): callers take that as a
    // position that is not available.
    static bool HeliocentricPosition(CObserverDoc& doc, int body, double jd, double ecl[3], double rect[3]);
    // The rect output of HeliocentricPosition alone, the same to the bit: where the series file
    // serves, the turn to the ecliptic of date is left out (the Earth's velocity and the light-time
    // step need only this frame).
    static bool HeliocentricRect(CObserverDoc& doc, int body, double jd, double rect[3]);
    // Apparent geocentric place of the Moon at jd (TT): ra 0..2 pi and dec (radians), true
    // equator and equinox of date; distance from the Earth's centre in km. The lunar series
    // (truncated ELP 2000-82B) serve every date. False, with NaN outputs, for a non-finite date.
    static bool MoonPosition(double jd, CObserverDoc& doc, double& ra, double& dec, double& distanceKm);
    // The same place without the distance (the same values to the bit, a third faster): what
    // searches that sample the Moon's place take.
    static bool MoonPlace(double jd, CObserverDoc& doc, double& ra, double& dec);

    // ---- One body at one instant ----
    // The full record of body 0..9 at jd (TT): apparent place of date, or referred to J2000 by
    // undoing precession alone when toJ2000 is set (nutation, aberration, deflection and light
    // time stay in it); topocentric place, altitude and azimuth for the observer at jd. The cached
    // set is left alone (direction, topoDistance and the rise/set fields are not written). False,
    // with NaN places, when the body's place is not available.
    bool ComputeBody(CObserverDoc& doc, int body, double jd, int toJ2000, BodyEphemeris& rec);

    // ---- The cached set for the document's time ----
    // All ten bodies at the observer's clock; the full reduction runs when the UT Julian date
    // differs from m_LastJD, the topocentric places (and altitudes) every time. Returns 1.
    int ComputeAll(CObserverDoc& doc);
    // ComputeAll (unless skipCompute is set and the set is current for the clock), then each
    // body's place on the chart: altitude and azimuth, the plane point, the direction of north
    // and whether it lies within the chart. Returns 1.
    int PrepareChart(CObserverDoc& doc, const CMapProjection& proj, int skipCompute);
    // Clears the cached rise, transit and set of all ten records.
    void InvalidateRiseSet();
    // The cached rise, set and transit of the body for the observer's local date (computed on
    // first request after InvalidateRiseSet or a date change).
    void GetRiseTransitSet(CObserverDoc& doc, int body, double& rise, double& set, double& transit);

    // The cached record of body 0..9 (an empty record with NaN places for any other index).
    const BodyEphemeris& GetBody(int body) const;
    // Apparent geocentric and topocentric places of date of the body's cached record.
    void GetApparentRADec(int body, double& ra, double& dec) const;
    void GetTopocentricRADec(int body, double& ra, double& dec) const;
    void GetTopocentricRADec(int body, double* ra, double* dec) const {
        GetTopocentricRADec(body, *ra, *dec);
    }
    void GetHeliocentricLonLat(int body, double& lon, double& lat) const;
    // The Earth's heliocentric position (equatorial J2000, AU) kept for the document's time.
    void GetEarthPosition(double rect[3]) const;

    // ---- Reduction steps ----
    // The Earth's heliocentric position (equatorial J2000, AU) at jd (TT). Returns 1, or 0 (NaN
    // output) when the place is not available.
    int EarthPosition(CObserverDoc& doc, double jd, double rect[3]);
    // The Earth's heliocentric velocity over the speed of light (equatorial J2000) at jd (TT), by
    // the difference of its places 0.001 day either side; returns the Lorentz factor
    // 1/sqrt(1 - |v/c|^2). body is always 3. NaN when the Earth's place is not available.
    double EarthVelocity(CObserverDoc& doc, int body, double jd, double v[3]);
    // Makes m_EarthVelocity and m_LorentzFactor those of jd (TT), recomputing them only when they
    // belong to another date. Where the Earth's place is not available the velocity is zero, so
    // the aberration step leaves directions unchanged.
    void UseEarthVelocityAt(CObserverDoc& doc, double jd);
    // Light time to the planet in two passes (the relativistic delay included): the planet is
    // replaced by its place at the retarded instant; rec, when given, receives the geometric
    // distance and the light time (seconds).
    void LightTime(CObserverDoc& doc, int body, double jd, double planet[3], const double earth[3],
                   BodyEphemeris* rec);
    // Deflection of light by the Sun (Explanatory Supplement 1992, 3.26): u the unit geocentric
    // direction, earth and planet heliocentric, qe = q.e, uq = u.q, eu = e.u for the unit vectors
    // q = planet/Q, e = earth/E. Not renormalised.
    static void LightDeflection(double u[3], const double earth[3], const double planet[3], double qe,
                                double uq, double eu, double E, double Q);
    // Relativistic annual aberration of a unit direction on J2000 axes (Explanatory Supplement
    // 1992, 3.252), with the Earth's velocity of the document's time: when a previous call left
    // the velocity of another date, it is first recomputed for the clock of the observer that
    // ComputeAll last served. Not renormalised.
    void Aberration(double u[3]);
    // The Sun's distance (AU) and light time into rec, when given.
    static void SunDistance(const double earth[3], BodyEphemeris* rec);
    // The apparent direction of the Sun (equatorial J2000) from the Earth's heliocentric place:
    // the opposite of the Earth's direction, with aberration; no light time, no deflection. These
    // two steps use the velocity as it is held: the caller sets it for its date first
    // (UseEarthVelocityAt).
    void SunApparentDirection(const double earth[3], double out[3], BodyEphemeris* rec);
    // The apparent direction of a planet (equatorial J2000): light time, deflection, aberration.
    // planet becomes its retarded place.
    void PlanetApparentDirection(CObserverDoc& doc, int body, double jd, double planet[3],
                                 const double earth[3], double out[3], BodyEphemeris* rec);
    // Aberration of u with the Earth's velocity of jd (TT), recomputed for jd when needed.
    void ApplyAberration(CObserverDoc& doc, double u[3], double jd);
    // While nodes are given, the reduction steps above (the Earth's place and velocity, light
    // time, the apparent places of date) take the heliocentric places from them wherever they
    // serve, in place of the full series; nullptr returns to the full series. Either way the
    // Earth's velocity is worked out again at the next date asked for. For searches that scan many
    // instants (the event search); the nodes must outlive their use here.
    void UsePlanetNodes(CPlanetNodes* nodes);
    // The apparent geocentric place of planet 1..9 but 3 (or of the Sun) at jd (TT), without
    // touching any record. With fixedHorizon the place keeps the altitude and azimuth it has at jd
    // but is expressed for the sidereal time of the document's clock (object tracks); with
    // toJ2000 it is referred to J2000 by undoing precession. False (NaN) when not available.
    bool ApparentRADec(CObserverDoc& doc, int body, double jd, double& ra, double& dec, int toJ2000,
                       int fixedHorizon);
    bool SunApparentRADec(CObserverDoc& doc, double jd, double& ra, double& dec, int toJ2000,
                          int fixedHorizon);
    // A place of date at jd re-expressed for the document's clock: it keeps the altitude and
    // azimuth it has at jd (the fixedHorizon option of the places above and of the catalogues).
    static void FixedHorizonPlace(CObserverDoc& doc, double jd, double& ra, double& dec);
    // Precession of a place between J2000 and the equinox of jd (TT): dir -1 J2000 to date, +1
    // date to J2000.
    static void PrecessRADec(double jd, CObserverDoc& doc, double& ra, double& dec, int dir);

    // ---- Circumstances of a body ----
    // Elongation, phase angle and illuminated fraction from the distances R (Sun-Earth), rec.r
    // (Sun-body) and rec.distance (Earth-body), AU.
    void ComputePhase(double R, BodyEphemeris& rec);
    // Visual magnitude x 100 (truncated toward zero; 9999 when it cannot be computed). ringB
    // (radians) and deltaU (degrees) serve Saturn only; the short form takes them from the ring
    // block.
    void ComputeMagnitude(int body, double ringB, double deltaU, BodyEphemeris& rec);
    void ComputeMagnitude(int body, BodyEphemeris& rec);
    // Equatorial and polar semi-diameters (arcseconds) from rec.distance.
    void ComputeSemiDiameter(int body, BodyEphemeris& rec);
    // Topocentric place for the observer at jd (TT). Body 0 takes the Moon's parallax from its
    // distance in km, any other index the planetary rule (distance in AU).
    void ComputeTopocentric(CObserverDoc& doc, int body, double jd, int toJ2000, BodyEphemeris& rec);
    // Altitude (refracted) and azimuth of the topocentric place at jd (TT).
    void ComputeAltAz(CObserverDoc& doc, double jd, int toJ2000, BodyEphemeris& rec);
    // Topocentric places, the Moon's topocentric distance and semi-diameter, and the altitudes and
    // azimuths of the ten cached records for the document's clock.
    void ComputeTopocentricAll(CObserverDoc& doc);
    // Position angle of the bright limb of the body (0..2 pi) from the cached records.
    double BrightLimbAngle(int body) const;
    // Fills m_Mars once per date (Meeus ch. 42). Returns 1.
    int MarsPhysical(CObserverDoc& doc);

    // ---- Rise, transit, set and twilight (Meeus ch. 15) ----
    // jd is a UT Julian date of any instant of the observer's local day. Hours of that day,
    // -999 when the event does not fall in it or the body does not cross its horizon altitude.
    void RiseTransitSet(double jd, CObserverDoc& doc, int body, double& rise, double& set, double& transit);
    // The event of the following local day, in hours from the local midnight that begins the day
    // of jd (normally 24 to 48); rise and set -999 when the body does not cross the horizon.
    void RiseTime(double jd, CObserverDoc& doc, int body, double& t);
    void TransitTime(double jd, CObserverDoc& doc, int body, double& t);
    void SetTime(double jd, CObserverDoc& doc, int body, double& t);
    // The same method for a body given by its place (asteroids, comets): place(jdTT, ra, dec)
    // gives its apparent place of date, false where it has none; h0Deg is the altitude of its
    // centre at rise and set.
    using PlaceFunction = std::function<bool(double jdTT, double& ra, double& dec)>;
    static void RiseTransitSetOfPlace(double jd, CObserverDoc& doc, const PlaceFunction& place, double h0Deg,
                                      double& rise, double& set, double& transit);
    // Morning and evening times at which the Sun's centre reaches -6, -12 and -18 degrees (index
    // 0, 1, 2) in the local day of jd (UT); -999 where it does not within the day.
    void TwilightTimes(double jd, CObserverDoc& doc, double morning[3], double evening[3]);
    // The Sun's rise, set, transit and twilights for the observer's date, cached until the date
    // changes.
    void PrepareSunDay(CObserverDoc& doc);

    // ---- Saturn's ring (Meeus ch. 45) ----
    // The ring block for the document's time (from the cached Earth and Saturn). Returns 1.
    int SaturnRings(CObserverDoc& doc);
    // B (radians) and deltaU (degrees) at jd from the Earth's ecliptic place (lon, lat, radius)
    // and Saturn's geometric heliocentric place in its record.
    void SaturnRingTilt(CObserverDoc& doc, double jd, const double earthEcl[3], const BodyEphemeris& saturn,
                        double& B, double& deltaU);

    // ---- Satellites of Saturn and Uranus ----
    // The eight satellites of Saturn (TASS 1.7, "Data\tass17.dat") or the five of Uranus (GUST86)
    // for the document's time, seen with the planet's light time: offsets from the planet
    // (equatorial J2000, AU) and magnitudes, from the cached records. SaturnMoons returns 0, the
    // satellites marked not available, when the TASS series are missing or were refused.
    int SaturnMoons(CObserverDoc& doc);
    int UranusMoons(CObserverDoc& doc);
    // The satellites of Saturn (8) or Uranus (5) as seen beside the planet; returns how many were
    // filled: 0 for other bodies and for Saturn without the TASS series.
    int GetSatellitePositions(int body, SatelliteView out[], CObserverDoc& doc);

    // ---- Jupiter (Meeus, Astronomical Algorithms: the physical ephemeris of Jupiter, and the
    // satellites of Jupiter by the higher-accuracy method of the book's first edition) ----
    // Makes m_Jupiter current for the document's time: D_E, D_S, P, the central meridians, the
    // Galilean satellites and the Great Red Spot. Returns 1.
    int JupiterPhysical(CObserverDoc& doc);
    // The satellites as seen from the Earth and from the Sun at jd (TT) into m_Jupiter (X, Y, Z,
    // shadow points, flags). The Earth place kept for the chart's time is left alone; the Jupiter
    // block is marked stale, so that the chart's next JupiterPhysical computes its own time again.
    int ComputeJupiterMoons(CObserverDoc& doc, double jd);
    // One view (earthView 1 the Earth, 0 the Sun) at jd (TT). Returns 1.
    int GalileanMoons(CObserverDoc& doc, double jd, int earthView);
    // The Red Spot's flag and box from the System II central meridian (degrees).
    void RedSpotOutline(double centralMeridian2);
    // System II central meridian at jd (TT) minus GRSLong, degrees in (-180, 180]: 0 when the spot
    // is on the central meridian, negative before it gets there. The kept Earth place is left alone.
    double JupiterCentralMeridian2(CObserverDoc& doc, double jd);

    // ---- Information and the day-and-night chart ----
    // The planet information record of body 0..9 for the observer's time.
    void FillInfo(int body, CObserverDoc& doc, PlanetInfo& info);
    // The data of the day-and-night chart for the observer's local date.
    void DayNightChart(CObserverDoc& doc, DayNightChartData& data);
    // Hands DayNightChart's data to the dialog that the program installs; without one, nothing
    // is shown.
    void ShowDayNightChart(CObserverDoc& doc);
    using DayNightChartHandler = std::function<void(const DayNightChartData&)>;
    static void SetDayNightChartHandler(DayNightChartHandler handler);

    // ---- State (public: the chart, the layers and the information windows read it) ----
    BodyChartPlacement m_Placements[kBodyCount];
    double m_LastJD = -1.0;                 // UT date of the cached set; -1 forces the next ComputeAll
    double m_EarthVelocity[3] = {0, 0, 0};  // v/c, equatorial J2000
    double m_LorentzFactor = 1.0;
    double m_VelocityJD = std::numeric_limits<double>::quiet_NaN();  // TT date of the velocity
    double m_EarthEcliptic[3] = {0, 0, 0};  // lon, lat (of date), radius at the cached time
    double m_EarthRect[3] = {0, 0, 0};      // equatorial J2000 at the cached time
    BodyEphemeris m_Bodies[kBodyCount];
    double m_MoonBrightLimb = 0;  // position angle of the Moon's bright limb, -pi..pi
    MarsPhysicalData m_Mars;
    JupiterPhysicalData m_Jupiter;
    SaturnRingData m_SaturnRing;
    SatelliteRecord m_SaturnMoons[8];
    SatelliteRecord m_UranusMoons[5];
    int32_t m_SunDayValid = 0;
    double m_TwilightMorning[3] = {kNoEvent, kNoEvent, kNoEvent};
    double m_TwilightEvening[3] = {kNoEvent, kNoEvent, kNoEvent};

private:
    // One view of the satellites (the Earth's or the Sun's) from their orbits of the instant, with
    // Jupiter's record and the Earth's ecliptic place of that instant, into m_Jupiter.
    void ApplyGalileanView(const JupiterSatelliteOrbits& orbits, const BodyEphemeris& jupiter,
                           const double earthEcl[3], bool earthView);
    // Jupiter's heliocentric place, distance, light time and phase angle at jd (TT), as
    // ComputeBody fills them, and the Earth's ecliptic place; false when not available.
    bool JupiterAndEarthAt(CObserverDoc& doc, double jd, BodyEphemeris& jupiter, double earthEcl[3]);
    // The reduction steps' aberration: the velocity as held, with no check of its date (the
    // callers have just set it for theirs).
    void AberrateWithHeldVelocity(double u[3]) const;
    bool ApparentPlaceOfDate(CObserverDoc& doc, int body, double jd, double& ra, double& dec);
    // The heliocentric rect the reduction steps use: from the planet nodes when they serve, else
    // HeliocentricRect.
    bool ReductionRect(CObserverDoc& doc, int body, double jd, double rect[3]);

    CPlanetNodes* m_PlanetNodes = nullptr;

    // The observer ComputeAll last served: Aberration checks the velocity against its clock.
    CObserverDoc* m_ChartObserver = nullptr;
};

// asin(6378.137 / km) in arcseconds.
double HorizontalParallax(double km);
// BodyIndexFromName under the name the chart uses.
int FindBodyByName(const char* name);
// Adds this library's numbered strings (the body names, 768..777); adding twice has no effect.
void RegisterSolarSystemStrings();
