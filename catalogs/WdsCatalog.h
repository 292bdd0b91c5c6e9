// The Washington Double Star Catalog: records, discoverer names, notes and synonym notes.
//
// How the files are indexed (folder "star\wds", little-endian; every lookup opens and closes its
// files within the call):
// - wds.dat: 54-byte WdsRecords; the records of one system are adjacent and share the key text
//   "%s %1d" of discoverer code and number. Record index = position in the file.
// - name.idx: 16-byte entries { char[12] key text, NUL-terminated; int32 wds.dat record index },
//   sorted in byte order of the key.
// - discover.dat: 44-byte entries { char[4] discoverer code; char[40] observer's name }, both
//   NUL-terminated, sorted in byte order of the code.
// - Notes.idx: 26-byte entries per note index { 20 bytes not read; int32 offset in Notes.dat;
//   int16 length }; Notes.dat: the note texts.
// - notessn.dat: 82-byte lines (80 characters and the line end) of synonym notes: columns 15-17
//   discoverer code, 19-22 number, 24-79 text; blank code columns continue the note above.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The files this reader opens (the program's relative names).
inline constexpr const char* kWdsRecordFile = "star\\wds\\wds.dat";
inline constexpr const char* kWdsNameIndexFile = "star\\wds\\name.idx";
inline constexpr const char* kWdsDiscovererFile = "star\\wds\\discover.dat";
inline constexpr const char* kWdsNotesIndexFile = "star\\wds\\Notes.idx";
inline constexpr const char* kWdsNotesFile = "star\\wds\\Notes.dat";
inline constexpr const char* kWdsSynonymFile = "star\\wds\\notessn.dat";

constexpr size_t kWdsRecordSize = 54;
constexpr size_t kWdsNameEntrySize = 16;
constexpr size_t kWdsNameKeySize = 12;
constexpr size_t kWdsDiscovererEntrySize = 44;
constexpr size_t kWdsNoteIndexEntrySize = 26;
constexpr size_t kWdsSynonymLineSize = 82;

// Bits of WdsRecord::Flags.
enum WdsFlags : uint16_t {
    WdsFlagNote = 1u << 0,
    WdsFlagOrbit = 1u << 1,
    WdsFlagPmRACentiArcsec = 1u << 2,   // with bit 4: RA proper motion in 0.01"/yr, else 0.001"/yr
    WdsFlagPmDecCentiArcsec = 1u << 3,  // with bit 4: Dec proper motion in 0.01"/yr
    WdsFlagPmBothCentiArcsec = 1u << 4,
    WdsFlagAppendix = 1u << 5,
    WdsFlagRejected = 1u << 6,
    WdsFlagSynonyms = 1u << 7,
    WdsFlagAccuratePosition = 1u << 8,  // position and proper motion from ACRS, PPM, IRS or FK5
    WdsFlagArcminuteSeparation = 1u << 9,
    WdsFlagMagnitudeDifference = 1u << 11,
};

// One 54-byte record of wds.dat:
//   0 int16 RA J2000, tenths of a minute of time (0..14399; degrees = value / 40)
//   2 int16 Dec J2000, arcminutes (degrees = value / 60)
//   4 char[4] discoverer code (1-3 letters, NUL-terminated)      8 int16 discoverer number
//  10 char[5] components                                         15 int16 first year, 1000 = none
//  17 int16 last year, 1000 = none                                19 uint8 number of observations
//  20 char[3] position angle at the first observation (blank = none)
//  23 char[3] position angle at the last observation
//  26 uint16 first separation x 10, 9999 = none                  28 uint16 last separation x 10
//  30 int16 primary magnitude x 100, 9999 = none                 32 int16 secondary magnitude x 100
//  34 char[9] spectral type
//  43 uint8 Durchmusterung zone (DmZone), 255 = none: BD below 90 and 128..150, CD 151..179,
//     otherwise CPD
//  44 int16 pm RA, 9999 = none (unit by flags)                   46 int16 pm Dec, 9999 = none
//  48 int16 Durchmusterung number                                50 int16 note index (Notes.idx)
//  52 uint16 flags (WdsFlags)
struct WdsRecord {
    int16_t RA = 0;
    int16_t Dec = 0;
    std::string Discoverer;
    int16_t Number = 0;
    std::string Components;
    int16_t FirstYear = 1000;
    int16_t LastYear = 1000;
    uint8_t ObservationCount = 0;  // 0: the record does not know it
    std::string FirstPositionAngle;
    std::string LastPositionAngle;
    uint16_t FirstSeparation = 9999;
    uint16_t LastSeparation = 9999;
    int16_t PrimaryMagnitude = 9999;
    int16_t SecondaryMagnitude = 9999;
    std::string SpectralType;
    uint8_t DmZone = 255;
    int16_t PmRA = 9999;
    int16_t PmDec = 9999;
    int16_t DmNumber = 0;
    int16_t NoteIndex = 0;
    uint16_t Flags = 0;
};

WdsRecord DecodeWdsRecord(const uint8_t* bytes);
// The key text "%s %1d" of discoverer code and number shared by the records of a system.
std::string WdsKey(const std::string& discoverer, int number);

// The wds.dat record index named in name.idx for "%s %1d" of code and number, or -1.
int LookupWdsName(const std::string& discoverer, int number);
// The whole system around record index: the adjacent records, backwards and forwards, whose key
// text equals that of the given record. The count; 0 (records empty) when the index is not a
// record of the file or the file is missing.
int ReadWdsRecords(int recordIndex, std::vector<WdsRecord>& records);
// The observer's name of a discoverer code; false and an empty text when absent.
bool ReadWdsDiscoverer(const std::string& discoverer, std::string& text);
// The text of note index (0 <= index < entries of Notes.idx); false and an empty text when it is
// absent or its bytes do not lie inside Notes.dat.
bool ReadWdsNote(int noteIndex, std::string& text);
// The synonym note of a designation whose first 3 characters are the discoverer code and next 4
// the number: the first matching line of notessn.dat and its continuation lines, each without
// trailing blanks, joined with one blank. False and an empty text when there is none.
bool ReadWdsSynonymNote(const std::string& designation, std::string& text);
