/*
 * Decides which constellation figures, names and boundaries a chart shows and keeps their
 * projected copies. Settings come from the profile or a map file, and SetLevel then derives the
 * visibility flags from the level limits. ComputeShown has the visible kinds computed first and
 * projects them afterwards, storing plane and screen coordinates side by side. Reproject can
 * therefore refresh the screen positions from the layer's own lists, while ClearProjected forces a
 * new copy. Corner labels and boundary polylines are derived on request from that state.
 */
#include "ConstellationLayer.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "ChartCoreStrings.h"
#include "Constellation.h"
#include "Constellations.h"
#include "MapProjection.h"
#include "Profile.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr const char* kSection = "Constellations";

// The value already in the member serves as the default, so a missing key leaves the member's
// initial value in place.
void ReadKey(const char* key, int16_t& value) {
    value = static_cast<int16_t>(GetProfileInt(kSection, key, value));
}

// Both limits are included. A low limit above the high one matches no level, which switches the
// item off at every level.
int32_t InRange(int level, int low, int high) {
    return (level >= low && level <= high) ? 1 : 0;
}
}  // namespace

// NamesAbbreviated and CornerNamesShown are not read from the profile; SetLevel or a map file sets
// them.
CConstellationLayer::CConstellationLayer() {
    ConFigureVisible = GetProfileInt(kSection, "ConFigureVisible", 1);
    ConNameVisible = GetProfileInt(kSection, "ConNameVisible", 1);
    ConBoundaryVisible = GetProfileInt(kSection, "ConBoundaryVisible", 0);
    ReadKey("ConstellationLevelAbbrev", ConstellationLevelAbbrev);
    ReadKey("ConstellationLevelBoundaryLow", ConstellationLevelBoundaryLow);
    ReadKey("ConstellationLevelBoundaryHigh", ConstellationLevelBoundaryHigh);
    ReadKey("ConstellationLevelFigureLow", ConstellationLevelFigureLow);
    ReadKey("ConstellationLevelFigureHigh", ConstellationLevelFigureHigh);
    ReadKey("ConstellationLevelNameLow", ConstellationLevelNameLow);
    ReadKey("ConstellationLevelNameHigh", ConstellationLevelNameHigh);
    CornerNameAbbrev = GetProfileInt(kSection, "CornerNameAbbrev", 0);
    ReadKey("LevelCornerNameLow", LevelCornerNameLow);
    ReadKey("LevelCornerNameHigh", LevelCornerNameHigh);
    // One decimal number holds the corner order, lowest digit first: 3210 gives 0, 1, 2, 3 and
    // 1320 gives 0, 2, 3, 1. Digits are not checked here; CornerNames skips those that are no
    // corner.
    int order = GetProfileInt(kSection, "CornerLabel", 3210);
    for (int16_t& corner : CornerOrder) {
        corner = static_cast<int16_t>(order % 10);
        order /= 10;
    }
}

// The keys must match those the constructor reads. The three visibility flags are saved as they
// stand, including what SetLevel last put there.
void CConstellationLayer::SaveSettings() const {
    WriteProfileInt(kSection, "ConFigureVisible", ConFigureVisible);
    WriteProfileInt(kSection, "ConNameVisible", ConNameVisible);
    WriteProfileInt(kSection, "ConBoundaryVisible", ConBoundaryVisible);
    WriteProfileInt(kSection, "ConstellationLevelAbbrev", ConstellationLevelAbbrev);
    WriteProfileInt(kSection, "ConstellationLevelBoundaryLow", ConstellationLevelBoundaryLow);
    WriteProfileInt(kSection, "ConstellationLevelBoundaryHigh", ConstellationLevelBoundaryHigh);
    WriteProfileInt(kSection, "ConstellationLevelFigureLow", ConstellationLevelFigureLow);
    WriteProfileInt(kSection, "ConstellationLevelFigureHigh", ConstellationLevelFigureHigh);
    WriteProfileInt(kSection, "ConstellationLevelNameLow", ConstellationLevelNameLow);
    WriteProfileInt(kSection, "ConstellationLevelNameHigh", ConstellationLevelNameHigh);
    WriteProfileInt(kSection, "CornerNameAbbrev", CornerNameAbbrev ? 1 : 0);
    WriteProfileInt(kSection, "LevelCornerNameLow", LevelCornerNameLow);
    WriteProfileInt(kSection, "LevelCornerNameHigh", LevelCornerNameHigh);
    // The inverse of the constructor's digit loop. A leading zero does no harm: the order 3, 2, 1,
    // 0 is stored as 123 and read back as 3, 2, 1 and then 0.
    WriteProfileInt(kSection, "CornerLabel",
                    CornerOrder[3] * 1000 + CornerOrder[2] * 100 + CornerOrder[1] * 10 + CornerOrder[0]);
}

