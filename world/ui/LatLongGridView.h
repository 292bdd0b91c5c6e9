// The latitude/longitude grid of the world map (view part): whether it shows and at which view
// levels, its points in pixels, and its drawing: lines in the pen of the grid's colour role,
// longitude labels ending at their point, latitude labels standing on theirs.
//
// Profile section "LatLongGrid": "Visible" (1 shown), "LevelLow" (0), "LevelHigh" (5).
#pragma once

#include "ColourTables.h"
#include "DeviceMetrics.h"
#include "FontTables.h"
#include "GridPoint.h"

#include <vector>

class CBinaryReader;
class CBinaryWriter;
class CLatLongGrid;
class CWorldProjection;
class QPainter;
class QWidget;

class CLatLongGridView {
public:
    CLatLongGridView();
    // The level switches the grid on or off by its range.
    void SetLevel(int level) { Visible = LevelLow <= level && level <= LevelHigh; }
    void Reproject(const CLatLongGrid& grid, const CWorldProjection& projection);
    void Draw(QPainter& painter, const CLatLongGrid& grid, const DeviceMetrics& dc,
              const ColourTable& colours, const FontTable& fonts, int colourMode) const;
    // The grid dialog on both parts; true on OK (the caller recomputes the grid).
    bool EditGrid(CLatLongGrid& grid, QWidget* parent);
    void SaveSettings() const;

    // Map-file block: i16 Visible (1 shown), i16 LevelLow, i16 LevelHigh.
    void WriteMapFile(CBinaryWriter& file) const;
    void ReadMapFile(CBinaryReader& file);

    std::vector<GridScreenPoint> m_Lines;
    std::vector<GridScreenPoint> m_Labels;
    bool Visible = true;
    int LevelLow = 0, LevelHigh = 5;
};
