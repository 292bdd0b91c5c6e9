// The constellation part of the chart document: the figure lines, the boundary segments and the
// name anchors that lie in the chart's field, on the projection plane. Each list is computed at
// most once per recomputation of the document, which resets them first.
//
// The data files (little-endian, found with LocateDataFile, read-only):
//
// "data\conbound.dat": the IAU boundaries as a sequence of 28-byte vertices, read whole for one
// computation (count = file size / 28; a trailing part record is ignored):
//    0  int32    constellation left of the line, 4 int32 constellation right of it (the side
//                toward which the cross product of the segment's two unit vectors points is
//                left); not read by the chart
//    8  float32  sin RA, 12 cos RA, 16 sin Dec, 20 cos Dec   (J2000)
//    24 int32    pen: 0 the vertex starts a line, otherwise the segment from the previous vertex
//                ends here
//
// "data\conname.dat": 5-byte name anchors, read one by one: uint8 constellation index (0..87),
// int16 J2000 right ascension in arcminutes (0..21599), int16 J2000 declination in arcminutes. A
// constellation may have several anchors; its first is its label position for the search.
//
// "star\Tycho2\ConstFig.dat" (the figure table, loaded once for the whole program):
//    int32 n; n figure stars of 12 bytes {int64 Tycho2Id, int32 record index in Tycho2.dat} in
//    ascending Tycho2Id; then, to the end of the file, 10-byte line records {uint16 type, int64
//    Tycho2Id} (unaligned). Types: 0 move to the star, 1 solid line from the previous star to this
//    one, 5 dotted line; any other type is ignored and leaves the previous star as it was.
#pragma once

#include "StarCatalog.h"

#include <cstdint>
#include <span>
#include <vector>

class CMapProjection;
class CObserverDoc;
class CSolarSystem;

// Line record types of the figure table.
enum : uint16_t { kFigureMove = 0, kFigureSolid = 1, kFigureDotted = 5 };

struct ConstellationFigureLine {
    uint16_t Type = kFigureMove;
    Tycho2Id Id = kNoTycho2Id;
};

// The program's one table of figure lines: loaded on the first figure computation of any chart,
// freed at exit.
class CConstellationFigureTable {
public:
    std::vector<ConstellationFigureLine> Lines;  // file order
    std::vector<FigureStarRef> Stars;            // ascending Tycho2Id
    bool Loaded = false;

    void Free();
};
extern CConstellationFigureTable ConstellationFigureTable;

// Loads "star\Tycho2\ConstFig.dat" into the table once; true at once when already loaded. False,
// with the table empty, when the file is missing or its star count does not fit the file.
bool LoadConstellationFigures();
void FreeConstellationFigures();

// A figure segment on the plane, clipped to the window; type 1 solid, 5 dotted.
struct ConstellationFigureSegment {
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    uint8_t Type = kFigureSolid;
};
struct ConstellationNameAnchor {
    double X = 0, Y = 0;
    uint8_t Index = 0;
};
struct ConstellationBoundaryPoint {
    double X = 0, Y = 0;
    int32_t Pen = 0;  // 0 a line starts here, 1 the line goes on to here
};

class CConstellations {
public:
    // Empties the three lists and clears their computed flags.
    void Reset();

    // Each computes its list once after Reset; 1. A data file that cannot be read leaves its list
    // empty and its flag clear, so that the next request tries again.
    int ComputeFigures(CObserverDoc& observer, CStarCatalog& stars, const CMapProjection& projection,
                       CSolarSystem* solarSystem, int timeValid);
    int ComputeNames(CObserverDoc& observer, const CMapProjection& projection);
    int ComputeBoundaries(CObserverDoc& observer, const CMapProjection& projection);

    // The computations on data already read (the compute calls above read the files).
    void BuildFigures(CStarCatalog& stars, const CMapProjection& projection,
                      std::span<const ConstellationFigureLine> lines);
    void BuildNames(const CMapProjection& projection, std::span<const uint8_t> conname);
    void BuildBoundaries(const CMapProjection& projection, std::span<const uint8_t> conbound);

    std::vector<ConstellationFigureSegment> Figures;
    std::vector<ConstellationNameAnchor> Names;
    std::vector<ConstellationBoundaryPoint> Boundaries;
    int FiguresComputed = 0;
    int NamesComputed = 0;
    int BoundariesComputed = 0;
};

// Figure lines are followed along their great circle in steps of at most this (radians), so that
// a long line bends with the sky at wide fields.
inline constexpr double kFigureStepRad = 1.0 * 3.141592653589793 / 180.0;

// The first anchor of the constellation in conname.dat, as right ascension and declination of the
// observer's date (radians; precessed from J2000). False, leaving ra and dec untouched, when the
// file cannot be read or holds no anchor of the index.
bool GetConstellationLabelPosition(int index, CObserverDoc& observer, double& ra, double& dec);
// The same, for callers that hold a chart's constellation part.
bool GetConstellationLabelPosition(const CConstellations& constellations, int index, CObserverDoc& observer,
                                   double& ra, double& dec);
