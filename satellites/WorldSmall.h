// The small coastline file of the ground-track map, "Data\WorldSmall.dat": 10-byte little-endian
// records to the end of the file, no header: i32 longitude (arcseconds, east positive), i32
// latitude (arcseconds, north positive), i16 pen (0 starts a line, 1 continues).
//
// It is built once from the rank-1 coastline segments of the world map's geography files, thinned
// to points at least 6480 arcseconds (1.8 degrees) apart, the last point of every segment kept.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct WorldSmallPoint {
    int32_t longitude = 0;  // arcseconds, east positive
    int32_t latitude = 0;   // arcseconds, north positive
    int16_t pen = 0;
};

inline constexpr size_t kWorldSmallRecord = 10;
inline constexpr const char* kWorldSmallName = "Data\\WorldSmall.dat";

// The coastline regions, in the order the builder takes them.
extern const char* const kWorldSmallRegions[5];

// The thinned points of one coastline file; false when it cannot be read (missing, wrong magic,
// dictionary not whole).
bool ThinCoastlines(const std::string& cbdPath, std::vector<WorldSmallPoint>& points);

// Builds the file at `path` from the regions whose coastline files `locate` finds (relative path
// "World\<region>\cil.cbd" -> full path, false when missing). The file is written to a temporary
// name and renamed when complete; nothing is written when no region can be read. True when the
// file was written.
bool BuildWorldSmall(const std::string& path,
                     const std::function<bool(const std::string&, std::string&)>& locate);

// Reads every whole record of the file (a partial last record is ignored). False when the file
// cannot be opened.
bool ReadWorldSmall(const std::string& path, std::vector<WorldSmallPoint>& points);

// The file of an installation: the data folder's when it has one, else the per-user data folder's,
// which is built there from the data folder's geography when missing. Returns the points read
// (empty when there is no file and no geography).
std::vector<WorldSmallPoint> LoadWorldSmall();
