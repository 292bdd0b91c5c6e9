// The star display settings as the "Stars" sheet edits them: a copy taken from the star layer when
// the sheet opens, given back in one step when it ends with OK.
#pragma once

#include <array>
#include <cstdint>

class CMapProjection;
class CObserverDoc;
class CSolarSystem;
class CStarCatalog;
class CStarLayer;

// The label classes of the Label page, in its rows' order.
enum StarLabelClass : int {
    kStarLabelProperNames,
    kStarLabelBayer,
    kStarLabelFlamsteed,
    kStarLabelMagnitudes,
    kStarLabelDistance,
    kStarLabelProperMotion,
    kStarLabelClassCount
};

struct StarSettings {
    // Display: magnitudes x 100, radii in 1/10000 inch, levels 0-based (-1 never).
    int16_t MagLimit = 600, StarMagBright = 200;
    int16_t StarRadBright = 625, StarRadFaint = 0;
    int32_t ShowBitmaps = 0;
    int16_t LevelBitmapLow = 1, LevelBitmapHigh = 9;
    int32_t Visible = 1;
    // Label: each class's switch and level range; the magnitude filter of labels.
    std::array<int32_t, kStarLabelClassCount> LabelOn{};
    std::array<int16_t, kStarLabelClassCount> LabelLow{}, LabelHigh{};
    int32_t StarLabelMagFilter = 0;
    int16_t StarLabelMagLimit = 400;
    // Options.
    int32_t ShowFlamsteedWithBayer = 1, ShowDoubles = 1, ShowVariables = 1;
    int16_t PMLine = 100;
    int16_t LabelMagOption = 1;
    int16_t LabelMagBright = 500, LabelMagBetween1 = 500, LabelMagBetween2 = 700, LabelMagFaint = 700;
    int32_t LabelMagVar = 1;
    // Guide Star Catalog.
    int32_t StarGSCShowAllObjects = 1, GSCHideTycho = 1;
    // Colour: the level range, the switch and the colour indices (x 1000) of pure blue, white,
    // yellow and red.
    int32_t ShowColour = 1;
    int16_t LevelColourLow = 0, LevelColourHigh = 9;
    std::array<int16_t, 4> BV{};
};

StarSettings StarSettingsOf(const CStarLayer& layer);
// Gives the settings back in the sheet's order: the display settings, then the magnitude limit
// (which collects the fainter stars when the new limit goes beyond what the catalogue holds),
// then the labels, options, GSC and colours; the visible stars are coloured again when a colour
// index changed.
void ApplyStarSettings(const StarSettings& settings, CStarLayer& layer, const CMapProjection& projection,
                       CStarCatalog& catalog, CObserverDoc& observer, CSolarSystem* solarSystem);
