// The ephemeris table of a chart view: for the Sun, the Moon, a planet, Pluto, an asteroid or a
// comet a chosen set of quantities at regular intervals from a start moment, one row per entry and
// one cell per chosen column.
//
// Each chart view owns one. It is built with the view, reading the profile section "Ephemeris"
// and the column selection of "default.eph" (missing: no column chosen; could not be read: none
// either, and the user is told why when the options first open), and is saved with the view's
// other settings. Generate asks for the options (the start moment is the observer's
// local date at 0:00 the first time), computes the rows and shows them, then forgets them.
// The two windows are handed in by the window library (OptionsWindow, DisplayWindow), so that
// this class stays free of any window code; without them Generate shows nothing.
//
// Time bases: the start moment and the Date, Time and Julian date columns are in the chosen
// base, the observer's local civil time (LMT), UT or dynamical time (TDT). Positions are computed
// at the row's dynamical time; rise, transit, set and twilight for the observer's local day of
// the row's UT.
//
// Asteroids and comets are named by their place in the catalogue's list of places (the list the
// chart shows); the place gives the element, whose orbit is loaded once for the table. Their
// records have no size and no heliocentric ecliptic place, so the diameter and heliocentric
// longitude and latitude cells are empty (not a number), as is every place cell of a row at which
// the orbit gives no place (a hyperbolic orbit that cannot be solved).
//
// Ephemeris item files (.eph, in the user's data folder, named after the selection): no header,
// the chosen column ids as little-endian int16 in display order, read until fewer than two
// bytes remain; ids outside 0..31 are skipped on reading.
#pragma once

#include "AtomicSave.h"
#include "FileLoad.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CAsteroidCatalog;
class CCometCatalog;
class CObserverDoc;
class CSolarSystem;

// The 32 columns, in the order the options dialog lists them.
enum EphemerisColumnId : int {
    kEphDate = 0,              // integer: year x 10000 + month x 100 + day (years <= 0: minus)
    kEphTime = 1,              // integer: hour x 10000 + minute x 100 + second
    kEphJulianDate = 2,        // in the chosen time base
    kEphRA = 3,                // geocentric apparent, radians (of date, or on J2000 axes)
    kEphDec = 4,               // radians
    kEphDistance = 5,          // AU; the Moon km
    kEphRadiusVector = 6,      // AU
    kEphRise = 7,              // hours of the local day, -999 none
    kEphTransit = 8,           //
    kEphSet = 9,               //
    kEphMagnitude = 10,        // integer, hundredths
    kEphElongation = 11,       // degrees
    kEphPhaseAngle = 12,       // degrees
    kEphPhase = 13,            // illuminated fraction
    kEphLightTime = 14,        // minutes
    kEphDiameter = 15,         // arcseconds
    kEphPolarDiameter = 16,    // arcseconds (the equatorial one when the body has no polar one)
    kEphEquatorDiameter = 17,  // arcseconds
    kEphTopoRA = 18,           // radians
    kEphTopoDec = 19,          // radians
    kEphAltitude = 20,         // radians, refracted
    kEphAzimuth = 21,          // radians from north through east
    kEphHelioLongitude = 22,   // radians, mean ecliptic and equinox of date
    kEphHelioLatitude = 23,    // radians
    kEphSiderealTime = 24,     // hours: local apparent sidereal time
    kEphCivilBegins = 25,      // hours: the Sun at -6 degrees in the morning
    kEphCivilEnds = 26,        // in the evening
    kEphNauticalBegins = 27,   // -12 degrees
    kEphNauticalEnds = 28,     //
    kEphAstroBegins = 29,      // -18 degrees
    kEphAstroEnds = 30,        //
    kEphParallax = 31,         // arcseconds: horizontal parallax
};
inline constexpr int kEphemerisColumnCount = 32;

// The name the options dialog lists a column under ("Date", "Geocentric apparent right
// ascension", ...); empty for an id outside 0..31.
const char* EphemerisItemName(int id);

// One value of the table: the column and the value, a real number or an integer by column.
struct EphemerisCell {
    int16_t id = 0;
    double value = 0;
    int32_t integer = 0;
};

class CEphemerisTable {
public:
    enum Kind : int { kBody = 0, kAsteroid = 1, kComet = 2 };
    enum TimeBase : int { kLMT = 0, kUT = 1, kTDT = 2 };

    // Reads the profile section and "default.eph".
    CEphemerisTable();

