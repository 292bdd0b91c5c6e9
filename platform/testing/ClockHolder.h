// Test support for the computer's clock: the clock held at a UTC moment the test chooses, and the
// process's time zone set to a rule the test chooses, so that "now" and the computer's own zone
// are the test's and not the machine's.
#pragma once

#include "ComputerClock.h"

#include <cstdio>
#include <optional>
#include <ostream>
#include <string>

// The computer's clock stands at `utc` until ReleaseComputerClock (or the next hold).
void HoldComputerClock(const ClockDateTime& utc);
// The system clock again.
void ReleaseComputerClock();

// Test messages show a date and time as 2026-06-21 23:30:15.
inline void PrintTo(const ClockDateTime& t, std::ostream* os) {
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    *os << text;
}

// The process's time zone (TZ) set to a rule for the holder's life, then given back. Rules spelt
// out in POSIX form ("EST5EDT,M3.2.0,M11.1.0": five hours behind UT, daylight saving from the
// second Sunday of March to the first Sunday of November) need no time-zone database.
class CProcessTimeZone {
public:
    explicit CProcessTimeZone(const char* rule);
    ~CProcessTimeZone();
    CProcessTimeZone(const CProcessTimeZone&) = delete;
    CProcessTimeZone& operator=(const CProcessTimeZone&) = delete;

private:
    std::optional<std::string> m_Saved;
};
