// The position cache of a target list (.tgc): the J2000 places the catalogues gave for the list's
// objects, so that a chart does not look every name up again at every compute. It lies beside the
// list file (the list's extension replaced by "tgc") and is deleted whenever the list changes.
//
// File: int32 version (written as 1; 0 and 1 are read, anything else makes the file invalid), then
// 64-byte records back to back, little-endian, no padding:
//    0  32  name, NUL-terminated (at most 31 characters, Windows-1252)
//   32   8  RA, double, radians, J2000
//   40   8  Dec, double, radians, J2000
//   48   2  int16 ObjectType (unknown 9999 is stored as 0)
//   50   2  int16 magnitude x 100; 9999 none
//   52   4  int32 major diameter, arcseconds; 0 none
//   56   4  int32 minor diameter, arcseconds; 0 none
//   60   2  int16 position angle, degrees; -1 none
//   62   1  uint8 observed (0/1)
//   63   1  uint8 reserved, 0
// A shorter last record is ignored. A header with no records is a valid, empty cache. Records
// whose coordinates are not finite numbers are skipped when read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TargetCacheRecord {
    std::string Name;  // at most 31 bytes
    double RA = 0;     // radians, J2000
    double Dec = 0;
    int16_t Type = 0;
    int16_t Magnitude = 9999;
    int32_t Size1 = 0;
    int32_t Size2 = 0;
    int16_t PositionAngle = -1;
    uint8_t Observed = 0;
};

inline constexpr size_t kTargetCacheRecordSize = 64;

// The records of a cache file's bytes; false when the bytes are shorter than the version or the
// version is above 1 (compared as unsigned).
bool DecodeTargetCache(const std::vector<uint8_t>& bytes, std::vector<TargetCacheRecord>& records);
// The bytes of a cache of version 1 with these records (names cut to 31 bytes).
std::vector<uint8_t> EncodeTargetCache(const std::vector<TargetCacheRecord>& records);

// Reads a cache file; false when it cannot be read or is not a valid cache.
bool ReadTargetCache(const std::string& path, std::vector<TargetCacheRecord>& records);
// Writes the cache whole through a temporary file; false (the old file unchanged) on failure.
bool WriteTargetCache(const std::string& path, const std::vector<TargetCacheRecord>& records);
