#include "PlanetLayer.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "Profile.h"

namespace {
constexpr const char* kSection = "Planets";
}

CPlanetLayer::CPlanetLayer() {
    MoonDarkLimb = GetProfileInt(kSection, "MoonDarkLimb", 1);
    PlanetAbbrev = GetProfileInt(kSection, "PlanetAbbrev", 0);
    LabelOutline = GetProfileInt(kSection, "LabelOutline", 0);
    OutlineLevel = GetProfileInt(kSection, "OutlineLevel", 7);
    Visible = GetProfileInt(kSection, "Visible", 1);
    DrawFeatures = GetProfileInt(kSection, "DrawFeatures", 1);
    LabelSatellites = GetProfileInt(kSection, "LabelSatellites", 1);
    SatStarMagLimit = GetProfileInt(kSection, "SatStarMagLimit", 0);
}

void CPlanetLayer::SaveSettings() const {
    WriteProfileInt(kSection, "MoonDarkLimb", MoonDarkLimb);
    WriteProfileInt(kSection, "PlanetAbbrev", PlanetAbbrev);
    WriteProfileInt(kSection, "LabelOutline", LabelOutline);
    WriteProfileInt(kSection, "OutlineLevel", OutlineLevel);
    WriteProfileInt(kSection, "Visible", Visible);
    WriteProfileInt(kSection, "DrawFeatures", DrawFeatures);
    WriteProfileInt(kSection, "LabelSatellites", LabelSatellites);
    WriteProfileInt(kSection, "SatStarMagLimit", SatStarMagLimit);
}

void CPlanetLayer::UpdateLevel(int level) {
    DrawOutlines = (OutlineLevel > 0 && level >= OutlineLevel) ? 1 : 0;
}

void CPlanetLayer::WriteMapFile(CBinaryWriter& file) const {
    for (int32_t v : {Visible, PlanetAbbrev, MoonDarkLimb, LabelOutline, DrawOutlines, OutlineLevel,
                      DrawFeatures, LabelSatellites, SatStarMagLimit})
        file.WriteI16(static_cast<int16_t>(v));
}

void CPlanetLayer::ReadMapFile(CBinaryReader& file, int version) {
    Visible = file.ReadI16();
    if (version == 3 || version == 4) file.Skip(2);
    if (version > 2) PlanetAbbrev = file.ReadI16();
    if (version > 4) MoonDarkLimb = file.ReadI16();
    if (version > 5) {
        LabelOutline = file.ReadI16();
        DrawOutlines = file.ReadI16();
        OutlineLevel = file.ReadI16();
        DrawFeatures = file.ReadI16();
        LabelSatellites = file.ReadI16();
        SatStarMagLimit = file.ReadI16();
    }
}