// Overwrites the three visibility flags, so a choice made by hand lasts only until the next level
// change.
void CConstellationLayer::SetLevel(int level) {
    ConBoundaryVisible = InRange(level, ConstellationLevelBoundaryLow, ConstellationLevelBoundaryHigh);
    ConFigureVisible = InRange(level, ConstellationLevelFigureLow, ConstellationLevelFigureHigh);
    ConNameVisible = InRange(level, ConstellationLevelNameLow, ConstellationLevelNameHigh);
    CornerNamesShown = InRange(level, LevelCornerNameLow, LevelCornerNameHigh);
    // The limit itself still counts as abbreviated. The corner names have their own setting,
    // CornerNameAbbrev, which does not depend on the level.
    NamesAbbreviated = level <= ConstellationLevelAbbrev ? 1 : 0;
}

// The order and the 16-bit width of the values are the file format. They match what ReadMapFile
// expects from version 8 on, so a change here needs a new version there.
void CConstellationLayer::WriteMapFile(CBinaryWriter& file) const {
    for (int32_t v : {ConFigureVisible, ConNameVisible, ConBoundaryVisible})
        file.WriteI16(static_cast<int16_t>(v));
    for (int16_t v : {ConstellationLevelAbbrev, ConstellationLevelBoundaryLow, ConstellationLevelBoundaryHigh,
                      ConstellationLevelFigureLow, ConstellationLevelFigureHigh, ConstellationLevelNameLow,
                      ConstellationLevelNameHigh})
        file.WriteI16(v);
    file.WriteI16(static_cast<int16_t>(NamesAbbreviated));
    file.WriteI16(static_cast<int16_t>(CornerNameAbbrev));
    file.WriteI16(static_cast<int16_t>(CornerNamesShown));
    file.WriteI16(LevelCornerNameLow);
    file.WriteI16(LevelCornerNameHigh);
    for (int16_t corner : CornerOrder)
        file.WriteI16(corner);
}

// Fields that an older version lacks keep their present values, so the result for an old file
// depends on the layer's state before the call.
void CConstellationLayer::ReadMapFile(CBinaryReader& file, int version) {
    ConFigureVisible = file.ReadI16();
    ConNameVisible = file.ReadI16();
    ConBoundaryVisible = file.ReadI16();
    // Version 3 alone has four more bytes here. They must be passed over, or whatever is read next
    // from the file would start too early.
    if (version == 3) file.Skip(4);
    if (version >= 5) {
        ConstellationLevelAbbrev = file.ReadI16();
        ConstellationLevelBoundaryLow = file.ReadI16();
        ConstellationLevelBoundaryHigh = file.ReadI16();
        ConstellationLevelFigureLow = file.ReadI16();
        ConstellationLevelFigureHigh = file.ReadI16();
        ConstellationLevelNameLow = file.ReadI16();
        ConstellationLevelNameHigh = file.ReadI16();
    }
    // The later fields were appended group by group, so each test adds to the ones before and a
    // version 8 file passes all three.
    if (version >= 7) NamesAbbreviated = file.ReadI16();
    if (version >= 8) {
        CornerNameAbbrev = file.ReadI16();
        CornerNamesShown = file.ReadI16();
        LevelCornerNameLow = file.ReadI16();
        LevelCornerNameHigh = file.ReadI16();
        for (int16_t& corner : CornerOrder)
            corner = file.ReadI16();
    }
}

// ---- Projection ----

