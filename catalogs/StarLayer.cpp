/*
 * Holds the star display settings and turns the star catalogue's plane positions into pixel lists
 * for drawing. The settings begin as profile values and can then be replaced by a view level or a
 * map file; radii, bitmap numbers, colours and magnitude labels are computed from them. Project
 * builds the display list in catalogue order, and Reproject and RecomputeColours depend on entry i
 * still meaning the same star. The magnitude-limit methods refresh the lists themselves when they
 * collect stars, whereas SetLevel and ReadMapFile only change values and leave projecting to the
 * caller.
 */
#include "StarLayer.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "DeviceMetrics.h"
#include "LevelDefinition.h"
#include "MapProjection.h"
#include "Profile.h"
#include "StarCatalog.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr const char* kSection = "Stars";

// The field's present value is passed as the default, so a missing key leaves the field as it was.
// The overload is picked by the field's width, and this one keeps only the low 16 bits of what the
// profile holds.
void ReadKey(const char* key, int16_t& value) {
    value = static_cast<int16_t>(GetProfileInt(kSection, key, value));
}
void ReadKey(const char* key, int32_t& value) {
    value = GetProfileInt(kSection, key, value);
}

// A class switched by its level range; a range whose low end is negative keeps the switch.
void ApplyRange(int level, int16_t low, int16_t high, int32_t& on) {
    if (low < 0) return;
    // Both ends belong to the range: with 2..9, level 1 gives 0 and level 2 gives 1. A range whose
    // high end lies below its low end switches the class off at every level.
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

// The member initialisers in the class run first and act as the defaults for the keys. Six
// switches, such as ShowBayer and ShowBitmaps, have no key and stay 0 until a level, a map file or
// the sheet sets them.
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

// The names here must match those in the constructor letter for letter, or a setting would be
// saved under one key and read from another. A new setting therefore needs a line in both places.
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

// The level replaces any magnitude limit chosen earlier. Only the values change: no stars are
// collected and no list is projected, unlike in SetMagnitudeLimit. LabelMag and ShowColour are
// profile settings too, so a range with a negative low end is what lets their stored value survive
// a change of level.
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

// The block carries no tags or lengths, so a value is known only by its place. It holds 56 values
// of two bytes each, and any change of order or width here has to be matched in ReadMapFile.
// StarShowSize and StarDotRadius are kept in the profile alone.
void CStarLayer::WriteMapFile(CBinaryWriter& file, const CStarCatalog& catalog) const {
    for (int16_t v : {MagLimit, StarMagBright, StarRadBright, StarRadFaint})
        file.WriteI16(v);
    for (int32_t v : {Visible, ShowProperNames, ShowBayer, ShowFlamsteed, StarLabelMagFilter})
        WriteFlag(file, v);
    file.WriteI16(StarLabelMagLimit);
    for (int32_t v : {ShowDoubles, ShowVariables, ShowFlamsteedWithBayer})
        WriteFlag(file, v);
    // Any value other than 1 is stored as 0, and the reader applies the same test.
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

// The version decides which fields are present, and a field the version lacks keeps its current
// value instead of returning to a default. Version 5 takes 50 bytes, version 6 takes 86 and
// version 11 the full 112. Values are assigned as they are read, so an exception partway leaves
// the earlier ones already replaced. Colours in the display list stay as they were until
// RecomputeColours or Project runs.
void CStarLayer::ReadMapFile(CBinaryReader& file, int version, CStarCatalog& catalog) {
    const int v = version;
    MagLimit = file.ReadI16();
    StarMagBright = file.ReadI16();
    StarRadBright = file.ReadI16();
    // Older layouts have extra bytes at this point and after the faint radius. They must be
    // skipped even though nothing uses them, or every later field would be read from the wrong
    // place.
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
    // Only versions 2 and 3 have these two bytes before the GSC switch and the four after it.
    // Version 4 has the switch alone, and version 1 has none of them.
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
    // The WDS values came in later than their GSC and GCVS neighbours, so they need a gate of
    // their own although the writer puts all three together.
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

// ---- Magnitude limit ----

void CStarLayer::SetMagnitudeLimit(int16_t limit, const CMapProjection& projection, CStarCatalog& catalog,
                                   CObserverDoc& observer, CSolarSystem* solarSystem) {
    // The old limit has to be taken before the assignment, because the test below compares the
    // two.
    const int16_t old = MagLimit;
    MagLimit = limit;
    // Drawing skips the stars fainter than the limit: a brighter limit needs no collection.
    if (limit <= old || catalog.CollectedLimit >= limit) return;
    // Reached only when the limit grows past what the catalogue holds: going from 600 to 650 with
    // 600 collected gets here, with 700 collected it does not. The projection must follow the
    // collection, since the display list is matched to VisibleStars by index.
    catalog.Collect(observer, projection, solarSystem, limit, false);
    Project(catalog, projection);
}

bool CStarLayer::StepMagnitudeLimit(int delta, const CMapProjection& projection, CStarCatalog& catalog,
                                    CObserverDoc& observer, CSolarSystem* solarSystem) {
    int limit = MagLimit + delta;
    // The inner max keeps a limit already beyond the bound from being pulled back by a step
    // outward. From 1980 a step of 50 stops at 2000; from 2100 it stays at 2100 and the method
    // returns false, while a step of -50 gives 2050.
    if (delta > 0) limit = std::min(limit, std::max<int>(MagLimit, kMagLimitCommandFaint));
    if (delta < 0) limit = std::max(limit, std::min<int>(MagLimit, kMagLimitCommandBright));
    if (limit == MagLimit) return false;
    SetMagnitudeLimit(static_cast<int16_t>(limit), projection, catalog, observer, solarSystem);
    return true;
}

// ---- Pure rules ----

int CStarLayer::FaintEnd() const {
    // The result is at least one above StarMagBright, so the divisions by their difference in
    // RadiusForMagnitude and BitmapIndex never meet zero.
    return MagLimit > StarMagBright ? MagLimit : StarMagBright + 1;
}

int CStarLayer::RadiusForMagnitude(int16_t magnitude) const {
    const int faint = FaintEnd();
    if (magnitude >= faint) return StarRadFaint;
    if (magnitude <= StarMagBright) return StarRadBright;
    // With the default settings the slope is 625 / 400 = 1.5625, and magnitude 400 gives 937.5 -
    // 625 = 312.5, cut to 312.
    const double s = static_cast<double>(StarRadBright - StarRadFaint) / (faint - StarMagBright);
    return static_cast<int>(std::trunc(faint * s + StarRadFaint - s * magnitude));
}

void CStarLayer::MagnitudeToRadius(const DeviceMetrics& dc, int16_t magnitude, int* rx, int* ry) const {
    const int r = RadiusForMagnitude(magnitude);
    // At 96 dpi a radius of 312 gives 2.9952 + 0.5, cut to 3 pixels. The horizontal radius is
    // taken from this rounded value, so at 192 by 96 dpi it becomes 6. A zero dpiY gives 0 for
    // both.
    const int y = static_cast<int>(std::trunc(dc.dpiY * r / 10000.0 + 0.5));
    *ry = y;
    *rx = dc.dpiY > 0 ? y * dc.dpiX / dc.dpiY : y;
}

int CStarLayer::BitmapIndex(int16_t magnitude, int count) const {
    // Without bitmaps there is no valid index, and the clamp below would get an upper bound under
    // its lower one.
    if (count <= 0) return -1;
    const int faint = FaintEnd();
    const double k = static_cast<double>(count) / (faint - StarMagBright);
    // Higher numbers stand for brighter stars. With 8 bitmaps and limits 200 and 600, magnitude
    // 450 gives 150 * 0.02 = 3. Magnitude 200 gives 8, one past the end, which the clamp turns
    // into 7.
    const int n = static_cast<int>(std::trunc((faint - magnitude) * k));
    return std::clamp(n, 0, count - 1);
}

ColourRef CStarLayer::ColourFromBV(int16_t c) const {
    // Every branch has blue or red at full strength, so no result is 0 and callers can keep 0 for
    // a star without a colour.
    if (c < BV1) return RGBColour(0, 0, 255);
    if (c < BV2) {
        // The tests run in rising order, so reaching this line means BV1 <= c < BV2 and the
        // divisor is positive; the same holds for the two ramps below, even with limits that are
        // equal or out of order. With the defaults, -200 gives 300 * 255 / 600 = 127, a light
        // blue.
        const int t = (c - BV1) * 255 / (BV2 - BV1);
        return kPaletteRelative | RGBColour(t, t, 255);
    }
    if (c < BV3) {
        // Blue falls from 255 at BV2, where the colour is white as at the end of the previous
        // ramp. With the defaults, 300 gives 255 - 127 = 128.
        const int b = 255 - (c - BV2) * 255 / (BV3 - BV2);
        return kPaletteRelative | RGBColour(255, 255, b);
    }
    if (c < BV4) {
        const int g = 255 - (c - BV3) * 255 / (BV4 - BV3);
        return kPaletteRelative | RGBColour(255, g, 0);
    }
    return RGBColour(255, 0, 0);
}

// Smaller numbers are brighter, so option 0 labels the bright stars and option 2 the faint ones.
// All limits are inclusive: the default option 1 with 500 and 700 labels both 500 and 700.
bool CStarLayer::WantsMagnitudeLabel(int16_t m) const {
    switch (LabelMagOption) {
        case 0:
            return m <= LabelMagBright;
        case 1:
            return m >= LabelMagBetween1 && m <= LabelMagBetween2;
        case 2:
            return m >= LabelMagFaint;
        default:
            return false;
    }
}

void CStarLayer::RecomputeColours(const CStarCatalog& catalog) {
    // The shorter length keeps the loop inside both lists if the catalogue has been collected
    // again since the last projection.
    const size_t n = std::min(m_Projected.size(), catalog.VisibleStars.size());
    for (size_t i = 0; i < n; ++i) {
        const int16_t c = catalog.VisibleStars[i].ColourIndex;
        // The value -9999 marks a star without a colour index. It has to be caught first, as
        // ColourFromBV would take it for a very blue star.
        m_Projected[i].Colour = c == -9999 ? 0 : ColourFromBV(c);
    }
}

// ---- Projection ----

int CStarLayer::Project(CStarCatalog& catalog, const CMapProjection& projection) {
    m_Projected.clear();
    m_Projected.reserve(catalog.VisibleStars.size());
    catalog.ResetIteration();
    VisibleStar star;
    // One entry is added for each star delivered, which keeps this list in step with VisibleStars.
    // The iteration has a position inside the catalogue, hence the reset before the loop.
    while (catalog.NextVisibleStar(star)) {
        ProjectedStar p;
        projection.PlaneToScreen(star.X, star.Y, p.X, p.Y);
        p.Colour = star.ColourIndex == -9999 ? 0 : ColourFromBV(star.ColourIndex);
        // The label index belongs to the star just delivered, so it must be fetched before the
        // next call moves the iteration on.
        p.LabelIndex = star.IsLabelled() ? catalog.CurrentLabelIndex() : -1;
        m_Projected.push_back(p);
    }
    ProjectGscStars(catalog, projection);
    ProjectVariableStars(catalog, projection);
    return 1;
}

void CStarLayer::Reproject(const CStarCatalog& catalog, const CMapProjection& projection) {
    // Unlike the two point lists below, this list is not resized, because a new entry would lack
    // its label index and colour. After a new collection Project is needed instead.
    const size_t n = std::min(m_Projected.size(), catalog.VisibleStars.size());
    for (size_t i = 0; i < n; ++i)
        projection.PlaneToScreen(catalog.VisibleStars[i].X, catalog.VisibleStars[i].Y, m_Projected[i].X,
                                 m_Projected[i].Y);
    ProjectGscStars(catalog, projection);
    ProjectVariableStars(catalog, projection);
}

void CStarLayer::ProjectVariableStars(const CStarCatalog& catalog, const CMapProjection& projection) {
    // Entries hold nothing but a position and are all overwritten, so resizing is enough to follow
    // a catalogue list that grew, shrank or became empty.
    m_VariablePoints.resize(catalog.VariableStars.size());
    for (size_t i = 0; i < catalog.VariableStars.size(); ++i)
        projection.PlaneToScreen(catalog.VariableStars[i].X, catalog.VariableStars[i].Y,
                                 m_VariablePoints[i].X, m_VariablePoints[i].Y);
}

void CStarLayer::ProjectGscStars(const CStarCatalog& catalog, const CMapProjection& projection) {
    // Every GSC star gets a point, including those that are later left out of the drawing, so that
    // the index still leads to the right entry.
    m_GscPoints.resize(catalog.GscStars.size());
    for (size_t i = 0; i < catalog.GscStars.size(); ++i)
        projection.PlaneToScreen(catalog.GscStars[i].X, catalog.GscStars[i].Y, m_GscPoints[i].X,
                                 m_GscPoints[i].Y);
}
