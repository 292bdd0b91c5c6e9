#include "ConstellationLayer.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "Profile.h"

namespace {
constexpr const char* kSection = "Constellations";

void ReadKey(const char* key, int16_t& value) {
    value = static_cast<int16_t>(GetProfileInt(kSection, key, value));
}

int32_t InRange(int level, int low, int high) {
    return (level >= low && level <= high) ? 1 : 0;
}
}  // namespace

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
    int order = GetProfileInt(kSection, "CornerLabel", 3210);
    for (int16_t& corner : CornerOrder) {
        corner = static_cast<int16_t>(order % 10);
        order /= 10;
    }
}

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
    WriteProfileInt(kSection, "CornerLabel",
                    CornerOrder[3] * 1000 + CornerOrder[2] * 100 + CornerOrder[1] * 10 + CornerOrder[0]);
}

void CConstellationLayer::SetLevel(int level) {
    ConBoundaryVisible = InRange(level, ConstellationLevelBoundaryLow, ConstellationLevelBoundaryHigh);
    ConFigureVisible = InRange(level, ConstellationLevelFigureLow, ConstellationLevelFigureHigh);
    ConNameVisible = InRange(level, ConstellationLevelNameLow, ConstellationLevelNameHigh);
    CornerNamesShown = InRange(level, LevelCornerNameLow, LevelCornerNameHigh);
    NamesAbbreviated = level <= ConstellationLevelAbbrev ? 1 : 0;
}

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

void CConstellationLayer::ReadMapFile(CBinaryReader& file, int version) {
    ConFigureVisible = file.ReadI16();
    ConNameVisible = file.ReadI16();
    ConBoundaryVisible = file.ReadI16();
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
