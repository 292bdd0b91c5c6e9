// The constellation layer of the chart view: which constellation graphics are shown at which view
// level (profile section "Constellations"), the constellation block of the map settings file, the
// pixel positions of the document's figures, boundaries and name anchors, and their drawing with
// the names of the constellations under the chart's corners.
//
// Everything but the painting is plain computation (the corner names too: CornerNames). The Draw
// functions and the options sheet (Configure) live in the catalogues' window library, catalogs_ui
// (catalogs/ui/ConstellationLayerDraw.cpp, catalogs/ui/ConstellationSheet.cpp).
//
// Corner codes: 0 upper left, 1 upper right, 2 lower left, 3 lower right. The profile keeps their
// order in one number, least significant digit first (3210: upper left, upper right, lower left,
// lower right).
#pragma once

#include "ColourTables.h"
#include "FontTables.h"
#include "Geometry.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CBinaryReader;
class CBinaryWriter;
class CConstellations;
class CMapProjection;
class CObserverDoc;
class CSolarSystem;
class CStarCatalog;
class QPainter;
class QWidget;
struct ChartComputeContext;
struct ChartPaintContext;
struct LevelDefinition;

// Display lists: plane positions from the document, pixels from CMapProjection::PlaneToScreen.
struct ProjectedFigureSegment {
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    int32_t PX1 = 0, PY1 = 0, PX2 = 0, PY2 = 0;
    uint8_t Type = 1;  // 1 solid, 5 dotted
};
struct ProjectedNameAnchor {
    double X = 0, Y = 0;
    int32_t PX = 0, PY = 0;
    int32_t Index = 0;
};
struct ProjectedBoundaryPoint {
    double X = 0, Y = 0;
    int32_t PX = 0, PY = 0;
    int32_t Pen = 0;  // 0 a run starts here, 1 the run goes on to here
};

// A name to put at a corner of the chart: the corner code, the constellation and the corner's
// point (pixels) that the text is aligned to.
struct CornerLabel {
    int Corner = 0;
    int Index = 0;
    int X = 0, Y = 0;
};

class CConstellationLayer {
public:
    CConstellationLayer();
    void SaveSettings() const;

    // Figures, boundaries, names and corner names are shown inside their level ranges; names are
    // abbreviated up to ConstellationLevelAbbrev.
    void SetLevel(int level);

    // Written at format version 11 (19 values, 38 bytes). Throws CFileFormatError when cut short.
    void WriteMapFile(CBinaryWriter& file) const;
    void ReadMapFile(CBinaryReader& file, int version);

    // ---- The chart's passes (chart/ui/ChartLayerContext.h; defined in catalogs_ui) ----
    // The figures, names and boundaries are computed and drawn each at its own place in the
    // chart's sequences: the document part computes its list, the layer projects it.
    int ComputeFigures(const ChartComputeContext& cx, CConstellations& constellations, CStarCatalog& stars);
    int ComputeNames(const ChartComputeContext& cx, CConstellations& constellations);
    int ComputeBoundaries(const ChartComputeContext& cx, CConstellations& constellations);
    void Reproject(const ChartComputeContext& cx);
    void DrawFigures(const ChartPaintContext& pc) const;
    void DrawNames(const ChartPaintContext& pc) const;
    void DrawCornerNames(const ChartPaintContext& pc) const;
    void DrawBoundaries(const ChartPaintContext& pc) const;
    void SetViewLevel(int level, const LevelDefinition& definition);

    // ---- The layer protocol ----
    // Each rebuilds one display list from the document's list; ProjectFigures then gives all
    // three lists new pixel positions. 1.
    int ProjectFigures(const CConstellations& constellations, const CMapProjection& projection);
    int ProjectNames(const CConstellations& constellations, const CMapProjection& projection);
    int ProjectBoundaries(const CConstellations& constellations, const CMapProjection& projection);
    // New pixel positions for every entry from its stored plane position.
    void Reproject(const CMapProjection& projection);
    void ClearProjected();

