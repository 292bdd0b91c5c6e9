// Chart annotations: texts, lines and instrument fields placed on the chart, shared by the sky
// chart and the world map, and kept in the document block of the map settings file.
//
// Document block: int16 count, then per annotation
//   from version 6: f64 RA, f64 Dec, i16 kind, 4 x f64, 5 x i32, 2 bytes, 4 x i32,
//                   the 60-byte font record, i32 text length, the text bytes;
//   versions 4 and 5: f64 first size, f64 RA, f64 Dec, i16 kind (26 bytes; the rest zero);
//   before version 4: no block.
// What the numbers of each kind mean belongs to the annotation kinds; they are kept as read.
#pragma once

#include "FontTables.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CBinaryReader;
class CBinaryWriter;
class CMapProjection;

struct MapAnnotation {
    double RA = 0;   // radians
    double Dec = 0;  // radians
    int16_t Kind = 0;
    std::array<double, 4> Sizes{};
    std::array<int32_t, 5> Styles{};
    std::array<uint8_t, 2> Flags{};
    std::array<int32_t, 4> Colours{};
    LogFont Font{};
    std::string Text;

    MapAnnotation() { Font = LogFont{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {}}; }
};

class CAnnotationList {
public:
    std::vector<MapAnnotation> Annotations;

    // Shapes for the current field (recomputed only after Invalidate).
    void Compute(const CMapProjection& projection) { m_Computed = true; }
    void Invalidate() { m_Computed = false; }
    int Count() const { return static_cast<int>(Annotations.size()); }

    void WriteMapFile(CBinaryWriter& file) const;
    // Throws CFileFormatError when the block is cut short or its counts cannot be.
    void ReadMapFile(CBinaryReader& file, int version);

private:
    bool m_Computed = false;
};
