// The data catalog file (.cvd): a user's text catalogue compiled into binary records with J2000
// positions, sorted by right ascension and indexed by hour. Catforge writes it; the chart reads
// its header once and then reads records hour by hour through the index. Both sides use the codecs
// of this file, so the format has one definition.
//
// Header (little-endian; a text is an int32 byte count n and n bytes without terminator):
//   0   8 bytes  magic "cvd0Data"
//   8   int32    format version, 1 (readers refuse a version above 1)
//   12  text     catalog title
//       text     notes
//       ...      the definition block of CatalogDefinition.h, from the record length (of the
//                text records, without the 68-byte binary part) to the printer colour
//       int32    type mode
//       int32    user symbol count S, then S times: code count k (int32) and k int16 codes
//       int32    right ascension of the first record, 1/360000 degree
//       int32    right ascension of the last record
//       24 int32 hour index: entry h is the position of the first record whose right ascension
//                lies in hour h or later (N where there is none); never decreasing, 0 to N
//       int32    record count N
//       int32    record size R = record length + 68
//   N records of R bytes, in ascending right ascension, start right after R.
// Record h's hour is its right ascension / 360000 / 15, truncated; hour h's records run from
// index entry h to entry h+1 - 1, the last hour's end being N.
//
// Record (68 + record length bytes):
//   0   char[32] name, NUL-terminated, at most 31 characters; zeros after the terminator
//   32  int32    right ascension, J2000, 1/360000 degree, 0 to 129599999
//   36  int32    declination, J2000, 1/360000 degree
//   40  float32  sin RA, cos RA, sin Dec, cos Dec of the unrounded J2000 angles
//   56  int16    magnitude, 1/100 mag; 9999 = none
//   58  int16    major axis, diameter in arcseconds; 0 = no size
//   60  int16    minor axis, diameter in arcseconds; 0 = none
//   62  int16    position angle, whole degrees; -1 = none
//   64  int16    symbol code (CatalogDefinition.h)
//   66  int16    ObjectType code
//   68  bytes    the text record exactly as read, line-end bytes included
#pragma once

#include "Magnitudes.h"

#include "CatalogDefinition.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline constexpr char kDataCatalogMagic[] = "cvd0Data";  // 8 bytes in the file, no terminator
constexpr int32_t kDataCatalogVersion = 1;
constexpr size_t kDataCatalogRecordHeaderSize = 68;
constexpr size_t kDataCatalogNameSize = 32;
constexpr int32_t kDataCatalogUnitsPerDegree = 360000;
constexpr int32_t kDataCatalogFullCircle = 360 * kDataCatalogUnitsPerDegree;  // 129600000
constexpr int kHourIndexSize = 24;

// A user symbol as the file carries it: the compiled drawing codes (SymbolLanguage.h).
using DataCatalogUserSymbol = std::vector<int16_t>;

// The binary part of one record.
struct DataCatalogRecord {
    std::string Name;  // at most 31 bytes
    int32_t RA = 0;    // J2000, 1/360000 degree
    int32_t Dec = 0;
    float SinRA = 0, CosRA = 1, SinDec = 0, CosDec = 1;
    int16_t Magnitude = kNoMagnitude;
    int16_t MajorAxis = 0;       // arcseconds
    int16_t MinorAxis = 0;       // arcseconds
    int16_t PositionAngle = -1;  // degrees
    int16_t Symbol = 0;
    int16_t ObjectType = 0;
};

// Writes the 68-byte binary part into out (which must hold at least 68 bytes). The name is cut
// to 31 bytes and the rest of its field is zeros.
void EncodeDataCatalogRecord(const DataCatalogRecord& record, std::span<uint8_t> out);
// Reads the binary part of a record of at least 68 bytes.
DataCatalogRecord DecodeDataCatalogRecord(std::span<const uint8_t> record);
// The int32 right ascension of a record, for sorting and indexing.
int32_t DataCatalogRecordRA(std::span<const uint8_t> record);
// 1/360000 degree to radians.
double DataCatalogAngleRad(int32_t value);

// Everything before the records.
struct DataCatalogHeader {
    int32_t Version = kDataCatalogVersion;
    // Title, notes, the definition block and the type mode; the data file path, the user symbols'
    // names and texts and the type rules are not part of the file.
    CatalogDefinition Layout;
    std::vector<DataCatalogUserSymbol> UserSymbolCodes;  // user symbol k is list k
    int32_t FirstRA = 0;
    int32_t LastRA = 0;
    std::array<int32_t, kHourIndexSize> HourIndex{};
    int32_t RecordCount = 0;
    int32_t RecordSize = 0;
};

std::vector<uint8_t> EncodeDataCatalogHeader(const DataCatalogHeader& header);

enum class DataCatalogReadStatus { Ok, WrongMagic, Damaged };

// The start of the file only: magic, version, title and notes, as the chart's header check reads
// them. title is set once read (so a damaged file may leave it filled); a notes count of 0 or
// less is empty notes. The version is returned, not judged.
DataCatalogReadStatus DecodeDataCatalogPreamble(std::span<const uint8_t> bytes, int32_t& version,
                                                std::string& title, std::string& notes);
// The header of a whole file. Damaged when the bytes end early, a text or list
// count is negative (notes and label prefixes excepted: 0 or less is empty) or exceeds the bytes
// that remain, a field column is below 1, the record size is not the record length + 68, the
// record count is negative, the
// hour index decreases or leaves 0..N, or the N records do not fit in the
// bytes after the header. firstRecordOffset receives the offset of record 0. The version is
// returned in header.Version, not judged.
DataCatalogReadStatus DecodeDataCatalogHeader(std::span<const uint8_t> bytes, DataCatalogHeader& header,
                                              size_t& firstRecordOffset);
