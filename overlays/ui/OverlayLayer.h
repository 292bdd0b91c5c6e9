// The chart view's overlay layer: the overlay set's items in device pixels, drawn after the
// galactic grid and before the horizon line, in the pens, fonts and colours the files define.
#pragma once

#include "CatalogLevelRow.h"
#include "ColourTables.h"

#include <cstdint>
#include <vector>

class CMapProjection;
class CObserverDoc;
class COverlaySet;
class CSolarSystem;
class QPainter;
struct ChartComputeContext;
struct ChartPaintContext;
struct LevelDefinition;

struct OverlayScreenItem {
    int32_t x = 0, y = 0;  // pixels (moves, draws and texts; 0 for the others)
    int32_t code = 0;
};

class COverlayLayer {
public:
    // ---- The chart's passes (chart/ui/ChartLayerContext.h) ----
    // The set places its items for the observer and the chart, then the screen items are built.
    int Compute(const ChartComputeContext& cx, COverlaySet& set);
    void Reproject(const ChartComputeContext& cx, COverlaySet& set);
    void Draw(const ChartPaintContext& pc, const COverlaySet& set) const;
    // The overlays switched by their level ranges.
    void SetViewLevel(int level, const LevelDefinition& definition, COverlaySet& set);

    // One screen item per overlay item, in the same order.
    int BuildScreenPoints(COverlaySet& set, const CMapProjection& projection);
    // New pixel positions from the plane positions.
    void Reproject(COverlaySet& set, const CMapProjection& projection);
    // Walks the items: lines are drawn in runs of any length, texts aligned about their point;
    // pens and fonts as the file selects them (the painter's own until then), texts before the
    // file's first font in the chart's label colour. A printer takes the definitions' printer
    // colours; colour mode 1 draws black, 2 pure red.
    void Draw(const COverlaySet& set, QPainter& dc, int colourMode, ColourRef labelColour) const;
    // After the levels dialog: the overlays' rows are taken back from the front of the list and
    // removed, and the overlays are parsed and projected again.
    void ApplySelection(const CMapProjection& projection, COverlaySet& set, CObserverDoc& observer,
                        CSolarSystem* solarSystem, std::vector<CatalogLevelRow>& rows);

    const std::vector<OverlayScreenItem>& ScreenItems() const { return m_Items; }

private:
    std::vector<OverlayScreenItem> m_Items;
};
