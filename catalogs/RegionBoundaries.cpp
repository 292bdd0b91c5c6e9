#include "RegionBoundaries.h"

#include "StarFileAccess.h"

#include <vector>

namespace {
std::vector<RegionBoundary> g_regionTable;

constexpr int32_t kFullCircle = 360 * kRegionUnitsPerDegree;
constexpr int32_t kPole = 90 * kRegionUnitsPerDegree;

bool Plausible(const RegionBoundary& r) {
    return r.RAMin >= 0 && r.RAMin <= r.RAMax && r.RAMax <= kFullCircle && r.DecMin >= -kPole &&
           r.DecMin <= r.DecMax && r.DecMax <= kPole;
}
}  // namespace

bool LoadGscRegionTable() {
    g_regionTable.clear();
    std::vector<uint8_t> bytes;
    if (!starfiles::ReadDataFile("data\\rgnbound.dat", bytes)) return false;
    if (bytes.size() != kRegionBoundaryFileSize) return false;
    std::vector<RegionBoundary> table(kStarRegionCount);
    for (int k = 0; k < kStarRegionCount; ++k) {
        const uint8_t* p = bytes.data() + static_cast<size_t>(k) * kRegionBoundarySize;
        RegionBoundary& r = table[static_cast<size_t>(k)];
        r.RAMin = starfiles::LoadI32(p);
        r.RAMax = starfiles::LoadI32(p + 4);
        r.DecMin = starfiles::LoadI32(p + 8);
        r.DecMax = starfiles::LoadI32(p + 12);
        if (!Plausible(r)) return false;
    }
    g_regionTable = std::move(table);
    return true;
}

void FreeGscRegionTable() {
    g_regionTable.clear();
    g_regionTable.shrink_to_fit();
}

std::span<const RegionBoundary> GscRegionTable() {
    return g_regionTable;
}
