// What the window of a solar eclipse's local circumstances shows: filled by the caller from the
// eclipse engine and the observer, then handed to the window.
#pragma once

#include <string>
#include <vector>

class CObserverDoc;
class CSolarEclipse;
struct SolarEclipseLocalCircumstances;

struct SolarCircumstancesRecord {
    std::string heading;  // "<type word> solar eclipse --- <date>"
    bool visible = false, total = false, annular = false;
    // Maximum, C1, C2, C3, C4 (SolarEclipseInstant); C2 and C3 only when total or annular here.
    bool present[5] = {};
    std::string time[5];           // local civil time, "%4d %s %02d  %02d:%02d:%02d" (or its BC form)
    double positionAngle[5] = {};  // degrees
    double sunAltitude[5] = {};    // degrees
    double magnitude = 0, ratio = 0;
    double durationSeconds = 0;          // of the total or annular phase
    double latitude = 0, longitude = 0;  // degrees, longitude west positive
    int height = 0;                      // metres
    int timeDifference = 0;              // minutes to add to local time to get UT
};

// The record of the engine's result for the observer (the engine's elements computed, the result
// from its LocalCircumstances). The heading names the eclipse by `type` and the UT date of the
// elements' epoch; times are local civil times of epoch - Delta T + t hours.
SolarCircumstancesRecord MakeSolarCircumstancesRecord(const CSolarEclipse& eclipse, CObserverDoc& observer,
                                                      char type,
                                                      const SolarEclipseLocalCircumstances& result);
