// What the satellite windows share: the locale's month names, the units and age settings that the
// satellite options keep in the profile, and the element age question.
#pragma once

#include "SatellitePasses.h"
#include "SatelliteTables.h"

#include <string>

class QLabel;
class QWidget;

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

// How to get satellites when none are loaded: the commands that open or download a file of
// two-line elements, with the address the download takes them from when one is set.
std::string NoSatellitesText();
// The note a satellites' select page shows under its list while the list is empty ("noSatellites").
QLabel* MakeNoSatellitesNote(QWidget* parent, bool listEmpty);
// A select page left with no satellite chosen: how to get satellites when the list is empty
// (information icon), else kSelectSatellite (error icon).
void AskForSatellite(bool listEmpty);