    // Colour entries 12 (figures), 11 (boundaries) and 13 (names) and font entry 3, in colour
    // mode 0 (the entry's colour), 1 (black) or 2 (red).
    void DrawFigures(QPainter& dc, const ColourEntry& colour, int colourMode) const;
    void DrawBoundaries(QPainter& dc, const ColourEntry& colour, int colourMode) const;
    void DrawNames(QPainter& dc, const ColourEntry& colour, const LogFont& font, int colourMode) const;
    void DrawCornerNames(const CMapProjection& projection, QPainter& dc, const ColourEntry& colour,
                         const LogFont& font, int colourMode) const;

    // The options sheet (the General and Corner pages); true on OK, with every value taken back.
    bool Configure(QWidget* parent = nullptr);

    // After a toggle or the options sheet, for the kinds named (kShow... bits) that are shown: the
    // document's list is computed and, when the chart has been computed and the projected list is
    // empty, projected; names are projected again in any case.
    enum : int { kShowFigures = 1, kShowNames = 2, kShowBoundaries = 4 };
    void ComputeShown(int kinds, CConstellations& constellations, CObserverDoc& observer, CStarCatalog& stars,
                      CSolarSystem* solarSystem, int timeValid, const CMapProjection& projection,
                      int chartComputed);

    // ---- Pure rules ----
    // The colour of figures and names in a colour mode: the entry's, black, or red.
    static ColourRef ModeColour(const ColourEntry& colour, int colourMode);
    // The text drawn for a constellation: its abbreviation, or its full name from the names table
    // (empty when the table has no such entry).
    static std::string NameText(int index, bool abbreviated, const std::vector<std::string>& fullNames);
    // The corners in CornerOrder that get a name: the point a tenth of an inch inside the corner of
    // the chart's rectangle and the constellation there; a constellation already named at an
    // earlier corner, or no constellation, is left out.
    std::vector<CornerLabel> CornerNames(const CMapProjection& projection, int dpiX, int dpiY) const;
    // The runs of the boundary list as polylines of pixels: a point with pen 0 starts a new run; a
    // run holds at most kMaxRunPoints points (a longer one goes on in the next, from its last
    // point); runs of fewer than two points are left out.
    std::vector<std::vector<ScreenPoint>> BoundaryRuns() const;
    static constexpr size_t kMaxRunPoints = 1000;

    // ---- Display lists ----
    const std::vector<ProjectedFigureSegment>& ProjectedFigures() const { return m_Figures; }
    const std::vector<ProjectedNameAnchor>& ProjectedNames() const { return m_Names; }
    const std::vector<ProjectedBoundaryPoint>& ProjectedBoundaries() const { return m_Boundaries; }

    // ---- Settings ----
    int32_t ConFigureVisible = 1;
    int32_t ConNameVisible = 1;
    int32_t ConBoundaryVisible = 0;
    int16_t ConstellationLevelAbbrev = 2;
    int16_t ConstellationLevelBoundaryLow = 2, ConstellationLevelBoundaryHigh = 9;
    int16_t ConstellationLevelFigureLow = 0, ConstellationLevelFigureHigh = 4;
    int16_t ConstellationLevelNameLow = 0, ConstellationLevelNameHigh = 3;
    int32_t CornerNameAbbrev = 0;
    int16_t LevelCornerNameLow = 4, LevelCornerNameHigh = 9;
    std::array<int16_t, 4> CornerOrder = {0, 1, 2, 3};

    // Switches set by the level, the map settings file or the options sheet.
    int32_t NamesAbbreviated = 0;
    int32_t CornerNamesShown = 0;

private:
    std::vector<ProjectedFigureSegment> m_Figures;
    std::vector<ProjectedNameAnchor> m_Names;
    std::vector<ProjectedBoundaryPoint> m_Boundaries;
};
