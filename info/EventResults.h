// What the event results window shows of a search: its title, its columns, the cell texts, the
// sort orders and the table file it exports.
//
// Column kinds (the header texts of the page and of the table file):
//   0 "Date (UT)"     JD less Delta T, to the second: "%5d %s %02d %02d:%02d" (year, month
//                     abbreviation, day, hour, minute)
//   1 "Separation"    "%2d°%02d' %02d\"" from the separation rounded to the arcsecond
//   2 "Distance (AU)" "%.4f"          3 "Distance (km)"  "%.0f"
//   4 "Description"   the event's word
//   5 "El"            elongation in degrees, "%.1f°"
//   6 "Dec"           "%c%02d°%02d'"  7 "Dec" with seconds "%c%02d°%02d' %02d\""
// Texts for the page are UTF-8 with the locale's month names; texts for the table file are
// Windows-1252 (the degree sign one column wide) with the English month abbreviations JAN..DEC
// that the table reader's date format takes, whatever the locale.
#pragma once

#include "AtomicSave.h"
#include "EventSearch.h"

#include <cstdint>
#include <string>
#include <vector>

class CObserverDoc;

enum EventColumnKind : int {
    kEventColDate = 0,
    kEventColSeparation = 1,
    kEventColDistanceAU = 2,
    kEventColDistanceKm = 3,
    kEventColDescription = 4,
    kEventColElongation = 5,
    kEventColDec = 6,
    kEventColDecSeconds = 7,
};
constexpr int kEventColumnKinds = 8;

struct EventColumnFlags {
    bool separation = false, distance = false, distanceKm = false, description = false, elongation = false,
         declination = false, decSeconds = false;
};

// The type's flags adjusted for the chosen objects (the Sun as second object of Mercury or Venus,
// the Moon and the Sun, the Moon's distance in kilometres).
EventColumnFlags ResultColumnFlags(const CEventSearch& search);
// Displayed column kinds in their order: date, separation, distance, Dec, El, description.
std::vector<int> DisplayedColumnKinds(const EventColumnFlags& flags);
// The header of a column kind (UTF-8; ASCII).
const char* EventColumnHeader(int kind);

// The generated results title from the validated objects' display names a and b (UTF-8).
std::string EventResultsTitle(int type, const std::string& a, const std::string& b);

// A cell text. forFile: Windows-1252 with English month abbreviations; else UTF-8 with the
// locale's.
std::string EventCellText(int kind, const AstroEvent& event, CObserverDoc& observer, bool forFile);

// Sorts by a column kind, times the direction (+1 / -1): date, separation, distance and
// elongation ascending, description case-insensitively, declination north first.
void SortEvents(std::vector<AstroEvent>& events, int kind, int direction);
// The same order as positions: entry i is the position of the event that sorts to place i.
std::vector<uint32_t> EventSortOrder(const std::vector<AstroEvent>& events, int kind, int direction);
// Puts the events in that order (a permutation of their positions, as EventSortOrder gives).
void ReorderEvents(std::vector<AstroEvent>& events, const std::vector<uint32_t>& order);

// The table file text (Windows-1252) of the events in their order: the header, the column lines
// (each as wide as its widest cell or its header), the rows. type: the event type (its distance
// help differs for perihelia).
std::string EventTableText(const std::string& titleUtf8, int type, const std::vector<int>& kinds,
                           const std::vector<AstroEvent>& events, CObserverDoc& observer);

// The credit line every exported table carries (the project's address is a build setting).
std::string TableSourceLine();
// Writes a table text whole through a temporary file beside path; false (nothing left behind)
// on failure. error, when given, says why, and after a save whether the system could not confirm
// it (AtomicSave.h).
bool SaveTableText(const std::string& path, const std::string& text, FileSaveError* error = nullptr);
// "Unable to create data table file\n\"%s\"" with the path (UTF-8).
std::string TableCreateFailureMessage(const std::string& path);
// English month abbreviation JAN..DEC of month 1..12.
const char* EnglishMonthAbbreviation(int month);
