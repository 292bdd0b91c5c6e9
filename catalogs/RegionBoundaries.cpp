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
    // Mapped rather than copied, and decoded into the table's own storage, which a reload keeps:
    // a fuzzing harness reads the table again and again, and two fresh copies of 150 kB a time
    // cost more than the decoding.
    CCatalogFile file;
    if (!starfiles::MapDataFile("data\\rgnbound.dat", file)) return false;
    if (file.Size() != kRegionBoundaryFileSize) return false;
    g_regionTable.resize(kStarRegionCount);
    for (int k = 0; k < kStarRegionCount; ++k) {
        const uint8_t* p = file.Data() + static_cast<size_t>(k) * kRegionBoundarySize;
        RegionBoundary& r = g_regionTable[static_cast<size_t>(k)];
        r.RAMin = starfiles::LoadI32(p);
        r.RAMax = starfiles::LoadI32(p + 4);
        r.DecMin = starfiles::LoadI32(p + 8);
        r.DecMax = starfiles::LoadI32(p + 12);
        if (!Plausible(r)) {
            g_regionTable.clear();
            return false;
        }
    }
    return true;
}

void FreeGscRegionTable() {
    g_regionTable.clear();
    g_regionTable.shrink_to_fit();
}

std::span<const RegionBoundary> GscRegionTable() {
    return g_regionTable;
}
