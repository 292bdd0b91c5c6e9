// The Earth's shadow on the sky chart (view part).
//
// Layer block (from version 7): i16 visible flag (written 0 or 1), LevelLow, LevelHigh.
#pragma once

#include "ColourTables.h"

#include <cstdint>

class CBinaryReader;
class CBinaryWriter;
class CEarthShadow;
class CMapProjection;
class QPainter;

class CEarthShadowLayer {
public:
    bool IsOn() const { return On != 0; }
    void ApplyLevel(int level) { m_Level = level; }
    void Project(const CEarthShadow& shadow, const CMapProjection& projection) {}
    void Draw(QPainter& dc, const CEarthShadow& shadow, const ColourTable* colours, int colourMode) const {}
    void SaveSettings() const {}

    void WriteMapFile(CBinaryWriter& file) const;
    void ReadMapFile(CBinaryReader& file, int version);

    int16_t On = 0;
    int16_t LevelLow = -1, LevelHigh = -1;

private:
    int m_Level = 0;
};
