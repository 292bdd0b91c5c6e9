// The target-list layer of the chart view: the targets of the chart document's target-list
// catalogue as symbols by object type with their names below, their tooltips and hit test, the
// catalogue's row of the catalogue-levels dialog, and the tour window that steps through the list.
//
// Symbols are those of the deep-sky layer (ObjectSymbols.h), sized from the target's diameters; a
// star, and a type without a symbol of its own, is a circle of at least a twentieth of an inch.
// Colours: colour table entries 21 (symbols) and 25 (labels) in the configured colours, black when
// printing, pure red at night; labels in the font of entry 9 (the deep-sky labels').
//
// Profile section "TargetList": CatShowUnobserved (0).
#pragma once

#include "CatalogLevelRow.h"
#include "ColourTables.h"
#include "FontTables.h"

#include <QPoint>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CMapProjection;
class CTargetList;
class CTargetListCatalog;
class CTargetLookup;
class QPainter;
class QWidget;
struct ChartComputeContext;
struct ChartPaintContext;
struct DeviceMetrics;
struct LevelDefinition;

// The colour table entries of the layer.
inline constexpr int kTargetSymbolColour = 21;
inline constexpr int kTargetLabelColour = 25;
inline constexpr int kTargetLabelFont = kFontDeepSkyLabels;

// The tour window, as the layer sees it (TargetTourDlg.h builds it).
class CTargetTourWindow {
public:
    virtual ~CTargetTourWindow() = default;
    virtual void ShowTour() = 0;
    virtual void HideTour() = 0;
    virtual void RefreshTour() = 0;
    virtual void SaveTourState() = 0;
};

class CTargetListLayer {
public:
    CTargetListLayer();
    ~CTargetListLayer();
    CTargetListLayer(const CTargetListLayer&) = delete;
    CTargetListLayer& operator=(const CTargetListLayer&) = delete;
    void SaveSettings() const;

    // ---- The chart's passes (chart/ui/ChartLayerContext.h) ----
    // The catalogue collects the list's targets in the field (their places looked up through
    // lookup), then the layer's points are built.
    int Compute(const ChartComputeContext& cx, CTargetListCatalog& catalog, CTargetList& list,
                CTargetLookup& lookup);
    void Reproject(const ChartComputeContext& cx, const CTargetListCatalog& catalog);
    void Draw(const ChartPaintContext& pc, const CTargetListCatalog& catalog) const;
    int HitTest(const ChartComputeContext& cx, const CTargetListCatalog& catalog, int x, int y,
                int& distance) const;
    void SetViewLevel(int level, const LevelDefinition& definition, CTargetListCatalog& catalog);

    void Invalidate() { m_Points.clear(); }
    // One screen point per target of the catalogue; 1.
    int Collect(const CTargetListCatalog& catalog, const CMapProjection& projection);
    void Reproject(const CTargetListCatalog& catalog, const CMapProjection& projection);
    void Draw(QPainter& dc, const CTargetListCatalog& catalog, const CMapProjection& projection,
              const ColourTable* colours, const FontTable* fonts, int colourMode) const;
    // The target nearest to (x, y) within a tenth of an inch each way, with its truncated pixel
    // distance; the first of equal distances wins. -1 when none or the catalogue is not active.
    int HitTest(const CTargetListCatalog& catalog, const DeviceMetrics& dc, int x, int y,
                int& distance) const;
    // Name, type and, where known, magnitude, size and position angle (UTF-8).
    std::string GetToolTipText(const CTargetListCatalog& catalog, int index) const;

    // ---- The catalogue-levels dialog's row ----
    // The target-list row (kind 1) with the option of showing only the targets not yet observed;
    // after the dialog the row is taken back from the front of the rows: true when the
    // catalogue's switch changed (its targets are then computed and collected again).
    void AddLevelListEntry(const CTargetListCatalog& catalog, std::vector<CatalogLevelRow>& rows,
                           uint8_t& option) const;
    bool ApplyCatalogLevels(CTargetListCatalog& catalog, std::vector<CatalogLevelRow>& rows, uint8_t option);

    // ---- The tour window ----
    // How the view makes its tour window (set by the view; without it there is no tour).
    std::function<CTargetTourWindow*()> MakeTour;
    void ShowTour();
    void HideTour();
    void OnTargetListChanged();
    void NotifyTourClosing();
    bool TourVisible() const { return m_TourVisible; }
    CTargetTourWindow* Tour() const { return m_Tour; }

    const std::vector<QPoint>& Points() const { return m_Points; }
    int32_t ShowUnobserved = 0;  // show only targets not observed yet

private:
    std::vector<QPoint> m_Points;
    CTargetTourWindow* m_Tour = nullptr;  // owned by the view's widget tree
    bool m_TourVisible = false;
};
