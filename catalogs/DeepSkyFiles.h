// The combined deep-sky database: the files of the data folder's DeepSky folder, their records and
// the zones the record file is ordered by.
//
// How the database is indexed:
//  - DeepSky.dat holds one 56-byte DeepSkyRecord per object; its record number (byte offset / 56)
//    names the object everywhere in the program. The records are stored zone by zone: the sky is
//    cut into 432 zones of one hour of right ascension by ten degrees of declination, and
//    Boundary.dat (433 int32) gives the first record of every zone and, last, the record count.
//  - Name.dat holds every name in a 32-byte slot; a record owns the slots FirstName ..
//    FirstName + NameCount - 1, its primary designation first.
//  - Name.idx maps search keys (upper case, no blanks) to record numbers, sorted by key in byte
//    order, for a binary search.
//  - PopName.idx (sorted by record number) gives an object's popular name; PopName.dat maps popular
//    names to designations for the name lookup.
//  - Shape.idx (sorted by record number) points into Shape.dat, which holds the outlines of large
//    nebulae as runs of ShapePoint ending with code 17.
//  - Five detail catalogues (NGC/IC, SAC, PGC, globular clusters, planetary nebulae) each have an
//    index of DetailIndexEntry (database record -> catalogue record) and a record file.
//
// All files are little-endian. Each record's layout is written out once below as a list of fields
// that both the readers here and the writers of the test support walk, so they cannot drift apart.
#pragma once

#include "Magnitudes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// ---- File names (relative to the data folder) ----
inline constexpr const char* kDeepSkyRecordFile = "DeepSky\\DeepSky.dat";
inline constexpr const char* kDeepSkyZoneFile = "DeepSky\\Boundary.dat";
inline constexpr const char* kDeepSkyNameFile = "DeepSky\\Name.dat";
inline constexpr const char* kDeepSkyNameIndexFile = "DeepSky\\Name.idx";
inline constexpr const char* kDeepSkyPopularIndexFile = "DeepSky\\PopName.idx";
inline constexpr const char* kDeepSkyPopularNameFile = "DeepSky\\PopName.dat";
inline constexpr const char* kDeepSkyShapeIndexFile = "DeepSky\\Shape.idx";
inline constexpr const char* kDeepSkyShapeFile = "DeepSky\\Shape.dat";
// The user's preferred catalogue prefixes, kept per user (GetDataFileName), one per line.
inline constexpr const char* kCatalogPrefixFile = "CatExt.dat";

// ---- Sizes ----
inline constexpr size_t kDeepSkyRecordSize = 56;
inline constexpr int kDeepSkyZoneCount = 432;
inline constexpr size_t kZoneTableSize = (kDeepSkyZoneCount + 1) * 4;  // 1732 bytes
inline constexpr size_t kNameSlotSize = 32;
inline constexpr size_t kNameKeySize = 32;
inline constexpr size_t kNameIndexEntrySize = 36;
inline constexpr size_t kPopularNameEntrySize = 36;
inline constexpr size_t kPopularNameSize = 32;
inline constexpr size_t kShapeIndexEntrySize = 8;
inline constexpr size_t kShapePointSize = 20;
inline constexpr size_t kDetailIndexEntrySize = 8;

// ---- Values ----
inline constexpr int16_t kMagnitudeNotApplicable = 7990;
// Angles of the database: 1/360000 degree (0.01 arcsecond).
inline constexpr double kDeepSkyUnitsPerDegree = 360000.0;
inline constexpr double kDeepSkyUnitToRad = 0.017453292519943295 / 360000.0;

// Sources bits: the detail catalogues that hold a record for the object.
enum DeepSkySource : uint32_t {
    kSourceSac = 1,
    kSourceNgcIc = 2,
    kSourcePgc = 4,
    kSourceGlobularClusters = 8,
    kSourcePlanetaryNebulae = 16,
};
// Flags bits.
enum DeepSkyFlag : uint8_t {
    kDeepSkyHasPopularName = 1,
    kDeepSkyHasOutline = 2,
};
// Outline point codes.
enum ShapeCode : int32_t {
    kShapeMove = 0,
    kShapeSolid = 1,
    kShapeHidden = 2,  // a line kept when clipped, never drawn
    kShapeDotted = 3,
    kShapeEnd = 17,
};

