// The phenomena of Jupiter's Galilean satellites over a period (transits, shadow transits,
// occultations and eclipses, each beginning and end) and the transits of the Great Red Spot across
// Jupiter's central meridian.
//
// Satellite phenomena: the satellites' state flags (1 transit, 2 occultation, 4 shadow transit,
// 8 eclipse) are sampled every 5 minutes; each change is located by bisection until the bracket is
// at most 30 seconds wide, the event time being the last midpoint (within 18.75 s of the change
// for a 5-minute step). A satellite passing from eclipse straight into occultation stays hidden:
// one disappearance and one reappearance bracket the whole hidden time. A phenomenon shorter than
// a step can be missed.
//
// Red Spot transits: the System II central meridian less the spot's longitude, in (-180, 180],
// sampled every 4 hours; a rise through 0 is a transit, timed by linear interpolation; the jump
// from +180 to -180 is not one.
//
// Times are Julian dates in dynamical time (TT).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CObserverDoc;
class CSolarSystem;

struct JupiterEvent {
    double JD = 0;          // TT
    int16_t satellite = 0;  // 0 Io .. 3 Callisto; -1 a Red Spot transit
    int16_t type = 0;       // 0..8 (JupiterEventName)
};

enum JupiterTimeBase : int { kJupiterLMT = 0, kJupiterUT = 1, kJupiterTDT = 2 };

// The satellites' state at an instant: what the search samples.
class CJupiterStateSource {
public:
    virtual ~CJupiterStateSource() = default;
    // The four flag words at jd (TT).
    virtual void Flags(double jd, int32_t flags[4]) = 0;
    // The System II central meridian less the Red Spot's longitude at jd (TT), degrees (-180, 180].
    virtual double RedSpotMeridian(double jd) = 0;
};

// The chart's own solar system as the source. Its Jupiter block is marked stale by each sample,
// so that the chart computes its own time again afterwards.
class CSolarSystemJupiterSource : public CJupiterStateSource {
public:
    CSolarSystemJupiterSource(CSolarSystem& solarSystem, CObserverDoc& observer)
        : m_SolarSystem(solarSystem), m_Observer(observer) {}
    void Flags(double jd, int32_t flags[4]) override;
    double RedSpotMeridian(double jd) override;

private:
    CSolarSystem& m_SolarSystem;
    CObserverDoc& m_Observer;
};

// The search's progress: bar position 0..100, the text of the current search (0 satellites,
// 1 Red Spot), the count of events of that search.
class CJupiterProgress {
public:
    virtual ~CJupiterProgress() = default;
    virtual void SetPhase(int phase) = 0;
    virtual void SetPosition(int percent) = 0;
    virtual void SetCount(int events) = 0;
};

class CJupiterEventSearch {
public:
    // Reads the profile section "JupEvents" (CalcLength 7, TimeBase 0, EventSat 1, EventGRS 0).
    CJupiterEventSearch();
    void SaveSettings() const;

    // The start instant (TT) from the date in the time base.
    double StartJulianDate(CObserverDoc& observer) const;
    // Empties the list and the title, then searches what is ticked from the start date.
    void Search(CObserverDoc& observer, CJupiterStateSource& source, CJupiterProgress* progress = nullptr);
    // The two searches from jd0 (TT) over `days`, appending to Events.
    void SearchSatellites(double jd0, int days, CJupiterStateSource& source, CJupiterProgress* progress);
    void SearchRedSpot(double jd0, int days, CJupiterStateSource& source, CJupiterProgress* progress);

    // The default results title: "Jupiter satellite events " and the first and last day of the
    // period, "%02d %s %4d%s%s" each (UTF-8, locale month names).
    std::string DefaultTitle() const;
    // "%4d%s%s %s %02d %02d:%02d": the event time in the time base, rounded to the minute, with "BC".
    std::string TimeText(double jd, CObserverDoc& observer, bool forFile) const;
    // The time column header: "Time" and "(LMT)", "(UT)" or "(TDT)".
    std::string TimeHeader() const;
    // The table file text (Windows-1252) of the events in their order.
    std::string TableText(const std::string& titleUtf8, const std::vector<JupiterEvent>& events,
                          CObserverDoc& observer) const;

    // ---- State ----
    int Year = 2000, Month = 1, Day = 1;  // astronomical year
    int TimeBase = kJupiterLMT;
    int CalcLength = 7;  // days
    bool EventSat = true, EventGRS = false;
    bool DateChosen = false;
    std::vector<JupiterEvent> Events;
    std::string Title;   // UTF-8
    double StartJD = 0;  // TT
};

// The name of event type 0..8.
const char* JupiterEventName(int type);
// "I" .. "IV", "n/a" for -1.
const char* JupiterSatelliteText(int satellite);
// Sorts by column 0 time, 1 satellite, 2 event name (case-insensitive), times the direction.
void SortJupiterEvents(std::vector<JupiterEvent>& events, int column, int direction);
