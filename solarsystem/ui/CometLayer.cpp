#include "CometLayer.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "CometCatalog.h"
#include "Profile.h"

namespace {
constexpr const char* kSection = "Comets";
}

CCometLayer::CCometLayer() {
    Visible = GetProfileInt(kSection, "Visible", 1);
    MagFilter = GetProfileInt(kSection, "MagFilter", 1);
    MagLimit = GetProfileInt(kSection, "MagLimit", 1300);
    LabelName = GetProfileInt(kSection, "LabelName", 1);
    LabelMag = GetProfileInt(kSection, "LabelMag", 1);
}

void CCometLayer::SaveSettings() const {
    WriteProfileInt(kSection, "Visible", Visible);
    WriteProfileInt(kSection, "MagFilter", MagFilter);
    WriteProfileInt(kSection, "MagLimit", MagLimit);
    WriteProfileInt(kSection, "LabelName", LabelName);
    WriteProfileInt(kSection, "LabelMag", LabelMag);
}

void CCometLayer::UpdateLevel(int level, const CCometCatalog& catalog) {
    Visible = (level >= catalog.LevelLow && level <= catalog.LevelHigh) ? 1 : 0;
}

void CCometLayer::WriteMapFile(CBinaryWriter& file, const CCometCatalog& catalog) const {
    for (int32_t v : {Visible, LabelName, LabelMag, MagFilter, MagLimit, catalog.SelectionMethod,
                      catalog.SelectionInterval})
        file.WriteI16(static_cast<int16_t>(v));
    file.WriteI16(catalog.LevelLow);
    file.WriteI16(catalog.LevelHigh);
    const std::string path = catalog.Catalog.substr(0, CCometCatalog::kMaxPathLength);
    file.WriteI16(static_cast<int16_t>(path.size()));
    file.WriteRawString(path);
}

void CCometLayer::ReadMapFile(CBinaryReader& file, int version, CCometCatalog& catalog) {
    Visible = file.ReadI16();
    if (version < 5) file.Skip(2);
    if (version > 4) {
        LabelName = file.ReadI16();
        LabelMag = file.ReadI16();
    }
    if (version > 1) {
        MagFilter = file.ReadI16();
        MagLimit = file.ReadI16();
    }
    if (version > 4) {
        const int16_t method = file.ReadI16();
        const int16_t interval = file.ReadI16();
        const int16_t low = file.ReadI16();
        const int16_t high = file.ReadI16();
        const int16_t length = file.ReadI16();
        if (length < 0 || length > CCometCatalog::kMaxPathLength)
            throw CFileFormatError("comet catalogue path");
        catalog.Catalog = file.ReadRawString(static_cast<size_t>(length));
        catalog.SelectionMethod = method;
        catalog.SelectionInterval = interval;
        catalog.LevelLow = low;
        catalog.LevelHigh = high;
    }
}
