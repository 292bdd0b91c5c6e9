// The user data catalogs' layer of the chart view. Projecting, drawing and hit-testing the
// catalogues' objects belong to the data catalog subsystem; until it is built the layer shows
// none. It is drawn and hit-tested only while the deep-sky layer is visible.
#pragma once

#include "CatalogTooltipHit.h"
#include "ColourTables.h"
#include "FontTables.h"
#include "VisibleObjectRow.h"

#include <string>
#include <vector>

class CDataCatalogSet;
class CDeepSkyCatalog;
class CMapProjection;
class CStarLayer;
class QPainter;
struct DeviceMetrics;

class CDataCatalogLayer {
public:
    void Clear() {}
    // Builds the display list from the set's objects with the deep-sky filters: the label option,
    // the magnitude limit (x 100; 9999 when off) and the size limit (arcseconds; 0 when off); 1.
    int Collect(const CDataCatalogSet& set, const CDeepSkyCatalog& deepSky, int labelOption, int magLimit,
                int sizeLimit, const CMapProjection& projection) {
        return 1;
    }
    void Reproject(const CDataCatalogSet& set, const CMapProjection& projection) {}
    void Draw(QPainter& dc, const CDataCatalogSet& set, const CMapProjection& projection,
              const CStarLayer& starLayer, const ColourTable* colours, const FontTable* fonts, bool daylight,
              int colourMode) const {}
    // Appends the objects within a tenth of an inch of the point (Id = display index +
    // kDataCatalogHitBase); true when any.
    bool HitTest(const CDataCatalogSet& set, const DeviceMetrics& dc, int x, int y, int starMagLimit,
                 std::vector<CatalogTooltipHit>& hits) const {
        return false;
    }
    std::string GetTooltipText(const CDataCatalogSet& set, const CatalogTooltipHit& hit) const { return {}; }
    // Appends a row per object of an active catalogue in the display list.
    void ListVisible(const CDataCatalogSet& set, std::vector<VisibleObjectRow>& rows) const {}
    // The set's found index of display item n; -1 when there is no such item.
    int GetObjectIndex(int n) const { return -1; }
};
