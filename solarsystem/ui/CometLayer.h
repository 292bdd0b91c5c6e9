// The comet layer of the chart view: the comets' display settings (profile section "Comets") and
// the layer's block of the map settings file, which also carries the comet catalogue's selection,
// level range and element file. Building, drawing and hit-testing the comets belong to the comet
// subsystem; until it is built the layer shows none.
#pragma once

#include "ColourTables.h"
#include "FontTables.h"

#include <cstdint>
#include <string>

class CBinaryReader;
class CBinaryWriter;
class CCometCatalog;
class CMapProjection;
class QPainter;
struct DeviceMetrics;

class CCometLayer {
public:
    CCometLayer();
    void SaveSettings() const;

    // Visible inside the catalogue's level range.
    void UpdateLevel(int level, const CCometCatalog& catalog);

    // i16 Visible, LabelName, LabelMag, MagFilter, MagLimit; the catalogue's SelectionMethod,
    // SelectionInterval, LevelLow, LevelHigh; i16 path length and the path (at most 259 bytes).
    // The reader throws CFileFormatError when the block is cut short or the path is longer.
    void WriteMapFile(CBinaryWriter& file, const CCometCatalog& catalog) const;
    void ReadMapFile(CBinaryReader& file, int version, CCometCatalog& catalog);

    // ---- The layer protocol ----
    int BuildDisplayList(const CCometCatalog& catalog, const CMapProjection& projection) { return 1; }
    void Project(const CMapProjection& projection) {}
    void Draw(QPainter& dc, const ColourEntry& symbols, const ColourEntry& labels, const LogFont& font,
              int colourMode) const {}
    // The display item nearest to the point within a tenth of an inch, with its distance; -1.
    int HitTest(const DeviceMetrics& dc, int x, int y, int& distance) const { return -1; }
    // The display item of the object of that name (exact), and the selected-list entry of an item;
    // -1 when there is none.
    int FindElementIndex(const std::string& name, const CCometCatalog& catalog) const { return -1; }
    int GetElementIndex(int item) const { return -1; }
    // The name of a display item's comet; false when there is no such item.
    bool GetItemName(int item, std::string& name) const { return false; }
    std::string GetToolTipText(const CCometCatalog& catalog, int item) const { return {}; }

    int32_t Visible = 1;
    int32_t LabelName = 1;
    int32_t LabelMag = 1;
    int32_t MagFilter = 1;
    int32_t MagLimit = 1300;  // x 100
};
