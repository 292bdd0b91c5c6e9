// The daily events of one local day at the observer's place: rise, transit and set of the Sun, the
// Moon and (optionally) the planets, and (optionally) the beginning and end of civil, nautical and
// astronomical twilight, sorted by time. Times are hours of the local day; an event outside
// 0 <= t < 24 (no event, or one of the next day) is left out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CObserverDoc;
class CSolarSystem;

// Event numbers: 0 sunrise, 1 Sun transit, 2 sunset, 3..5 civil, nautical, astronomical twilight
// begins, 6..8 they end, 9..11 moonrise, Moon transit, moonset, then for Mercury .. Pluto (bodies
// 1, 2, 4 .. 9) three each: rises, transits, sets.
struct DailyEvent {
    int32_t number = 0;
    double time = 0;  // hours of the local day
};
constexpr int kDailyEventCount = 36;

// Everything computed for a day: twilight (civil, nautical, astronomical) and rise, transit and set
// of the ten bodies in BodyIndex order (-999 none).
struct DailyEventTimes {
    double morning[3] = {-999, -999, -999};
    double evening[3] = {-999, -999, -999};
    double rise[10], transit[10], set[10];
    DailyEventTimes();
};

// The times of the local day of jd (UT, any instant of the day).
DailyEventTimes ComputeDailyEventTimes(double jd, CObserverDoc& observer, CSolarSystem& solarSystem);
// The events in time order (at most 36).
std::vector<DailyEvent> CollectDailyEvents(const DailyEventTimes& times, bool showTwilight, bool showPlanets);
// The text of an event number (English, UTF-8).
std::string DailyEventText(int number);
// "%02d:%02d" of t rounded to the minute; 23:59:40 gives 24:00 (the date does not change).
std::string DailyEventTimeText(double t);
// The UT Julian date of an event at t hours of the local day that holds jd (UT); timeDifference
// in days (UT - local).
double DailyEventJulianDate(double jd, double timeDifference, double t);
