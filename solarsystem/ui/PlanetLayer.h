// The planet layer of the chart view: the display settings of the Sun, the Moon, the planets and
// their moons (profile section "Planets"), the level rule that switches the planets to discs of
// their true size, and the layer's block of the map settings file. Copying the bodies from the
// solar system, drawing them and hit-testing belong to the planet subsystem; until it is built the
// layer shows no body.
#pragma once

#include "ColourTables.h"
#include "FontTables.h"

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
struct DeviceMetrics;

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

    // ---- The layer protocol ----
    int CollectVisible(const CSolarSystem& solarSystem, const CMapProjection& projection) { return 1; }
    void Project(const CSolarSystem& solarSystem, const CMapProjection& projection) {}
    void Draw(QPainter& dc, CObserverDoc& observer, const CSolarSystem& solarSystem,
              const CMapProjection& projection, const CStarLayer& starLayer, const Colours& colours,
              const LogFont& labelFont, const LogFont& satelliteFont, int colourMode) const {}
    // The body (0..9) nearest to the point within a tenth of an inch, with its distance; -1.
    int HitTest(const DeviceMetrics& dc, int x, int y, int& distance) const { return -1; }
    std::string GetToolTipText(const CSolarSystem& solarSystem, int body) const { return {}; }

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
};
