#include "Constellations.h"

#include "StarFileAccess.h"

#include "AstroHelpers.h"
#include "BinaryReader.h"
#include "ChartCoreStrings.h"
#include "MapProjection.h"
#include "SkyPlane.h"
#include "Utility.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

CConstellationFigureTable ConstellationFigureTable;

namespace {

constexpr size_t kBoundaryVertexSize = 28;
constexpr size_t kNameAnchorSize = 5;
constexpr size_t kFigureStarSize = 12;
constexpr size_t kFigureLineSize = 10;
constexpr double kArcminToRad = std::numbers::pi / 180.0 / 60.0;

bool ReadDataFile(const char* relativePath, std::vector<uint8_t>& bytes) {
    return starfiles::ReadDataFile(relativePath, bytes);
}

struct NameAnchorRecord {
    uint8_t Index = 0;
    int16_t RAArcmin = 0;
    int16_t DecArcmin = 0;
};

// Calls `use(record)` for every whole anchor of conname.dat until it returns false.
template <class Use>
void ForEachAnchor(std::span<const uint8_t> conname, Use&& use) {
    CBinaryReader in(conname);
    while (in.Remaining() >= kNameAnchorSize) {
        NameAnchorRecord r;
        r.Index = in.ReadU8();
        r.RAArcmin = in.ReadI16();
        r.DecArcmin = in.ReadI16();
        if (!use(r)) return;
    }
}

}  // namespace

// ---- The figure table ----

void CConstellationFigureTable::Free() {
    Lines.clear();
    Lines.shrink_to_fit();
    Stars.clear();
    Stars.shrink_to_fit();
    Loaded = false;
}

bool LoadConstellationFigures() {
    CConstellationFigureTable& table = ConstellationFigureTable;
    if (table.Loaded) return true;
    std::vector<uint8_t> bytes;
    if (!ReadDataFile("star\\Tycho2\\ConstFig.dat", bytes)) return false;
    try {
        CBinaryReader in(bytes);
        const int32_t count = in.ReadI32();
        if (count < 0) throw CFileFormatError("negative figure star count");
        in.CheckCount(static_cast<uint64_t>(count), kFigureStarSize);
        std::vector<FigureStarRef> stars(static_cast<size_t>(count));
        for (FigureStarRef& s : stars) {
            s.Id = in.ReadI64();
            s.RecordIndex = in.ReadI32();
        }
        // The catalogue finds figure stars by binary search: keep them in Tycho2Id order even if
        // a file was written out of it.
        std::stable_sort(stars.begin(), stars.end(),
                         [](const FigureStarRef& a, const FigureStarRef& b) { return a.Id < b.Id; });
        std::vector<ConstellationFigureLine> lines;
        lines.reserve(in.Remaining() / kFigureLineSize);
        while (in.Remaining() >= kFigureLineSize) {
            ConstellationFigureLine line;
            line.Type = in.ReadU16();
            line.Id = in.ReadI64();
            lines.push_back(line);
        }
        table.Stars = std::move(stars);
        table.Lines = std::move(lines);
        table.Loaded = true;
        return true;
    } catch (const CFileFormatError&) {
        table.Free();
        return false;
    }
}

void FreeConstellationFigures() {
    ConstellationFigureTable.Free();
}

// ---- CConstellations ----

void CConstellations::Reset() {
    Figures.clear();
    Names.clear();
    Boundaries.clear();
    FiguresComputed = NamesComputed = BoundariesComputed = 0;
}

int CConstellations::ComputeFigures(CObserverDoc& observer, CStarCatalog& stars,
                                    const CMapProjection& projection, CSolarSystem* solarSystem,
                                    int timeValid) {
    if (FiguresComputed) return 1;
    if (!ConstellationFigureTable.Loaded) LoadConstellationFigures();
    stars.ComputeFigureStars(observer, projection, solarSystem, timeValid != 0,
                             ConstellationFigureTable.Stars);
    BuildFigures(stars, projection, ConstellationFigureTable.Lines);
    FiguresComputed = 1;
    return 1;
}

