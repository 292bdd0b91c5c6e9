// The chart's clock: a time step of the observer's local clock by a number of calendar or clock
// units, and the rule by which a clock tick decides whether a running chart advances.
//
// Time steps land 0.1 s past the exact target, so that turning the Julian date back into whole
// calendar seconds never falls one second short (10:00:00 + 1 h gives 11:00:00, not 10:59:59).
#pragma once

#include <cstdint>

// The unit of one time step (the order of the time toolbar's list).
enum ChartTimeUnit : int {
    kTimeUnitYears = 0,
    kTimeUnitMonths = 1,
    kTimeUnitDays = 2,
    kTimeUnitHours = 3,
    kTimeUnitMinutes = 4,
    kTimeUnitSeconds = 5,
    kTimeUnitSiderealDays = 6,
};
inline constexpr int kTimeUnitCount = 7;

// How a chart's clock runs.
enum ChartTimeMode : int {
    kTimeModeFixed = 0,
    kTimeModeRealTime = 1,
    kTimeModeForward = 2,
    kTimeModeBackward = 3,
};

// The years the observer's clock accepts: 4713 BC (Julian day 0) to AD 9999.
inline constexpr int kEarliestClockYear = -4712;
inline constexpr int kLatestClockYear = 9999;

// One mean sidereal day in SI seconds.
inline constexpr double kSiderealDaySeconds = 86164.091;

// Local calendar date and time of the observer's clock.
struct LocalDateTime {
    int second = 0, minute = 0, hour = 0, day = 1, month = 1, year = 2000;
    bool operator==(const LocalDateTime&) const = default;
};

// The observer's local date and time after a step of `count` units forward (direction +1) or
// backward (-1).
//   jdUT             the clock's Julian date (UT)
//   timeDifference   days added to local time to give UT (CObserverDoc::TimeDifference)
// Years and months step the calendar fields: the day becomes the last of the new month when that
// month is shorter (31 January + 1 month gives 28 or 29 February). Days, hours, minutes, seconds
// and sidereal days step the Julian date. A result before -4712 becomes 1 January -4712,
// 00:00:00; one after 9999 becomes 31 December 9999, 23:59:59, so the clock's year never leaves
// the range the observer accepts.
LocalDateTime StepLocalTime(double jdUT, double timeDifference, int unit, int direction, int count);

// What a clock tick asks of a chart.
enum class ClockTickAction { None, SetTimeToNow, StepForward, StepBack };

// The tick rule. `now` and the deadlines are milliseconds of a monotonic 32-bit tick count, which
// wraps every 49.7 days: a deadline counts as reached when now lies less than 2,000,000,000 ms at
// or after it in modular arithmetic, so a deadline set just before the count wraps is still met
// just after it, and one that lies far behind is taken for a deadline in the future.
//   Real time:  the next deadline is the last one plus the period, so the updates keep to the grid
//               of the first one even when a tick comes late.
//   Animation:  the next deadline is now plus the interval, so a chart that was busy for a minute
//               makes one step, not six.
// With a reached deadline the previous deadline takes its value.
ClockTickAction ClockTick(int timeMode, uint32_t now, uint32_t& nextDeadline, uint32_t& previousDeadline,
                          int realTimePeriodSeconds, int updateIntervalSeconds);
bool ClockDeadlineReached(uint32_t now, uint32_t deadline);

// The number of units of the time toolbar: 1 to 999.
int ClampToolbarTimeNumber(int number);
