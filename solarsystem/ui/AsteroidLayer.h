// The asteroid layer of the chart view: the asteroids of the document's catalogue that lie in the
// chart, drawn as discs sized by magnitude as stars are, with number, name and magnitude labels;
// their tooltips and hit test; the display settings (profile section "Asteroids") and the layer's
// block of the map settings file; and the "Asteroids" sheet (command 10025).
#pragma once

#include "ColourTables.h"
#include "FontTables.h"
#include "SmallBodyElements.h"
#include "SmallBodyLayer.h"

#include <cstdint>
#include <string>
#include <vector>

class CAsteroidCatalog;
class CBinaryReader;
class CBinaryWriter;
class CMapProjection;
class CStarLayer;
class QPainter;
class QWidget;
struct ChartComputeContext;
struct ChartPaintContext;
struct DeviceMetrics;
struct LevelDefinition;

// One asteroid inside the chart.
struct AsteroidDisplayItem {
    int32_t number = 0;
    char name[kSmallBodyNameSize] = {};
    int16_t magnitude = 9999;  // x 100
    float planeX = 0, planeY = 0;
    int32_t screenX = 0, screenY = 0;
    int32_t placeIndex = 0;    // in the catalogue's place list
    int32_t elementIndex = 0;  // the element the place belongs to
};

struct AsteroidLayerKind {
    using Catalog = CAsteroidCatalog;
    using Item = AsteroidDisplayItem;
};

class CAsteroidLayer : public CSmallBodyLayer<AsteroidLayerKind> {
public:
    CAsteroidLayer();
    void SaveSettings() const;

    // Six i16: Visible, MagFilter, MagLimit, LabelMag, LabelName, LabelNumber. A file of version
    // below 5 holds Visible, a word that is skipped, and from version 2 MagFilter and MagLimit.
    // Throws CFileFormatError when cut short.
    void WriteMapFile(CBinaryWriter& file) const;
    void ReadMapFile(CBinaryReader& file, int version);

    // ---- The chart's passes (chart/ui/ChartLayerContext.h) ----
    // The drawing and the hit test follow the context's star layer's limit.
    void Draw(const ChartPaintContext& pc) const;
    int HitTest(const ChartComputeContext& cx, const CAsteroidCatalog& catalog, int x, int y,
                int& distance) const;

    // ---- The layer protocol (with the shared list, projection and lookups) ----
    void Draw(QPainter& dc, const ColourEntry& symbols, const ColourEntry& labels, const LogFont& font,
              const CStarLayer& starLayer, int colourMode) const;
    // The drawn item nearest to the point within a tenth of an inch (the first on ties), with its
    // whole-pixel distance; -1.
    int HitTest(const DeviceMetrics& dc, int x, int y, int starMagLimit, int& distance) const;
    // The magnitude limit of drawing and hit-testing (hundredths; no limit: a value above any).
    int MagnitudeLimit(int starMagLimit) const;

    // A display item's label ("number name"; the name alone when unnumbered, for menus and
    // popups). False when there is no such item.
    bool GetItemLabel(int item, std::string& label) const;

    // The "Asteroids" sheet; true when the catalogue's selection or file changed (the catalogue
    // is then cleared and the items dropped, so the next computation reads the file again).
    bool ConfigureDialog(CAsteroidCatalog& catalog, QWidget* parent);

    int32_t LabelNumber = 1;
    int32_t LabelName = 1;
    int32_t LabelMag = 0;
    int16_t MagFilter = 2;    // 0 all, 1 brighter than MagLimit, 2 the star layer's limit
    int16_t MagLimit = 1200;  // x 100
};

extern template class CSmallBodyLayer<AsteroidLayerKind>;
