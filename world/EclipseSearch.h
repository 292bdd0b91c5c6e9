// The eclipse search: the eclipses of a range of years that can be seen from the observer's place,
// read from the eclipse list files (EclipseList.h) and computed with the eclipse engines, and the
// results file "EclipseSearch.dat" in the user data folder that keeps the last search.
//
// Results file, little-endian: the 13 bytes "EclipseSearch" (no terminator), int16 version 1,
// int16 start year, int16 end year, int16 count n, then n records of 67 bytes: the list entry
// (8 bytes), uint8 kind (1 solar, 0 lunar), uint8 total, uint8 annular, then doubles: greatest
// eclipse, magnitude, altitude at greatest eclipse (degrees), start, end, start and end of the
// central phase. Times are local civil Julian dates; -999 where there is none.
#pragma once

#include "AtomicSave.h"
#include "EclipseList.h"
#include "FileLoad.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

class CObserverDoc;
class CSolarSystem;

inline constexpr double kEclipseNoTime = -999.0;
inline constexpr int16_t kEclipseSearchVersion = 1;
inline constexpr size_t kEclipseSearchHeaderSize = 21;
inline constexpr size_t kEclipseSearchRecordSize = 67;

struct EclipseSearchResult {
    EclipseListEntry entry;
    uint8_t solar = 0;
    uint8_t total = 0;     // solar: total here; lunar: type letter T
    uint8_t annular = 0;   // solar: annular here; lunar: 0
    double greatest = 0;   // local civil Julian date
    double magnitude = 0;  // solar: here; lunar: penumbral for type N, else umbral
    double altitude = 0;   // the Sun's or the Moon's at greatest eclipse, degrees
    double start = kEclipseNoTime, end = kEclipseNoTime;                // solar C1, C4; lunar U1, U4
    double centralStart = kEclipseNoTime, centralEnd = kEclipseNoTime;  // C2, C3 or U2, U3
};

// What to show (display option): 0 all eclipses, 1 all but penumbral lunar eclipses, 2 total lunar
// eclipses and solar eclipses other than partial ones.
struct EclipseSearchSettings {
    int startYear = 2001, endYear = 2010;
    int displayOption = 0;
    int solar = 1, lunar = 1;
};

// Profile section "EclipseSearch": "StartYear", "EndYear", "DisplayOption", "Solar", "Lunar".
EclipseSearchSettings ReadEclipseSearchSettings();
void WriteEclipseSearchSettings(const EclipseSearchSettings& settings);

// The first failing check of the options, or "" when they are sound: no kind chosen, a year
// outside 2000 BC .. 3000 AD, the end before the start (an equal year is one year).
std::string EclipseSearchSettingsError(const EclipseSearchSettings& settings);

// ---- The results file ----
std::vector<uint8_t> EncodeEclipseSearchResults(int startYear, int endYear,
                                                const std::vector<EclipseSearchResult>& results);
// False, with nothing read, for a file that is cut short, has another magic or a newer version.
bool DecodeEclipseSearchResults(std::span<const uint8_t> bytes, int& startYear, int& endYear,
                                std::vector<EclipseSearchResult>& results);
std::string EclipseSearchFilePath();
// Atomic; false with the reason when it failed.
bool WriteEclipseSearchFile(const std::string& path, int startYear, int endYear,
                            const std::vector<EclipseSearchResult>& results, FileSaveError* error = nullptr);
// False, with nothing read, for a file that cannot be read, is damaged or comes from a newer
// version; load, when given, says how the read went (Newer for a newer version's file, Read for a
// damaged one).
bool ReadEclipseSearchFile(const std::string& path, int& startYear, int& endYear,
                           std::vector<EclipseSearchResult>& results, FileLoad* load = nullptr);

// ---- The scan ----
// The entries of list file 1..5 of a kind (the data folder's, or a test's).
using EclipseListSource = std::function<std::vector<EclipseListEntry>(bool solar, int file)>;
// Called after each distinct year (its count so far, both kinds together) and each eclipse kept.
using EclipseSearchProgress = std::function<void(int years, int found)>;

// The number of progress steps: the years, twice when both kinds are searched.
int EclipseSearchSteps(const EclipseSearchSettings& settings);

// How the Sun and the Moon are had for each eclipse: interpolated between a few evaluations of
// the series around it (EclipseSearchBodies.h), or the full series at every sample.
enum class EclipseSearchBodiesMode { Interpolated, FullSeries };

// Scans the solar, then the lunar lists and keeps what can be seen from the observer's place, in
// list order.
std::vector<EclipseSearchResult> SearchEclipses(
    const EclipseSearchSettings& settings, CObserverDoc& observer, CSolarSystem& solarSystem,
    const EclipseSearchProgress& progress, const EclipseListSource& source = ReadEclipseListFile,
    EclipseSearchBodiesMode mode = EclipseSearchBodiesMode::Interpolated);

// One entry examined: true, with the record, when the eclipse is seen from the place.
bool ExamineSolarEclipse(const EclipseListEntry& entry, CObserverDoc& observer, CSolarSystem& solarSystem,
                         EclipseSearchResult& result,
                         EclipseSearchBodiesMode mode = EclipseSearchBodiesMode::Interpolated);
bool ExamineLunarEclipse(const EclipseListEntry& entry, CObserverDoc& observer, CSolarSystem& solarSystem,
                         EclipseSearchResult& result,
                         EclipseSearchBodiesMode mode = EclipseSearchBodiesMode::Interpolated);
