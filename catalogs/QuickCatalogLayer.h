// The quick catalog's layer of the chart view: the pixel position of every visible entry of the
// document's quick catalog (same index), their symbols and labels, drawn right after the user data
// catalogs and the deep-sky objects, the entry under the cursor and its tooltip.
//
// Everything but the painting is plain computation; Draw on a QPainter lives in catalogs_ui
// (catalogs/ui/QuickCatalogLayerDraw.cpp).
#pragma once

#include "CatalogLevelRow.h"
#include "CatalogSymbolPlan.h"
#include "ColourTables.h"
#include "FontTables.h"

#include <cstdint>
#include <string>
#include <vector>

class CMapProjection;
class CObserverDoc;
class CQuickCatalog;
class CSolarSystem;
class CStarLayer;
class QPainter;
struct ChartComputeContext;
struct ChartPaintContext;
struct DeviceMetrics;
struct LevelDefinition;

struct QuickCatalogPoint {
    int32_t X = 0, Y = 0;
};

class CQuickCatalogLayer {
public:
    // ---- The chart's passes (chart/ui/ChartLayerContext.h; defined in catalogs_ui) ----
    int Compute(const ChartComputeContext& cx, CQuickCatalog& catalog);
    void Reproject(const ChartComputeContext& cx, const CQuickCatalog& catalog);
    void Draw(const ChartPaintContext& pc, const CQuickCatalog& catalog) const;
    int HitTest(const ChartComputeContext& cx, const CQuickCatalog& catalog, int x, int y,
                int& distance) const;
    void SetViewLevel(int level, const LevelDefinition& definition, CQuickCatalog& catalog);

    void Clear() {
        Points.clear();
        Valid = 0;
    }
    // One point per visible entry, on the screen or not; 1.
    int Collect(const CQuickCatalog& catalog, const CMapProjection& projection);
    void Reproject(const CQuickCatalog& catalog, const CMapProjection& projection);

    // What Draw paints: every visible entry in the colour table's entries 5 and 6 (or black, or
    // red), symbols 0-10 (a negative code draws the general symbol).
    ColourRef DrawItems(const CQuickCatalog& catalog, const CMapProjection& projection,
                        const DeviceMetrics& dc, const ColourTable& colours, int colourMode,
                        const CatalogDrawVisitor& visit) const;
    CatalogDrawPlan PlanDrawing(const CQuickCatalog& catalog, const CMapProjection& projection,
                                const DeviceMetrics& dc, const ColourTable& colours, int colourMode) const;
    void Draw(QPainter& dc, const CQuickCatalog& catalog, const CMapProjection& projection,
              const CStarLayer& starLayer, const ColourTable* colours, const FontTable* fonts, bool daylight,
              int colourMode) const;

    // The entry nearest to the point within a tenth of an inch (the first of equal distances),
    // with its distance in whole pixels; -1 when none, or while the quick catalog is switched off.
    int HitTest(const CQuickCatalog& catalog, const DeviceMetrics& dc, int x, int y, int& distance) const;
    std::string GetToolTipText(const CQuickCatalog& catalog, int index) const;

    // After the catalogue levels dialog: the quick catalog's row (the first) gives its levels and
    // switch and is removed; a change of the switch collects the catalogue and the layer again.
    void ApplyCatalogLevels(const CMapProjection& projection, CQuickCatalog& catalog, CObserverDoc& observer,
                            CSolarSystem* solarSystem, std::vector<CatalogLevelRow>& rows);

    std::vector<QuickCatalogPoint> Points;
    int32_t Valid = 0;
};