int CConstellationLayer::ProjectFigures(const CConstellations& constellations,
                                        const CMapProjection& projection) {
    // The old copy is dropped first, so a repeated call replaces the segments instead of adding to
    // them.
    m_Figures.clear();
    m_Figures.reserve(constellations.Figures.size());
    for (const ConstellationFigureSegment& f : constellations.Figures) {
        ProjectedFigureSegment s;
        // The plane coordinates are copied so that later reprojection does not need the
        // constellations object.
        s.X1 = f.X1;
        s.Y1 = f.Y1;
        s.X2 = f.X2;
        s.Y2 = f.Y2;
        s.Type = f.Type;
        m_Figures.push_back(s);
    }
    // Fills in the screen coordinates, which the loop above left unset. It also refreshes the
    // names and boundaries already held.
    Reproject(projection);
    return 1;
}

int CConstellationLayer::ProjectNames(const CConstellations& constellations,
                                      const CMapProjection& projection) {
    // Unlike the figures, each name gets its screen position inside the loop, so the other lists
    // stay untouched.
    m_Names.clear();
    m_Names.reserve(constellations.Names.size());
    for (const ConstellationNameAnchor& a : constellations.Names) {
        ProjectedNameAnchor n;
        n.X = a.X;
        n.Y = a.Y;
        n.Index = a.Index;
        projection.PlaneToScreen(n.X, n.Y, n.PX, n.PY);
        m_Names.push_back(n);
    }
    return 1;
}

int CConstellationLayer::ProjectBoundaries(const CConstellations& constellations,
                                           const CMapProjection& projection) {
    m_Boundaries.clear();
    m_Boundaries.reserve(constellations.Boundaries.size());
    for (const ConstellationBoundaryPoint& b : constellations.Boundaries) {
        ProjectedBoundaryPoint p;
        p.X = b.X;
        p.Y = b.Y;
        // The pen value has to travel with the point: BoundaryRuns starts a new line wherever it
        // is 0.
        p.Pen = b.Pen;
        projection.PlaneToScreen(p.X, p.Y, p.PX, p.PY);
        m_Boundaries.push_back(p);
    }
    return 1;
}

// Enough when only the mapping from plane to screen has changed. If the plane coordinates
// themselves change, the lists must be cleared and projected again, because this works from the
// stored copies.
void CConstellationLayer::Reproject(const CMapProjection& projection) {
    for (ProjectedFigureSegment& s : m_Figures) {
        projection.PlaneToScreen(s.X1, s.Y1, s.PX1, s.PY1);
        projection.PlaneToScreen(s.X2, s.Y2, s.PX2, s.PY2);
    }
    for (ProjectedNameAnchor& n : m_Names)
        projection.PlaneToScreen(n.X, n.Y, n.PX, n.PY);
    for (ProjectedBoundaryPoint& p : m_Boundaries)
        projection.PlaneToScreen(p.X, p.Y, p.PX, p.PY);
}

// ComputeShown projects figures and boundaries only into empty lists, so this has to run before it
// when they are to be taken over anew.
void CConstellationLayer::ClearProjected() {
    m_Figures.clear();
    m_Names.clear();
    m_Boundaries.clear();
}

void CConstellationLayer::ComputeShown(int kinds, CConstellations& constellations, CObserverDoc& observer,
                                       CStarCatalog& stars, CSolarSystem* solarSystem, int timeValid,
                                       const CMapProjection& projection, int chartComputed) {
    // A kind is handled only if the caller asks for it and its flag is on; a hidden kind costs no
    // computation.
    if ((kinds & kShowBoundaries) && ConBoundaryVisible) {
        constellations.ComputeBoundaries(observer, projection);
        // A list that already has entries is kept, even though the computation has just run.
        // Before the chart is computed nothing is projected here.
        if (chartComputed && m_Boundaries.empty()) ProjectBoundaries(constellations, projection);
    }
    if ((kinds & kShowFigures) && ConFigureVisible) {
        constellations.ComputeFigures(observer, stars, projection, solarSystem, timeValid);
        if (chartComputed && m_Figures.empty()) ProjectFigures(constellations, projection);
    }
    if ((kinds & kShowNames) && ConNameVisible) {
        constellations.ComputeNames(observer, projection);
        // Names are projected on every call, whatever chartComputed says and even if the list is
        // already filled.
        ProjectNames(constellations, projection);
    }
}

// ---- Pure rules ----

