// The asteroid layer of the chart view: the asteroids of the document's catalogue that lie in the
// chart, drawn as discs sized by magnitude as stars are, with number, name and magnitude labels;
// their tooltips and hit test; the display settings (profile section "Asteroids") and the layer's
// block of the map settings file; and the "Asteroids" sheet (command 10025).
#pragma once

#include "ColourTables.h"
#include "FontTables.h"
#include "SmallBodyElements.h"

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

class CAsteroidLayer {
public:
    CAsteroidLayer();
    void SaveSettings() const;

    // Visible inside the catalogue's level range (never when both ends are -1).
    void UpdateLevel(int level, const CAsteroidCatalog& catalog);

    // Six i16: Visible, MagFilter, MagLimit, LabelMag, LabelName, LabelNumber. A file of version
    // below 5 holds Visible, a word that is skipped, and from version 2 MagFilter and MagLimit.
    // Throws CFileFormatError when cut short.
    void WriteMapFile(CBinaryWriter& file) const;
    void ReadMapFile(CBinaryReader& file, int version);

    // ---- The chart's passes (chart/ui/ChartLayerContext.h) ----
    // The catalogue collects the bodies in the field, then the display list is built. The
    // drawing and the hit test follow the context's star layer's limit.
    int Compute(const ChartComputeContext& cx, CAsteroidCatalog& catalog);
    void Reproject(const ChartComputeContext& cx);
    void Draw(const ChartPaintContext& pc) const;
    int HitTest(const ChartComputeContext& cx, const CAsteroidCatalog& catalog, int x, int y,
                int& distance) const;
    void SetViewLevel(int level, const LevelDefinition& definition, const CAsteroidCatalog& catalog);

    // ---- The layer protocol ----
    // One item per in-field entry that is inside, then Project. Returns 1.
    int BuildDisplayList(const CAsteroidCatalog& catalog, const CMapProjection& projection);
    void Project(const CMapProjection& projection);
    void Draw(QPainter& dc, const ColourEntry& symbols, const ColourEntry& labels, const LogFont& font,
              const CStarLayer& starLayer, int colourMode) const;
    // The drawn item nearest to the point within a tenth of an inch (the first on ties), with its
    // whole-pixel distance; -1.
    int HitTest(const DeviceMetrics& dc, int x, int y, int starMagLimit, int& distance) const;
    // The magnitude limit of drawing and hit-testing (hundredths; no limit: a value above any).
    int MagnitudeLimit(int starMagLimit) const;

    // "(number) name" (the name alone when unnumbered), magnitude, distances of the item's place.
    std::string GetToolTipText(const CAsteroidCatalog& catalog, int item) const;
    // A display item's name, and its label ("number name"; the name alone when unnumbered, for
    // menus and popups). False when there is no such item.
    bool GetItemName(int item, std::string& name) const;
    bool GetItemLabel(int item, std::string& label) const;
    // The index in the catalogue's place list of an item; -1 for no such item.
    int PlaceIndex(int item) const;
    // The element index of the item's place; -1 for no such item.
    int GetElementIndex(int item) const;
    // The element index of the first item of that name (case counts); -1.
    int FindElementIndex(const std::string& name, const CAsteroidCatalog& catalog) const;

    // The "Asteroids" sheet; true when the catalogue's selection or file changed (the catalogue
    // is then cleared and the items dropped, so the next computation reads the file again).
    bool ConfigureDialog(CAsteroidCatalog& catalog, QWidget* parent);

    // The display list (built from the catalogue; tests and the chart's popups read it).
    const std::vector<AsteroidDisplayItem>& Items() const { return m_Items; }
    std::vector<AsteroidDisplayItem>& Items() { return m_Items; }

    int32_t Visible = 1;
    int32_t LabelNumber = 1;
    int32_t LabelName = 1;
    int32_t LabelMag = 0;
    int16_t MagFilter = 2;    // 0 all, 1 brighter than MagLimit, 2 the star layer's limit
    int16_t MagLimit = 1200;  // x 100

private:
    std::vector<AsteroidDisplayItem> m_Items;
};
