// What the satellite windows share: the locale's month names, the units and age settings that the
// satellite options keep in the profile, and the element age question.
#pragma once

#include "SatellitePasses.h"
#include "SatelliteTables.h"

// The abbreviated month names of the user's locale.
MonthNames LocaleMonthNames();

// The options of "EarthSat" that the program's satellite options dialog writes.
struct SatelliteUnits {
    int speed = 0;     // SatSpeed
    int distance = 0;  // SatDistance
    int age = 30;      // SatAge, days
    int ageWarn = 1;   // SatAgeWarn
};
SatelliteUnits ReadSatelliteUnits();

// The element age check of a search or track, from the options: a Yes/No warning.
ElementAgeCheck AgeCheck();

inline constexpr const char* kSelectSatellite = "Please select a satellite from the list.";
