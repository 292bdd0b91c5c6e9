// The deep-sky layer of the chart view: the pixel positions of the objects and outlines that the
// document's CDeepSkyCatalog collected, their symbols, outlines and labels, the objects under the
// cursor with their tooltips, and single objects handed to the information window, the telescope
// and the list of visible objects. Its Visible switch also governs the user data catalogs: the
// chart draws and hit-tests neither while it is 0.
//
// Profile section "DeepSky": "LabelOption" (3) and "Visible" (1); both also travel in the
// deep-sky block of the map settings file, which CDeepSkyCatalog reads and writes.
//
// Everything but the painting is plain computation: Collect, HitTest, the texts, the list rows
// and the rules of the drawing (DrawObjects on a CSymbolCanvas) run without a display. Draw on a
// QPainter lives in the catalogues' window library (catalogs/ui/DeepSkyLayerDraw.cpp).
#pragma once

#include "CatalogLevelRow.h"
#include "CatalogTooltipHit.h"
#include "ColourTables.h"
#include "DeepSkyDisplayItem.h"
#include "FontTables.h"
#include "ObjectSymbols.h"
#include "VisibleObjectRow.h"

#include <cstdint>
#include <string>
#include <vector>

class CBinaryReader;
class CBinaryWriter;
class CDeepSkyCatalog;
class CMapProjection;
class CObserverDoc;
class CSolarSystem;
class CStarLayer;
class CSymbolCanvas;
class QPainter;
struct ChartComputeContext;
struct ChartPaintContext;
struct DeepSkyObjectInfo;
struct DeviceMetrics;
struct LevelDefinition;
struct VisibleDeepSkyObject;

// One outline point of the catalogue with its pixel position.
struct OutlineScreenPoint {
    int16_t Code = 0;  // 0 move, 1 solid line, 2 line not drawn, 3 dotted line
    int32_t ScreenX = 0, ScreenY = 0;
    double PlaneX = 0, PlaneY = 0;
};

// A visible object's plane position and its squared plane distance from a point.
struct PlaneDistanceEntry {
    double X = 0, Y = 0;
    double Distance2 = 0;
};

class CDeepSkyLayer {
public:
    // Empty lists, the profile read, Built 0.
    CDeepSkyLayer();
    void SaveSettings() const;

    // ---- The chart's passes (chart/ui/ChartLayerContext.h; defined in catalogs_ui) ----
    // The catalogue collects the field, then the layer's lists are built from it.
    int Compute(const ChartComputeContext& cx, CDeepSkyCatalog& catalog);
    void Reproject(const ChartComputeContext& cx);
    void Draw(const ChartPaintContext& pc, const CDeepSkyCatalog& catalog) const;
    bool HitTest(const ChartComputeContext& cx, const CDeepSkyCatalog& catalog, int x, int y,
                 std::vector<CatalogTooltipHit>& hits) const;
    // The level's magnitude and size limits go to the catalogue.
    void SetViewLevel(int level, const LevelDefinition& definition, CDeepSkyCatalog& catalog);
    // The catalogue's block, which carries the layer's Visible and LabelOption.
    void WriteMapFile(CBinaryWriter& file, const CDeepSkyCatalog& catalog) const;
    void ReadMapFile(CBinaryReader& file, int version, CDeepSkyCatalog& catalog);

    // ---- The layer protocol ----
    void Clear();
    // Rebuilds both lists from the catalogue's objects and outlines (every object is kept, also
    // off the window); Built 1; returns 1.
    int Collect(const CDeepSkyCatalog& catalog, const CMapProjection& projection);
    // New pixel positions from the stored plane positions.
    void Reproject(const CMapProjection& projection);
    // Draws everything with colour entries 5 (symbols, outlines) and 6 (labels), font entry 9, and
    // for star symbols the star layer with entries 1 and 2 and font 16; colour mode 0, 1 or 2.
    void Draw(QPainter& dc, const CDeepSkyCatalog& catalog, const CMapProjection& projection,
              const CStarLayer& starLayer, const ColourTable* colours, const FontTable* fonts, bool daylight,
              int colourMode) const;
    // The rules of the drawing: symbols and labels in item order, then the outlines.
    void DrawObjects(CSymbolCanvas& dc, const CDeepSkyCatalog& catalog, const SymbolMeasures& measures) const;

    // ---- Objects under the cursor ----
    // Appends every item within a tenth of an inch of (x, y) in both directions (nothing while
    // Visible is 0); true when any was appended.
    bool HitTest(const CDeepSkyCatalog& catalog, const DeviceMetrics& dc, int x, int y,
                 std::vector<CatalogTooltipHit>& hits) const;
    // Name, type, magnitude, size and position angle (Windows-1252; the degree sign is 0xB0).
    std::string GetTooltipText(const CatalogTooltipHit& hit) const;
    // Nearest first, the brighter of equal distances first.
    static void SortTooltipHits(std::vector<CatalogTooltipHit>& hits);

    // ---- Single objects by display index ("", 9999 or false for an index out of range) ----
    // The popular name when usePopular is set and there is one, else the designation.
    std::string GetObjectName(const CDeepSkyCatalog& catalog, int n, bool usePopular) const;
    int GetObjectType(const CDeepSkyCatalog& catalog, int n) const;
    bool GetObjectInfo(int n, const CDeepSkyCatalog& catalog, CObserverDoc& observer,
                       CSolarSystem* solarSystem, DeepSkyObjectInfo& info) const;
    // The apparent place of date (radians) from the object's database record; false, leaving ra
    // and dec as they were, when the record cannot be read.
    bool GetSlewTarget(int n, const CDeepSkyCatalog& catalog, CObserverDoc& observer,
                       CSolarSystem* solarSystem, double& ra, double& dec) const;

    // ---- Lists ----
    // One row per item, in item order.
    void ListVisible(const CDeepSkyCatalog& catalog, std::vector<VisibleObjectRow>& rows) const;
    // Per item {PlaneX, PlaneY, (a - PlaneX)^2 + (b - PlaneY)^2}.
    void GetDistances(double a, double b, std::vector<PlaneDistanceEntry>& list) const;
    // Takes the deep-sky row off the front of the levels dialog's rows: the catalogue's switch
    // and level range; only when the switch changed the catalogue collects again and so does the
    // layer. Does nothing without a row.
    void ApplyCatalogLevels(const CMapProjection& projection, CDeepSkyCatalog& catalog,
                            CObserverDoc& observer, CSolarSystem* solarSystem,
                            std::vector<CatalogLevelRow>& rows);

    // The label of an object under LabelOption (Windows-1252; empty with option 0).
    std::string LabelText(const VisibleDeepSkyObject& object) const;

    // ---- Members ----
    std::vector<DeepSkyDisplayItem> Items;  // one per object of the catalogue, same order
    std::vector<OutlineScreenPoint> OutlineScreen;
    // 0 no labels, 1 designations, 2 popular names (designation when none), 3 both.
    int16_t LabelOption = 3;
    int32_t Built = 0;
    int32_t Visible = 1;
};
