// The computer's clock: the one place the program reads the present moment. It counts UTC, as
// POSIX time (seconds since 1970-01-01 00:00:00 UTC, leap seconds not counted). A caller that
// shows a local time applies the zone it means: an observer's clock set to now is the observer's
// zone and daylight saving applied to UTC (UT = local + TimeDifferenceMin), whatever zone the
// computer itself is set to; only what is about the computer (its own local-time pane, the
// observing log's default search dates) uses the computer's zone.
//
// Tests put a source of their own in, so that every "now" of the program (observers set to now,
// the time dialog's Now, the frame's clock panes, the observing log) reads the moment they chose.
#pragma once

#include <ctime>
#include <functional>

// A calendar date and time of day in whole seconds: month 1..12, day 1..31.
struct ClockDateTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool operator==(const ClockDateTime&) const = default;
};

// The present moment, seconds since 1970-01-01 00:00:00 UTC.
std::time_t ComputerClockNow();
// The present moment on a clock that runs `minutesAheadOfUtc` ahead of UTC: 0 gives UTC itself,
// an observer's local civil time is -TimeDifferenceMin() ahead.
ClockDateTime ComputerClockAt(int minutesAheadOfUtc);
// The present moment as the computer's own time zone (the process's TZ) shows it.
ClockDateTime ComputerClockLocal();
// Where the present moment comes from; an empty function restores the system clock.
void SetComputerClock(std::function<std::time_t()> source);

// The UTC calendar date and time of a moment, and the moment of a UTC calendar date and time.
ClockDateTime UtcDateTimeOf(std::time_t moment);
std::time_t UtcMomentOf(const ClockDateTime& utc);
