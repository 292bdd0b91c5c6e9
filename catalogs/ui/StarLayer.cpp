#include "StarLayer.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "LevelDefinition.h"
#include "Profile.h"
#include "StarCatalog.h"

namespace {
constexpr const char* kSection = "Stars";

void ReadKey(const char* key, int16_t& value) {
    value = static_cast<int16_t>(GetProfileInt(kSection, key, value));
}
void ReadKey(const char* key, int32_t& value) {
    value = GetProfileInt(kSection, key, value);
}

// A class switched by its level range; a range whose low end is negative keeps the switch.
void ApplyRange(int level, int16_t low, int16_t high, int32_t& on) {
    if (low < 0) return;
    on = (level >= low && level <= high) ? 1 : 0;
}

// Stored booleans are written from their low 16 bits and read back sign-extended.
int32_t ReadFlag(CBinaryReader& file) {
    return file.ReadI16();
}
void WriteFlag(CBinaryWriter& file, int32_t value) {
    file.WriteI16(static_cast<int16_t>(value));
}
}  // namespace

CStarLayer::CStarLayer() {
    ReadKey("MagLimit", MagLimit);
    ReadKey("StarMagBright", StarMagBright);
    ReadKey("StarRadBright", StarRadBright);
    ReadKey("StarRadFaint", StarRadFaint);
    ReadKey("Visible", Visible);
    ReadKey("LevelProperLow", LevelProperLow);
    ReadKey("LevelProperHigh", LevelProperHigh);
    ReadKey("LevelBayerLow", LevelBayerLow);
    ReadKey("LevelBayerHigh", LevelBayerHigh);
    ReadKey("LevelFlamsteedLow", LevelFlamsteedLow);
    ReadKey("LevelFlamsteedHigh", LevelFlamsteedHigh);
    ReadKey("LevelBitmapLow", LevelBitmapLow);
    ReadKey("LevelBitmapHigh", LevelBitmapHigh);
    ReadKey("StarLabelMagFilter", StarLabelMagFilter);
    ReadKey("StarLabelMagLimit", StarLabelMagLimit);
    ReadKey("StarGSCShowAllObjects", StarGSCShowAllObjects);
    ReadKey("GSCHideTycho", GSCHideTycho);
    ReadKey("StarShowSize", StarShowSize);
    ReadKey("StarDotRadius", StarDotRadius);
    ReadKey("ShowDoubles", ShowDoubles);
    ReadKey("ShowVariables", ShowVariables);
    ReadKey("ShowFlamsteedWithBayer", ShowFlamsteedWithBayer);
    ReadKey("ShowColour", ShowColour);
    ReadKey("LevelMagLow", LevelMagLow);
    ReadKey("LevelMagHigh", LevelMagHigh);
    ReadKey("LabelMag", LabelMag);
    ReadKey("LabelMagVar", LabelMagVar);
    ReadKey("LabelMagOption", LabelMagOption);
    ReadKey("LabelMagBright", LabelMagBright);
    ReadKey("LabelMagBetween1", LabelMagBetween1);
    ReadKey("LabelMagBetween2", LabelMagBetween2);
    ReadKey("LabelMagFaint", LabelMagFaint);
    ReadKey("LevelDistLow", LevelDistLow);
    ReadKey("LevelDistHigh", LevelDistHigh);
    ReadKey("LevelPMLow", LevelPMLow);
    ReadKey("LevelPMHigh", LevelPMHigh);
    ReadKey("PMLine", PMLine);
    ReadKey("LevelColourLow", LevelColourLow);
    ReadKey("LevelColourHigh", LevelColourHigh);
    ReadKey("BV1", BV1);
    ReadKey("BV2", BV2);
    ReadKey("BV3", BV3);
    ReadKey("BV4", BV4);
}

