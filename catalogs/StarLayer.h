// The star layer of the chart view: the star display settings (profile section "Stars"), the
// switches that the view level turns on and off, the stars block of the map settings file (which
// also carries the star catalogue's GSC, GCVS and WDS switches and level ranges), the pixel
// positions of the catalogue's stars, their drawing, hit testing, tooltips and designations.
//
// Everything but the painting itself is plain computation: Project, HitTest and the rules of the
// drawing (DrawStars on a CStarCanvas) run without a display. Draw and DrawStarSymbol on a
// QPainter live in the catalogues' window library, catalogs_ui (catalogs/ui/StarLayerDraw.cpp).
//
// Magnitudes are hundredths of a magnitude, radii ten-thousandths of an inch, colour indices
// thousandths of a magnitude, levels 0..9 (-1: the class is never switched by the level).
#pragma once

#include "CatalogLevelRow.h"
#include "ChartHit.h"
#include "ColourTables.h"
#include "FontTables.h"
#include "StarListRows.h"

#include <cstdint>
#include <string>
#include <vector>

class CBinaryReader;
class CBinaryWriter;
class CMapProjection;
class CObserverDoc;
class CSolarSystem;
class CStarBitmaps;
class CStarCanvas;
class CStarCatalog;
class QPainter;
class QWidget;
struct ChartComputeContext;
struct ChartPaintContext;
struct DeviceMetrics;
struct GscListEntry;
struct LevelDefinition;
struct Tycho2Record;

// One per entry of the catalogue's VisibleStars, same order.
struct ProjectedStar {
    int32_t X = 0;  // device pixels
    int32_t Y = 0;
    int32_t LabelIndex = -1;  // into the catalogue's StarLabels, -1 = none
    ColourRef Colour = 0;     // ColourFromBV, 0 = none
};

struct StarPoint {
    int32_t X = 0;
    int32_t Y = 0;
};

// The palette-relative marker of the colour ramps (the high byte of the colour reference).
inline constexpr ColourRef kPaletteRelative = 0x02000000;

// The bounds of the +-0.50 magnitude-limit commands: they stop there (a limit already beyond a
// bound can still be moved back toward the range).
inline constexpr int16_t kMagLimitCommandBright = -200;  // -2.00
inline constexpr int16_t kMagLimitCommandFaint = 2000;   // 20.00

class CStarLayer {
public:
    // Reads every key of "Stars"; the level-driven switches start off.
    CStarLayer();
    void SaveSettings() const;

    // The level's magnitude limit and bright end, then the label, symbol and colour classes by
    // their ranges (a range starting below 0 keeps its switch), then the catalogue's own switches.
    void SetLevel(int level, const LevelDefinition& definition, CStarCatalog& catalog);

    // The stars block, written at format version 11 (112 bytes); the reader follows the gates of
    // every field. Throws CFileFormatError when the block is cut short.
    void WriteMapFile(CBinaryWriter& file, const CStarCatalog& catalog) const;
    void ReadMapFile(CBinaryReader& file, int version, CStarCatalog& catalog);

    // The "Stars" settings sheet (catalogs/ui/StarSheet.cpp); true on OK, when every setting has
    // been taken (a fainter magnitude limit collects the stars it adds). Cancel changes nothing.
    bool Configure(const CMapProjection& projection, CStarCatalog& catalog, CObserverDoc& observer,
                   CSolarSystem* solarSystem, QWidget* parent = nullptr);

    // ---- Magnitude limit ----
    // A fainter limit than the catalogue holds collects the stars in between and rebuilds the
    // display lists; a brighter one only changes what is drawn.
    void SetMagnitudeLimit(int16_t limit, const CMapProjection& projection, CStarCatalog& catalog,
                           CObserverDoc& observer, CSolarSystem* solarSystem);
    // The commands 10034 (+50) and 10035 (-50), stopping at kMagLimitCommandBright and
    // kMagLimitCommandFaint. True when the limit changed (the view then redraws).
    bool StepMagnitudeLimit(int delta, const CMapProjection& projection, CStarCatalog& catalog,
                            CObserverDoc& observer, CSolarSystem* solarSystem);

