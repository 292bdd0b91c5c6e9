#include "AsteroidCatalog.h"

#include "Profile.h"
#include "Utility.h"

namespace {
constexpr const char* kSection = "Asteroids";
}

CAsteroidCatalog::CAsteroidCatalog() {
    CatalogType = GetProfileInt(kSection, "CatalogType", 0);
    SelectionMethod = GetProfileInt(kSection, "SelectionMethod", 1);
    LevelLow = static_cast<int16_t>(GetProfileInt(kSection, "LevelLow", 0));
    LevelHigh = static_cast<int16_t>(GetProfileInt(kSection, "LevelHigh", 4));
    NumberLimit = GetProfileInt(kSection, "NumberLimit", 100);
    ALow = GetProfileInt(kSection, "ALow", 0) / 100.0;
    AHigh = GetProfileInt(kSection, "AHigh", 9900) / 100.0;
    Catalog = GetProfileString(kSection, "Catalog", "");
}

void CAsteroidCatalog::SaveSettings() const {
    WriteProfileInt(kSection, "CatalogType", CatalogType);
    WriteProfileInt(kSection, "SelectionMethod", SelectionMethod);
    WriteProfileInt(kSection, "LevelLow", LevelLow);
    WriteProfileInt(kSection, "LevelHigh", LevelHigh);
    WriteProfileInt(kSection, "NumberLimit", NumberLimit);
    WriteProfileInt(kSection, "ALow", NearestInt(ALow * 100.0));
    WriteProfileInt(kSection, "AHigh", NearestInt(AHigh * 100.0));
    WriteProfileString(kSection, "Catalog", Catalog);
}
