#include "QuickCatalog.h"

#include "Profile.h"

namespace {
constexpr const char* kSection = "QuickCat";
}

CQuickCatalog::CQuickCatalog() {
    Path = GetProfileString(kSection, "Path", "");
    LevelLow = GetProfileInt(kSection, "LevelLow", 0);
    LevelHigh = GetProfileInt(kSection, "LevelHigh", 9);
}

void CQuickCatalog::SaveSettings() const {
    WriteProfileInt(kSection, "LevelLow", LevelLow);
    WriteProfileInt(kSection, "LevelHigh", LevelHigh);
}

void CQuickCatalog::SetLevel(int level) {
    if (LevelLow == -1 || LevelHigh == -1) return;
    Active = (level >= LevelLow && level <= LevelHigh) ? 1 : 0;
}

bool CQuickCatalog::Collect(CObserverDoc&, CSolarSystem*, const CMapProjection&) {
    if (Computed || !Active) return true;
    Computed = 1;
    return true;
}
