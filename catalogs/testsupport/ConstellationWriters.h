// Writers of the constellation data files (layouts in Constellations.h): the figure table
// "star\Tycho2\ConstFig.dat", the boundaries "data\conbound.dat" and the name anchors
// "data\conname.dat". Tests build small files with them; the figure table of the real data
// folder is written with the star files.
#pragma once

#include "Constellations.h"

#include <cstdint>
#include <string>
#include <vector>

// One boundary vertex: J2000 place in radians, pen 0 (a line starts) or 1, the constellations on
// its two sides.
struct BoundaryVertexSpec {
    double RA = 0, Dec = 0;
    int32_t Pen = 1;
    int32_t Left = 0, Right = 0;
};
struct NameAnchorSpec {
    uint8_t Index = 0;
    int16_t RAArcmin = 0, DecArcmin = 0;
};

std::vector<uint8_t> ConstellationFigureBytes(const std::vector<FigureStarRef>& stars,
                                              const std::vector<ConstellationFigureLine>& lines);
std::vector<uint8_t> ConstellationBoundaryBytes(const std::vector<BoundaryVertexSpec>& vertices);
std::vector<uint8_t> ConstellationNameBytes(const std::vector<NameAnchorSpec>& anchors);

// The same saved under the data root; false with a reason when a file cannot be written.
bool WriteConstellationFigures(const std::string& dataRoot, const std::vector<FigureStarRef>& stars,
                               const std::vector<ConstellationFigureLine>& lines, std::string* error);
bool WriteConstellationBoundaries(const std::string& dataRoot,
                                  const std::vector<BoundaryVertexSpec>& vertices, std::string* error);
bool WriteConstellationNames(const std::string& dataRoot, const std::vector<NameAnchorSpec>& anchors,
                             std::string* error);
