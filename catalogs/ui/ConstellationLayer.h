// The constellation layer of the chart view: which constellation graphics are shown at which view
// level (profile section "Constellations"), and the constellation block of the map settings file.
// Projecting and drawing the figures, boundaries and names belong to the constellation subsystem;
// until it is built the layer draws nothing.
//
// Corner codes: 0 upper left, 1 upper right, 2 lower left, 3 lower right. The profile keeps their
// order in one number, least significant digit first (3210: upper left, upper right, lower left,
// lower right).
#pragma once

#include "ColourTables.h"
#include "FontTables.h"

#include <array>
#include <cstdint>

class CBinaryReader;
class CBinaryWriter;
class CConstellations;
class CMapProjection;
class QPainter;

class CConstellationLayer {
public:
    CConstellationLayer();
    void SaveSettings() const;

    // Figures, boundaries, names and corner names are shown inside their level ranges; names are
    // abbreviated up to ConstellationLevelAbbrev.
    void SetLevel(int level);

    // Written at format version 11 (19 values, 38 bytes). Throws CFileFormatError when cut short.
    void WriteMapFile(CBinaryWriter& file) const;
    void ReadMapFile(CBinaryReader& file, int version);

    // ---- The layer protocol ----
    int ProjectFigures(const CConstellations& constellations, const CMapProjection& projection) { return 1; }
    int ProjectNames(const CConstellations& constellations, const CMapProjection& projection) { return 1; }
    int ProjectBoundaries(const CConstellations& constellations, const CMapProjection& projection) {
        return 1;
    }
    void Reproject(const CMapProjection& projection) {}
    void ClearProjected() {}
    void DrawFigures(QPainter& dc, const ColourEntry& colour, int colourMode) const {}
    void DrawBoundaries(QPainter& dc, const ColourEntry& colour, int colourMode) const {}
    void DrawNames(QPainter& dc, const ColourEntry& colour, const LogFont& font, int colourMode) const {}
    void DrawCornerNames(const CMapProjection& projection, QPainter& dc, const ColourEntry& colour,
                         const LogFont& font, int colourMode) const {}

    // ---- Settings ----
    int32_t ConFigureVisible = 1;
    int32_t ConNameVisible = 1;
    int32_t ConBoundaryVisible = 0;
    int16_t ConstellationLevelAbbrev = 2;
    int16_t ConstellationLevelBoundaryLow = 2, ConstellationLevelBoundaryHigh = 9;
    int16_t ConstellationLevelFigureLow = 0, ConstellationLevelFigureHigh = 4;
    int16_t ConstellationLevelNameLow = 0, ConstellationLevelNameHigh = 3;
    int32_t CornerNameAbbrev = 0;
    int16_t LevelCornerNameLow = 4, LevelCornerNameHigh = 9;
    std::array<int16_t, 4> CornerOrder = {0, 1, 2, 3};

    // Switches set by the level, the map settings file or the options sheet.
    int32_t NamesAbbreviated = 0;
    int32_t CornerNamesShown = 0;
};
