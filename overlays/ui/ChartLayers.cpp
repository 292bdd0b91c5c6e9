#include "ChartLayers.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"

#include <cstring>

void CLevelledLayer::WriteMapFile(CBinaryWriter& file) const {
    file.WriteI16(Visible ? 1 : 0);
    file.WriteI16(LevelLow);
    file.WriteI16(LevelHigh);
}

void CLevelledLayer::ReadBlock(CBinaryReader& file, int version, int firstVersion, int levelsVersion) {
    if (version < firstVersion) return;
    Visible = file.ReadI16() != 0 ? 1 : 0;
    if (version < levelsVersion) return;
    LevelLow = file.ReadI16();
    LevelHigh = file.ReadI16();
}
