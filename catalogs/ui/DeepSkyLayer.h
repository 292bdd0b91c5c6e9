// The deep-sky layer of the chart view: whether deep-sky objects (and, with them, the user data
// catalogs' objects) are shown, and how they are labelled (profile section "DeepSky", keys
// "LabelOption" and "Visible"; both also travel in the deep-sky block of the map settings file,
// which the document's CDeepSkyCatalog reads and writes). Projecting, drawing and hit-testing the
// objects belong to the deep-sky subsystem; until it is built the layer shows none.
#pragma once

#include "CatalogLevelRow.h"
#include "CatalogTooltipHit.h"
#include "ColourTables.h"
#include "FontTables.h"

#include <cstdint>
#include <string>
#include <vector>

class CDeepSkyCatalog;
class CObserverDoc;
class CSolarSystem;
struct DeepSkyObjectInfo;
class CMapProjection;
class CStarLayer;
class QPainter;
struct DeviceMetrics;

class CDeepSkyLayer {
public:
    CDeepSkyLayer();
    void SaveSettings() const;

    void Clear() { Built = 0; }
    // Builds the display list from the catalogue's objects in the field; 1.
    int Collect(const CDeepSkyCatalog& catalog, const CMapProjection& projection) {
        Built = 1;
        return 1;
    }
    void Reproject(const CMapProjection& projection) {}
    void Draw(QPainter& dc, const CDeepSkyCatalog& catalog, const CMapProjection& projection,
              const CStarLayer& starLayer, const ColourTable* colours, const FontTable* fonts, bool daylight,
              int colourMode) const {}
    // Appends every object within a tenth of an inch of the point; true when any.
    bool HitTest(const CDeepSkyCatalog& catalog, const DeviceMetrics& dc, int x, int y,
                 std::vector<CatalogTooltipHit>& hits) const {
        return false;
    }
    std::string GetTooltipText(const CatalogTooltipHit& hit) const { return {}; }
    // Display item n: its popular name (with usePopular, when it has one) or designation, and its
    // ObjectType; "" and 9999 when there is no such item.
    std::string GetObjectName(const CDeepSkyCatalog& catalog, int n, bool usePopular) const { return {}; }
    int GetObjectType(const CDeepSkyCatalog& catalog, int n) const { return 9999; }
    // The information window's record of display item n; false when there is no such item.
    bool GetObjectInfo(int n, const CDeepSkyCatalog& catalog, CObserverDoc& observer,
                       CSolarSystem* solarSystem, DeepSkyObjectInfo& info) const {
        return false;
    }

    // Takes the deep-sky row off the front of the levels dialog's rows: the catalogue's switch
    // and level range; only when the switch changed the catalogue collects again and so does the
    // layer. Does nothing without a row.
    void ApplyCatalogLevels(const CMapProjection& projection, CDeepSkyCatalog& catalog,
                            CObserverDoc& observer, CSolarSystem* solarSystem,
                            std::vector<CatalogLevelRow>& rows);

    // 0 no labels, 1 designations, 2 popular names (designation when none), 3 both.
    int16_t LabelOption = 3;
    int32_t Built = 0;
    int32_t Visible = 1;
};