void CStarLayer::SaveSettings() const {
    const std::pair<const char*, int> keys[] = {
        {"MagLimit", MagLimit},
        {"StarMagBright", StarMagBright},
        {"StarRadBright", StarRadBright},
        {"StarRadFaint", StarRadFaint},
        {"Visible", Visible},
        {"LevelProperLow", LevelProperLow},
        {"LevelProperHigh", LevelProperHigh},
        {"LevelBayerLow", LevelBayerLow},
        {"LevelBayerHigh", LevelBayerHigh},
        {"LevelFlamsteedLow", LevelFlamsteedLow},
        {"LevelFlamsteedHigh", LevelFlamsteedHigh},
        {"LevelBitmapLow", LevelBitmapLow},
        {"LevelBitmapHigh", LevelBitmapHigh},
        {"StarLabelMagFilter", StarLabelMagFilter},
        {"StarLabelMagLimit", StarLabelMagLimit},
        {"StarGSCShowAllObjects", StarGSCShowAllObjects},
        {"GSCHideTycho", GSCHideTycho},
        {"StarShowSize", StarShowSize},
        {"StarDotRadius", StarDotRadius},
        {"ShowDoubles", ShowDoubles},
        {"ShowVariables", ShowVariables},
        {"ShowFlamsteedWithBayer", ShowFlamsteedWithBayer},
        {"ShowColour", ShowColour},
        {"LevelMagLow", LevelMagLow},
        {"LevelMagHigh", LevelMagHigh},
        {"LabelMag", LabelMag},
        {"LabelMagVar", LabelMagVar},
        {"LabelMagOption", LabelMagOption},
        {"LabelMagBright", LabelMagBright},
        {"LabelMagBetween1", LabelMagBetween1},
        {"LabelMagBetween2", LabelMagBetween2},
        {"LabelMagFaint", LabelMagFaint},
        {"LevelDistLow", LevelDistLow},
        {"LevelDistHigh", LevelDistHigh},
        {"LevelPMLow", LevelPMLow},
        {"LevelPMHigh", LevelPMHigh},
        {"PMLine", PMLine},
        {"LevelColourLow", LevelColourLow},
        {"LevelColourHigh", LevelColourHigh},
        {"BV1", BV1},
        {"BV2", BV2},
        {"BV3", BV3},
        {"BV4", BV4},
    };
    for (const auto& [key, value] : keys)
        WriteProfileInt(kSection, key, value);
}

void CStarLayer::SetLevel(int level, const LevelDefinition& definition, CStarCatalog& catalog) {
    MagLimit = definition.StarMagLimit;
    StarMagBright = definition.StarMagBright;
    ApplyRange(level, LevelProperLow, LevelProperHigh, ShowProperNames);
    ApplyRange(level, LevelBayerLow, LevelBayerHigh, ShowBayer);
    ApplyRange(level, LevelFlamsteedLow, LevelFlamsteedHigh, ShowFlamsteed);
    ApplyRange(level, LevelMagLow, LevelMagHigh, LabelMag);
    ApplyRange(level, LevelDistLow, LevelDistHigh, ShowDistances);
    ApplyRange(level, LevelPMLow, LevelPMHigh, ShowProperMotion);
    ApplyRange(level, LevelColourLow, LevelColourHigh, ShowColour);
    ApplyRange(level, LevelBitmapLow, LevelBitmapHigh, ShowBitmaps);
    catalog.SetLevel(level);
}

void CStarLayer::WriteMapFile(CBinaryWriter& file, const CStarCatalog& catalog) const {
    for (int16_t v : {MagLimit, StarMagBright, StarRadBright, StarRadFaint})
        file.WriteI16(v);
    for (int32_t v : {Visible, ShowProperNames, ShowBayer, ShowFlamsteed, StarLabelMagFilter})
        WriteFlag(file, v);
    file.WriteI16(StarLabelMagLimit);
    for (int32_t v : {ShowDoubles, ShowVariables, ShowFlamsteedWithBayer})
        WriteFlag(file, v);
    file.WriteI16(ShowBitmaps == 1 ? 1 : 0);
    file.WriteI16(LevelBitmapLow);
    file.WriteI16(LevelBitmapHigh);
    WriteFlag(file, StarGSCShowAllObjects);
    WriteFlag(file, GSCHideTycho);
    for (int16_t v : {LevelProperLow, LevelProperHigh, LevelBayerLow, LevelBayerHigh, LevelFlamsteedLow,
                      LevelFlamsteedHigh})
        file.WriteI16(v);
    WriteFlag(file, catalog.GcvsActive);
    file.WriteI16(catalog.LevelLowGCVS);
    file.WriteI16(catalog.LevelHighGCVS);
    WriteFlag(file, catalog.GscActive);
    file.WriteI16(catalog.LevelLowGSC);
    file.WriteI16(catalog.LevelHighGSC);
    WriteFlag(file, catalog.WdsActive);
    file.WriteI16(catalog.LevelLowWDS);
    file.WriteI16(catalog.LevelHighWDS);
    file.WriteI16(LevelMagLow);
    file.WriteI16(LevelMagHigh);
    WriteFlag(file, LabelMag);
    WriteFlag(file, LabelMagVar);
    for (int16_t v : {LabelMagOption, LabelMagBright, LabelMagBetween1, LabelMagBetween2, LabelMagFaint,
                      LevelDistLow, LevelDistHigh})
        file.WriteI16(v);
    WriteFlag(file, ShowDistances);
    file.WriteI16(LevelPMLow);
    file.WriteI16(LevelPMHigh);
    WriteFlag(file, ShowProperMotion);
    file.WriteI16(PMLine);
    WriteFlag(file, ShowColour);
    for (int16_t v : {LevelColourLow, LevelColourHigh, BV1, BV2, BV3, BV4})
        file.WriteI16(v);
}

