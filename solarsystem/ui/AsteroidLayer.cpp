#include "AsteroidLayer.h"

#include "AsteroidCatalog.h"
#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "Profile.h"

namespace {
constexpr const char* kSection = "Asteroids";
}

CAsteroidLayer::CAsteroidLayer() {
    Visible = GetProfileInt(kSection, "Visible", 1);
    MagFilter = static_cast<int16_t>(GetProfileInt(kSection, "MagFilter", 2));
    MagLimit = static_cast<int16_t>(GetProfileInt(kSection, "MagLimit", 1200));
    LabelMag = GetProfileInt(kSection, "LabelMag", 0);
    LabelName = GetProfileInt(kSection, "LabelName", 1);
    LabelNumber = GetProfileInt(kSection, "LabelNumber", 1);
}

void CAsteroidLayer::SaveSettings() const {
    WriteProfileInt(kSection, "Visible", Visible);
    WriteProfileInt(kSection, "MagFilter", MagFilter);
    WriteProfileInt(kSection, "MagLimit", MagLimit);
    WriteProfileInt(kSection, "LabelMag", LabelMag);
    WriteProfileInt(kSection, "LabelName", LabelName);
    WriteProfileInt(kSection, "LabelNumber", LabelNumber);
}

void CAsteroidLayer::UpdateLevel(int level, const CAsteroidCatalog& catalog) {
    Visible = (level >= catalog.LevelLow && level <= catalog.LevelHigh) ? 1 : 0;
}

void CAsteroidLayer::WriteMapFile(CBinaryWriter& file) const {
    file.WriteI16(static_cast<int16_t>(Visible));
    file.WriteI16(MagFilter);
    file.WriteI16(MagLimit);
    for (int32_t v : {LabelMag, LabelName, LabelNumber})
        file.WriteI16(static_cast<int16_t>(v));
}

void CAsteroidLayer::ReadMapFile(CBinaryReader& file, int version) {
    Visible = file.ReadI16();
    if (version < 5) file.Skip(2);
    if (version > 1) {
        MagFilter = file.ReadI16();
        MagLimit = file.ReadI16();
    }
    if (version >= 5) {
        LabelMag = file.ReadI16();
        LabelName = file.ReadI16();
        LabelNumber = file.ReadI16();
    }
}
