// The chart's key: a scale of star discs against magnitude, from the chart's star settings, and
// the symbols of multiple and variable stars, comets and the deep-sky classes in three columns.
// The same key is drawn in its own window and in the key box of a printed page; this is its
// geometry, in device pixels of the device it is drawn on, as a pure function of the device's
// resolution, the key's frame, the text metrics and the star settings.
//
// Magnitudes are hundredths of a magnitude, disc sizes ten-thousandths of an inch. A device's
// ASPECTX : ASPECTY (the relative width and height of a pixel) is dpiY : dpiX.
#pragma once

#include <array>
#include <string>
#include <vector>

// Where the key goes on its device.
struct MapKeyFrame {
    int left = 0;         // the star columns start here
    int headingY = 0;     // top of the two headings; the first row is one line below
    int bottomLimit = 0;  // rows stay above this line
};

// The chart's star size scale (the star layer's settings).
struct MapKeyStarSettings {
    int magLimit = 600;   // faintest magnitude drawn
    int magBright = 200;  // bright end of the size scale
    int radBright = 625;  // disc radius at the bright end
    int radFaint = 0;     // disc radius at the faint limit
};

// One row of the star scale: the magnitude, its text ("<2", "2.5", ">6") and the disc size.
struct MapKeyScaleRow {
    int magnitude = 0;
    int size = 0;
    std::string text;
};

// The step between the rows of the scale for a span of D hundredths: 0.1 below 0.81 magnitudes,
// 0.2 below 2.01, 0.5 below 4.01, else 1 magnitude.
int MapKeyScaleStep(int span);
// "%.1f" of the magnitude when it is not a whole one, else "%1d"; after the prefix.
std::string MapKeyMagnitudeText(const char* prefix, int magnitude);
// The rows: the bright end with "<", every multiple of the step above it and below the faint
// limit, then the faint limit with ">"; disc sizes on the straight line from the bright radius at
// the bright end to the faint radius at the limit. When the limit is not fainter than the bright
// end, every star drawn has the bright radius, and the scale is the one row of the limit with
// "<" at that radius.
std::vector<MapKeyScaleRow> MapKeyScaleRows(const MapKeyStarSettings& stars);

// The thirteen symbols, in their column order (5, 5 and 3 rows).
enum MapKeySymbol : int {
    kKeyMultipleStar,
    kKeyVariableStar,
    kKeyComet,
    kKeyGalaxy,
    kKeyBrightNebula,
    kKeyDarkNebula,
    kKeyGlobularCluster,
    kKeyOpenCluster,
    kKeyPlanetaryNebula,
    kKeyQuasar,
    kKeyRadioSource,
    kKeyXRaySource,
    kKeyOtherObject,
    kKeySymbolCount
};
inline constexpr int kMapKeyColumnCount = 3;
inline constexpr int kMapKeyColumnRows[kMapKeyColumnCount] = {5, 5, 3};

struct MapKeyInput {
    int dpiX = 96, dpiY = 96;
    MapKeyFrame frame;
    int lineHeight = 0;  // text height plus external leading
    int textHeight = 0;  // text height; discs and symbols are centred on it
    MapKeyStarSettings stars;
    std::array<int, kKeySymbolCount> labelWidths{};  // of the symbol labels, pixels
};

struct MapKeyStarRow {
    int magnitude = 0;
    int size = 0;  // ten-thousandths of an inch
    std::string text;
    int discX = 0, discY = 0;      // disc centre
    int radiusX = 0, radiusY = 0;  // a vertical radius below 1 is drawn as one pixel
    int textX = 0, textY = 0;      // top left of the text
};

struct MapKeySymbolPlace {
    int symbol = 0;
    int x = 0, y = 0;            // symbol centre
    int labelX = 0, labelY = 0;  // top left of the label
};

struct MapKeyLayout {
    std::vector<MapKeyStarRow> stars;
    int headingY = 0;
    int starHeadingX = 0;  // centre of the star heading
    int starEnd = 0;       // right end of the star columns
    std::vector<MapKeySymbolPlace> symbols;
    int symbolHeadingX = 0;  // centre of the symbol heading
    int symbolEnd = 0;       // right end of the last symbol column
    int halfWidth = 0;       // the basic symbol's half-width
    int halfHeight = 0;      // and half-height
};

MapKeyLayout LayoutMapKey(const MapKeyInput& in);
