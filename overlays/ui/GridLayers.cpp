#include "GridLayers.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"

void CGridLayer::WriteMapFile(CBinaryWriter& file) const {
    for (int16_t v : {Visible, LevelLow, LevelHigh, LevelLow2, LevelHigh2})
        file.WriteI16(v);
}

void CGridLayer::ReadMapFile(CBinaryReader& file, int version) {
    if (m_Kind == kEcliptic || m_Kind == kGalactic) {
        if (version < 6) return;
        Visible = file.ReadI16();
        LevelLow = file.ReadI16();
        LevelHigh = file.ReadI16();
        LevelLow2 = file.ReadI16();
        LevelHigh2 = file.ReadI16();
        return;
    }
    // The RA/Dec layer.
    Visible = file.ReadI16();
    if (version >= 5) {
        LevelLow = file.ReadI16();
        LevelHigh = file.ReadI16();
    }
    if (version >= 6) {
        LevelLow2 = file.ReadI16();
        LevelHigh2 = file.ReadI16();
    }
}

void CAltAzGridLayer::WriteMapFile(CBinaryWriter& file) const {
    CGridLayer::WriteMapFile(file);
    file.WriteI16(SolidHorizon ? 1 : 0);
    file.WriteI16(SolidHorizonLevelLow);
    file.WriteI16(SolidHorizonLevelHigh);
}

void CAltAzGridLayer::ReadMapFile(CBinaryReader& file, int version) {
    if (version >= 5) {
        Visible = file.ReadI16();
        LevelLow = file.ReadI16();
        LevelHigh = file.ReadI16();
    }
    if (version >= 6) {
        LevelLow2 = file.ReadI16();
        LevelHigh2 = file.ReadI16();
    }
    if (version >= 10) {
        SolidHorizon = file.ReadI16() == 1 ? 1 : 0;
        SolidHorizonLevelLow = file.ReadI16();
        SolidHorizonLevelHigh = file.ReadI16();
    }
}

void SkipLegacyMapFileField(CBinaryReader& file, int version) {
    if (version >= 2 && version <= 5) file.Skip(2);
}
