// What the satellite windows share: the locale's month names, the units and age settings that the
// satellite options keep in the profile, and the element age question.
#pragma once

#include "FontTables.h"
#include "SatelliteElements.h"
#include "SatellitePasses.h"
#include "SatelliteTables.h"

#include <QApplication>

#include <functional>
#include <string>
#include <vector>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QTreeWidget;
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

// The satellites as the select pages list them: name (two thirds of the width) and period in
// whole minutes; item data = the satellite's index.
QTreeWidget* MakeSatelliteList(QWidget* parent, const std::vector<SatelliteElements>& satellites);
// The selected row's satellite, or -1.
int SelectedSatellite(const QTreeWidget* list);
// Selects, focuses and shows the row of satellite `index` (by its name).
void SelectSatellite(QTreeWidget* list, const std::vector<SatelliteElements>& satellites, int index);

// A push button named `name` at the end of a sheet's row of buttons; a click runs onClick.
QPushButton* AddRowButton(QHBoxLayout* row, QWidget* parent, const QString& text, const char* name,
                          std::function<void()> onClick);

// A wait cursor for the length of a computation.
struct SatelliteWaitCursor {
    SatelliteWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~SatelliteWaitCursor() { QApplication::restoreOverrideCursor(); }
    SatelliteWaitCursor(const SatelliteWaitCursor&) = delete;
    SatelliteWaitCursor& operator=(const SatelliteWaitCursor&) = delete;
};

// A double click in a select page's list: the elements dialog of the selected satellite, or the
// question of AskForSatellite when none is selected.
void ShowSelectedElements(QWidget* parent, const QTreeWidget* list,
                          const std::vector<SatelliteElements>& satellites, const LogFont& titleFont,
                          const LogFont& textFont);
