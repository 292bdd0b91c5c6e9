#include "StarCatalog.h"

#include "Profile.h"

namespace {
constexpr const char* kSection = "Stars";

int16_t ProfileLevel(const char* key, int defaultValue) {
    return static_cast<int16_t>(GetProfileInt(kSection, key, defaultValue));
}

// A level range switches its catalogue only when neither end is -1.
void ApplyRange(int level, int16_t low, int16_t high, int32_t& active) {
    if (low == -1 || high == -1) return;
    active = (level >= low && level <= high) ? 1 : 0;
}
}  // namespace

CStarCatalog::CStarCatalog() {
    LevelLowGCVS = ProfileLevel("LevelLowGCVS", 4);
    LevelHighGCVS = ProfileLevel("LevelHighGCVS", 9);
    LevelLowGSC = ProfileLevel("LevelLowGSC", 5);
    LevelHighGSC = ProfileLevel("LevelHighGSC", 9);
    LevelLowWDS = ProfileLevel("LevelLowWDS", 5);
    LevelHighWDS = ProfileLevel("LevelHighWDS", 9);
}

void CStarCatalog::SaveSettings() const {
    WriteProfileInt(kSection, "LevelLowGCVS", LevelLowGCVS);
    WriteProfileInt(kSection, "LevelHighGCVS", LevelHighGCVS);
    WriteProfileInt(kSection, "LevelLowGSC", LevelLowGSC);
    WriteProfileInt(kSection, "LevelHighGSC", LevelHighGSC);
    WriteProfileInt(kSection, "LevelLowWDS", LevelLowWDS);
    WriteProfileInt(kSection, "LevelHighWDS", LevelHighWDS);
}

void CStarCatalog::SetLevel(int level) {
    ApplyRange(level, LevelLowGSC, LevelHighGSC, GscActive);
    ApplyRange(level, LevelLowGCVS, LevelHighGCVS, GcvsActive);
    ApplyRange(level, LevelLowWDS, LevelHighWDS, WdsActive);
}

bool CStarCatalog::Collect(CObserverDoc&, const CMapProjection&, CSolarSystem*, int limit, bool full) {
    if (full) ClearLists();
    CollectedLimit = limit;
    return true;
}

void CStarCatalog::ClearLists() {
    WdsNamesReady = 0;
}
