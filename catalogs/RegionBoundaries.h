// The 9537 sky regions of the Hubble Guide Star Catalog, by which Tycho-2 and the GSC are stored.
//
// "data\rgnbound.dat" holds one 16-byte entry per region, region number k + 1 at entry k, read
// at start-up into a process-wide table:
//   offset 0  int32  RA min   \  units of 1/36000 degree (0.1 arcsecond); RA 0 .. 360 degrees,
//   offset 4  int32  RA max    | RA min <= RA max (no region straddles RA 0),
//   offset 8  int32  Dec min   | Dec -90 .. +90 degrees, Dec min <= Dec max
//   offset 12 int32  Dec max  /
// The file must be exactly 152,592 bytes. A file of any other size, or one whose entries break
// the limits above, leaves the table unfilled, and the Guide Star Catalog then stays closed.
#pragma once

#include <cstdint>
#include <span>

constexpr int kStarRegionCount = 9537;
constexpr int kRegionUnitsPerDegree = 36000;
constexpr size_t kRegionBoundarySize = 16;
constexpr size_t kRegionBoundaryFileSize = kStarRegionCount * kRegionBoundarySize;  // 152,592

struct RegionBoundary {
    int32_t RAMin;
    int32_t RAMax;
    int32_t DecMin;
    int32_t DecMax;
};

// Reads "data\rgnbound.dat" into the table (again, when called again); false, with the table
// unfilled, when the file is missing, has the wrong size or holds an impossible entry.
bool LoadGscRegionTable();
// Frees the table (program exit).
void FreeGscRegionTable();
// The 9537 entries by region index (region number - 1); empty while the table is unfilled.
std::span<const RegionBoundary> GscRegionTable();
