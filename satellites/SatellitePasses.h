// Pass prediction: every time a satellite rises above the observer's horizon, optionally only
// while it is sunlit and the observer is in darkness, and only when it climbs high enough.
//
// A pass list is a flat array: each pass is one header record followed directly by its position
// records in time order. The header holds the time of the first position, the values of the last
// position, the satellite index and minus the number of positions; the next header follows at
// 1 + n records after a header.
//
// The search steps the model once per minute of the search window and, inside a pass, once per
// position step. A position whose propagation fails (an unusable set, an orbit decayed beyond the
// model) counts as below the horizon: it never starts or extends a pass.
#pragma once

#include "SatelliteConstants.h"
#include "SatelliteElements.h"
#include "SatelliteGeometry.h"
#include "Sgp4Propagator.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SatellitePassRecord {
    double time = 0;       // UT Julian date (header: time of the first position)
    double altitude = 0;   // rad, refracted (header: copy of the last position's values)
    double azimuth = 0;    // rad, 0..2 pi
    double ra = 0;         // topocentric right ascension of date, rad
    double dec = 0;        // topocentric declination of date, rad
    double range = 0;      // km
    double rangeRate = 0;  // km/s
    int32_t satellite = 0;
    int32_t countOrState = 0;  // position: eclipse state; header: -n
    uint8_t selected = 0;      // header: 1 when the pass is to be drawn
};
using SatellitePassList = std::vector<SatellitePassRecord>;

// Index of the header of every pass of a list, in list order (the walk by -n). A damaged list
// (a count that is not negative or runs past the end) ends the walk.
std::vector<size_t> PassHeaders(const SatellitePassList& list);

// Visible passes start only while the Sun is below this elevation (rad).
inline constexpr double kPassDarkSunElevation = -6.0 * SatDegToRad;

// Where a satellite is at one instant, as the search needs it.
struct PassSample {
    bool valid = false;  // false: the propagation failed (counts as below the horizon)
    double elevation = 0, azimuth = 0, ra = 0, dec = 0, range = 0, rangeRate = 0;
    int eclipse = SatSunlit;
    // Below the horizon: how many of the following whole minutes the satellite surely stays below
    // it (0 when the model cannot tell). The elevation of such a sample is only known negative.
    int belowMinutes = 0;
};

// What the search asks of the orbit model; the real one propagates with SGP4/SDP4. Tests give
// their own.
class CPassModel {
public:
    virtual ~CPassModel() = default;
    // Chooses the satellite of the following calls.
    virtual void Select(int satellite) = 0;
    // The satellite's position at a UT Julian date, without its eclipse state.
    virtual PassSample At(double jd) = 0;
    // The eclipse state of the position of the last At (the search asks only above the horizon).
    virtual int LastEclipse() = 0;
    // Whether the model needs to hear of the minutes that the search leaves out after a sample's
    // belowMinutes (Skipped), and Skipped itself: called with each such minute that a plain minute
    // walk would have asked At for.
    virtual bool HearsSkippedMinutes() const { return false; }
    virtual void Skipped(double jd) { (void)jd; }
    // The step (days) between the positions of a pass, told by the search.
    virtual void SetPositionStep(double days) { (void)days; }
    // The Sun's elevation (rad) for the observer.
    virtual double SunElevation(double jd) = 0;
    // Whether the Sun is not above -6 degrees (dark enough for visible passes to start).
    virtual bool Dark(double jd) { return !(SunElevation(jd) > kPassDarkSunElevation); }
};

class CSgp4PassModel : public CPassModel {
public:
    CSgp4PassModel(const std::vector<SatelliteElements>& satellites, const GeodeticPoint& observer);
    void Select(int satellite) override;
    PassSample At(double jd) override;
    int LastEclipse() override;
    double SunElevation(double jd) override;
    void SetPositionStep(double days) override;
    bool HearsSkippedMinutes() const override { return m_Propagator.IsDeepSpace(); }
    void Skipped(double jd) override;
    // Far from -6 degrees the Sun's elevation tells for how many minutes either side the answer
    // stays the same (the elevation changes by less than 0.3 degrees a minute).
    bool Dark(double jd) override;
    // Whether a position well below the horizon tells how long the satellite stays below, and the
    // Sun's elevation how long darkness or daylight lasts (on by default; off, every minute is
    // propagated and the Sun worked out every minute).
    void SetSkipping(bool on) { m_Skipping = on; }

private:
    // The look angles of the position just propagated.
    PassSample Look(double jd, const EciVector& velocity);

    const std::vector<SatelliteElements>& m_Satellites;
    GeodeticPoint m_Observer;
    CSgp4Propagator m_Propagator;
    CSgp4Propagator m_SunPropagator;
    EciVector m_Position;
    double m_LastJD = 0;
    bool m_LastValid = false;
    bool m_LastAbove = false;  // the last position was above the horizon
    bool m_Skipping = true;

    // Of the selected satellite: the largest angle (rad) between the observer's and the
    // satellite's directions from the Earth's centre at which it can be above the horizon, and the
    // largest rate (rad per minute) at which that angle can shrink; 0 when not known.
    double m_VisibleAngle = 0;
    double m_AngleRate = 0;
    // Whether the observer's distance from the orbit's plane bounds the minutes below as well
    // (near-Earth, near-circular orbits whose perigee is clear of the air).
    bool m_PlaneBound = false;

