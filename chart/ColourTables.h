// The colour tables every drawing routine takes its pens, brushes and text colours from.
//
// A screen table and a printer table of 67 entries, indexed by the fixed colour indices below;
// three sky background colours; 16 custom colours shared by the colour pickers; and the 176-entry
// palette of the chart views. All of it is plain data: the application loads it from the profile
// at start-up and writes it back at exit when a colour dialog was confirmed.
//
// Profile (one value per key, numbers separated by single blanks):
//   "CustomColour"   Colour0..Colour15   "r g b"
//   "ScreenColours"  Colour0..Colour66   "r g b penStyle penWidth"
//   "SkyColour"      Colour0..Colour2    "r g b"
//   "PrinterColours" Colour0..Colour66   as "ScreenColours"
// An empty or missing value gives the default of its index. A value is scanned as decimal numbers
// in order; fields it does not reach keep the default of the index. The kind (line or colour only)
// is fixed per index and never stored.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// A colour reference: red in the low byte, then green, then blue.
using ColourRef = uint32_t;

constexpr ColourRef RGBColour(int red, int green, int blue) {
    return static_cast<ColourRef>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int RedOf(ColourRef c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int GreenOf(ColourRef c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int BlueOf(ColourRef c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

// Pen styles of a line entry.
enum PenStyle : int32_t { kPenSolid = 0, kPenDash = 1, kPenDot = 2, kPenDashDot = 3, kPenDashDotDot = 4 };

struct ColourEntry {
    int32_t kind = 0;  // 1 a line entry (colour, style and width), 0 colour only
    ColourRef colour = 0;
    int32_t penStyle = kPenSolid;
    int32_t penWidth = 0;  // pixels; 0 is the thinnest pen
    bool operator==(const ColourEntry&) const = default;
};

inline constexpr int kColourCount = 67;
inline constexpr int kSkyColourCount = 3;
inline constexpr int kCustomColourCount = 16;
inline constexpr int kPaletteSize = 176;

using ColourTable = std::array<ColourEntry, kColourCount>;
using SkyColourTable = std::array<ColourRef, kSkyColourCount>;
using CustomColourTable = std::array<ColourRef, kCustomColourCount>;
using PaletteTable = std::array<ColourRef, kPaletteSize>;

// The colour roles: the index of each entry, named after what it colours. Whoever takes an entry
// for what it colours takes it by this name.
enum ColourIndex : int {
    kColourNone = 0,
    kColourStarSymbols,
    kColourStarLabels,
    kColourPlanetSymbols,
    kColourPlanetLabels,
    kColourDeepSkySymbols,
    kColourDeepSkyLabels,
    kColourSun,
    kColourMoonBrightLimb,
    kColourCometSymbols,
    kColourCometLabels,  // 10
    kColourConstellationBoundaries,
    kColourConstellationFigures,
    kColourConstellationNames,
    kColourHorizon,
    kColourAltAzGridLines,
    kColourAltAzGridLabels,
    kColourRADecGridLines,
    kColourRADecGridLabels,
    kColourMapBorder,
    kColourAsteroidSymbols,  // 20
    kColourAsteroidLabels,
    kColourTrackLines,
    kColourTrackMarks,
    kColourTrackLabels,
    kColourEcliptic,
    kColourScaleLine,
    kColourCompass,
    kColourPlanetOutlines,
    kColourPlanetFeatures,
    kColourPlanetRings,  // 30
    kColourPlanetarySatellites,
    kColourPlanetarySatelliteLabels,
    kColourEclipticGridLines,
    kColourEclipticGridLabels,
    kColourGalacticEquator,
    kColourGalacticGridLines,
    kColourGalacticGridLabels,
    kColourCelestialEquator,
    kColourProperMotion,
    kColourEarthUmbra,  // 40
    kColourEarthPenumbra,
    kColourWorldCoastlines,
    kColourWorldStateBoundaries,
    kColourWorldCountryBoundaries,
    kColourWorldBackground,
    kColourEclipseCentreLine,
    kColourEclipseTotalityLimits,
    kColourEclipsePartialityLimits,
    kColourEclipseContours,
    kColourWorldGridLines,  // 50
    kColourWorldGridLabels,
    kColourEclipseMaxAtHorizon,
    kColourEclipseRiseSet,
    kColourEclipseOutline,
    kColourWorldPlaceMarkers,
    kColourWorldPlaceLabels,
    kColourUserHorizon,
    kColourSatelliteTrackLines,
    kColourSatelliteTrackMarks,
    kColourSatelliteTrackLabels,  // 60
    kColourHorizonFill,
    kColourMoonDarkLimb,
    kColourPlanetDarkBelts,
    kColourPlanetBrightZones,
    kColourGreatRedSpot,
    kColourMoonDarkSide,  // 66
};

// Sky background colours.
enum SkyColourIndex : int { kSkyNight = 0, kSkyTwilight = 1, kSkyDay = 2 };

// Colour modes of every Draw: the configured colours, black on white, red for night vision.
enum ColourMode : int { kColourModeNormal = 0, kColourModeMono = 1, kColourModeRed = 2 };

// The name shown in the colour dialogs ("" for index 0 and outside the table).
const char* ColourName(int index);
// The names of the three sky colours as the screen colour dialog lists them.
const char* SkyColourName(int index);

const ColourTable& DefaultScreenColours();
const ColourTable& DefaultPrinterColours();
SkyColourTable DefaultSkyColours();
CustomColourTable DefaultCustomColours();
// Grey levels 0-127, blue tints 128-143, yellow to white 144-159, red to orange 160-175.
PaletteTable BuildChartPalette();

// Parses a stored value over a start entry; returns the entry with the numbers it held.
ColourEntry ParseColourEntry(const std::string& text, const ColourEntry& start);
ColourRef ParseColourRef(const std::string& text, ColourRef start);
std::string FormatColourEntry(const ColourEntry& entry);
std::string FormatColourRef(ColourRef colour);

// Profile sections.
void LoadColourTable(const char* section, const ColourTable& defaults, ColourTable& table);
void SaveColourTable(const char* section, const ColourTable& table);
void LoadSkyColours(SkyColourTable& sky);
void SaveSkyColours(const SkyColourTable& sky);
void LoadCustomColours(CustomColourTable& custom);
void SaveCustomColours(const CustomColourTable& custom);
