// The target-list layer of the chart view and its tour window. Projecting, drawing and
// hit-testing the targets and the tour window belong to the target-list subsystem; until it is
// built the layer shows none.
//
// Profile section "TargetList": CatShowUnobserved (0).
#pragma once

#include "CatalogLevelRow.h"
#include "ColourTables.h"
#include "FontTables.h"
#include "Profile.h"
#include "TargetListCatalog.h"

#include <cstdint>
#include <string>
#include <vector>

class CMapProjection;
class CStarLayer;
class QPainter;
struct DeviceMetrics;

class CTargetListLayer {
public:
    CTargetListLayer() { ShowUnobserved = GetProfileInt("TargetList", "CatShowUnobserved", 0); }
    void SaveSettings() const { WriteProfileInt("TargetList", "CatShowUnobserved", ShowUnobserved); }

    void Invalidate() {}
    // One point per target of the catalogue in the field; 1.
    int Collect(const CTargetListCatalog& catalog, const CMapProjection& projection) { return 1; }
    void Reproject(const CTargetListCatalog& catalog, const CMapProjection& projection) {}
    void Draw(QPainter& dc, const CTargetListCatalog& catalog, const CMapProjection& projection,
              const CStarLayer& starLayer, const ColourTable* colours, const FontTable* fonts,
              int colourMode) const {}
    // The target nearest to the point within a tenth of an inch, with its distance; -1.
    int HitTest(const CTargetListCatalog& catalog, const DeviceMetrics& dc, int x, int y,
                int& distance) const {
        return -1;
    }
    std::string GetToolTipText(const CTargetListCatalog& catalog, int index) const { return {}; }

    // The catalogue levels dialog's target-list row (kind 1), with the option of showing only the
    // targets not yet observed; after the dialog the row is taken back from the front of the rows:
    // true when the catalogue's switch changed (its targets are then collected again).
    void AddLevelListEntry(const CTargetListCatalog& catalog, std::vector<CatalogLevelRow>& rows,
                           uint8_t& option) const {
        rows.push_back(CatalogLevelRow{"Target List", static_cast<int16_t>(catalog.LevelLow),
                                       static_cast<int16_t>(catalog.LevelHigh), catalog.Active ? 1 : 0, 1});
        option = ShowUnobserved ? 1 : 0;
    }
    bool ApplyCatalogLevels(CTargetListCatalog& catalog, std::vector<CatalogLevelRow>& rows, uint8_t option) {
        if (rows.empty()) return false;
        const CatalogLevelRow row = rows.front();
        rows.erase(rows.begin());
        const bool wasActive = catalog.Active;
        catalog.LevelLow = row.LevelLow;
        catalog.LevelHigh = row.LevelHigh;
        catalog.Active = row.Enabled != 0;
        ShowUnobserved = option ? 1 : 0;
        return catalog.Active != wasActive;
    }

    // The tour window (WM_APP+9 shows it, the target list's change refreshes it).
    void ShowTour() {}
    void HideTour() {}
    void OnTargetListChanged() {}
    void NotifyTourClosing() {}

    int32_t ShowUnobserved = 0;
};
