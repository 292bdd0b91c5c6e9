// The packer of the Guide Star Catalog's region streams (format beside the reader, GscCatalog.h):
// it codes each star's first measurement as a full record relative to the region centre and its
// further measurements as differences from that record, choosing the escape fields wherever a
// value does not fit its bit field, and a gap record wherever star numbers skip.
#pragma once

#include "GscCatalog.h"
#include "RegionBoundaries.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

// One plate measurement (positions J2000, 1e-5 degree; errors and magnitude x 100 or x 10").
struct GscMeasurement {
    int32_t RA = 0;
    int32_t Dec = 0;
    int PositionError = 0;
    int Magnitude = 0;
    int MagnitudeError = 0;
    int Band = 0;
    int Class = 0;
    bool Multiple = false;
    int PlateCode = 0;  // 0..16383
};

// A star of a region: its number and its measurements, the first of which is the full record.
struct GscPackedStar {
    int Number = 0;
    std::vector<GscMeasurement> Measurements;
};

// Codes the stars of one region (ascending numbers) about the given centre; false, with a
// reason, when a value cannot be coded (an offset beyond its field, a gap above 16383 ...).
bool PackGscRegion(std::span<const GscPackedStar> stars, int32_t centreRA, int32_t centreDec,
                   std::vector<uint8_t>& bytes, std::string* error);

// Writes gsc.dat and rgnstart.dat for the stars of each region index (0-based; absent regions
// are empty), coding positions about the centres of the given boundary table.
bool WriteGscFiles(const std::string& dataRoot, std::span<const RegionBoundary> boundaries,
                   const std::map<int, std::vector<GscPackedStar>>& regions, std::string* error);