    // The observer's meridian and the Sun's position at the instants of earlier positions, shared
    // by all satellites (whose passes often run on the same times, as geostationary ones from the
    // start of a search do):
    // a table indexed by the time in position steps, so that a walk reads it in order, each entry
    // kept until another time takes its place.
    struct InstantEntry {
        double jd = -1.0;
        bool sunKnown = false;
        EciVector sun;
        CSgp4Propagator::Meridian meridian;
    };
    // The entry of an instant, its meridian known.
    InstantEntry& Instant(double jd);
    const EciVector& SunAt(double jd);
    std::vector<InstantEntry> m_Instants;
    double m_StepsPerDay = 5760.0;

    // The Sun at whole minutes of the Julian date (minute m at m / 1440), shared by all
    // satellites, and between them, interpolated: a Sun within 1e-10 rad of the instant's, which
    // settles the eclipse state of every position surely in sunlight (SurelySunlit) without the
    // Sun of its own instant.
    // No minute SunNear asks for (it asks only within 1e15 minutes of the epoch of Julian dates).
    static constexpr int64_t kNoMinute = INT64_MIN;
    struct MinuteSun {
        int64_t minute = kNoMinute;
        EciVector sun;
    };
    const EciVector& SunAtMinute(int64_t minute);
    EciVector SunNear(double jd);
    std::vector<MinuteSun> m_MinuteSuns;
    // The two minutes SunNear interpolated between last (none at first).
    int64_t m_NearMinute = kNoMinute;
    EciVector m_NearA, m_NearB;

    // Dark's last answer and the times (UT Julian dates) between which it holds; none at first.
    bool m_SunDark = false;
    double m_SunFrom = 1.0, m_SunUntil = 0.0;
};

struct PassSearchSettings {
    bool visibleOnly = true;
    bool minAltitudeFlag = true;
    double minAltitudeDeg = 10;
    int positionInterval = 15;  // seconds
};

enum class PassSearchStatus {
    Done,
    Abandoned,  // the element age warning was not answered with Yes: the list is empty
    TooLong,    // more than kMaxPassPositions positions: the passes found before are kept
};

// A search keeps at most this many positions (999 days of a geostationary satellite every second
// would otherwise exhaust memory).
inline constexpr size_t kMaxPassPositions = 2000000;
inline constexpr const char* kPassListTooLong =
    "The pass list is too long. Please choose a longer position interval or a shorter period.";

// The element age warning: asked at most once per search when `warn` is set and the age exceeds
// maxAgeDays; `ask` gets the age in whole days and returns true to go on.
struct ElementAgeCheck {
    bool warn = false;
    int maxAgeDays = 30;
    std::function<bool(int days)> ask;
};

// Days between a time and an element set's epoch, rounded to the nearest day for the message.
int ElementAgeDays(double jd, const SatelliteElements& satellite);

class CSatellitePassSearch {
public:
    CSatellitePassSearch(CPassModel& model, const std::vector<SatelliteElements>& satellites,
                         const PassSearchSettings& settings);

    // One satellite from `start` (UT Julian date of local noon) for `days` days. With the visible
    // option a pass starts only in a minute when the Sun is below -6 degrees and the satellite is
    // sunlit.
    PassSearchStatus SearchSelected(int satellite, double start, int days, const ElementAgeCheck& age,
                                    SatellitePassList& list);
    // Every satellite over 24 hours from `start`; minutes from windowStart to windowEnd start
    // passes, whose walks are bounded by start and start + 1. The passes are merged by start time,
    // earlier satellites first among equal times.
    PassSearchStatus SearchAll(double start, double windowStart, double windowEnd, const ElementAgeCheck& age,
                               SatellitePassList& list);

    // Positions recorded by the last search (models' calls inside passes), for tests and benchmarks.
    size_t ModelCalls() const { return m_ModelCalls; }

private:
    // The position at t as a record; false when it cannot be part of a pass (below the horizon,
    // a failed propagation, or in shadow with the visible option).
    bool Record(double t, SatellitePassRecord& record);
    // Leaves out the m_BelowMinutes minutes after minute k of the walk from base (up to `last`),
    // telling the model of those a plain walk would have propagated; returns the new k.
    int64_t SkipBelow(double base, int64_t k, double last);
    // The pass around t0; false when the position limit was reached. `stop` gets the time where
    // the forward walk stopped.
    bool FindPass(int satellite, double t0, const SatellitePassRecord& first, double lower, double upper,
                  SatellitePassList& pass, double& stop);
    bool Keep(const SatellitePassList& pass) const;

    CPassModel& m_Model;
    int m_BelowMinutes = 0;      // of the last position Record found below the horizon
    bool m_TellSkipped = false;  // the model hears of skipped minutes
    bool m_DarkOnly = false;     // the walk propagates only minutes of darkness (with visibleOnly)
    const std::vector<SatelliteElements>& m_Satellites;
    PassSearchSettings m_Settings;
    double m_Step = 0;       // days
    size_t m_Positions = 0;  // positions in the list so far
    size_t m_ModelCalls = 0;
};

// The dark part of the night for the search of all satellites with visible passes only: from the
// evening time of -6 degrees on the start date (local hours, -999 when there is none) to the
// morning time of -6 degrees of the next date. When either time is missing: no window when the
// Sun is above -6 degrees at local midnight; otherwise the missing end is the start (noon) or the
// end (next noon) of the day. Returns false when there is no window.
bool DarkWindow(double start, double eveningHours, double morningHours, double sunElevationAtMidnight,
                double& windowStart, double& windowEnd);
