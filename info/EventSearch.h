// The event search: within a period, the moments of conjunctions, oppositions and quadratures
// (in ecliptic longitude or in right ascension), least and greatest separations, least and
// greatest distances from the Earth, equinoxes and solstices, phases of the Moon, stationary
// points, extremes of declination, perihelia and aphelia of one or two objects.
//
// The search steps through the period at a fixed interval, keeps the three latest samples
// (t - 2s, t - s, t) and tests them for a sign change or a local extreme; the moment is estimated
// by interpolation (Meeus, Astronomical Algorithms, ch. 3):
//   - crossings: the zero of the parabola through the three samples, found by Meeus' iteration
//     (3.5), at most 50 iterations;
//   - extremes of separation and distance: a 21-point grid around the middle sample, halved up
//     to 40 times until the best value changes by less than 1" (separation) or 1e-6 of itself
//     (distance), then the vertex of the parabola through the best point and its neighbours;
//   - stationary points, declination extremes, perihelia and aphelia: the vertex of the parabola
//     through the three samples.
// A refinement that meets a zero or non-finite denominator, a sample that is not a number, or
// lands outside the samples it started from, gives no event rather than a wrong one. Where VSOP87
// gives the planets (before 1900 and after 2099) the scan samples them interpolated between nodes
// of the series, and only the steps that show an event are sampled and tested again on the full
// series: the same events, many times faster.
//
// The estimate is then refined on the full positions: the quantity the samples test (or, for an
// extreme, its rate) is brought to zero by secant steps from the estimate, to 0.1 s. A parabola
// through samples a day apart misses the Moon's phases by up to a minute and its declination
// extremes and the planets' stations by minutes; refined, every type gives the same moment, to a
// fraction of a second, whatever the step. Where the refinement fails (no convergence within its
// steps, or a zero more than one step from the estimate) the estimate stands.
//
// Times are Julian dates in dynamical time (TT); the results are shown in UT. Positions come from
// an EventSources: planets from the solar system, comets and asteroids from their catalogues,
// stars and other objects by name through two lookups the chart provides.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CAsteroidCatalog;
class CCometCatalog;
class CObserverDoc;
class CSolarSystem;
struct BodyEphemeris;

// One found event. Which fields a type fills is listed with the event types.
struct AstroEvent {
    double JD = 0;           // TT
    double separation = 0;   // radians (types 0, 1, 2, 6)
    double distance = 0;     // geocentric, AU (the Moon km); type 15 heliocentric, AU
    double elongation = 0;   // radians
    double declination = 0;  // apparent, radians
    std::string description;
};

// The kinds of the two object slots, in the order of the dialog's kind lists.
enum SearchObjectKind : int {
    kSearchPlanet = 0,  // index: BodyIndex
    kSearchComet = 1,   // index: in the comet catalogue's place list
    kSearchAsteroid = 2,
    kSearchStar = 3,     // by name
    kSearchDeepSky = 4,  // by name, any object type
};
constexpr int kSearchKindCount = 5;

// One entry of the event type table: its name (the dialog's list, the results' type), how many
// objects the user chooses, and which result columns it shows.
struct EventTypeEntry {
    const char* name;
    int objects;
    bool separation, distance, description, elongation, declination;
};
constexpr int kEventTypeCount = 16;
// 16 entries and an end entry with an empty name.
extern const EventTypeEntry EventTypeTable[kEventTypeCount + 1];

// Where the search reads positions. The two lookups give a J2000-based apparent place of date
// (radians) at a TT Julian date, false when the name is not known; type is an ObjectType (8 star,
// 0 any).
struct EventSources {
    CObserverDoc* observer = nullptr;
    CSolarSystem* solarSystem = nullptr;
    CCometCatalog* comets = nullptr;
    CAsteroidCatalog* asteroids = nullptr;
    std::function<bool(const std::string& name, double jdTT, double& ra, double& dec)> starAtEpoch;
    std::function<bool(const std::string& name, int type, double jdTT, double& ra, double& dec)>
        objectAtEpoch;
};

// What a running search reports: the progress bar (0..100), the number of events so far; and
// whether the user asked it to stop (the search then ends after the current step, keeping what it
// found).
class CEventProgress {
public:
    virtual ~CEventProgress() = default;
    virtual void SetPosition(int percent) = 0;
    virtual void SetCount(int events) = 0;
    virtual bool StopRequested() { return false; }
};

class CEventSearch {
public:
    CEventSearch();

    // Empties the list, runs the finder of the type and returns whether it found an event. A type
    // outside 0..15 finds nothing (the caller reports kUnknownTypeMessage).
    bool Search(EventSources& sources, CEventProgress* progress = nullptr);
    // Recomputes the start Julian date and the duration in days from the criteria.
    void UpdateDerived();

    // The place of an object at jdTT into rec.ra and rec.dec: apparent of date, or, unless
    // equatorial, ecliptic longitude and latitude on the mean obliquity of date. Stars and other
    // objects get distance, radius vector and elongation 0. False, with RA and Dec -9999, when the
    // object is not found or has no place.
    static bool ComputePosition(EventSources& sources, double jd, int kind, int index,
                                const std::string& name, BodyEphemeris& rec, bool equatorial);
    // The same place without the rest of the record, as the samples take it: the Sun, the Moon and
    // the planets through their apparent places alone. False (RA and Dec -9999) as above.
    static bool ComputePlace(EventSources& sources, double jd, int kind, int index, const std::string& name,
                             double& ra, double& dec, bool equatorial);
    // The display name of the validated object of slot 0 or 1 (UTF-8).
    std::string ObjectName(const EventSources& sources, int slot) const;

