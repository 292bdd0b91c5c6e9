// The quick catalog's layer of the chart view. Projecting, drawing and hit-testing its entries
// belong to the quick-catalog subsystem; until it is built the layer shows none.
#pragma once

#include "ColourTables.h"
#include "FontTables.h"

#include <string>

class CMapProjection;
class CQuickCatalog;
class CStarLayer;
class QPainter;
struct DeviceMetrics;

class CQuickCatalogLayer {
public:
    void Clear() {}
    // One point per entry of the catalogue in the field; 1.
    int Collect(const CQuickCatalog& catalog, const CMapProjection& projection) { return 1; }
    void Reproject(const CQuickCatalog& catalog, const CMapProjection& projection) {}
    void Draw(QPainter& dc, const CQuickCatalog& catalog, const CMapProjection& projection,
              const CStarLayer& starLayer, const ColourTable* colours, const FontTable* fonts, bool daylight,
              int colourMode) const {}
    // The entry nearest to the point within a tenth of an inch, with its distance in pixels; -1.
    int HitTest(const DeviceMetrics& dc, int x, int y, int& distance) const { return -1; }
    std::string GetToolTipText(const CQuickCatalog& catalog, int index) const { return {}; }
};