void CConstellations::BuildFigures(CStarCatalog& stars, const CMapProjection& projection,
                                   std::span<const ConstellationFigureLine> lines) {
    Figures.clear();
    const CSkyPlane plane(projection);
    CClippedPolyline clip(plane.Window());
    // The previous star of the figure; none after a star the catalogue does not hold, so that no
    // line is drawn from a star found earlier to the place of a missing one.
    bool havePrevious = false;
    FigureStarEntry previous;
    for (const ConstellationFigureLine& line : lines) {
        if (line.Type != kFigureMove && line.Type != kFigureSolid && line.Type != kFigureDotted) continue;
        FigureStarEntry current;
        const bool found = stars.FindFigureStar(line.Id, current);
        if (found && line.Type != kFigureMove && havePrevious) {
            const uint8_t type = static_cast<uint8_t>(line.Type);
            double lastX = 0, lastY = 0;
            auto out = [&](double x, double y, int pen) {
                if (pen) Figures.push_back({lastX, lastY, x, y, type});
                lastX = x;
                lastY = y;
            };
            const SkyPlanePoint start = plane.ProjectRADec(previous.RA, previous.Dec);
            clip.MoveTo(start.X, start.Y, start.InFront());
            ForEachGreatCirclePoint(previous.RA, previous.Dec, current.RA, current.Dec, kFigureStepRad,
                                    [&](double ra, double dec) {
                                        const SkyPlanePoint p = plane.ProjectRADec(ra, dec);
                                        clip.LineTo(p.X, p.Y, p.InFront(), out);
                                    });
        }
        havePrevious = found;
        if (found) previous = current;
    }
}

int CConstellations::ComputeNames(CObserverDoc& /*observer*/, const CMapProjection& projection) {
    if (NamesComputed) return 1;
    std::vector<uint8_t> bytes;
    if (!ReadDataFile("data\\conname.dat", bytes)) return 1;
    BuildNames(projection, bytes);
    NamesComputed = 1;
    return 1;
}

void CConstellations::BuildNames(const CMapProjection& projection, std::span<const uint8_t> conname) {
    Names.clear();
    const CSkyPlane plane(projection);
    ForEachAnchor(conname, [&](const NameAnchorRecord& r) {
        if (r.Index >= kConstellationCount) return true;  // no constellation has that index
        const SkyPlanePoint p = plane.ProjectRADec(r.RAArcmin * kArcminToRad, r.DecArcmin * kArcminToRad);
        if (plane.InView(p)) Names.push_back({p.X, p.Y, r.Index});
        return true;
    });
}

int CConstellations::ComputeBoundaries(CObserverDoc& /*observer*/, const CMapProjection& projection) {
    if (BoundariesComputed) return 1;
    std::vector<uint8_t> bytes;
    if (!ReadDataFile("data\\conbound.dat", bytes)) return 1;
    BuildBoundaries(projection, bytes);
    BoundariesComputed = 1;
    return 1;
}

void CConstellations::BuildBoundaries(const CMapProjection& projection, std::span<const uint8_t> conbound) {
    Boundaries.clear();
    const CSkyPlane plane(projection);
    CClippedPolyline clip(plane.Window());
    auto out = [&](double x, double y, int pen) { Boundaries.push_back({x, y, pen}); };
    CBinaryReader in(conbound);
    while (in.Remaining() >= kBoundaryVertexSize) {
        in.Skip(8);  // the constellations on the two sides
        const double sinRA = in.ReadF32(), cosRA = in.ReadF32();
        const double sinDec = in.ReadF32(), cosDec = in.ReadF32();
        const int32_t pen = in.ReadI32();
        const SkyPlanePoint p = plane.Project(sinRA, cosRA, sinDec, cosDec);
        if (pen == 0)
            clip.MoveTo(p.X, p.Y, p.InFront());
        else
            clip.LineTo(p.X, p.Y, p.InFront(), out);
    }
}

// ---- Label position ----

bool GetConstellationLabelPosition(int index, CObserverDoc& observer, double& ra, double& dec) {
    // Compared as the file's byte, an index past 255 would name another constellation.
    if (index < 0 || index >= kConstellationCount) return false;
    std::vector<uint8_t> bytes;
    if (!ReadDataFile("data\\conname.dat", bytes)) return false;
    bool found = false;
    ForEachAnchor(bytes, [&](const NameAnchorRecord& r) {
        if (r.Index != static_cast<uint8_t>(index)) return true;
        double a = r.RAArcmin * kArcminToRad, d = r.DecArcmin * kArcminToRad;
        PrecessRADec(observer, a, d, -1);
        ra = a;
        dec = d;
        found = true;
        return false;
    });
    return found;
}

bool GetConstellationLabelPosition(const CConstellations& /*constellations*/, int index,
                                   CObserverDoc& observer, double& ra, double& dec) {
    return GetConstellationLabelPosition(index, observer, ra, dec);
}
