// The planet layer of the chart view: the Sun, the Moon, the planets and Pluto, with the moons of
// Jupiter, Saturn and Uranus. Its settings (profile section "Planets"), the level rule that
// switches the planets to discs of their true size, the layer's block of the map settings file,
// the bodies it copies from the solar system after a recompute, their drawing in the three colour
// modes, hit testing, tooltips and the display settings sheet (command 32854).
//
// The drawing is computed as shapes in device pixels by the solar system's core (PlanetScene.h)
// and painted here.
#pragma once

#include "ColourTables.h"
#include "FontTables.h"
#include "PlanetScene.h"

#include <array>
#include <cstdint>
#include <string>

class CBinaryReader;
class CBinaryWriter;
class CMapProjection;
class CObserverDoc;
class CSolarSystem;
class CStarLayer;
class QPainter;
class QWidget;
struct ChartComputeContext;
struct ChartPaintContext;
struct DeviceMetrics;
struct LevelDefinition;

class CPlanetLayer {
public:
    // The colour entries the layer draws with, in the order the chart passes them: planet symbol,
    // planet label, Sun, Moon's bright limb, Moon's dark limb, planet disc, features, Jupiter's
    // dark belts and bright zones, Great Red Spot, rings, satellites, satellite labels.
    using Colours = std::array<ColourEntry, 13>;

    CPlanetLayer();
    void SaveSettings() const;

    // Discs of true size from OutlineLevel on (never when OutlineLevel is 0 or less).
    void UpdateLevel(int level);

    // Nine i16: Visible, PlanetAbbrev, MoonDarkLimb, LabelOutline, DrawOutlines, OutlineLevel,
    // DrawFeatures, LabelSatellites, SatStarMagLimit. Throws CFileFormatError when cut short.
    void WriteMapFile(CBinaryWriter& file) const;
    void ReadMapFile(CBinaryReader& file, int version);

    // ---- The chart's passes (chart/ui/ChartLayerContext.h) ----
    int Compute(const ChartComputeContext& cx, CSolarSystem& solarSystem);
    void Reproject(const ChartComputeContext& cx, const CSolarSystem& solarSystem);
    // With the observer and the star layer of the context.
    void Draw(const ChartPaintContext& pc, CSolarSystem& solarSystem) const;
    int HitTest(const ChartComputeContext& cx, const CSolarSystem& solarSystem, int x, int y,
                int& distance) const;
    void SetViewLevel(int level, const LevelDefinition& definition);

    // ---- The layer protocol ----
    int CollectVisible(const CSolarSystem& solarSystem, const CMapProjection& projection);
    void Project(const CSolarSystem& solarSystem, const CMapProjection& projection);
    // Nothing when Visible is 0. Makes Mars's and Jupiter's physical ephemerides current.
    void Draw(QPainter& dc, CObserverDoc& observer, CSolarSystem& solarSystem,
              const CMapProjection& projection, const CStarLayer& starLayer, const Colours& colours,
              const LogFont& labelFont, const LogFont& satelliteFont, int colourMode) const;
    // The shapes Draw paints, for a device of the given metrics.
    void BuildScene(PlanetScene& scene, const DeviceMetrics& dc, CObserverDoc& observer,
                    CSolarSystem& solarSystem, const CMapProjection& projection,
                    const CStarLayer& starLayer) const;
    // The body (0..9) nearest to the point within a tenth of an inch, with its distance; -1 (also
    // when the layer is hidden).
    int HitTest(const DeviceMetrics& dc, int x, int y, int& distance) const;
    std::string GetToolTipText(const CSolarSystem& solarSystem, int body) const;
    // The sheet "Planets and Satellites"; true after OK (the chart is then redrawn).
    bool ConfigureDialog(QWidget* parent, CSolarSystem& solarSystem);

    const PlanetLayerState& State() const { return m_State; }

    // ---- Settings ----
    int32_t PlanetAbbrev = 0;  // 0 full names, 1 abbreviations, 2 none
    int32_t LabelOutline = 0;
    int32_t DrawOutlines = 0;  // not kept in the profile
    int32_t OutlineLevel = 7;
    int32_t Visible = 1;
    int32_t MoonDarkLimb = 1;
    int32_t DrawFeatures = 1;
    int32_t LabelSatellites = 1;  // 0 Roman numerals, 1 abbreviations, 2 none
    int32_t SatStarMagLimit = 0;

private:
    PlanetLayerState m_State;
};

// Paints the shapes of the planet layer with the colour entries and fonts in colour mode 0 (the
// entries), 1 (black on white) or 2 (red).
void PaintPlanetScene(QPainter& dc, const PlanetScene& scene, const CPlanetLayer::Colours& colours,
                      const LogFont& labelFont, const LogFont& satelliteFont, int colourMode);
