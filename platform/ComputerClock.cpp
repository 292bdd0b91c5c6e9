#include "ComputerClock.h"

#include <utility>

namespace {

std::function<std::time_t()>& ClockSource() {
    static std::function<std::time_t()> source;
    return source;
}

ClockDateTime FromTm(const std::tm& t) {
    ClockDateTime c;
    c.year = t.tm_year + 1900;
    c.month = t.tm_mon + 1;
    c.day = t.tm_mday;
    c.hour = t.tm_hour;
    c.minute = t.tm_min;
    c.second = t.tm_sec > 59 ? 59 : t.tm_sec;  // a leap second shows as :59
    return c;
}

}  // namespace

std::time_t ComputerClockNow() {
    return ClockSource() ? ClockSource()() : std::time(nullptr);
}

// The shift is applied to the moment before it is split, so that the calendar (month lengths,
// leap days, the year's end) carries it across midnight.
ClockDateTime ComputerClockAt(int minutesAheadOfUtc) {
    return UtcDateTimeOf(ComputerClockNow() + static_cast<std::time_t>(minutesAheadOfUtc) * 60);
}

ClockDateTime ComputerClockLocal() {
    const std::time_t now = ComputerClockNow();
    std::tm local{};
    if (!localtime_r(&now, &local)) return UtcDateTimeOf(now);
    return FromTm(local);
}

void SetComputerClock(std::function<std::time_t()> source) {
    ClockSource() = std::move(source);
}

ClockDateTime UtcDateTimeOf(std::time_t moment) {
    std::tm utc{};
    if (!gmtime_r(&moment, &utc)) return ClockDateTime{};
    return FromTm(utc);
}

std::time_t UtcMomentOf(const ClockDateTime& utc) {
    std::tm t{};
    t.tm_year = utc.year - 1900;
    t.tm_mon = utc.month - 1;
    t.tm_mday = utc.day;
    t.tm_hour = utc.hour;
    t.tm_min = utc.minute;
    t.tm_sec = utc.second;
    return timegm(&t);
}
