#include "CometCatalog.h"

#include "Profile.h"

namespace {
constexpr const char* kSection = "Comets";
}

CCometCatalog::CCometCatalog() {
    SelectionInterval = GetProfileInt(kSection, "SelectionInterval", 180);
    SelectionMethod = GetProfileInt(kSection, "SelectionMethod", 1);
    LevelLow = static_cast<int16_t>(GetProfileInt(kSection, "LevelLow", 0));
    LevelHigh = static_cast<int16_t>(GetProfileInt(kSection, "LevelHigh", 4));
    Catalog = GetProfileString(kSection, "Catalog", "");
}

void CCometCatalog::SaveSettings() const {
    WriteProfileInt(kSection, "SelectionInterval", SelectionInterval);
    WriteProfileInt(kSection, "SelectionMethod", SelectionMethod);
    WriteProfileInt(kSection, "LevelLow", LevelLow);
    WriteProfileInt(kSection, "LevelHigh", LevelHigh);
    WriteProfileString(kSection, "Catalog", Catalog);
}