    // Writes the seven profile keys ("Epoch" as 0 or 1).
    void SaveSettings() const;

    // Sets the object (a BodyIndex, or the index in the catalogue's list of asteroid or comet
    // places) and the title ("Ephemeris of Mars", "Ephemeris of Ceres", "Ephemeris of comet
    // 2P/Encke"), asks for the options, computes the rows and shows them; the rows are then
    // emptied. Nothing is shown for an index that names no object.
    void Generate(int kind, int index, CObserverDoc& observer, CSolarSystem& solarSystem,
                  CCometCatalog& comets, CAsteroidCatalog& asteroids);
    // The first time, the start date becomes the observer's local date, and a "default.eph" that
    // could not be read when the table was built is said, with the reason; then the options
    // window. True when the user confirmed it.
    bool RunOptions(CObserverDoc& observer);
    // One row per entry from the start moment, one cell per chosen column; true (with the rows in
    // Cells) unless the object cannot be tabulated (an index out of its list's range). A small
    // body's orbit is loaded into its catalogue's working orbit.
    bool ComputeRows(CObserverDoc& observer, CSolarSystem& solarSystem, CCometCatalog& comets,
                     CAsteroidCatalog& asteroids);
    // The display window on the rows.
    void ShowDisplay();
    // How "default.eph" was found as the table was built: a file that could not be read there is
    // never written over unasked, and the question before a save replaces it says so.
    const FileLoad& DefaultLoad() const { return m_DefaultLoad; }
    // The options dialog saved a selection in the item file at path: "default.eph" holds one now.
    void ItemFileSaved(const std::string& path);

    // The Julian date of the start moment in the chosen time base, and the step in days.
    double StartJulianDate() const;
    double StepDays() const;
    // The number of rows the cells hold.
    int RowCount() const;

    // The windows (the window library installs them): the options dialog on this table (true on
    // OK, the settings copied back), and the display of its rows.
    std::function<bool(CEphemerisTable&)> OptionsWindow;
    std::function<void(CEphemerisTable&)> DisplayWindow;
    // Shows (true) and takes away (false) the wait cursor while the rows are computed.
    std::function<void(bool)> WaitCursor;

    // ---- Settings (names as the program uses them) ----
    int ObjectKind = kBody;
    int ObjectIndex = 0;
    bool DateInitialised = false;
    int StartYear = 2000, StartMonth = 1, StartDay = 1;  // astronomical year (0 = 1 BC)
    int StartHour = 0, StartMinute = 0, StartSecond = 0;
    int IntervalDays = 1, IntervalHours = 0, IntervalMinutes = 0, IntervalSeconds = 0;
    int Entries = 10;
    int Base = kLMT;
    bool EpochJ2000 = false;
    std::string Title;                 // UTF-8
    std::vector<int16_t> Columns;      // chosen column ids, in display order
    std::vector<EphemerisCell> Cells;  // row after row, one per column

private:
    // How "default.eph" was read when the table was built, and whether the user has been told that
    // it could not be.
    FileLoad m_DefaultLoad;
    bool m_DefaultSaid = false;
};

// ---- Ephemeris item files ----

// The column ids of an item file's bytes: int16 little-endian values up to the last whole pair;
// ids outside 0..31 skipped.
std::vector<int16_t> ParseEphemerisItems(const uint8_t* data, size_t size);
// Reads an item file; false (ids unchanged) when it cannot be opened or read. load, when given,
// says how the read went: read, no file, or could not be read with the system's reason. A selection
// that went to a new file beside its own earlier in the run is read from there (ReadUserList); load
// names the file read.
bool ReadEphemerisItemFile(const std::string& path, std::vector<int16_t>& ids, FileLoad* load = nullptr);
// Writes the ids as int16 values, replacing the file whole; false when it could not be written
// (error, when given, says why, and after a save whether the system could not confirm it:
// AtomicSave.h).
bool WriteEphemerisItemFile(const std::string& path, const std::vector<int16_t>& ids,
                            FileSaveError* error = nullptr);
// The path of the item file of a selection name (UTF-8) in the user's data folder; false for a
// name that could name a file elsewhere or no file at all: one holding '/' or '\', starting with
// '.', or empty once blanks are trimmed.
bool EphemerisItemFilePath(const std::string& name, std::string& path);
// The names (without ".eph") of the item files in the user's data folder, sorted; without a new file
// that another copy reserved and has not written yet (IsUnwrittenReservation, KeptWork.h).
std::vector<std::string> ListEphemerisItemFiles();
