// The ten view levels: zoom steps of the chart, each with its field and the limits of what it
// shows. Kept by the main frame and shared by every chart and world-map window.
//
// Profile sections "Level1".."Level10", keys "Field" (arc-minutes of the half height, unsigned),
// "StarMagLimit", "StarMagBright", "DSMagLimit" (hundredths of a magnitude), "DSSizeLimit"
// (arcseconds), "ScrollMode" (0 alt-azimuth centre fixed, 1 RA/Dec centre fixed).
#pragma once

#include <array>
#include <cstdint>

struct LevelDefinition {
    double Field = 90.0;  // degrees, half the chart height
    int16_t StarMagLimit = 0;
    int16_t StarMagBright = 0;
    int16_t DSMagLimit = 0;
    int16_t DSSizeLimit = 0;
    int16_t ScrollMode = 0;
};

inline constexpr int kLevelCount = 10;
using LevelTable = std::array<LevelDefinition, kLevelCount>;

LevelTable DefaultLevels();
// Reads the ten sections; missing keys give the defaults.
LevelTable LoadLevels();
// Writes the ten sections; the field as the nearest whole arc-minute.
void SaveLevels(const LevelTable& levels);
// The deepest level whose field is still at least `fieldDegrees` (0 when the chart is wider than
// every level).
int LevelForField(const LevelTable& levels, double fieldDegrees);

// ---- The View Levels sheet's page ----

// The page shows a level in the user's units: the full chart height in whole degrees and minutes
// (rounded to the nearest minute), magnitudes, the deep-sky size in minutes and seconds of arc.
struct LevelPageValues {
    int FieldDegrees = 0, FieldMinutes = 0;
    double StarMagLimit = 0, StarMagBright = 0, DSMagLimit = 0;
    int DSSizeMinutes = 0, DSSizeSeconds = 0;
    int ScrollMode = 0;
};

// The largest deep-sky size the 16-bit arcsecond field holds, in whole minutes (32767").
inline constexpr int kMaxDSSizeMinutes = 546;
inline constexpr int kMaxDSSizeArcsec = 32767;

LevelPageValues LevelToPage(const LevelDefinition& level);
// The definition a page gives: the half height in degrees, magnitudes rounded to hundredths, the
// size in arcseconds (at most 32767).
LevelDefinition PageToLevel(const LevelPageValues& page);
