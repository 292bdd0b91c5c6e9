// The asteroid layer of the chart view: the asteroids' display settings (profile section
// "Asteroids") and the layer's block of the map settings file. Building, drawing and hit-testing
// the asteroids belong to the asteroid subsystem; until it is built the layer shows none.
#pragma once

#include "ColourTables.h"
#include "FontTables.h"

#include <cstdint>
#include <string>

class CAsteroidCatalog;
class CBinaryReader;
class CBinaryWriter;
class CMapProjection;
class CStarLayer;
class QPainter;
struct DeviceMetrics;

class CAsteroidLayer {
public:
    CAsteroidLayer();
    void SaveSettings() const;

    // Visible inside the catalogue's level range.
    void UpdateLevel(int level, const CAsteroidCatalog& catalog);

    // Six i16: Visible, MagFilter, MagLimit, LabelMag, LabelName, LabelNumber. Throws
    // CFileFormatError when cut short.
    void WriteMapFile(CBinaryWriter& file) const;
    void ReadMapFile(CBinaryReader& file, int version);

    // ---- The layer protocol ----
    int BuildDisplayList(const CAsteroidCatalog& catalog, const CMapProjection& projection) { return 1; }
    void Project(const CMapProjection& projection) {}
    void Draw(QPainter& dc, const ColourEntry& symbols, const ColourEntry& labels, const LogFont& font,
              const CStarLayer& starLayer, int colourMode) const {}
    // The drawn item nearest to the point within a tenth of an inch, with its distance; -1.
    int HitTest(const DeviceMetrics& dc, int x, int y, int starMagLimit, int& distance) const { return -1; }
    // The display item of the object of that name (exact), and the selected-list entry of an item;
    // -1 when there is none.
    int FindElementIndex(const std::string& name, const CAsteroidCatalog& catalog) const { return -1; }
    int GetElementIndex(int item) const { return -1; }
    // A display item's asteroid: its name, and its label ("%1d %s", number and name; the name alone
    // without a positive number). False when there is no such item.
    bool GetItemName(int item, std::string& name) const { return false; }
    bool GetItemLabel(int item, std::string& label) const { return false; }
    std::string GetToolTipText(const CAsteroidCatalog& catalog, int item) const { return {}; }

    int32_t Visible = 1;
    int32_t LabelNumber = 1;
    int32_t LabelName = 1;
    int32_t LabelMag = 0;
    int16_t MagFilter = 2;    // 0 all, 1 brighter than MagLimit, 2 the star layer's limit
    int16_t MagLimit = 1200;  // x 100
};