    // ---- Pure rules ----
    // The faint end of the size scale: MagLimit, or StarMagBright + 1 when MagLimit is not fainter.
    int FaintEnd() const;
    // The symbol radius in 1/10000 inch, linear from StarRadBright at StarMagBright to
    // StarRadFaint at the faint end, clamped outside.
    int RadiusForMagnitude(int16_t magnitude) const;
    // The radii in device pixels: ry = trunc(dpiY r / 10000 + 0.5), rx = ry dpiX / dpiY, so that
    // the symbol is round on devices with non-square pixels.
    void MagnitudeToRadius(const DeviceMetrics& dc, int16_t magnitude, int* rx, int* ry) const;
    void MagnitudeToRadius(QPainter& dc, int16_t magnitude, int* rx, int* ry) const;
    // The bitmap of a magnitude among `count`: trunc((F - m) count / (F - StarMagBright)), within
    // 0..count - 1.
    int BitmapIndex(int16_t magnitude, int count) const;
    // B-V x 1000 to a colour: blue, blue to white, white to yellow, yellow to red, red.
    ColourRef ColourFromBV(int16_t colourIndex) const;
    // Whether a star of that magnitude gets a magnitude label under LabelMagOption.
    bool WantsMagnitudeLabel(int16_t magnitude) const;
    // Sets the colour of every projected star again (after BV1..BV4 changed).
    void RecomputeColours(const CStarCatalog& catalog);

    // ---- The chart's passes (chart/ui/ChartLayerContext.h; defined in catalogs_ui) ----
    int Compute(const ChartComputeContext& cx, CStarCatalog& catalog);
    void Reproject(const ChartComputeContext& cx, const CStarCatalog& catalog);
    void Draw(const ChartPaintContext& pc, const CStarCatalog& catalog) const;
    bool HitTest(const ChartComputeContext& cx, const CStarCatalog& catalog, int x, int y,
                 std::vector<ChartHit>& hits) const;
    void SetViewLevel(int level, const LevelDefinition& definition, CStarCatalog& catalog);

    // ---- The layer protocol ----
    // Rebuilds the three display lists from the catalogue; 1.
    int Project(CStarCatalog& catalog, const CMapProjection& projection);
    // New pixel positions from the stored plane positions, keeping label indices and colours.
    void Reproject(const CStarCatalog& catalog, const CMapProjection& projection);
    void ProjectVariableStars(const CStarCatalog& catalog, const CMapProjection& projection);
    void ProjectGscStars(const CStarCatalog& catalog, const CMapProjection& projection);

    // Draws the stars (nothing when Visible is 0) with the colour entries 1 (symbols), 2 (labels)
    // and 39 (proper-motion lines) and the font entries 6, 7, 8, 16 and 27, in colour mode 0, 1
    // or 2. The same drawing on a canvas, for any device.
    void Draw(QPainter& dc, const CMapProjection& projection, const CStarCatalog& catalog,
              const ColourEntry& symbols, const ColourEntry& labels, const ColourEntry& properMotion,
              const LogFont& nameFont, const LogFont& flamsteedFont, const LogFont& bayerFont,
              const LogFont& variableFont, const LogFont& doubleFont, bool daylight, int colourMode) const;
    void DrawStars(CStarCanvas& dc, const CMapProjection& projection, const CStarCatalog& catalog,
                   const ColourEntry& symbols, const ColourEntry& labels, const ColourEntry& properMotion,
                   bool daylight, int colourMode) const;
    // One star-like symbol with a label, for the deep-sky and catalogue layers; nothing for a
    // magnitude fainter than MagLimit.
    void DrawStarSymbol(QPainter& dc, int x, int y, int16_t magnitude, const char* label,
                        ColourRef symbolColour, const ColourEntry& labelColour, const LogFont& labelFont,
                        int colourMode) const;
    void DrawStarSymbol(CStarCanvas& dc, int x, int y, int16_t magnitude, const char* label,
                        ColourRef symbolColour, const ColourEntry& labelColour, int colourMode) const;

    // Appends the stars within a tenth of an inch of the point and sorts the whole list by
    // distance, the brighter of equal distances first, and stars within a pixel of one another as
    // one place; true when any star was found.
    bool HitTest(const CStarCatalog& catalog, const DeviceMetrics& dc, int x, int y,
                 std::vector<ChartHit>& hits) const;
    std::string GetTooltipText(const CStarCatalog& catalog, const ChartHit& hit) const;
    void GetVariableStarSummary(const CStarCatalog& catalog, int objectId, VariableStarSummary& out) const;

