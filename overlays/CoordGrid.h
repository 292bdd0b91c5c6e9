// The coordinate grids of the chart (document parts): RA/Dec, alt-azimuth, ecliptic and galactic.
// Each keeps its label switch, its line method and two intervals; computing the lines for a field
// belongs to the grids themselves and gives no lines yet.
//
// Document block of each grid: four i16 LabelVisible, Method, Interval1, Interval2. The RA/Dec grid
// is read from version 3, the alt-azimuth grid from version 5 (both with one unused i16 after each
// interval before version 6), the ecliptic and galactic grids from version 6.
#pragma once

#include <cstdint>

class CBinaryReader;
class CBinaryWriter;
class CMapProjection;
class CObserverDoc;

class CCoordGrid {
public:
    explicit CCoordGrid(int firstVersion) : m_FirstVersion(firstVersion) {}
    virtual ~CCoordGrid() = default;

    void Compute(CObserverDoc& observer, const CMapProjection& projection) {}
    void SaveSettings() const {}
    int LineCount() const { return 0; }

    void WriteMapFile(CBinaryWriter& file) const;
    void ReadMapFile(CBinaryReader& file, int version);

    int16_t LabelVisible = 1;
    int16_t Method = 0;
    int16_t Interval1 = 0;
    int16_t Interval2 = 0;

private:
    int m_FirstVersion;
};

class CRADecGrid : public CCoordGrid {
public:
    CRADecGrid() : CCoordGrid(3) {}
};
class CAltAzGrid : public CCoordGrid {
public:
    CAltAzGrid() : CCoordGrid(5) {}
};
class CEclipticGrid : public CCoordGrid {
public:
    CEclipticGrid() : CCoordGrid(6) {}
};
class CGalacticGrid : public CCoordGrid {
public:
    CGalacticGrid() : CCoordGrid(6) {}
};
