// The eclipse list files: the solar and lunar eclipses of 2000 BC to 3000 AD, in five files each
// ("data\solar%1d.dat", "data\lunar%1d.dat"), found in the data folder.
//
// A file is a run of 8-byte entries in date order, little-endian, no header: int16 year
// (astronomical: 0 is 1 BC), uint8 month, day, hour, minute of greatest eclipse (UT), char type
// letter, one unused byte. A trailing part shorter than an entry is ignored.
//
// Files by year: 1 before -999, 2 from -999 to 0, 3 from 1 to 1000, 4 from 1001 to 2000, 5 after.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct EclipseListEntry {
    int16_t year = 0;
    uint8_t month = 0, day = 0, hour = 0, minute = 0;
    char type = 0;
    uint8_t unused = 0;
};

inline constexpr int kEclipseListFiles = 5;
inline constexpr size_t kEclipseListEntrySize = 8;

EclipseListEntry DecodeEclipseListEntry(const uint8_t* bytes);
void EncodeEclipseListEntry(const EclipseListEntry& entry, uint8_t* bytes);
// Every whole entry of a file's bytes.
std::vector<EclipseListEntry> DecodeEclipseList(std::span<const uint8_t> bytes);

// "data\solar%1d.dat" or "data\lunar%1d.dat".
std::string EclipseListRelativePath(bool solar, int file);
// The entries of list file 1..5 found in the data folder; empty when it is missing or unreadable.
std::vector<EclipseListEntry> ReadEclipseListFile(bool solar, int file);
// The file that holds a year's eclipses.
int EclipseListFileOfYear(int year);

// The list's radio-button texts: "2000BC to 1001BC" ... "2001AD to 3000AD".
const char* EclipseListFileRange(int file);
// The type word of the lists: solar A Annular, H Hybrid, P Partial, T Total; lunar N Penumbral,
// P Partial, T Total; "" for any other letter.
const char* EclipseListTypeWord(bool solar, char type);
// The date of a list entry: "%4d %s %02d" (year, the locale's abbreviated month name, day), or
// "%4dBC %s %02d" with 1 - year for years up to 0. A month outside 1..12 has no name.
std::string EclipseListDateText(int year, int month, int day);
// The entry's time as a UT Julian date.
double EclipseListJulianDate(const EclipseListEntry& entry);
