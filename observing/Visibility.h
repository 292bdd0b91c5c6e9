// Visibility planning: for every target of a target list, when during the coming night it stands
// best within an observing window and where it stands at a chosen moment, with the night's Sun,
// twilight and Moon; and the darkness times of a range of nights.
//
// Hours. Event times are hours of the observer's local civil day (local midnight 0), -999 for no
// event. On the night axis the night runs from 12 (local noon of day 1, the date on which the
// evening falls) to 36 (local noon of day 2); 24 is the local midnight between them.
//
// Everything here is computed without a display, from the observer, the solar system, the comet
// and asteroid catalogues, the horizon profile and the lookups of stars and deep-sky objects that
// the caller passes in.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CObserverDoc;
class CSolarSystem;
class CCometCatalog;
class CAsteroidCatalog;
class CHorizonProfile;

constexpr double kNoTime = -999.0;

// How dark the sky gets: 0 day, 1 civil twilight (Sun 0 to -6 degrees), 2 nautical (-6 to -12),
// 3 astronomical (-12 to -18), 4 night (below -18).
using TwilightLevel = int;

// 0 never sets (circumpolar), 1 never rises, 2 rises and sets.
enum VisibilityState : uint8_t { kNeverSets = 0, kNeverRises = 1, kRisesAndSets = 2 };

// The Sun's and the Moon's events of one local day (UT Julian date of any instant of it).
struct DayEvents {
    double morning[3] = {kNoTime, kNoTime, kNoTime};  // Sun's centre at -6, -12, -18 degrees
    double evening[3] = {kNoTime, kNoTime, kNoTime};
    double sunRise = kNoTime, sunSet = kNoTime, sunTransit = kNoTime;
    double moonRise = kNoTime, moonSet = kNoTime, moonTransit = kNoTime;
    // Neither moonrise nor moonset in the day and the Moon above the horizon: up all day.
    bool moonAlwaysUp = false;
};
DayEvents ComputeDayEvents(double jdUT, CObserverDoc& observer, CSolarSystem& solar);

// The moonless astronomical darkness of a night from day 1's and day 2's events.
struct DarkInterval {
    bool evening = false;  // darkness before midnight: from eveningStart to eveningLimit
    bool morning = false;  // darkness after midnight: from morningStart to morningEnd
    double eveningStart = kNoTime, eveningLimit = kNoTime;
    double morningStart = kNoTime, morningEnd = kNoTime;
    bool Any() const { return evening || morning; }
};
DarkInterval ComputeDarkInterval(const DayEvents& day1, const DayEvents& day2);
// "hh:mm - hh:mm", or empty when the night has no darkness.
std::string DarkIntervalText(const DarkInterval& dark);
// End of evening astronomical twilight of the night (day 1's, or day 2's when it fell after
// midnight); kNoTime when none.
double EveningTwilightEnd(const DayEvents& day1, const DayEvents& day2);

// A time of day as "%02d:%02d" after adding 1/2880 hour (half a minute) and truncating; "--:--"
// for a negative time. wrap24 takes 24 off once when the rounded time reaches 24.
std::string FormatHour(double hours, bool wrap24 = false);

// Whole degrees for the lists: the nearest whole degree (halves upward), and a printf format of
// one int followed by the degree sign (UTF-8).
int NearestDegree(double degrees);
std::string FormatDegrees(const char* format, int degrees);

// The night that belongs to a chart time.
struct NightData {
    double chartJD = 0;                               // UT
    int markYear = 2000, markMonth = 1, markDay = 1;  // the chart's local date
    double midnightUT = 0, midnightTT = 0;            // local midnight between day 1 and day 2
    double last = 0;                                  // local apparent sidereal time there, radians
    double latitude = 0, sinLat = 0, cosLat = 1;
    std::array<double, 25> moonAltitude{};  // degrees, refracted, hours 12..36
    double moonFraction = 0;                // illuminated fraction at midnight
    DayEvents day1, day2;
    bool sunUpAtMidnight = false;  // computed only when day 1 has neither sunrise nor sunset
    TwilightLevel brightest = 0, darkest = 4;
    DarkInterval dark;
    // Times only; the pages put their labels before them. darkText is empty when there is no
    // darkness.
    std::string sunsetText, twilightEndText, darkText, twilightStartText, sunriseText;
};

// Fills the night of the chart time chartJD (UT). Local midnight is floor(local JD) + 0.5: a chart
// time before local noon belongs to the night that ended that morning.
NightData ComputeNightData(CObserverDoc& observer, CSolarSystem& solar, double chartJD);
// Brightest and darkest level of day 1's night from its events.
void ComputeNightLevels(const DayEvents& day1, bool sunUpAtMidnight, TwilightLevel& brightest,
                        TwilightLevel& darkest);
// Puts day 1's and day 2's times on the night axis (after the texts were made).
void NormaliseNightAxis(NightData& night);

// The place (radians, of date) at hourOffset hours (solar time) from the night's local midnight:
// altitude (refracted when above -0.1 rad and the refracted value is not negative) and azimuth from
// north through east, in degrees.
void AltAzAtHour(const NightData& night, CObserverDoc& observer, double hourOffset, double ra, double dec,
                 double& altitude, double& azimuth);
// Compass point of an azimuth in degrees: 0 N .. 7 NW; the text is set.
int CompassPointName(double azimuth, std::string& text);
VisibilityState ComputeVisibilityState(double latitude, double dec);

