// The planet layer's computation, apart from any painter: the bodies it copies from the solar
// system after a recompute and projects after a zoom or scroll, its hit test and tooltips, and
// its drawing as a list of shapes in device pixels (ellipses, polygons, polylines, single pixels,
// texts at their top-left corners, and the clip to Jupiter's disc), each with the role of the pen
// and brush it is drawn with. The window library paints the list with the colours of the mode.
//
// Outlines are drawn GDI-fashion: integer device points, whole-degree sine and cosine tables,
// truncation toward zero where the original truncated.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CMapProjection;
class CObserverDoc;
class CSolarSystem;
struct DeviceMetrics;

// One body as the layer keeps it (by BodyIndex).
struct PlanetBodyEntry {
    float planeX = 0, planeY = 0;
    int32_t screenX = 0, screenY = 0;
    int16_t magnitude = 0;
    uint8_t visible = 0;
};

// What the layer copies from the solar system: the bodies, the Moon's and the Sun's quantities of
// the drawing, and the screen points of Saturn's and Uranus's satellites.
struct PlanetLayerState {
    PlanetBodyEntry bodies[10];
    double moonNorthAngle = 0;  // radians
    double moonBrightLimb = 0;  // radians
    double moonFraction = 1;
    double moonSD = 0;  // equatorial semi-diameters, arcseconds
    double sunSD = 0;
    int32_t saturnX[8] = {}, saturnY[8] = {};
    int32_t uranusX[5] = {}, uranusY[5] = {};
};

// The layer's settings that shape the drawing.
struct PlanetDrawSettings {
    int32_t PlanetAbbrev = 0;  // 0 full names, 1 the first two letters, 2 none
    int32_t LabelOutline = 0;
    int32_t DrawOutlines = 0;  // 1 discs of true size, 0 star-like symbols
    int32_t MoonDarkLimb = 1;
    int32_t DrawFeatures = 1;
    int32_t LabelSatellites = 1;  // 0 Roman numerals, 1 abbreviations, 2 none
    int32_t SatStarMagLimit = 0;
};

// The pen (and brush) roles; the painter gives each its colour, style and width by colour mode.
enum class PlanetPen {
    None,
    Symbol,      // planet symbol, pen and brush; its single pixel
    Sun,         // the Sun's outline (no brush)
    MoonBright,  // the Moon's bright limb and terminator
    MoonDark,    // the Moon's dark limb
    Disc,        // planet disc, pen and brush; its single pixel
    DiscDotted,  // a planet's dark limb
    Features,    // axes and equators
    Rings,       // Saturn's rings
    Satellite,   // satellites, pen and brush
    BeltA,       // Jupiter's belts, pen and brush
    BeltB,
    RedSpot,
    Shadow,  // black pen and brush: a satellite's shadow
};

enum class PlanetText { PlanetLabel, SatelliteLabel };

struct PlanetPoint {
    int x = 0, y = 0;
    bool operator==(const PlanetPoint&) const = default;
};

struct PlanetShape {
    enum Kind {
        Ellipse,     // points[0] left-top, points[1] right-bottom; filled when the role has a brush
        Polygon,     // filled
        Polyline,    // the first point moved to, then lines
        Pixel,       // points[0]
        Text,        // points[0] is the text's top-left corner
        ClipToDisc,  // narrows the clip to the polygon (alternate fill) after saving the clip
        RestoreClip,
    };
    Kind kind = Polyline;
    PlanetPen pen = PlanetPen::None;
    bool filled = false;
    std::vector<PlanetPoint> points;
    PlanetText textRole = PlanetText::PlanetLabel;
    std::string text;
    int body = -1;  // 0..9, or -1 for the satellites of Jupiter, Saturn and Uranus
};

using PlanetScene = std::vector<PlanetShape>;

// The star layer's symbol radii (device pixels) for a magnitude in hundredths.
using SymbolRadiusRule = std::function<void(int16_t magnitude, int& rx, int& ry)>;

// Copies the visible flags, magnitudes and plane points of the bodies, the Moon's north and
// bright-limb angles and fraction, the Moon's and the Sun's semi-diameters; then projects. 1.
int CollectPlanetBodies(PlanetLayerState& state, const CSolarSystem& solarSystem,
                        const CMapProjection& projection);
// Screen points of the visible bodies and of the Saturn and Uranus satellites placed on the chart.
void ProjectPlanetBodies(PlanetLayerState& state, const CSolarSystem& solarSystem,
                         const CMapProjection& projection);
// The visible body nearest to (x, y) within a tenth of an inch each way (ties to the lower
// index), with its distance in whole pixels; -1 when none.
int HitTestPlanetBodies(const PlanetLayerState& state, const DeviceMetrics& dc, int x, int y, int& distance);
// The tooltip of body 0..9 from its cached record (Windows-1252 text).
std::string PlanetToolTipText(const CSolarSystem& solarSystem, int body);

// The drawing of the visible bodies: symbols or discs by settings.DrawOutlines, then the
// satellites of Saturn and Uranus, the Sun, the Moon. Makes the physical ephemerides of Mars and
// Jupiter current. starMagLimit: the star layer's faintest magnitude (hundredths).
void BuildPlanetScene(PlanetScene& scene, const PlanetLayerState& state, const PlanetDrawSettings& settings,
                      CObserverDoc& doc, CSolarSystem& solarSystem, const CMapProjection& projection,
                      const DeviceMetrics& dc, const SymbolRadiusRule& symbolRadius, int16_t starMagLimit);
