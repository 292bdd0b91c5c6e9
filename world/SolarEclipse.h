// The solar eclipse engine: Besselian elements from the program's own Sun and Moon, fitted by
// cubics in time over the whole eclipse, and what is read from them: the local circumstances for
// one observer, the point where the shadow axis meets the Earth, and the curves of the eclipse
// map (TraceCurves, EclipseCurves.cpp).
//
// Method: W. Chauvenet, Spherical and Practical Astronomy (1891), and J. Meeus, Elements of Solar
// Eclipses 1951-2200 (1989): the fundamental plane through the Earth's centre perpendicular to the
// shadow axis, x towards the east and y towards the north, in equatorial Earth radii.
//
// Units: angles in radians; times are Julian dates in dynamical time (TT) or hours t from the
// epoch T0 of the polynomials. Results go back to UT as T0 - DeltaT/86400 + t/24.
//
// Calling order: construct; set m_DeltaT (seconds); ComputeElements at the list time converted to
// dynamical time (list time + DeltaT/86400); then LocalCircumstances, ShadowAxisPoint or
// TraceCurves. One engine serves one computation at a time: it caches its polynomials and its
// last evaluation.
#pragma once

#include "EclipseBodies.h"
#include "EclipseLineList.h"

#include <cstdint>
#include <vector>

class CBinaryReader;
class CBinaryWriter;
class CObserverDoc;
class CSolarSystem;

// The instantaneous Besselian elements.
struct BesselianElements {
    double x = 0, y = 0;    // the shadow axis on the fundamental plane, Earth radii
    double mu = 0;          // Greenwich hour angle of the axis (of the mean equinox), 0..2 pi
    double d = 0;           // declination of the axis
    double l1 = 0, l2 = 0;  // radii of penumbra and umbra on the plane; l2 < 0 umbra, > 0 antumbra
    double f1 = 0, f2 = 0;  // half-angles of the penumbral and umbral cones
};

// Curve kinds of EclipseCurvePoint::kind.
enum EclipseCurveKind : int16_t {
    kCurveCentral = 0,
    kCurveTotalNorth = 1,
    kCurveTotalSouth = 2,
    kCurvePartialNorth = 3,
    kCurvePartialSouth = 4,
    kCurveMagnitudeNorth = 5,
    kCurveMagnitudeSouth = 6,
    kCurveHorizonMaximum = 7,
    kCurveRisingSetting = 8,
    kCurveOutline = 9,
};

// One point of the eclipse map. Fields not used by a kind are 0.
struct EclipseCurvePoint {
    int16_t kind = 0;
    int16_t pen = 0;         // 0: begins a polyline; 1: continues it
    int16_t parameter = 0;   // percent (kinds 5, 6); minute of the UT day 0..1439 (kind 9)
    double time = 0;         // kinds 0..6: Julian date TT; kind 7: the ordering angle E; else 0
    double longitude = 0;    // west positive, (-pi, pi]
    double latitude = 0;     // geographic
    double duration = 0;     // kind 0: central duration, s (negative total, positive annular)
    double width = 0;        // kind 0: path width, km
    double sunAltitude = 0;  // kind 0: degrees
    double ratio = 0;        // kind 0: Moon/Sun apparent diameter ratio
};

// Indices of the five instants of SolarEclipseLocalCircumstances.
enum SolarEclipseInstant { kSolarMaximum = 0, kSolarC1 = 1, kSolarC2 = 2, kSolarC3 = 3, kSolarC4 = 4 };

struct SolarEclipseLocalCircumstances {
    uint8_t visible = 0;
    uint8_t total = 0;
    uint8_t annular = 0;
    double magnitude = 0;
    double ratio = 0;              // Moon's to Sun's apparent diameter
    double time[5] = {};           // hours from T0: maximum, C1, C2, C3, C4
    double positionAngle[5] = {};  // of the Moon's centre from the Sun's, 0..2 pi
    double sunAltitude[5] = {};    // radians, no refraction
};

class CSolarEclipse {
public:
    // Engine of a single computation: empty line list, settings from the profile.
    CSolarEclipse();
    // Engine of a world map (the argument only selects this form): the line list of
    // "data\default.EclipseLine", or the built-in default list when that file is missing,
    // unreadable or foreign; settings from the profile.
    struct WorldMap {};
    explicit CSolarEclipse(WorldMap);

    // Profile section "Eclipse": "KPenumbra", "KUmbra" (text, C locale), "MoonLong", "MoonLat"
    // (integers, thousandths of an arcsecond).
    void LoadSettings();
    void SaveSettings() const;

