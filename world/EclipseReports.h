// The pages of the local-circumstance windows of a solar and a lunar eclipse: pure functions of a
// record the caller fills from the eclipse engines and the observer. The window writes the page
// frame and its heading (the record's title); these write the body.
#pragma once

#include "LunarEclipse.h"
#include "SolarCircumstancesRecord.h"
#include "SolarEclipse.h"

#include <string>

class CHtmlPage;
class CObserverDoc;
class CSolarSystem;
struct EclipseListEntry;

// A local civil time as the eclipse windows write it: "%4d %s %02d  %02d:%02d:%02d" (or its BC
// form with 1 - year).
std::string EclipseLocalTimeText(double jd);

// What the lunar window shows: the engine's circumstances, the local civil Julian date of its
// epoch, the Moon's altitude (radians) at each instant that occurs, the list date and the site.
struct LunarCircumstancesRecord {
    LunarEclipseCircumstances circumstances;
    double localEpoch = 0;
    double moonAltitude[7] = {};
    int year = 0, month = 0, day = 0;    // the list date (UT)
    double latitude = 0, longitude = 0;  // degrees, longitude west positive
    int height = 0;
    int timeDifference = 0;  // minutes to add to local time to get UT
};

// Fits the lunar engine for a list entry at the observer (elements at the list time + Delta T)
// and fills the record; the Moon's altitudes come from the solar system at T0 + t/24.
LunarCircumstancesRecord MakeLunarCircumstancesRecord(const EclipseListEntry& entry, CObserverDoc& observer,
                                                      CSolarSystem& solarSystem);

// "Total lunar eclipse --- 2022 Nov 08" (penumbral eclipses: "Partial penumbral" or "Total
// penumbral" by the penumbral magnitude).
std::string LunarCircumstancesTitle(const LunarCircumstancesRecord& record);

// The observing-site section: latitude, longitude (W for 0 and west), height, time zone.
void WriteEclipseSiteSection(CHtmlPage& page, double latitude, double longitude, int height,
                             int timeDifference);
void WriteSolarCircumstancesBody(CHtmlPage& page, const SolarCircumstancesRecord& record);
void WriteLunarCircumstancesBody(CHtmlPage& page, const LunarCircumstancesRecord& record);
