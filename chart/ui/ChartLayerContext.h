// What the chart window hands its layers in a pass: one struct for the passes that compute
// (compute, reproject, hit test), one for the pass that paints.
//
// Every layer's view part answers the chart's sequences with members of the same shape, the
// context first and the layer's document part after it (where it has one), then what the pass
// itself asks:
//   int  Compute(const ChartComputeContext&, Part&)            1, or 0 when it could not be built
//   void Reproject(const ChartComputeContext&, Part&)          new pixels from stored plane places
//   void Draw(const ChartPaintContext&, const Part&) const
//   ...  HitTest(const ChartComputeContext&, const Part&, x, y, result) const
//   void SetViewLevel(int level, const LevelDefinition&, Part&)
//   void WriteMapFile(CBinaryWriter&, const Part&) const / ReadMapFile(CBinaryReader&, int version, Part&)
//   void SaveSettings() const
// A layer drawn at more than one depth (the constellations, the alt-azimuth grid's solid ground)
// has one such member per depth.
#pragma once

#include "ColourTables.h"
#include "FontTables.h"

class CMapProjection;
class CObserverDoc;
class CSolarSystem;
class CStarLayer;
class QPainter;
struct DeviceMetrics;

// A pass that computes: what the layers are built for.
struct ChartComputeContext {
    CObserverDoc& Observer;
    // The solar system of the chart (null for a pass that needs none of it).
    CSolarSystem* SolarSystem;
    const CMapProjection& Projection;
    // The device the chart is built for (window, picture or printer).
    const DeviceMetrics& Device;
    // The time or place changed since the layers were last built (the time-dependent places
    // are computed again).
    bool TimeChanged = true;
    // The star layer, for the layers whose magnitude limits follow the stars'; may be null.
    const CStarLayer* Stars = nullptr;
};

// The paint pass: one call of the chart's draw sequence.
struct ChartPaintContext {
    QPainter& Painter;
    const CMapProjection& Projection;
    const ColourTable& Colours;
    const FontTable& Fonts;
    // kColourModeNormal, kColourModeMono or kColourModeRed.
    int ColourMode = kColourModeNormal;
    // The sky is lit: the star and catalogue labels take the daylight rules.
    bool Daylight = false;
    // The star layer, for the layers that size their symbols on the stars' scale; may be null for
    // a pass that draws no such layer.
    const CStarLayer* Stars = nullptr;
    // The observer, for the layers that place their shapes by the local sky.
    CObserverDoc* Observer = nullptr;
};
