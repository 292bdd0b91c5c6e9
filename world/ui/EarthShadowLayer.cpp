#include "EarthShadowLayer.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"

void CEarthShadowLayer::WriteMapFile(CBinaryWriter& file) const {
    file.WriteI16(On ? 1 : 0);
    file.WriteI16(LevelLow);
    file.WriteI16(LevelHigh);
}

void CEarthShadowLayer::ReadMapFile(CBinaryReader& file, int version) {
    if (version < 7) return;
    On = file.ReadI16() != 0 ? 1 : 0;
    LevelLow = file.ReadI16();
    LevelHigh = file.ReadI16();
}
