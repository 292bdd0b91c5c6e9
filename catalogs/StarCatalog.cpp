#include "StarCatalog.h"

#include "DataFolderCatalogs.h"
#include "GcvsCatalog.h"
#include "GscCatalog.h"
#include "Profile.h"

#include <cstdio>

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

// The terminal's bell: the core library has no window system to ask for the system's sound.
std::function<void()> CStarCatalog::MissingFigureStarBeep = [] {
    std::fputc('\a', stderr);
    std::fflush(stderr);
};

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

void CStarCatalog::ClearLists() {
    VisibleStars.clear();
    GscStars.clear();
    StarLabels.clear();
    VariableStars.clear();
    DoubleStarNames.clear();
    WdsNamesReady = 0;
}

void CStarCatalog::ResetIteration() {
    IterationCursor = 0;
    LabelledCount = 0;
}

bool CStarCatalog::NextVisibleStar(VisibleStar& star) {
    if (IterationCursor < 0 || static_cast<size_t>(IterationCursor) >= VisibleStars.size()) return false;
    star = VisibleStars[static_cast<size_t>(IterationCursor++)];
    if (star.IsLabelled()) ++LabelledCount;
    return true;
}

void CStarCatalog::AddLevelListEntries(std::vector<CatalogLevelRow>& rows) const {
    rows.push_back(
        {"Hubble Guide Star Catalog", LevelLowGSC, LevelHighGSC, GscActive, 0, !GscInDataFolder()});
    rows.push_back({"General Catalog of Variable Stars", LevelLowGCVS, LevelHighGCVS, GcvsActive, 0,
                    !GcvsInDataFolder()});
    rows.push_back(
        {"Washington Catalog of Double Stars", LevelLowWDS, LevelHighWDS, WdsActive, 0, !WdsInDataFolder()});
}

void FreeStarCatalogs() {
    FreeTycho2Tables();
    CloseGscCatalog();
    FreeGcvsZoneTable();
}
