/*
 * Swaps the clock source for one fixed moment and the TZ variable for a chosen rule, each undone
 * later.
 */
#include "ClockHolder.h"

#include <cstdlib>
#include <ctime>

void HoldComputerClock(const ClockDateTime& utc) {
    SetComputerClock([moment = UtcMomentOf(utc)] { return moment; });
}

void ReleaseComputerClock() {
    SetComputerClock({});
}

CProcessTimeZone::CProcessTimeZone(const char* rule) {
    // An unset TZ leaves m_Saved empty, so it is unset again.
    if (const char* saved = std::getenv("TZ")) m_Saved = saved;
    setenv("TZ", rule, 1);
    tzset();
}

CProcessTimeZone::~CProcessTimeZone() {
    if (m_Saved)
        setenv("TZ", m_Saved->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}
