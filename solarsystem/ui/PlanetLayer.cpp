/*
 * Holds the planet layer's settings and passes them between the profile, the map settings file,
 * the settings sheet and the drawing. CollectVisible and Project fill m_State from the solar
 * system and the projection; BuildScene and HitTest then read it, so they depend on those passes
 * having run. The computing itself is left to the planet scene functions, to which this class adds
 * its settings and the Visible test.
 */
#include "PlanetLayer.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "DeviceMetrics.h"
#include "MapProjection.h"
#include "PlanetSheet.h"
#include "Profile.h"
#include "SolarSystem.h"
#include "StarLayer.h"

namespace {
constexpr const char* kSection = "Planets";
}

CPlanetLayer::CPlanetLayer() {
    // The last argument is the value used when the profile has no such entry. DrawOutlines is not
    // read, because UpdateLevel derives it from OutlineLevel and the chart's level.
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
    // With OutlineLevel 7, level 6 gives 0 and level 7 gives 1. An OutlineLevel of 0 gives 0 at
    // every level.
    DrawOutlines = (OutlineLevel > 0 && level >= OutlineLevel) ? 1 : 0;
}

void CPlanetLayer::WriteMapFile(CBinaryWriter& file) const {
    // The order is the file format and must match the reads in ReadMapFile. Each value is narrowed
    // to 16 bits, which makes a block of 18 bytes.
    for (int32_t v : {Visible, PlanetAbbrev, MoonDarkLimb, LabelOutline, DrawOutlines, OutlineLevel,
                      DrawFeatures, LabelSatellites, SatStarMagLimit})
        file.WriteI16(static_cast<int16_t>(v));
}

// The block grew with the file version: up to 2 it holds Visible alone, 3 and 4 add two unused
// bytes and PlanetAbbrev, 5 drops those bytes and adds MoonDarkLimb, and from 6 on all nine values
// are there. Settings that an older file lacks keep their present values. Reading too much or too
// little would shift whatever is read next from the file.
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

// ---- The layer protocol ----

int CPlanetLayer::CollectVisible(const CSolarSystem& solarSystem, const CMapProjection& projection) {
    return CollectPlanetBodies(m_State, solarSystem, projection);
}

void CPlanetLayer::Project(const CSolarSystem& solarSystem, const CMapProjection& projection) {
    ProjectPlanetBodies(m_State, solarSystem, projection);
}

void CPlanetLayer::BuildScene(PlanetScene& scene, const DeviceMetrics& dc, CObserverDoc& observer,
                              CSolarSystem& solarSystem, const CMapProjection& projection,
                              const CStarLayer& starLayer) const {
    // Cleared before the test of Visible, so that a hidden layer gives an empty scene and not the
    // shapes of the last drawing.
    scene.clear();
    if (!Visible) return;
    PlanetDrawSettings settings;
    settings.PlanetAbbrev = PlanetAbbrev;
    settings.LabelOutline = LabelOutline;
    settings.DrawOutlines = DrawOutlines;
    settings.MoonDarkLimb = MoonDarkLimb;
    settings.DrawFeatures = DrawFeatures;
    settings.LabelSatellites = LabelSatellites;
    settings.SatStarMagLimit = SatStarMagLimit;
    // Symbol sizes follow the star layer's magnitude rule, so a planet's symbol is scaled as a
    // star's is. The rule refers to dc and starLayer by reference and must not be kept beyond this
    // call.
    const SymbolRadiusRule symbolRadius = [&](int16_t magnitude, int& rx, int& ry) {
        starLayer.MagnitudeToRadius(dc, magnitude, &rx, &ry);
    };
    BuildPlanetScene(scene, m_State, settings, observer, solarSystem, projection, dc, symbolRadius,
                     starLayer.MagLimit);
}

int CPlanetLayer::HitTest(const DeviceMetrics& dc, int x, int y, int& distance) const {
    // A hidden layer returns without setting distance, so the caller must test for -1 before using
    // it.
    if (!Visible) return -1;
    return HitTestPlanetBodies(m_State, dc, x, y, distance);
}

std::string CPlanetLayer::GetToolTipText(const CSolarSystem& solarSystem, int body) const {
    return PlanetToolTipText(solarSystem, body);
}

// Works on a copy of the settings: the members and the solar system change only after OK, and
// Cancel leaves them as they were. The profile is not written here; that is left to SaveSettings.
bool CPlanetLayer::ConfigureDialog(QWidget* parent, CSolarSystem& solarSystem) {
    PlanetSheetValues v;
    v.PlanetAbbrev = PlanetAbbrev;
    v.LabelOutline = LabelOutline;
    v.DrawOutlines = DrawOutlines ? 1 : 0;
    v.OutlineLevel = OutlineLevel;
    v.Visible = Visible;
    v.MoonDarkLimb = MoonDarkLimb;
    v.DrawFeatures = DrawFeatures;
    v.LabelSatellites = LabelSatellites;
    // Reduced to 0 or 1 for the sheet, as DrawOutlines is above. A map file can bring in other
    // values, and a 5, for example, is passed on as 1.
    v.SatStarMagLimit = SatStarMagLimit ? 1 : 0;
    v.GRSLong = solarSystem.m_Jupiter.grsLong;
    CPlanetSheet sheet(parent);
    sheet.Show(v);
    if (sheet.exec() != QDialog::Accepted) return false;
    const PlanetSheetValues& r = sheet.Values();
    PlanetAbbrev = r.PlanetAbbrev;
    LabelOutline = r.LabelOutline;
    // Takes effect at once, whatever the chart's level, and holds until UpdateLevel next works it
    // out from OutlineLevel.
    DrawOutlines = r.DrawOutlines;
    OutlineLevel = r.OutlineLevel;
    Visible = r.Visible;
    MoonDarkLimb = r.MoonDarkLimb;
    DrawFeatures = r.DrawFeatures;
    LabelSatellites = r.LabelSatellites;
    SatStarMagLimit = r.SatStarMagLimit;
    // The longitude belongs to the solar system rather than to this layer. It is compared first so
    // that an OK without a change to it leaves Jupiter's valid mark alone.
    if (r.GRSLong != solarSystem.m_Jupiter.grsLong) {
        solarSystem.m_Jupiter.grsLong = r.GRSLong;
        // The Red Spot's box follows at the next drawing.
        solarSystem.m_Jupiter.valid = 0;
    }
    return true;
}
