// The user data catalogs' layer of the chart view. From the objects the document's catalog set
// found in the field it keeps a display list of those that pass the chart's deep-sky display rules
// (types, magnitude limit with the per-type adjustments, size limit), with their plane and pixel
// positions; it draws their symbols (built-in, the star layer's star, or the catalogue's own user
// symbols) and labels, finds the objects under the cursor, and lists the visible objects. It is
// drawn and hit-tested only while the deep-sky layer is visible, and only the objects of
// switched-on catalogues.
//
// Everything but the painting is plain computation: Collect, HitTest and the drawing plan run
// without a display. Draw on a QPainter lives in the catalogues' window library
// (catalogs/ui/DataCatalogLayerDraw.cpp).
#pragma once

#include "CatalogLevelRow.h"
#include "CatalogSymbolPlan.h"
#include "CatalogTooltipHit.h"
#include "ColourTables.h"
#include "FontTables.h"
#include "VisibleObjectRow.h"

#include <cstdint>
#include <string>
#include <vector>

class CDataCatalogSet;
class CDeepSkyCatalog;
class CMapProjection;
class CObserverDoc;
class CSolarSystem;
class CStarLayer;
class QPainter;
struct ChartComputeContext;
struct ChartPaintContext;
struct DeviceMetrics;
struct LevelDefinition;
struct PlaneDistanceEntry;

struct DataCatalogDisplayEntry {
    double PlaneX = 0, PlaneY = 0;
    int32_t ScreenX = 0, ScreenY = 0;
    int32_t FoundIndex = 0;  // into the set's Found
    int16_t Magnitude = 9999;
};

class CDataCatalogLayer {
public:
    // ---- The chart's passes (chart/ui/ChartLayerContext.h; defined in catalogs_ui) ----
    // The set collects the field with the deep-sky name filter, then the display list is built
    // with the deep-sky catalogue's filters and limits and the deep-sky layer's label option.
    int Compute(const ChartComputeContext& cx, CDataCatalogSet& set, const CDeepSkyCatalog& deepSky,
                int labelOption);
    void Reproject(const ChartComputeContext& cx, const CDataCatalogSet& set);
    void Draw(const ChartPaintContext& pc, const CDataCatalogSet& set) const;
    // Stars fainter than the context's star layer shows are passed over.
    bool HitTest(const ChartComputeContext& cx, const CDataCatalogSet& set, int x, int y,
                 std::vector<CatalogTooltipHit>& hits) const;
    void SetViewLevel(int level, const LevelDefinition& definition, CDataCatalogSet& set);
    // The magnitude (x 100; 9999 off) and size (arcseconds; 0 off) limits the user catalogues are
    // collected with: the deep-sky catalogue's, while it uses them.
    static int MagLimitOf(const CDeepSkyCatalog& deepSky);
    static int SizeLimitOf(const CDeepSkyCatalog& deepSky);

    void Clear() {
        Entries.clear();
        Valid = 0;
    }
    // Rebuilds the display list from the set's found objects with the deep-sky catalogue's type
    // mask, per-type magnitude adjustments and always-visible switches, the magnitude limit (x 100;
    // 9999 when off) and the size limit (arcseconds; 0 when off); 1. The label option is the
    // deep-sky layer's (user catalogues label every object by its name).
    int Collect(const CDataCatalogSet& set, const CDeepSkyCatalog& deepSky, int labelOption, int magLimit,
                int sizeLimit, const CMapProjection& projection);
    void Reproject(const CDataCatalogSet& set, const CMapProjection& projection);

    // What Draw paints, for a device of these metrics, in colour mode 0, 1 or 2 with the colour
    // table (entries 5 and 6 and the catalogues' own colours): the items in drawing order to the
    // visitor; the labels' colour is returned. PlanDrawing gathers them.
    ColourRef DrawItems(const CDataCatalogSet& set, const CMapProjection& projection, const DeviceMetrics& dc,
                        const ColourTable& colours, int colourMode, const CatalogDrawVisitor& visit) const;
    CatalogDrawPlan PlanDrawing(const CDataCatalogSet& set, const CMapProjection& projection,
                                const DeviceMetrics& dc, const ColourTable& colours, int colourMode) const;
    // Paints the plan: symbols with the layer's pens, stars by the star layer (font entry 16,
    // colour entries 1 and 2), labels in font entry 9.
    void Draw(QPainter& dc, const CDataCatalogSet& set, const CMapProjection& projection,
              const CStarLayer& starLayer, const ColourTable* colours, const FontTable* fonts, bool daylight,
              int colourMode) const;

    // Appends every object of a switched-on catalogue within a tenth of an inch of the point (Id =
    // display index + kDataCatalogHitBase), except stars fainter than the star layer's limit;
    // true when any.
    bool HitTest(const CDataCatalogSet& set, const DeviceMetrics& dc, int x, int y, int starMagLimit,
                 std::vector<CatalogTooltipHit>& hits) const;
    std::string GetTooltipText(const CDataCatalogSet& set, const CatalogTooltipHit& hit) const;
    // The set's found index of display item n; -1 when there is no such item.
    int GetObjectIndex(int n) const;
    // Appends a row per object of a switched-on catalogue in the display list.
    void ListVisible(const CDataCatalogSet& set, std::vector<VisibleObjectRow>& rows) const;
    // Per display entry of a switched-on catalogue {PlaneX, PlaneY, (a - PlaneX)^2 + (b - PlaneY)^2}
    // (the steps to the next and previous object shown: only what is drawn).
    void GetDistances(const CDataCatalogSet& set, double a, double b,
                      std::vector<PlaneDistanceEntry>& list) const;

    // After the catalogue levels dialog: the first rows, one per catalogue in entry order, give
    // each catalogue its levels and switch and are removed; then the set collects what is newly
    // switched on and, when it read anything, the display list is built again with the deep-sky
    // filters.
    void ApplyCatalogLevels(const CMapProjection& projection, CDataCatalogSet& set,
                            const CDeepSkyCatalog& deepSky, CObserverDoc& observer, CSolarSystem* solarSystem,
                            int magLimit, int sizeLimit, std::vector<CatalogLevelRow>& rows);

    std::vector<DataCatalogDisplayEntry> Entries;
    int32_t Valid = 0;
};