// One object of DeepSky.dat (56 bytes).
struct DeepSkyRecord {
    int32_t RA = 0;         // J2000, 1/360000 degree, 0 .. 129600000
    int32_t Dec = 0;        // J2000, 1/360000 degree
    int32_t MajorSize = 0;  // arcseconds, 0 = unknown
    int32_t MinorSize = 0;  // arcseconds, 0 = unknown
    float SinRA = 0, CosRA = 1, SinDec = 0, CosDec = 1;
    int16_t Magnitude = kNoMagnitude;          // x 100; 9999 none, 7990 not applicable
    int16_t PositionAngle = -1;                // whole degrees, negative = none
    int16_t SurfaceBrightness = kNoMagnitude;  // x 100, 9999 none
    int16_t Type = 0;                          // ObjectType 1..12, 0 unclassified
    uint8_t Symbol = 0;                        // drawing symbol 1..10, else the general symbol
    int16_t NameCount = 0;
    int32_t FirstName = 0;  // slot of the first name in Name.dat
    uint32_t Sources = 0;   // DeepSkySource bits
    uint8_t Flags = 0;      // DeepSkyFlag bits
};

// Name.idx entry (36 bytes): the search key of one name and its record number.
struct NameIndexEntry {
    std::string Key;  // char[32], zero-terminated
    int32_t Record = -1;
};

// PopName.idx entry (36 bytes).
struct PopularNameEntry {
    int32_t Record = -1;
    std::string Name;  // char[32], zero-terminated
};

// Shape.idx entry (8 bytes).
struct ShapeIndexEntry {
    int32_t Record = -1;
    int32_t Offset = 0;  // byte offset of the outline in Shape.dat
};

// Shape.dat point (20 bytes): a code and the J2000 direction of the point.
struct ShapePoint {
    int32_t Code = kShapeMove;
    float SinRA = 0, CosRA = 1, SinDec = 0, CosDec = 1;
};

// Index entry of a detail catalogue (8 bytes), sorted by Record.
struct DetailIndexEntry {
    int32_t Record = -1;        // database record number
    int32_t DetailRecord = -1;  // record number in the catalogue's record file
};

// The zone (0..431) that holds a position given in 1/360000 degree: band b = 0..17 from the north
// (band 0 is +90..+80), hour h = 0..23; zone = 24 b + h. The band follows the same whole-arcsecond
// truncation as the zone selection of CDeepSkyReader::SelectZones, so every object inside a
// selected window lies in one of its zones (a declination of exactly -10 degrees belongs to the
// band below it, as the selection expects).
int DeepSkyZoneOf(int32_t ra, int32_t dec);

// ---- Field lists ----
//
// Each function names a record's fields in file order. The Io object decides what a field
// means: the readers load it, the writers store it. Io provides
//   I8/U8/I16/U16/I32/U32/F32(value), Char(char&),
//   Text(std::string&, n)   a zero-terminated string in n bytes,
//   Fixed(std::string&, n)  n bytes padded with blanks, not terminated,
//   Skip(n)                 bytes that are not read (written as zeros).

template <class Io>
void DeepSkyRecordFields(Io& io, DeepSkyRecord& r) {
    io.I32(r.RA);                 // 0
    io.I32(r.Dec);                // 4
    io.I32(r.MajorSize);          // 8
    io.I32(r.MinorSize);          // 12
    io.F32(r.SinRA);              // 16
    io.F32(r.CosRA);              // 20
    io.F32(r.SinDec);             // 24
    io.F32(r.CosDec);             // 28
    io.I16(r.Magnitude);          // 32
    io.I16(r.PositionAngle);      // 34
    io.I16(r.SurfaceBrightness);  // 36
    io.I16(r.Type);               // 38
    io.U8(r.Symbol);              // 40
    io.Skip(1);                   // 41 reserved
    io.I16(r.NameCount);          // 42
    io.I32(r.FirstName);          // 44
    io.U32(r.Sources);            // 48
    io.U8(r.Flags);               // 52
    io.Skip(3);                   // 53 reserved
}

template <class Io>
void NameIndexEntryFields(Io& io, NameIndexEntry& e) {
    io.Text(e.Key, kNameKeySize);  // 0
    io.I32(e.Record);              // 32
}

template <class Io>
void PopularNameEntryFields(Io& io, PopularNameEntry& e) {
    io.I32(e.Record);                   // 0
    io.Text(e.Name, kPopularNameSize);  // 4
}

template <class Io>
void ShapeIndexEntryFields(Io& io, ShapeIndexEntry& e) {
    io.I32(e.Record);  // 0
    io.I32(e.Offset);  // 4
}

template <class Io>
void ShapePointFields(Io& io, ShapePoint& p) {
    io.I32(p.Code);    // 0
    io.F32(p.SinRA);   // 4
    io.F32(p.CosRA);   // 8
    io.F32(p.SinDec);  // 12
    io.F32(p.CosDec);  // 16
}

template <class Io>
void DetailIndexEntryFields(Io& io, DetailIndexEntry& e) {
    io.I32(e.Record);        // 0
    io.I32(e.DetailRecord);  // 4
}
