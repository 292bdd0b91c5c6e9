#include "TargetListCatalog.h"

#include "Profile.h"

namespace {
constexpr const char* kSection = "TargetList";
}

CTargetListCatalog::CTargetListCatalog() {
    LevelLow = GetProfileInt(kSection, "CatLevelLow", -1);
    LevelHigh = GetProfileInt(kSection, "CatLevelHigh", -1);
}

void CTargetListCatalog::SaveSettings() const {
    WriteProfileInt(kSection, "CatLevelLow", LevelLow);
    WriteProfileInt(kSection, "CatLevelHigh", LevelHigh);
}

void CTargetListCatalog::SetLevel(int level) {
    if (LevelLow == -1 || LevelHigh == -1) return;
    Active = level >= LevelLow && level <= LevelHigh;
}
