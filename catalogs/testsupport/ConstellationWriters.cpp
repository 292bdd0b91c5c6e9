/*
 * Builds the bytes of three constellation data files and saves them below a data root. For each
 * file one function packs the records in memory, field by field without padding, and a second
 * passes those bytes to SaveDataFile and returns its result. The packing can therefore be used
 * without touching the disk.
 */
#include "ConstellationWriters.h"

#include "BinaryWriter.h"
#include "DataFileWriter.h"

#include <cmath>

std::vector<uint8_t> ConstellationFigureBytes(const std::vector<FigureStarRef>& stars,
                                              const std::vector<ConstellationFigureLine>& lines) {
    CBinaryWriter out;
    // Only the stars are counted. The 10-byte line records have no count and run to the end of the
    // data: with two stars they begin at byte 4 + 2 x 12 = 28.
    out.WriteI32(static_cast<int32_t>(stars.size()));
    for (const FigureStarRef& s : stars) {
        out.WriteI64(s.Id);
        out.WriteI32(s.RecordIndex);
    }
    for (const ConstellationFigureLine& line : lines) {
        out.WriteU16(line.Type);
        out.WriteI64(line.Id);
    }
    return out.Bytes();
}

std::vector<uint8_t> ConstellationBoundaryBytes(const std::vector<BoundaryVertexSpec>& vertices) {
    CBinaryWriter out;
    for (const BoundaryVertexSpec& v : vertices) {
        out.WriteI32(v.Left);
        out.WriteI32(v.Right);
        // Angles are in radians, as std::sin expects, and go out as sine and cosine pairs: RA 0
        // gives 0 and 1.
        out.WriteF32(static_cast<float>(std::sin(v.RA)));
        out.WriteF32(static_cast<float>(std::cos(v.RA)));
        out.WriteF32(static_cast<float>(std::sin(v.Dec)));
        out.WriteF32(static_cast<float>(std::cos(v.Dec)));
        out.WriteI32(v.Pen);
    }
    return out.Bytes();
}

std::vector<uint8_t> ConstellationNameBytes(const std::vector<NameAnchorSpec>& anchors) {
    CBinaryWriter out;
    for (const NameAnchorSpec& a : anchors) {
        // Each record takes 1 + 2 + 2 = 5 bytes and no count precedes them, so no anchors give
        // empty data.
        out.WriteU8(a.Index);
        out.WriteI16(a.RAArcmin);
        out.WriteI16(a.DecArcmin);
    }
    return out.Bytes();
}

bool WriteConstellationFigures(const std::string& dataRoot, const std::vector<FigureStarRef>& stars,
                               const std::vector<ConstellationFigureLine>& lines, std::string* error) {
    return SaveDataFile(dataRoot, "star\\Tycho2\\ConstFig.dat", ConstellationFigureBytes(stars, lines),
                        error);
}

bool WriteConstellationBoundaries(const std::string& dataRoot,
                                  const std::vector<BoundaryVertexSpec>& vertices, std::string* error) {
    return SaveDataFile(dataRoot, "data\\conbound.dat", ConstellationBoundaryBytes(vertices), error);
}

bool WriteConstellationNames(const std::string& dataRoot, const std::vector<NameAnchorSpec>& anchors,
                             std::string* error) {
    return SaveDataFile(dataRoot, "data\\conname.dat", ConstellationNameBytes(anchors), error);
}