    // ---- Designations, positions and lists (StarObjectId) ----
    // Constellation abbreviations when `abbreviated`, genitive names otherwise.
    std::string GetStarDesignation(const CStarCatalog& catalog, int objectId, bool abbreviated) const;
    // The plane position the catalogue stored; false for an id that names no star.
    bool GetStarPosition(const CStarCatalog& catalog, int objectId, double* x, double* y) const;
    // The apparent place of date; false when the star cannot be found.
    bool GetSlewTarget(const CStarCatalog& catalog, CObserverDoc& observer, CSolarSystem* solarSystem,
                       int objectId, double* ra, double* dec) const;
    // Takes the catalogue's three rows (GSC, GCVS, WDS) off the front of the levels dialog's
    // rows; collects what was switched on and has not been collected. Does nothing with fewer
    // than three rows.
    void ApplyCatalogLevels(const CMapProjection& projection, CStarCatalog& catalog, CObserverDoc& observer,
                            CSolarSystem* solarSystem, std::vector<CatalogLevelRow>& rows);
    // The rows of the star, double-star and variable-star lists.
    std::vector<StarListRow> BuildStarList(const CStarCatalog& catalog) const;
    std::vector<DoubleStarListRow> BuildDoubleStarList(const CStarCatalog& catalog) const;
    std::vector<VariableStarSummary> BuildVariableStarList(const CStarCatalog& catalog) const;

    // ---- Display lists ----
    const std::vector<ProjectedStar>& ProjectedStars() const { return m_Projected; }
    const std::vector<StarPoint>& VariablePoints() const { return m_VariablePoints; }
    const std::vector<StarPoint>& GscPoints() const { return m_GscPoints; }

    // The star bitmaps to draw with; null: the program's set (loaded from the data folder once).
    const CStarBitmaps* Bitmaps = nullptr;

    // ---- Settings (profile keys) ----
    int16_t MagLimit = 600;
    int16_t StarMagBright = 200;
    int16_t StarRadBright = 625;
    int16_t StarRadFaint = 0;
    int32_t Visible = 1;
    int16_t LevelProperLow = -1, LevelProperHigh = -1;
    int16_t LevelBayerLow = 2, LevelBayerHigh = 9;
    int16_t LevelFlamsteedLow = 3, LevelFlamsteedHigh = 9;
    int16_t LevelBitmapLow = 1, LevelBitmapHigh = 9;
    int32_t StarLabelMagFilter = 0;
    int16_t StarLabelMagLimit = 400;
    int32_t StarGSCShowAllObjects = 1;
    int32_t GSCHideTycho = 1;
    int32_t StarShowSize = 1;
    int16_t StarDotRadius = 208;
    int32_t ShowDoubles = 1;
    int32_t ShowVariables = 1;
    int32_t ShowFlamsteedWithBayer = 1;
    int32_t ShowColour = 1;  // also the colour class's switch
    int16_t LevelMagLow = -1, LevelMagHigh = -1;
    int32_t LabelMag = 0;  // also the magnitude-label class's switch
    int32_t LabelMagVar = 1;
    int16_t LabelMagOption = 1;
    int16_t LabelMagBright = 500;
    int16_t LabelMagBetween1 = 500, LabelMagBetween2 = 700;
    int16_t LabelMagFaint = 700;
    int16_t LevelDistLow = 7, LevelDistHigh = 9;
    int16_t LevelPMLow = -1, LevelPMHigh = -1;
    int16_t PMLine = 100;
    int16_t LevelColourLow = 0, LevelColourHigh = 9;
    int16_t BV1 = -500, BV2 = 100, BV3 = 500, BV4 = 2000;

    // ---- Switches set by the level, the map settings file or the property sheet ----
    int32_t ShowProperNames = 0;
    int32_t ShowBayer = 0;
    int32_t ShowFlamsteed = 0;
    int32_t ShowBitmaps = 0;
    int32_t ShowDistances = 0;
    int32_t ShowProperMotion = 0;

private:
    // Whether a GSC entry is drawn (and hit): the hide-Tycho, class and magnitude rules.
    bool ShowsGscEntry(const GscListEntry& entry) const;
    // The text of a visible star's Tycho-2 record by the label rule, or empty.
    std::string LabelDesignation(const Tycho2Record& record, bool abbreviated) const;

    std::vector<ProjectedStar> m_Projected;
    std::vector<StarPoint> m_VariablePoints;
    std::vector<StarPoint> m_GscPoints;
};
