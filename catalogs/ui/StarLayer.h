// The star layer of the chart view: the star display settings (profile section "Stars"), the
// switches that the view level turns on and off, and the stars block of the map settings file,
// which also carries the star catalogue's GSC, GCVS and WDS switches and level ranges. Projecting,
// drawing and hit-testing the stars belong to the star subsystem; until it is built the layer
// shows no star and finds none under the cursor.
//
// Magnitudes are hundredths of a magnitude, radii ten-thousandths of an inch, colour indices
// thousandths of a magnitude, levels 0..9 (-1: the class is never switched by the level).
#pragma once

#include "ChartHit.h"
#include "ColourTables.h"
#include "FontTables.h"

#include <cstdint>
#include <string>
#include <vector>

class CBinaryReader;
class CBinaryWriter;
class CMapProjection;
class CStarCatalog;
class QPainter;
struct DeviceMetrics;
struct LevelDefinition;

class CStarLayer {
public:
    // Reads every key of "Stars"; the level-driven switches start off.
    CStarLayer();
    void SaveSettings() const;

    // The level's magnitude limit and bright end, then the label, symbol and colour classes by
    // their ranges (a range starting below 0 keeps its switch), then the catalogue's own switches.
    void SetLevel(int level, const LevelDefinition& definition, CStarCatalog& catalog);

    // The stars block, written at format version 11 (112 bytes); the reader follows the gates of
    // every field. Throws CFileFormatError when the block is cut short.
    void WriteMapFile(CBinaryWriter& file, const CStarCatalog& catalog) const;
    void ReadMapFile(CBinaryReader& file, int version, CStarCatalog& catalog);

    // ---- The layer protocol ----
    // Projects the catalogue's stars (with its lists rebuilt); 1.
    int Project(const CStarCatalog& catalog, const CMapProjection& projection) { return 1; }
    void Reproject(const CStarCatalog& catalog, const CMapProjection& projection) {}
    void Draw(QPainter& dc, const CMapProjection& projection, const CStarCatalog& catalog,
              const ColourEntry& symbols, const ColourEntry& labels, const ColourEntry& properMotion,
              const LogFont& labelFont, const LogFont& greekFont, const LogFont& numberFont,
              const LogFont& magnitudeFont, const LogFont& distanceFont, bool daylight,
              int colourMode) const {}
    // Appends the stars within a tenth of an inch of the point, nearest first; true when any.
    bool HitTest(const CStarCatalog& catalog, const DeviceMetrics& dc, int x, int y,
                 std::vector<ChartHit>& hits) const {
        return false;
    }
    std::string GetTooltipText(const CStarCatalog& catalog, const ChartHit& hit) const { return {}; }

    // ---- Settings (profile keys) ----
    int16_t MagLimit = 600;
    int16_t StarMagBright = 200;
    int16_t StarRadBright = 625;
    int16_t StarRadFaint = 0;
    int32_t Visible = 1;
    int16_t LevelProperLow = -1, LevelProperHigh = -1;
    int16_t LevelBayerLow = 2, LevelBayerHigh = 9;
    int16_t LevelFlamsteedLow = 3, LevelFlamsteedHigh = 9;
    int16_t LevelBitmapLow = 1, LevelBitmapHigh = 9;
    int32_t StarLabelMagFilter = 0;
    int16_t StarLabelMagLimit = 400;
    int32_t StarGSCShowAllObjects = 1;
    int32_t GSCHideTycho = 1;
    int32_t StarShowSize = 1;
    int16_t StarDotRadius = 208;
    int32_t ShowDoubles = 1;
    int32_t ShowVariables = 1;
    int32_t ShowFlamsteedWithBayer = 1;
    int32_t ShowColour = 1;  // also the colour class's switch
    int16_t LevelMagLow = -1, LevelMagHigh = -1;
    int32_t LabelMag = 0;  // also the magnitude-label class's switch
    int32_t LabelMagVar = 1;
    int16_t LabelMagOption = 1;
    int16_t LabelMagBright = 500;
    int16_t LabelMagBetween1 = 500, LabelMagBetween2 = 700;
    int16_t LabelMagFaint = 700;
    int16_t LevelDistLow = 7, LevelDistHigh = 9;
    int16_t LevelPMLow = -1, LevelPMHigh = -1;
    int16_t PMLine = 100;
    int16_t LevelColourLow = 0, LevelColourHigh = 9;
    int16_t BV1 = -500, BV2 = 100, BV3 = 500, BV4 = 2000;

    // ---- Switches set by the level, the map settings file or the property sheet ----
    int32_t ShowProperNames = 0;
    int32_t ShowBayer = 0;
    int32_t ShowFlamsteed = 0;
    int32_t ShowBitmaps = 0;
    int32_t ShowDistances = 0;
    int32_t ShowProperMotion = 0;
};
