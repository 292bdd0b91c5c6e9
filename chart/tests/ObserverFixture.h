// An observer at a fixed place and local time, for the tests that need sidereal time, precession and
// nutation.
#pragma once

#include "ClockHolder.h"
#include "ObserverDoc.h"

#include <memory>

struct ObserverSetting {
    double latitudeDeg = 51.5;   // north positive
    double longitudeDeg = 0.12;  // west positive
    int timeDifferenceMin = 0;   // zone ahead of UT
    int year = 2024, month = 3, day = 20;
    int hour = 22, minute = 15, second = 30;
};

inline std::unique_ptr<CObserverDoc> MakeObserver(const ObserverSetting& s = {}) {
    HoldComputerClock({s.year, s.month, s.day, s.hour, s.minute, s.second});
    auto doc = std::make_unique<CObserverDoc>();
    doc->SetLatitude(s.latitudeDeg);
    doc->SetLongitude(s.longitudeDeg);
    doc->SetTimeDifference(s.timeDifferenceMin);
    doc->SetDST(0);
    doc->SetWeather(10, 1013);
    // The place setters keep what was cached: setting the clock afterwards derives everything anew.
    doc->SetTime(s.second, s.minute, s.hour, s.day, s.month, s.year);
    return doc;
}
