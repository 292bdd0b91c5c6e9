#include "ChartTime.h"

#include "ObserverDoc.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// A late tick and a wrapped tick count are told apart by this distance (about 23 days).
constexpr uint32_t kWrapDistanceMs = 2000000000u;
// The margin past the exact target, seconds.
constexpr double kStepMarginSeconds = 0.1;

LocalDateTime LocalFromJD(double jdLocal) {
    LocalDateTime t;
    CObserverDoc::CalendarDate(jdLocal, t.second, t.minute, t.hour, t.day, t.month, t.year);
    return t;
}

// The day of the month kept when a year or month step lands in a shorter month.
void KeepDayInMonth(LocalDateTime& t) {
    const int days = CObserverDoc::DaysInMonth(t.year, t.month);
    if (t.day > days) t.day = days;
}

int ClampedYear(int64_t year) {
    return static_cast<int>(std::clamp<int64_t>(year, kEarliestClockYear - 1, kLatestClockYear + 1));
}

double UnitSeconds(int unit) {
    switch (unit) {
        case kTimeUnitDays:
            return 86400.0;
        case kTimeUnitHours:
            return 3600.0;
        case kTimeUnitMinutes:
            return 60.0;
        case kTimeUnitSeconds:
            return 1.0;
        case kTimeUnitSiderealDays:
            return kSiderealDaySeconds;
        default:
            return 0.0;
    }
}

}  // namespace

LocalDateTime StepLocalTime(double jdUT, double timeDifference, int unit, int direction, int count) {
    const int64_t steps = static_cast<int64_t>(direction < 0 ? -1 : 1) * count;
    LocalDateTime t;
    if (unit == kTimeUnitYears) {
        t = LocalFromJD(jdUT - timeDifference);
        t.year = ClampedYear(t.year + steps);
        KeepDayInMonth(t);
    } else if (unit == kTimeUnitMonths) {
        t = LocalFromJD(jdUT - timeDifference);
        int64_t month = t.month + steps;
        int64_t year = t.year;
        if (month < 1) {
            const int64_t k = (-month) / 12 + 1;
            year -= k;
            month += 12 * k;
        } else if (month > 12) {
            const int64_t k = (month - 13) / 12 + 1;
            year += k;
            month -= 12 * k;
        }
        t.year = ClampedYear(year);
        t.month = static_cast<int>(month);
        KeepDayInMonth(t);
    } else {
        const double s = UnitSeconds(unit);
        const double seconds = static_cast<double>(count) * s;
        const double offset = direction < 0 ? (seconds - kStepMarginSeconds) / -86400.0
                                            : (seconds + kStepMarginSeconds) / 86400.0;
        t = LocalFromJD(jdUT + offset - timeDifference);
    }
    if (t.year < kEarliestClockYear) return LocalDateTime{0, 0, 0, 1, 1, kEarliestClockYear};
    if (t.year > kLatestClockYear) return LocalDateTime{59, 59, 23, 31, 12, kLatestClockYear};
    return t;
}

bool ClockDeadlineReached(uint32_t now, uint32_t deadline) {
    return static_cast<uint32_t>(now - deadline) < kWrapDistanceMs;
}

ClockTickAction ClockTick(int timeMode, uint32_t now, uint32_t& nextDeadline, uint32_t& previousDeadline,
                          int realTimePeriodSeconds, int updateIntervalSeconds) {
    if (timeMode != kTimeModeRealTime && timeMode != kTimeModeForward && timeMode != kTimeModeBackward)
        return ClockTickAction::None;
    if (!ClockDeadlineReached(now, nextDeadline)) return ClockTickAction::None;
    previousDeadline = nextDeadline;
    if (timeMode == kTimeModeRealTime) {
        nextDeadline += static_cast<uint32_t>(realTimePeriodSeconds) * 1000u;
        return ClockTickAction::SetTimeToNow;
    }
    nextDeadline = now + static_cast<uint32_t>(updateIntervalSeconds) * 1000u;
    return timeMode == kTimeModeForward ? ClockTickAction::StepForward : ClockTickAction::StepBack;
}

int ClampToolbarTimeNumber(int number) {
    if (number >= 1000) return 999;
    if (number <= 0) return 1;
    return number;
}
