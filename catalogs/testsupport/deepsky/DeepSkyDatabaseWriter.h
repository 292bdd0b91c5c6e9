// Building the combined deep-sky database from a list of objects: DeepSky.dat in zone order,
// Boundary.dat, Name.dat and Name.idx, PopName.idx and PopName.dat, Shape.idx and Shape.dat.
#pragma once

#include "DeepSkyFiles.h"

#include <cstdint>
#include <string>
#include <vector>

// One object as the writer takes it.
struct DeepSkyObjectSource {
    int32_t RA = 0;                        // J2000, 1/360000 degree
    int32_t Dec = 0;                       // J2000, 1/360000 degree
    int32_t MajorSize = 0, MinorSize = 0;  // arcseconds
    int16_t Magnitude = kNoMagnitude;      // x 100
    int16_t PositionAngle = -1;
    int16_t SurfaceBrightness = kNoMagnitude;
    int16_t Type = 0;
    int Symbol = -1;                 // -1: the symbol of the type
    std::vector<std::string> Names;  // the primary designation first; at most 31 characters each
    uint32_t Sources = 0;
    std::string PopularName;          // "" none; at most 31 characters
    std::vector<ShapePoint> Outline;  // without the closing code-17 point; empty: none
};

// Degrees to the database's 1/360000 degree, rounded.
int32_t ToDeepSkyUnits(double degrees);
// An object at (raDegrees, decDegrees) with the given names and type.
DeepSkyObjectSource MakeDeepSkyObject(double raDegrees, double decDegrees, std::vector<std::string> names,
                                      int16_t type, int16_t magnitude = kNoMagnitude);
// An outline point at (raDegrees, decDegrees).
ShapePoint MakeShapePoint(int32_t code, double raDegrees, double decDegrees);

class CDeepSkyDatabaseWriter {
public:
    // Adds an object; returns its index in the writer.
    int Add(const DeepSkyObjectSource& object);
    // A further line of PopName.dat, written before the lines made from the objects' popular
    // names (for example a comment, or a name that stands for another designation).
    void AddPopularNameLine(const std::string& line);
    // Writes every file under dataRoot. Objects are stored zone by zone (DeepSkyZoneOf), in the
    // order they were added within a zone; RecordNumber(i) then gives object i's record number.
    bool Write(const std::string& dataRoot, std::string* error = nullptr);
    int32_t RecordNumber(int index) const { return m_RecordNumbers.at(static_cast<size_t>(index)); }
    size_t Size() const { return m_Objects.size(); }

private:
    std::vector<DeepSkyObjectSource> m_Objects;
    std::vector<std::string> m_ExtraPopularLines;
    std::vector<int32_t> m_RecordNumbers;
};