struct VisibilityElement {
    std::string name;  // at most 31 characters
    std::string typeText;
    int type = 9999;
    int observedYear = 0, observedMonth = 0, observedDay = 0;
    int catalogueIndex = -1;  // body index, or comet or asteroid index
    double bestAltitude = 0, bestHorizonAltitude = 0, bestAzimuth = 0;
    double rise = kNoTime, set = kNoTime, transit1 = kNoTime, transit2 = kNoTime, nightTransit = kNoTime;
    double bestTime = 0;
    double ra = 0, dec = 0;
    double currentAltitude = 0, currentAzimuth = 0, currentHorizonAltitude = 0;
    bool observed = false;
    bool solarSystem = false;
    VisibilityState state = kRisesAndSets;
    int constellation = -1;
};

struct TargetInput {
    std::string name;
    int type = 9999;
    bool observed = false;
    int day = 0, month = 0, year = 0;
};

// Where the planner finds what it places.
struct PlanningSources {
    CObserverDoc* observer = nullptr;
    CSolarSystem* solar = nullptr;
    CCometCatalog* comets = nullptr;  // null: comets are not found
    CAsteroidCatalog* asteroids = nullptr;
    const CHorizonProfile* horizon = nullptr;  // null: a flat horizon
    // Star by name; object by name and type (places of date, radians).
    std::function<bool(const std::string& name, double& ra, double& dec)> findStar;
    std::function<bool(const std::string& name, int type, double& ra, double& dec)> findObject;
};

// One element per target whose place can be found, in list order.
std::vector<VisibilityElement> BuildElements(const NightData& night, const PlanningSources& sources,
                                             const std::vector<TargetInput>& targets);

// The observing window of the best-visibility page.
struct WindowOptions {
    int startOption = 0;    // 0 an event, 1 a fixed time
    int standardStart = 0;  // 0 sunset, 1 end of civil, 2 nautical, 3 astronomical twilight
    int startHour = 18, startMin = 0;
    int endOption = 0;
    int standardEnd = 0;  // 0 sunrise, 1 start of civil, 2 nautical, 3 astronomical twilight
    int endHour = 6, endMin = 0;
};
// Start E and end M on the night axis (after NormaliseNightAxis).
void ComputeObservingWindow(const NightData& night, const WindowOptions& options, double& start, double& end);

// The place of an element at a night-axis time (solar-system bodies recomputed there).
void AltAzAtNightTime(const NightData& night, const PlanningSources& sources,
                      const VisibilityElement& element, double t, double& altitude, double& azimuth);
// The best time of an element in the window [start, end]; altAt gives the altitude at a night time.
double ChooseBestTime(const VisibilityElement& element, double start, double end,
                      const std::function<double(double t)>& altAt);
// Best time, altitude, azimuth and altitude above the horizon profile of the element.
void ComputeBestPlace(const NightData& night, const PlanningSources& sources, double start, double end,
                      VisibilityElement& element);
// Current altitude, azimuth and altitude above the horizon at hour offset dh from midnight;
// solar-system bodies get their place of that moment.
void ComputeCurrentPlace(const NightData& night, const PlanningSources& sources, double dh,
                         VisibilityElement& element);
// The element's altitude at the 25 whole hours 12..36.
std::array<double, 25> ComputeTargetCurve(const NightData& night, const PlanningSources& sources,
                                          const VisibilityElement& element);
// The horizon profile's altitude at an azimuth in degrees (truncated to a whole degree).
int HorizonAltitudeAt(const CHorizonProfile* horizon, double azimuth);

// The moment of the current page as hour, minute, second of local time, and back: the moment as
// a UT Julian date from hour, minute, second (12:00 and later is the evening of day 1).
void MomentToClock(const NightData& night, double jd, int& hour, int& minute, int& second);
double ClockToMoment(const NightData& night, int hour, int minute, int second);

// ---- Darkness times of a range of nights ----
struct DarknessRow {
    int year = 0, month = 0, day = 0;                               // the date on which the evening falls
    int weekday = 0;                                                // 0 Sunday .. 6 Saturday
    std::string sunset, twilightEnd, dark, twilightStart, sunrise;  // dark empty: no darkness
    double darkStartJD = -1;  // UT Julian date at which darkness begins; -1 none
};
// The nights from the start date to the end date (astronomical years); rows from JD0 while
// L < JD1 + 0.1.
std::vector<DarknessRow> ComputeDarknessRows(CObserverDoc& observer, CSolarSystem& solar, int startYear,
                                             int startMonth, int startDay, int endYear, int endMonth,
                                             int endDay);
// The check of a darkness range: 0 good; 1 the end lies before the start; 2 the span is three years
// or more.
int CheckDarknessRange(int startYear, int startMonth, int startDay, int endYear, int endMonth, int endDay);
// The check of one date of the darkness options (month 1..12; the year as typed, with bc set for a
// year before Christ): 0 good; 1 the day is not in the month (daysInMonth tells how many there
// are; day 0 included); 2 the date lies before 1 January 4713 BC.
int DarknessDateProblem(int day, int month, int year, bool bc, int& daysInMonth);
// The date shown first in the darkness table for a local time: the previous date before 06:00.
void DarknessDefaultDate(double localJD, int& year, int& month, int& day);

// ---- The night chart's twilight bands ----
struct NightBand {
    double start = 12, end = 36;  // night axis
    TwilightLevel level = 0;
};
// The bands from noon to noon in drawing order (later bands are drawn over earlier ones).
std::vector<NightBand> NightChartBands(const NightData& night);