void CStarLayer::ReadMapFile(CBinaryReader& file, int version, CStarCatalog& catalog) {
    const int v = version;
    MagLimit = file.ReadI16();
    StarMagBright = file.ReadI16();
    StarRadBright = file.ReadI16();
    if (v < 4) file.Skip(2);
    StarRadFaint = file.ReadI16();
    if (v < 5) file.Skip(2);
    Visible = ReadFlag(file);
    ShowProperNames = ReadFlag(file);
    ShowBayer = ReadFlag(file);
    ShowFlamsteed = ReadFlag(file);
    StarLabelMagFilter = ReadFlag(file);
    StarLabelMagLimit = file.ReadI16();
    if (v >= 5) {
        ShowDoubles = ReadFlag(file);
        ShowVariables = ReadFlag(file);
    }
    if (v >= 6) ShowFlamsteedWithBayer = ReadFlag(file);
    if (v >= 11) {
        ShowBitmaps = file.ReadI16() == 1 ? 1 : 0;
        LevelBitmapLow = file.ReadI16();
        LevelBitmapHigh = file.ReadI16();
    }
    if (v >= 2 && v < 4) file.Skip(2);
    if (v >= 2) StarGSCShowAllObjects = ReadFlag(file);
    if (v >= 6) GSCHideTycho = ReadFlag(file);
    if (v >= 2 && v < 4) file.Skip(4);
    if (v >= 5) {
        LevelProperLow = file.ReadI16();
        LevelProperHigh = file.ReadI16();
        LevelBayerLow = file.ReadI16();
        LevelBayerHigh = file.ReadI16();
        LevelFlamsteedLow = file.ReadI16();
        LevelFlamsteedHigh = file.ReadI16();
        catalog.GcvsActive = ReadFlag(file);
        catalog.LevelLowGCVS = file.ReadI16();
        catalog.LevelHighGCVS = file.ReadI16();
        catalog.GscActive = ReadFlag(file);
        catalog.LevelLowGSC = file.ReadI16();
        catalog.LevelHighGSC = file.ReadI16();
    }
    if (v >= 9) {
        catalog.WdsActive = ReadFlag(file);
        catalog.LevelLowWDS = file.ReadI16();
        catalog.LevelHighWDS = file.ReadI16();
    }
    if (v >= 6) {
        LevelMagLow = file.ReadI16();
        LevelMagHigh = file.ReadI16();
        LabelMag = ReadFlag(file);
        LabelMagVar = ReadFlag(file);
        LabelMagOption = file.ReadI16();
        LabelMagBright = file.ReadI16();
        LabelMagBetween1 = file.ReadI16();
        LabelMagBetween2 = file.ReadI16();
        LabelMagFaint = file.ReadI16();
        LevelDistLow = file.ReadI16();
        LevelDistHigh = file.ReadI16();
        ShowDistances = ReadFlag(file);
        LevelPMLow = file.ReadI16();
        LevelPMHigh = file.ReadI16();
        ShowProperMotion = ReadFlag(file);
        PMLine = file.ReadI16();
    }
    if (v >= 8) {
        ShowColour = ReadFlag(file);
        LevelColourLow = file.ReadI16();
        LevelColourHigh = file.ReadI16();
        BV1 = file.ReadI16();
        BV2 = file.ReadI16();
        BV3 = file.ReadI16();
        BV4 = file.ReadI16();
    }
}