    // The engine's block of the world-map file: DeltaT, KPenumbra, KUmbra, MoonLong, MoonLat as
    // doubles; int16 n; n EclipseLineEntry. Reading replaces the settings and the line list and
    // makes the elements and curves stale; a short, negative-count or non-finite block throws
    // CFileFormatError and changes nothing.
    void ReadMapFile(CBinaryReader& file);
    void WriteMapFile(CBinaryWriter& file) const;

    // The elements at one instant, jd in TT. The Moon correction (MoonLong, MoonLat) is applied.
    // Elements of places that are not finite numbers are NaN.
    BesselianElements BesselianElementsAt(CObserverDoc& doc, CSolarSystem& ss, double jd);
    BesselianElements BesselianElementsAt(CObserverDoc& doc, const EclipseBodyPlaces& places, double jd);

    // Fits the polynomials around jd (TT); nothing while the elements are fitted. Afterwards
    // m_ElementsValid tells whether there is an eclipse.
    void ComputeElements(CObserverDoc& doc, CSolarSystem& ss, double jd);
    void ComputeElements(CObserverDoc& doc, const EclipseEphemeris& ephemeris, double jd);

    // Evaluates the polynomials at t hours from T0 into the m_e* fields.
    void EvaluateElements(double t);

    // The circumstances at the observer's place. False when the elements are not valid or an
    // iteration needs a 100th step; true otherwise (visible may be 0).
    bool LocalCircumstances(CObserverDoc& doc, SolarEclipseLocalCircumstances& result);

    // The geographic point of the shadow axis at the instant x = 0: longitude west positive in
    // (-pi, pi], geographic latitude. False when the elements are not valid, the instant is not
    // found or the axis misses the Earth.
    bool ShadowAxisPoint(double& longitude, double& latitude);

    // Traces the curves of the line list into m_Points (EclipseCurves.cpp): nothing unless the
    // elements are valid and the curves not yet traced.
    void TraceCurves();
    void TraceLimitCurve(int kind, int parameter);
    void TraceHorizonMaximum();
    void TraceRisingSetting();
    void TraceOutlines(int minutes);

    // ---- State (public: the world map's layers and dialogs read it) ----
    std::vector<EclipseLineEntry> m_Lines;
    std::vector<EclipseCurvePoint> m_Points;
    uint8_t m_ElementsValid = 0;
    // Settings.
    double m_DeltaT = 0;                                   // seconds; set by the owner
    double m_KPenumbra = 0.2725076, m_KUmbra = 0.2725076;  // Moon's radius, Earth radii
    double m_MoonLong = 0.5, m_MoonLat = -0.25;            // arcseconds added to the Moon's place
    // Epoch and sampled interval, Julian dates TT.
    double m_T0 = 0, m_FirstSampleJD = 0, m_LastSampleJD = 0;
    // Cubics in t (hours from T0), coefficients of t^0..t^3.
    double m_X[4] = {}, m_Y[4] = {}, m_D[4] = {}, m_L1[4] = {}, m_L2[4] = {}, m_Mu[4] = {};
    double m_TanF1 = 0, m_TanF2 = 0;  // at the epoch
    uint8_t m_ElementsFitted = 0, m_CurvesTraced = 0, m_HasCentralLine = 0;
    double m_Theta = 0;  // the Earth's rotation during DeltaT, radians
    // The last evaluation (derivatives per hour).
    double m_ex = 0, m_ey = 0, m_ed = 0, m_emu = 0, m_el1 = 0, m_el2 = 0;
    double m_exp = 0, m_eyp = 0, m_emup = 0, m_edp = 0;
    double m_esind = 0, m_ecosd = 0;

private:
    struct Observer;
    struct Step;
    void StepAt(double t, const Observer& o, Step& s);
};

// Default settings and constants shared with the lunar engine.
inline constexpr double kEclipseDefaultK = 0.2725076;
inline constexpr double kEclipseDefaultMoonLong = 0.5;   // arcseconds
inline constexpr double kEclipseDefaultMoonLat = -0.25;  // arcseconds

// The Moon correction: the place is taken to the ecliptic of date (mean obliquity eps), moonLong
// and moonLat (arcseconds) are added to its longitude and latitude, and it is taken back. Nothing
// is done when both are 0.
void CorrectMoonPlace(double eps, double moonLong, double moonLat, double& ra, double& dec);

// Sorts a traced curve by the points' time field; points of equal time keep their order (the
// order in which the tracer found them), so that a tracing is reproducible.
void SortEclipseCurve(std::vector<EclipseCurvePoint>& curve);

// "MoonLong" and "MoonLat" of profile section "Eclipse", arcseconds (stored in thousandths;
// defaults 0.5 and -0.25).
void ReadEclipseMoonCorrection(double& moonLong, double& moonLat);
