// The view part of the horizon profile: the profile's line in device pixels, drawn as polylines
// while the view level lies in the layer's range ("Horizon" "LevelLow", "LevelHigh"; the visible
// flag itself is not kept in the profile).
//
// Layer block (from version 7): i16 visible flag (written 0 or 1), LevelLow, LevelHigh.
#pragma once

#include "ColourTables.h"
#include "MarkLayers.h"

#include <cstdint>
#include <vector>

class CHorizonProfile;
class CMapProjection;
class QPainter;
struct ChartComputeContext;
struct ChartPaintContext;

class CHorizonLayer : public CLevelledLayer {
public:
    CHorizonLayer();

    struct ScreenPoint16 {
        int16_t pen = 0;
        int32_t px = 0, py = 0;
    };

    // ---- The chart's passes (chart/ui/ChartLayerContext.h) ----
    // The profile is computed for the observer and the chart, then copied.
    int Compute(const ChartComputeContext& cx, CHorizonProfile& profile);
    void Reproject(const ChartComputeContext& cx, const CHorizonProfile& profile);
    void Draw(const ChartPaintContext& pc) const;

    // Copies the profile's line with its pixel positions; returns 1.
    int BuildFromProfile(const CHorizonProfile& profile, const CMapProjection& projection);
    // New pixel positions for the points from the profile's line.
    void Reproject(const CHorizonProfile& profile, const CMapProjection& projection);
    void Draw(QPainter& dc, const ColourEntry& colour, int colourMode) const;
    // Shown only when the stored flag is 1.
    void ReadMapFile(CBinaryReader& file, int version);

    const std::vector<ScreenPoint16>& Points() const { return m_Points; }

private:
    std::vector<ScreenPoint16> m_Points;
};
