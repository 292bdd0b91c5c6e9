// The comet layer of the chart view: the comets of the document's catalogue that lie in the chart,
// each a small circle with five tail strokes toward the upper right of the screen and optional name
// and magnitude labels; their tooltips and hit test; the display settings (profile section
// "Comets") and the layer's block of the map settings file, which also carries the comet
// catalogue's selection, level range and file; and the comet catalogue dialog (command 10018).
#pragma once

#include "ColourTables.h"
#include "FontTables.h"
#include "SmallBodyElements.h"
#include "SmallBodyLayer.h"

#include <cstdint>
#include <string>
#include <vector>

class CBinaryReader;
class CBinaryWriter;
class CCometCatalog;
class CMapProjection;
class QPainter;
class QWidget;
struct ChartComputeContext;
struct ChartPaintContext;
struct DeviceMetrics;
struct LevelDefinition;

// One comet inside the chart.
struct CometDisplayItem {
    char name[kSmallBodyNameSize] = {};
    int16_t magnitude = 9999;  // x 100
    float planeX = 0, planeY = 0;
    int32_t screenX = 0, screenY = 0;
    int32_t placeIndex = 0;
    int32_t elementIndex = 0;  // the element the place belongs to (comets without a place have none)
};

struct CometLayerKind {
    using Catalog = CCometCatalog;
    using Item = CometDisplayItem;
};

class CCometLayer : public CSmallBodyLayer<CometLayerKind> {
public:
    CCometLayer();
    void SaveSettings() const;

    // i16 Visible, LabelName, LabelMag, MagFilter, MagLimit; the catalogue's SelectionMethod,
    // SelectionInterval, LevelLow, LevelHigh; i16 path length and the path (at most 259 bytes).
    // A file of version below 5 holds Visible, a skipped word and (from version 2) MagFilter and
    // MagLimit only. The reader throws CFileFormatError when the block is cut short or the path is
    // longer.
    void WriteMapFile(CBinaryWriter& file, const CCometCatalog& catalog) const;
    void ReadMapFile(CBinaryReader& file, int version, CCometCatalog& catalog);

    // ---- The chart's passes (chart/ui/ChartLayerContext.h) ----
    void Draw(const ChartPaintContext& pc) const;
    int HitTest(const ChartComputeContext& cx, const CCometCatalog& catalog, int x, int y,
                int& distance) const;

    // ---- The layer protocol (with the shared list, projection and lookups) ----
    void Draw(QPainter& dc, const ColourEntry& symbols, const ColourEntry& labels, const LogFont& font,
              int colourMode) const;
    // The drawn item nearest to the point within a tenth of an inch (the first on ties), with its
    // whole-pixel distance; -1.
    int HitTest(const DeviceMetrics& dc, int x, int y, int& distance) const;
    // The magnitude limit of drawing (hundredths; none: a value above any).
    int MagnitudeLimit() const;

    // The comet catalogue dialog. Whether it ended with OK or not, the catalogue is cleared and the
    // items dropped when its selection or file changed; true then.
    bool ConfigureDialog(CCometCatalog& catalog, QWidget* parent);

    // The device points of an item's tail strokes: five lines from the circle outward at 15, 30,
    // 45, 60 and 75 degrees above the screen's horizontal, toward the right.
    static void TailStrokes(int x, int y, int rx, int ry, int out[5][4]);

    int32_t LabelName = 1;
    int32_t LabelMag = 1;
    int32_t MagFilter = 1;    // 0 all comets, otherwise those brighter than MagLimit
    int32_t MagLimit = 1300;  // x 100
};

extern template class CSmallBodyLayer<CometLayerKind>;