    // ---- Criteria (kept between searches) ----
    bool DateInitialised = false;
    int StartDay = 1, StartMonth = 1, StartYear = 2000;  // astronomical year
    int EventType = 0;
    int SlotKind[2] = {kSearchPlanet, kSearchPlanet};
    std::string SlotText[kSearchKindCount][2];  // UTF-8, per kind and slot
    int ObjectKind[2] = {kSearchPlanet, kSearchPlanet};
    int ObjectIndex[2] = {0, 0};
    std::string ObjectNames[2];  // UTF-8 (kinds 3 and 4)
    int DurationYears = 1, DurationExtraDays = 0;
    int DurationDays = 365;  // trunc(years x 365.25 + days)
    int StepDays = 1, StepHours = 0;
    double StartJD = 0;  // 0 h of the start date, taken as TT
    std::string ResultsTitle;

    // ---- How the scan samples ----
    // Where VSOP87 serves, the scan samples interpolated planets (see StepThrough); off, every
    // sample comes from the full series (the reference the interpolated scan is held to).
    bool InterpolatedScan = true;

    // ---- Results ----
    std::vector<AstroEvent> Events;
    bool Stopped = false;      // the last search was stopped by the user
    bool HasSearched = false;  // a search has run (its list, maybe empty, can be shown)

    static constexpr const char* kUnknownTypeMessage = "Unknown event search type.";
    static constexpr const char* kNoEventMessage = "No event was found in the specified period.";

    // ---- Finders (each appends to Events; true when at least one was found) ----
    bool FindConjunctions(EventSources& sources, bool equatorial);
    bool FindMinSeparations(EventSources& sources);
    bool FindPerigees(EventSources& sources);
    bool FindOppositions(EventSources& sources, bool equatorial);
    bool FindMaxSeparations(EventSources& sources);
    bool FindEquinoxesSolstices(EventSources& sources);
    bool FindApogees(EventSources& sources);
    bool FindQuadratures(EventSources& sources, bool equatorial);
    bool FindMoonPhases(EventSources& sources);
    bool FindStationaryPoints(EventSources& sources, bool equatorial);
    bool FindDeclinationExtremes(EventSources& sources);
    bool FindPerihelionAphelion(EventSources& sources);

    double StepLength() const { return StepDays + StepHours / 24.0; }

private:
    struct Sample;
    // Steps through the period: sample(t, out) for t = start - 2s, start - s, start, ... end;
    // test(samples, t) after each new sample from the start on. Where the planets' places come
    // from VSOP87 the samples are taken on interpolated places, and a step whose test detects an
    // event is tested again on samples of the full series (see Detected).
    void StepThrough(EventSources& sources, const std::function<void(double, Sample&)>& sample,
                     const std::function<void(const Sample*, double)>& test);
    // Called by a test once its samples show an event, before it refines it: true when the
    // samples are the interpolated ones, and the test is to stop there (StepThrough then tests the
    // step again on the full series).
    bool Detected();
    bool Position(EventSources& sources, int slot, double jd, BodyEphemeris& rec, bool equatorial) const;
    bool Place(EventSources& sources, int slot, double jd, double& ra, double& dec, bool equatorial) const;
    // The difference of the two objects' longitudes (right ascensions when equatorial) as a
    // function of the time (TT), brought into (-pi, pi]; NaN where either has no place.
    std::function<double(double)> SlotDifference(EventSources& sources, bool equatorial) const;
    void Add(AstroEvent event);
    // The separation and extreme searches share their refinement.
    bool FindSeparationExtremes(EventSources& sources, bool minimum);
    bool FindDistanceExtremes(EventSources& sources, bool minimum);

    CEventProgress* m_Progress = nullptr;
    // A test on interpolated samples: looking for an event, or one was detected.
    enum class Probe { Off, Looking, Detected };
    Probe m_Probe = Probe::Off;
};

// ---- The refinements (Meeus, Astronomical Algorithms, ch. 3), exposed for testing ----

// The zero of the parabola through y1, y2, y3 at n = -1, 0, 1 (Meeus 3.5, iterated until the
// correction is at most 1e-5, at most 50 times). False for a zero or non-finite denominator, a
// non-finite value, no convergence, or a zero outside [-1, 1].
bool InterpolateZero(double y1, double y2, double y3, double& n);
// The vertex of the parabola through y1, y2, y3 at n = -1, 0, 1: n = -(a + b) / (2 (b - a)); false
// for a zero or non-finite denominator or a vertex outside [-1, 1].
bool InterpolateExtremum(double y1, double y2, double y3, double& n);
// The grid refinement of an extreme of f around centre with spacing h (see the top of this file).
// separation: the 1" stop and the separation start values, else the relative distance stop.
// False when a value is not a number or the 40 halvings run out.
bool RefineExtreme(const std::function<double(double)>& f, double centre, double h, bool minimum,
                   bool separation, double& T, double& value);
// The angle between two places (radians), the cosine clamped to [-1, 1].
double EventSeparation(double ra1, double dec1, double ra2, double dec2);

// ---- The refinement on the full positions ----

// The zero of f near the estimate, by secant steps (the first two points 0.001 day apart) until a
// step moves it by at most 1e-6 day, at most 20 steps. False, T left at the estimate, for a value
// that is not a number, a flat secant, no convergence, or a zero more than reach days from the
// estimate.
bool RefineZero(const std::function<double(double)>& f, double estimate, double reach, double& T);
// The rate of q at t, per day: the five-point central difference over t +- 0.05 and t +- 0.1 day;
// angle: q is an angle whose differences are brought into (-pi, pi].
double RateOf(const std::function<double(double)>& q, double t, bool angle);