ColourRef CConstellationLayer::ModeColour(const ColourEntry& colour, int colourMode) {
    // The mode takes precedence over the configured entry; modes other than mono and red use the
    // entry's own colour.
    if (colourMode == kColourModeMono) return RGBColour(0, 0, 0);
    if (colourMode == kColourModeRed) return RGBColour(255, 0, 0);
    return colour.colour;
}

std::string CConstellationLayer::NameText(int index, bool abbreviated,
                                          const std::vector<std::string>& fullNames) {
    // An index outside the table gives an empty text, so the -1 of a failed lookup can be passed
    // in.
    if (index < 0 || index >= kConstellationCount) return {};
    if (abbreviated) return ConstellationAbbreviation(index);
    // The list of full names comes from the caller and may be shorter than the table; a missing
    // entry gives an empty text, not an abbreviation.
    return static_cast<size_t>(index) < fullNames.size() ? fullNames[static_cast<size_t>(index)]
                                                         : std::string();
}

// Looks up the constellation under each label position and names each constellation once.
// CornerOrder sets the priority: if corners 0 and 1 lie in the same constellation and 0 comes
// first, only corner 0 gets the label.
std::vector<CornerLabel> CConstellationLayer::CornerNames(const CMapProjection& projection, int dpiX,
                                                          int dpiY) const {
    std::vector<CornerLabel> labels;
    const DeviceRect& r = projection.m_Rect;
    // Integer division: 96 dots per inch give an inset of 9 pixels.
    const int dx = dpiX / 10, dy = dpiY / 10;  // a tenth of an inch
    std::vector<int> named;
    for (int16_t corner : CornerOrder) {
        CornerLabel label;
        label.Corner = corner;
        switch (corner) {
            case 0:
                label.X = r.left + dx, label.Y = r.top + dy;
                break;
            case 1:
                label.X = r.right - dx, label.Y = r.top + dy;
                break;
            case 2:
                label.X = r.left + dx, label.Y = r.bottom - dy;
                break;
            case 3:
                label.X = r.right - dx, label.Y = r.bottom - dy;
                break;
            default:
                // Inside the switch, continue moves on to the next corner, so no label without a
                // position is looked up.
                continue;  // not a corner (a damaged profile value)
        }
        double x = 0, y = 0, ra = 0, dec = 0;
        // The inset label point is tested, not the outermost pixel of the chart, so the name fits
        // the sky beneath the text.
        projection.ScreenToPlane(label.X, label.Y, x, y);
        projection.PlaneToSky(x, y, ra, dec);
        constexpr double kDeg = 180.0 / std::numbers::pi;
        // The angles are turned from radians into degrees, and the last argument is the Julian
        // date of J2000.
        label.Index = ConstellationFromPosition(ra * kDeg, dec * kDeg, 2451545.0);
        // A corner without a constellation is dropped as well, which happens before the index can
        // enter the list of used ones.
        if (label.Index < 0 || std::find(named.begin(), named.end(), label.Index) != named.end()) continue;
        named.push_back(label.Index);
        labels.push_back(label);
    }
    return labels;
}

// Splits the flat list of boundary points into polylines of at most kMaxRunPoints points, in
// stored order.
std::vector<std::vector<ScreenPoint>> CConstellationLayer::BoundaryRuns() const {
    std::vector<std::vector<ScreenPoint>> runs;
    std::vector<ScreenPoint> run;
    auto finish = [&] {
        // A single point draws no line, so it is discarded; the run is emptied in either case.
        if (run.size() >= 2) runs.push_back(run);
        run.clear();
    };
    for (const ProjectedBoundaryPoint& p : m_Boundaries) {
        // This comes before the length test: a new line that begins just when the run is full must
        // not be joined to the old one.
        if (p.Pen == 0) finish();
        // Repeating the last point avoids a gap at the split: one point more than the limit gives
        // a full run and a second one of two points. The point is copied because finish empties
        // the run.
        if (run.size() == kMaxRunPoints) {
            // The run goes on in a new polyline from the point where this one stops.
            const ScreenPoint last = run.back();
            finish();
            run.push_back(last);
        }
        run.push_back({p.PX, p.PY});
    }
    // No pen-up point follows the last line, so it has to be closed here or it would be lost.
    finish();
    return runs;
}
