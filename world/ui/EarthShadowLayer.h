// The Earth's shadow on the sky chart (view part): the penumbra and umbra as two discs about the
// shadow's centre, in pixels, with the layer's settings.
//
// Profile section "Shadow": "Visible" (default 0), "LevelLow", "LevelHigh" (default -1 each: no
// view level switches the layer on). Layer block of the map settings file (from version 7): int16
// visible flag (written 0 or 1), LevelLow, LevelHigh.
#pragma once

#include "ColourTables.h"

#include <cstdint>

class CBinaryReader;
class CBinaryWriter;
class CEarthShadow;
class CMapProjection;
class QPainter;
struct ChartComputeContext;
struct ChartPaintContext;
struct LevelDefinition;

class CEarthShadowLayer {
public:
    // Reads the profile section.
    CEarthShadowLayer();

    // ---- The chart's passes (chart/ui/ChartLayerContext.h) ----
    // The shadow's place for the observer's time, then its pixels; 1.
    int Compute(const ChartComputeContext& cx, CEarthShadow& shadow);
    void Reproject(const ChartComputeContext& cx, const CEarthShadow& shadow);
    void Draw(const ChartPaintContext& pc, const CEarthShadow& shadow) const;
    void SetViewLevel(int level, const LevelDefinition& definition);

    bool IsOn() const { return On != 0; }
    // On when LevelLow <= level <= LevelHigh, else off.
    void ApplyLevel(int level);
    // The centre and the radii in pixels (nothing when the shadow is not in the field).
    void Project(const CEarthShadow& shadow, const CMapProjection& projection);
    // Colour mode 0 the colour table's penumbra and umbra entries, 1 black circles on white, 2 red
    // circles on black; the penumbra first, the umbra over it.
    void Draw(QPainter& dc, const CEarthShadow& shadow, const ColourTable* colours, int colourMode) const;
    void SaveSettings() const;

    void WriteMapFile(CBinaryWriter& file) const;
    void ReadMapFile(CBinaryReader& file, int version);

    int16_t On = 0;
    int16_t LevelLow = -1, LevelHigh = -1;
    // The last projection.
    int32_t X = 0, Y = 0, PenumbraRadius = 0, UmbraRadius = 0;
    double Aspect = 1;  // the device's pixel width over height
};
