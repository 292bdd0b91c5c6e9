// The view parts of the four coordinate grids. Each keeps its display state (Visible: 0 hidden,
// 1 the reduced display of the second level range, 2 full) and its two level ranges; the lines
// themselves are built by the grid subsystem and are none so far.
//
// Layer block: five i16 Visible, LevelLow, LevelHigh, LevelLow2, LevelHigh2. The RA/Dec layer
// reads Visible always, the first level pair from version 5, the second from version 6; the
// ecliptic and galactic layers all five from version 6. The alt-azimuth layer reads the first
// three from version 5 and the second pair from version 6, then has the solid-horizon flag and its
// level pair, read from version 10 (the flag is on when the value is 1).
#pragma once

#include "ColourTables.h"
#include "FontTables.h"

#include <cstdint>

class CBinaryReader;
class CBinaryWriter;
class CCoordGrid;
class CMapProjection;
class CObserverDoc;
class QPainter;

class CGridLayer {
public:
    enum Kind { kRADec, kAltAz, kEcliptic, kGalactic };
    explicit CGridLayer(Kind kind) : m_Kind(kind) {}
    virtual ~CGridLayer() = default;

    void SetViewLevel(int level) { m_Level = level; }
    int BuildFromGrid(const CCoordGrid& grid, const CMapProjection& projection) { return 1; }
    void Reproject(const CMapProjection& projection) {}
    void Draw(QPainter& dc, const CCoordGrid& grid, const ColourEntry& lines, const ColourEntry& mainLine,
              const ColourEntry& labels, const LogFont& font, int colourMode) const {}
    void SaveSettings() const {}

    virtual void WriteMapFile(CBinaryWriter& file) const;
    virtual void ReadMapFile(CBinaryReader& file, int version);

    int16_t Visible = 0;
    int16_t LevelLow = -1, LevelHigh = -1, LevelLow2 = -1, LevelHigh2 = -1;

protected:
    Kind m_Kind;
    int m_Level = 0;
};

class CRADecGridLayer : public CGridLayer {
public:
    CRADecGridLayer() : CGridLayer(kRADec) {}
};
class CEclipticGridLayer : public CGridLayer {
public:
    CEclipticGridLayer() : CGridLayer(kEcliptic) {}
};
class CGalacticGridLayer : public CGridLayer {
public:
    CGalacticGridLayer() : CGridLayer(kGalactic) {}
};

class CAltAzGridLayer : public CGridLayer {
public:
    CAltAzGridLayer() : CGridLayer(kAltAz) {}

    // The ground below the horizon, filled when the solid horizon is on.
    void DrawSolidHorizon(QPainter& dc, CObserverDoc& observer, const CMapProjection& projection,
                          const ColourEntry& fill, int colourMode) const {}

    void WriteMapFile(CBinaryWriter& file) const override;
    void ReadMapFile(CBinaryReader& file, int version) override;

    int16_t SolidHorizon = 0;
    int16_t SolidHorizonLevelLow = -1, SolidHorizonLevelHigh = -1;
};

// Files of versions 2 to 5 hold one obsolete i16 after the constellation block; read past.
void SkipLegacyMapFileField(CBinaryReader& file, int version);
