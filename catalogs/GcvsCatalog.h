// The General Catalogue of Variable Stars (4th edition): records by sky zone, the name index and
// the descriptions of the variability classes.
//
// How the files are indexed (folder "star\gcvs", little-endian):
// - gcvs.dat: 120-byte GcvsRecords grouped by zone in zone order; record index = position.
// - gcvsbnd.dat: exactly 434 bytes, 217 uint16: entry j is the first record of zone j, entry
//   j + 1 its end, entry 216 the record count. Read once into a process-wide table.
// - gcvsname.dat: 6-byte entries { int32 key = constellation x 10000 + number code; uint16 record
//   index }, sorted by key; mapped for each lookup.
// - clasinfo.dat: text lines; ":CODE" lines head the descriptions of the classes that follow.
// Zones: 216 zones j = 12 b + k; Dec band b = 0..17 covers 80 - 10 b .. 90 - 10 b degrees (band 0
// is +80..+90), RA sector k = 0..11 covers 30 k .. 30 k + 30 degrees.
//
// GcvsNumberCode, the name of a variable within its constellation: 1..334 the letter names of
// StarLetterTable (R = 1, RR = 10, QZ = 334); 335..8999 "V" and the number; 9001..9024 a Greek
// letter (code - 9001 = alpha 0 .. omega 23) with the component as superscript; 9101..9126 a
// small letter (character code = code - 9004); 9201..9226 a capital (character code = code - 9136).
// GCVS constellation numbers are 1..88: the constellation index plus one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// The files this reader opens (the program's relative names).
inline constexpr const char* kGcvsRecordFile = "star\\gcvs\\gcvs.dat";
inline constexpr const char* kGcvsZoneFile = "star\\gcvs\\gcvsbnd.dat";
inline constexpr const char* kGcvsNameIndexFile = "star\\gcvs\\gcvsname.dat";
inline constexpr const char* kGcvsClassFile = "star\\gcvs\\clasinfo.dat";

// The name of a variable within its constellation (codes above).
using GcvsNumberCode = int16_t;

constexpr size_t kGcvsRecordSize = 120;
constexpr int kGcvsZoneCount = 216;
constexpr size_t kGcvsZoneFileSize = (kGcvsZoneCount + 1) * 2;  // 434
constexpr size_t kGcvsNameEntrySize = 6;

// One 120-byte record of gcvs.dat, kept as its bytes; text fields are fixed-width, blank-filled
// and not terminated:
//   0 uint8 constellation 1..88          1 char component (' ' = none)     2 int16 number code
//   4 uint32 RA J2000, 1/360000 degree    8 int32 Dec J2000, 1/360000 degree
//  12 uint16 galactic longitude x 100    14 int16 galactic latitude x 100
//  16 char[5] study reference            21 char[5] chart reference         26 char[9] variability type
//  35 ')' maximum is a bright limit      36 char[7] magnitude at maximum     43 ':' uncertain
//  44 '(' with ')' at 53: the minimum is an amplitude; '(' alone: a faint limit
//  45 char[6] magnitude at minimum       51 photometric system of the minimum  53 ')' closes an amplitude
//  54 photometric system                 55 char[14] epoch (JD)             69 '+', '-' or ':' of the epoch
//  71 char[4] year of outburst           76 ':' year uncertain              77 '<', '>' or '(' before the
//  period 78 char[16] period, days              94 ':' uncertain                   95 'N' interval of several
//  cycles 96 ')' closes a mean cycle            97 char[3] rise or eclipse duration, percent of the period
// 101 '*' zero duration of constant light at minimum                      102 char[17] spectral type
// 119 uint8 flags: bit 0 note in the printed catalogue, bit 2 also a Tycho-2 star
struct GcvsRecord {
    std::array<uint8_t, kGcvsRecordSize> Bytes{};

    int Constellation() const { return Bytes[0]; }
    char Component() const { return static_cast<char>(Bytes[1]); }
    GcvsNumberCode NumberCode() const;
    uint32_t RA() const;
    int32_t Dec() const;
    uint16_t GalacticLongitude() const;
    int16_t GalacticLatitude() const;
    uint8_t Flags() const { return Bytes[119]; }
    // The raw characters of a text field (offset and width as above).
    std::string Text(size_t offset, size_t width) const;
    static GcvsRecord FromBytes(const uint8_t* bytes);
};

// The zone of a J2000 position in degrees (RA 0..360, Dec -90..+90; limits clamped).
int GcvsZoneOf(double raDegrees, double decDegrees);

// Reads gcvsbnd.dat once; false unless it is exactly 434 bytes of non-decreasing entries.
bool LoadGcvsZoneTable();
// Program exit.
void FreeGcvsZoneTable();
// Entry j of the zone table (j = 0..216); valid only after LoadGcvsZoneTable succeeded.
int GcvsZoneStart(int j);

// The record of (constellation 1..88, number code) through gcvsname.dat; false when the star is
// not in the name index, a file is missing, or the index points outside gcvs.dat.
bool ReadGcvsRecord(int constellation, int numberCode, GcvsRecord& record);
// Appends to text the description of a variability class from clasinfo.dat, as HTML: the file's
// text escaped, paragraphs separated by "<p>". Appends nothing when the class is not described.
void GetGcvsClassDescription(const std::string& classCode, std::string& text);
