#include "DeepSkyLayer.h"

#include "DeepSkyCatalog.h"
#include "Profile.h"

namespace {
constexpr const char* kSection = "DeepSky";
}

CDeepSkyLayer::CDeepSkyLayer() {
    LabelOption = static_cast<int16_t>(GetProfileInt(kSection, "LabelOption", 3));
    Visible = GetProfileInt(kSection, "Visible", 1);
}

void CDeepSkyLayer::SaveSettings() const {
    WriteProfileInt(kSection, "LabelOption", LabelOption);
    WriteProfileInt(kSection, "Visible", Visible);
}

void CDeepSkyLayer::ApplyCatalogLevels(const CMapProjection& projection, CDeepSkyCatalog& catalog,
                                       CObserverDoc& observer, CSolarSystem* solarSystem,
                                       std::vector<CatalogLevelRow>& rows) {
    if (rows.empty()) return;
    const CatalogLevelRow row = rows.front();
    rows.erase(rows.begin());
    const int32_t wasActive = catalog.m_Active;
    catalog.m_Active = row.Enabled;
    catalog.m_LevelLowDeepSky = row.LevelLow;
    catalog.m_LevelHighDeepSky = row.LevelHigh;
    if (catalog.m_Active == wasActive) return;
    catalog.Invalidate();
    catalog.Collect(observer, projection, solarSystem);
    Collect(catalog, projection);
}
