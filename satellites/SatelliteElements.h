// Two-line element sets: the in-memory record of one satellite, the column-by-column parser of
// one set, the reader of a TLE file, and the two derived values the rest of the subsystem needs
// (the UT Julian date of the epoch and the orbital period from the Brouwer mean motion).
//
// A TLE file is plain text, three lines per satellite: a name line, then line 1 and line 2 of
// the standard NORAD two-line format. Only the columns listed in SatelliteElements.cpp are read;
// line numbers, classification, the mean-motion derivatives, the ephemeris type, the revolution
// number and the checksums are ignored, and nothing is compared between the two lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One satellite, copied by value.
struct SatelliteElements {
    std::string name;              // from the name line (Windows-1252 bytes)
    char intlDesignator[10] = {};  // columns 10-17 of line 1 as they stand; always terminated
    int32_t catalogNumber = 0;     // satellite catalogue number
    int32_t elementSetNumber = 0;  // element set number
    double epoch = 0;              // two-digit year x 1000 + day of year with fraction
    double epochJD = 0;            // Julian date (UT) of the epoch
    double bstar = 0;              // drag term B*, 1 / Earth radii
    double inclination = 0;        // rad
    double ascendingNode = 0;      // right ascension of the ascending node, rad
    double eccentricity = 0;       // dimensionless
    double argPerigee = 0;         // argument of perigee, rad
    double meanAnomaly = 0;        // rad
    double meanMotion = 0;         // rad/min, the file's (Kozai) value, not corrected
    double period = 0;             // minutes, 2 pi / Brouwer mean motion; 0 for an unusable set
    // False when the set cannot be propagated: a field the model needs has nothing readable or
    // trailing characters that are not part of the number, the mean motion is not positive, or
    // the eccentricity lies outside 0 <= e < 1. Such a set is kept (it still shows in lists),
    // but its period is 0 and the propagator refuses it, so no caller loops on an infinite
    // period or propagates numbers that are not numbers.
    bool usable = false;
};

// Parses one element set from its name line, line 1 and line 2. Never fails: fields that cannot
// be read become 0 and the set is marked unusable; so do an epoch year outside 0-99 and an epoch
// day outside 0 <= day < 367. The name is the name line without trailing
// white space, cut to its first 14 characters when it is exactly 37 characters long.
SatelliteElements ParseTle(const std::string& nameLine, const std::string& line1, const std::string& line2);

// Julian date (UT) of an epoch in the yyddd.dddddddd form: years 57-99 are 1957-1999, 00-56 are
// 2000-2056. NaN for an epoch outside 0 <= epoch < 100000, which names no two-digit year.
double EpochJulianDate(double epoch);

// Julian date of day 0.0 of January of a Gregorian year (0 h UT on 31 December of the year before).
double JulianDateOfYear(int year);

// Reads a TLE file into `satellites`. Returns false, leaving `satellites` untouched, when the
// file cannot be opened. Otherwise the array is emptied and filled with one entry per complete
// group of three lines; a blank (or white-space-only) name line ends the file, and an incomplete
// last group is dropped. A carriage return ending a line is removed, as a text-mode read would.
// When `nameLines` is given it receives, per satellite, the name line without trailing white
// space and without the 37-character cut (what a list of the file shows).
bool ReadTleFile(const std::string& path, std::vector<SatelliteElements>& satellites,
                 std::vector<std::string>* nameLines = nullptr);
