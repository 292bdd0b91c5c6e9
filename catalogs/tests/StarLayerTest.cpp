// The star layer's settings and rules: the symbol radius and the colour of a colour index on the
// numbers of the display settings, the level switches, the stars block of the map settings file
// with its version gates, and the magnitude limit with its commands.
#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "DeviceMetrics.h"
#include "LevelDefinition.h"
#include "Profile.h"
#include "StarCatalog.h"
#include "StarChartFixture.h"
#include "StarLayer.h"

#include <gtest/gtest.h>

#include <random>

namespace {

DeviceMetrics Dpi(int x, int y) {
    DeviceMetrics dc;
    dc.dpiX = x;
    dc.dpiY = y;
    return dc;
}

TEST(StarLayerRules, RadiusOnTheDisplaySettingsNumbers) {
    CStarLayer layer;  // MagLimit 600, StarMagBright 200, StarRadBright 625, StarRadFaint 0
    int rx = 0, ry = 0;
    // 96 dpi: 96 x 625 / 10000 = 6.0, + 0.5, truncated: 6.
    layer.MagnitudeToRadius(Dpi(96, 96), 200, &rx, &ry);
    EXPECT_EQ(ry, 6);
    EXPECT_EQ(rx, 6);
    layer.MagnitudeToRadius(Dpi(96, 96), -150, &rx, &ry);  // brighter than the bright end
    EXPECT_EQ(ry, 6);
    // The faint end (600) gives StarRadFaint 0, and so does anything fainter.
    layer.MagnitudeToRadius(Dpi(96, 96), 600, &rx, &ry);
    EXPECT_EQ(ry, 0);
    layer.MagnitudeToRadius(Dpi(96, 96), 750, &rx, &ry);
    EXPECT_EQ(ry, 0);
    // Between: r = trunc(600 s + 0 - s m) with s = 625 / 400 = 1.5625; 4.00 gives 312.5 -> 312,
    // ry = trunc(96 x 312 / 10000 + 0.5) = trunc(3.495) = 3.
    EXPECT_EQ(layer.RadiusForMagnitude(400), 312);
    layer.MagnitudeToRadius(Dpi(96, 96), 400, &rx, &ry);
    EXPECT_EQ(ry, 3);
    // 3.00: r = 468.75 -> 468, at 600 dpi ry = trunc(28.08 + 0.5) = 28.
    EXPECT_EQ(layer.RadiusForMagnitude(300), 468);
    layer.MagnitudeToRadius(Dpi(600, 600), 300, &rx, &ry);
    EXPECT_EQ(ry, 28);
    // A device with pixels twice as tall as wide (300 x 600 dpi): the symbol stays round.
    layer.MagnitudeToRadius(Dpi(300, 600), 300, &rx, &ry);
    EXPECT_EQ(ry, 28);
    EXPECT_EQ(rx, 14);
}

TEST(StarLayerRules, FaintEndWhenTheLimitIsNotFainterThanTheBrightEnd) {
    CStarLayer layer;
    layer.MagLimit = 300;
    layer.StarMagBright = 300;
    layer.StarRadBright = 1000;
    layer.StarRadFaint = 200;
    EXPECT_EQ(layer.FaintEnd(), 301);
    // A star at the limit is at the bright end; one hundredth fainter is the faint end.
    EXPECT_EQ(layer.RadiusForMagnitude(300), 1000);
    EXPECT_EQ(layer.RadiusForMagnitude(301), 200);
    layer.MagLimit = 250;
    EXPECT_EQ(layer.FaintEnd(), 301);
    // Every radius lies between the two settings.
    layer.MagLimit = 900;
    layer.StarMagBright = 100;
    for (int m = -200; m <= 1200; m += 7) {
        const int r = layer.RadiusForMagnitude(static_cast<int16_t>(m));
        EXPECT_GE(r, 200);
        EXPECT_LE(r, 1000);
    }
}

TEST(StarLayerRules, BitmapIndexOfAMagnitude) {
    CStarLayer layer;  // 600 and 200
    // Eight bitmaps: a 6.00 star gets the first, 2.00 and brighter the last.
    EXPECT_EQ(layer.BitmapIndex(600, 8), 0);
    EXPECT_EQ(layer.BitmapIndex(200, 8), 7);
    EXPECT_EQ(layer.BitmapIndex(-100, 8), 7);
    // k = 8 / 400 per hundredth: 4.00 -> trunc(200 x 0.02) = 4; 5.49 -> trunc(1.02) = 1.
    EXPECT_EQ(layer.BitmapIndex(400, 8), 4);
    EXPECT_EQ(layer.BitmapIndex(549, 8), 1);
    EXPECT_EQ(layer.BitmapIndex(551, 8), 0);
    EXPECT_EQ(layer.BitmapIndex(400, 0), -1);
}

TEST(StarLayerRules, ColourFromColourIndex) {
    CStarLayer layer;  // BV1 -500, BV2 100, BV3 500, BV4 2000
    struct {
        int16_t c;
        ColourRef colour;
    } const cases[] = {
        {-501, RGBColour(0, 0, 255)},                         // bluer than BV1: plain blue
        {-500, kPaletteRelative | RGBColour(0, 0, 255)},      // the blue end of the ramp
        {-200, kPaletteRelative | RGBColour(127, 127, 255)},  // 300 x 255 / 600 = 127
        {100, kPaletteRelative | RGBColour(255, 255, 255)},   // BV2: white
        {300, kPaletteRelative | RGBColour(255, 255, 128)},   // 255 - 200 x 255 / 400 = 128
        {500, kPaletteRelative | RGBColour(255, 255, 0)},     // BV3: yellow
        {1250, kPaletteRelative | RGBColour(255, 128, 0)},    // 255 - 750 x 255 / 1500 = 128
        {1999, kPaletteRelative | RGBColour(255, 1, 0)},      // 255 - 1499 x 255 / 1500 = 1
        {2000, RGBColour(255, 0, 0)},                         // BV4: plain red
        {9000, RGBColour(255, 0, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(layer.ColourFromBV(c.c), c.colour) << c.c;
}

TEST(StarLayerRules, MagnitudeLabelOptions) {
    CStarLayer layer;
    struct {
        int option;
        int16_t m;
        bool wanted;
    } const cases[] = {{0, 500, true},  {0, 501, false}, {1, 499, false}, {1, 500, true}, {1, 700, true},
                       {1, 701, false}, {2, 699, false}, {2, 700, true},  {3, 600, false}};
    for (const auto& c : cases) {
        layer.LabelMagOption = static_cast<int16_t>(c.option);
        EXPECT_EQ(layer.WantsMagnitudeLabel(c.m), c.wanted) << c.option << " " << c.m;
    }
}

// ---- Levels ----

TEST(StarLayerLevels, DefaultsAtTheWidestLevel) {
    CStarLayer layer;
    CStarCatalog catalog;
    LevelDefinition level0;
    level0.StarMagLimit = 450;
    level0.StarMagBright = 100;
    layer.ShowColour = 0;
    layer.SetLevel(0, level0, catalog);
    EXPECT_EQ(layer.MagLimit, 450);
    EXPECT_EQ(layer.StarMagBright, 100);
    EXPECT_EQ(layer.ShowBayer, 0);        // 2..9
    EXPECT_EQ(layer.ShowFlamsteed, 0);    // 3..9
    EXPECT_EQ(layer.ShowBitmaps, 0);      // 1..9
    EXPECT_EQ(layer.ShowDistances, 0);    // 7..9
    EXPECT_EQ(layer.ShowColour, 1);       // 0..9
    EXPECT_EQ(layer.ShowProperNames, 0);  // -1..-1 keep
    EXPECT_EQ(layer.LabelMag, 0);
    EXPECT_EQ(layer.ShowProperMotion, 0);
    layer.SetLevel(7, level0, catalog);
    EXPECT_EQ(layer.ShowBayer, 1);
    EXPECT_EQ(layer.ShowFlamsteed, 1);
    EXPECT_EQ(layer.ShowBitmaps, 1);
    EXPECT_EQ(layer.ShowDistances, 1);
    EXPECT_EQ(catalog.GscActive, 1);  // the catalogue's own switches follow
    // A class with range -1..-1 keeps what the property sheet set through every level.
    layer.ShowProperNames = 1;
    layer.ShowProperMotion = 1;
    for (int level = 0; level < 10; ++level) {
        layer.SetLevel(level, level0, catalog);
        EXPECT_EQ(layer.ShowProperNames, 1);
        EXPECT_EQ(layer.ShowProperMotion, 1);
    }
}

// ---- The stars block of the map settings file ----

// The fields of the block in the order the file of each version holds them, with their gates:
// a list of (name, first version, last version) pairs per 16-bit value.
struct BlockField {
    const char* name;
    int from, to;  // inclusive
};
const BlockField kBlock[] = {
    {"MagLimit", 1, 99},
    {"StarMagBright", 1, 99},
    {"StarRadBright", 1, 99},
    {"obsolete", 1, 3},
    {"StarRadFaint", 1, 99},
    {"obsolete", 1, 4},
    {"Visible", 1, 99},
    {"ShowProperNames", 1, 99},
    {"ShowBayer", 1, 99},
    {"ShowFlamsteed", 1, 99},
    {"StarLabelMagFilter", 1, 99},
    {"StarLabelMagLimit", 1, 99},
    {"ShowDoubles", 5, 99},
    {"ShowVariables", 5, 99},
    {"ShowFlamsteedWithBayer", 6, 99},
    {"ShowBitmaps", 11, 99},
    {"LevelBitmapLow", 11, 99},
    {"LevelBitmapHigh", 11, 99},
    {"obsolete", 2, 3},
    {"StarGSCShowAllObjects", 2, 99},
    {"GSCHideTycho", 6, 99},
    {"obsolete", 2, 3},
    {"obsolete", 2, 3},
    {"LevelProperLow", 5, 99},
    {"LevelProperHigh", 5, 99},
    {"LevelBayerLow", 5, 99},
    {"LevelBayerHigh", 5, 99},
    {"LevelFlamsteedLow", 5, 99},
    {"LevelFlamsteedHigh", 5, 99},
    {"GcvsActive", 5, 99},
    {"LevelLowGCVS", 5, 99},
    {"LevelHighGCVS", 5, 99},
    {"GscActive", 5, 99},
    {"LevelLowGSC", 5, 99},
    {"LevelHighGSC", 5, 99},
    {"WdsActive", 9, 99},
    {"LevelLowWDS", 9, 99},
    {"LevelHighWDS", 9, 99},
    {"LevelMagLow", 6, 99},
    {"LevelMagHigh", 6, 99},
    {"LabelMag", 6, 99},
    {"LabelMagVar", 6, 99},
    {"LabelMagOption", 6, 99},
    {"LabelMagBright", 6, 99},
    {"LabelMagBetween1", 6, 99},
    {"LabelMagBetween2", 6, 99},
    {"LabelMagFaint", 6, 99},
    {"LevelDistLow", 6, 99},
    {"LevelDistHigh", 6, 99},
    {"ShowDistances", 6, 99},
    {"LevelPMLow", 6, 99},
    {"LevelPMHigh", 6, 99},
    {"ShowProperMotion", 6, 99},
    {"PMLine", 6, 99},
    {"ShowColour", 8, 99},
    {"LevelColourLow", 8, 99},
    {"LevelColourHigh", 8, 99},
    {"BV1", 8, 99},
    {"BV2", 8, 99},
    {"BV3", 8, 99},
    {"BV4", 8, 99},
};

// The value of a named field in layer and catalogue.
int FieldValue(const std::string& name, const CStarLayer& l, const CStarCatalog& c) {
    const std::pair<const char*, int> values[] = {
        {"MagLimit", l.MagLimit},
        {"StarMagBright", l.StarMagBright},
        {"StarRadBright", l.StarRadBright},
        {"StarRadFaint", l.StarRadFaint},
        {"Visible", l.Visible},
        {"ShowProperNames", l.ShowProperNames},
        {"ShowBayer", l.ShowBayer},
        {"ShowFlamsteed", l.ShowFlamsteed},
        {"StarLabelMagFilter", l.StarLabelMagFilter},
        {"StarLabelMagLimit", l.StarLabelMagLimit},
        {"ShowDoubles", l.ShowDoubles},
        {"ShowVariables", l.ShowVariables},
        {"ShowFlamsteedWithBayer", l.ShowFlamsteedWithBayer},
        {"ShowBitmaps", l.ShowBitmaps},
        {"LevelBitmapLow", l.LevelBitmapLow},
        {"LevelBitmapHigh", l.LevelBitmapHigh},
        {"StarGSCShowAllObjects", l.StarGSCShowAllObjects},
        {"GSCHideTycho", l.GSCHideTycho},
        {"LevelProperLow", l.LevelProperLow},
        {"LevelProperHigh", l.LevelProperHigh},
        {"LevelBayerLow", l.LevelBayerLow},
        {"LevelBayerHigh", l.LevelBayerHigh},
        {"LevelFlamsteedLow", l.LevelFlamsteedLow},
        {"LevelFlamsteedHigh", l.LevelFlamsteedHigh},
        {"GcvsActive", c.GcvsActive},
        {"LevelLowGCVS", c.LevelLowGCVS},
        {"LevelHighGCVS", c.LevelHighGCVS},
        {"GscActive", c.GscActive},
        {"LevelLowGSC", c.LevelLowGSC},
        {"LevelHighGSC", c.LevelHighGSC},
        {"WdsActive", c.WdsActive},
        {"LevelLowWDS", c.LevelLowWDS},
        {"LevelHighWDS", c.LevelHighWDS},
        {"LevelMagLow", l.LevelMagLow},
        {"LevelMagHigh", l.LevelMagHigh},
        {"LabelMag", l.LabelMag},
        {"LabelMagVar", l.LabelMagVar},
        {"LabelMagOption", l.LabelMagOption},
        {"LabelMagBright", l.LabelMagBright},
        {"LabelMagBetween1", l.LabelMagBetween1},
        {"LabelMagBetween2", l.LabelMagBetween2},
        {"LabelMagFaint", l.LabelMagFaint},
        {"LevelDistLow", l.LevelDistLow},
        {"LevelDistHigh", l.LevelDistHigh},
        {"ShowDistances", l.ShowDistances},
        {"LevelPMLow", l.LevelPMLow},
        {"LevelPMHigh", l.LevelPMHigh},
        {"ShowProperMotion", l.ShowProperMotion},
        {"PMLine", l.PMLine},
        {"ShowColour", l.ShowColour},
        {"LevelColourLow", l.LevelColourLow},
        {"LevelColourHigh", l.LevelColourHigh},
        {"BV1", l.BV1},
        {"BV2", l.BV2},
        {"BV3", l.BV3},
        {"BV4", l.BV4},
    };
    for (const auto& [n, v] : values)
        if (name == n) return v;
    ADD_FAILURE() << name;
    return 0;
}

// Distinct values that no field has by default (1 for the booleans, which read back any value).
int16_t Distinct(size_t i, const std::string& name) {
    const bool flag = name.rfind("Show", 0) == 0 || name == "Visible" ||
                      name.find("Active") != std::string::npos || name == "LabelMag" ||
                      name == "LabelMagVar" || name == "StarLabelMagFilter" ||
                      name == "StarGSCShowAllObjects" || name == "GSCHideTycho";
    if (flag) return static_cast<int16_t>(i % 2 == 0 ? 1 : 0);
    return static_cast<int16_t>(1000 + 7 * i);
}

TEST(StarLayerMapFile, WritesFiftySixValuesInOrder) {
    CStarLayer layer;
    CStarCatalog catalog;
    // Every field set to a value of its own; the written bytes are those values in block order.
    std::vector<int16_t> expected;
    CBinaryWriter setter;
    for (size_t i = 0; i < std::size(kBlock); ++i)
        if (kBlock[i].to == 99) setter.WriteI16(Distinct(i, kBlock[i].name));
    CBinaryReader in(setter.Bytes());
    layer.ReadMapFile(in, 11, catalog);
    EXPECT_EQ(in.Remaining(), 0u);
    CBinaryWriter out;
    layer.WriteMapFile(out, catalog);
    EXPECT_EQ(out.Bytes().size(), 112u);
    EXPECT_EQ(out.Bytes(), setter.Bytes());
}

TEST(StarLayerMapFile, ReadsEveryVersionByItsGates) {
    for (int version = 1; version <= 11; ++version) {
        SCOPED_TRACE(version);
        // A block of this version: every field present in it gets a distinct value, obsolete
        // fields a marker that must not land anywhere.
        CBinaryWriter file;
        for (size_t i = 0; i < std::size(kBlock); ++i) {
            if (version < kBlock[i].from || version > kBlock[i].to) continue;
            file.WriteI16(std::string(kBlock[i].name) == "obsolete" ? int16_t{-7777}
                                                                    : Distinct(i, kBlock[i].name));
        }
        CStarLayer layer;
        CStarCatalog catalog;
        const CStarLayer before;
        const CStarCatalog catalogBefore;
        CBinaryReader in(file.Bytes());
        layer.ReadMapFile(in, version, catalog);
        EXPECT_EQ(in.Remaining(), 0u);
        for (size_t i = 0; i < std::size(kBlock); ++i) {
            const std::string name = kBlock[i].name;
            if (name == "obsolete") continue;
            const int value = FieldValue(name, layer, catalog);
            if (version >= kBlock[i].from)
                EXPECT_EQ(value, Distinct(i, name)) << name;
            else  // a field the version does not have keeps the profile's value
                EXPECT_EQ(value, FieldValue(name, before, catalogBefore)) << name;
        }
        // A block cut short is a file error.
        if (file.Bytes().size() > 2) {
            std::vector<uint8_t> cut(file.Bytes().begin(), file.Bytes().end() - 1);
            CBinaryReader short_(cut);
            CStarLayer other;
            CStarCatalog otherCatalog;
            EXPECT_THROW(other.ReadMapFile(short_, version, otherCatalog), CFileFormatError);
        }
    }
}

TEST(StarLayerMapFile, BitmapSwitchIsOnOnlyAtOne) {
    CStarLayer layer;
    CStarCatalog catalog;
    layer.ShowBitmaps = 5;
    CBinaryWriter out;
    layer.WriteMapFile(out, catalog);
    CBinaryReader in(out.Bytes());
    CStarLayer back;
    back.ReadMapFile(in, 11, catalog);
    EXPECT_EQ(back.ShowBitmaps, 0);  // written as 0 (not 1), read as off
    // A stored boolean is its low 16 bits, read back sign-extended.
    layer.ShowDoubles = 0x1FFFF;
    CBinaryWriter out2;
    layer.WriteMapFile(out2, catalog);
    CBinaryReader in2(out2.Bytes());
    back.ReadMapFile(in2, 11, catalog);
    EXPECT_EQ(back.ShowDoubles, -1);
}

TEST(StarLayerProfile, ShowColourSavedAsTheSwitchStartsTheNextRun) {
    for (int saved : {0, 1}) {
        CStarLayer layer;
        layer.LevelColourLow = layer.LevelColourHigh = -1;
        layer.ShowColour = saved;
        layer.SaveSettings();
        CStarLayer next;
        EXPECT_EQ(next.ShowColour, saved);
        CStarCatalog catalog;
        next.SetLevel(4, LevelDefinition{}, catalog);
        EXPECT_EQ(next.ShowColour, saved);
    }
    AppProfile().DeleteSection("Stars");
}

// ---- The magnitude limit ----

class StarMagnitudeLimit : public StarChartTest {};

TEST_F(StarMagnitudeLimit, RaisingCollectsLoweringOnlyRedraws) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> offset(-3.0, 3.0);
    std::vector<SkyStar> stars;
    for (int i = 0; i < 400; ++i)
        stars.push_back({45.0 + offset(rng), 20.0 + offset(rng), 400 + i});
    WriteSky(m_root, stars);
    auto observer = ObserverAt(2026, 3, 1);
    const CMapProjection p = ChartAt(*observer, 45.0, 20.0, 2.0);
    CStarCatalog catalog;
    CStarLayer layer;
    layer.MagLimit = 600;
    catalog.Collect(*observer, p, nullptr, layer.MagLimit, true);
    layer.Project(catalog, p);
    const size_t at600 = catalog.VisibleStars.size();
    ASSERT_GT(at600, 20u);
    EXPECT_EQ(layer.ProjectedStars().size(), at600);

    layer.SetMagnitudeLimit(650, p, catalog, *observer, nullptr);
    EXPECT_EQ(catalog.CollectedLimit, 650);
    ASSERT_GT(catalog.VisibleStars.size(), at600);
    for (size_t i = at600; i < catalog.VisibleStars.size(); ++i) {
        EXPECT_GT(catalog.VisibleStars[i].Magnitude, 600);
        EXPECT_LE(catalog.VisibleStars[i].Magnitude, 650);
    }
    EXPECT_EQ(layer.ProjectedStars().size(), catalog.VisibleStars.size());
    const size_t at650 = catalog.VisibleStars.size();
    layer.SetMagnitudeLimit(600, p, catalog, *observer, nullptr);
    EXPECT_EQ(layer.MagLimit, 600);
    EXPECT_EQ(catalog.VisibleStars.size(), at650);  // nothing recollected
    EXPECT_EQ(catalog.CollectedLimit, 650);
    layer.SetMagnitudeLimit(640, p, catalog, *observer, nullptr);  // still held
    EXPECT_EQ(catalog.VisibleStars.size(), at650);
}

TEST_F(StarMagnitudeLimit, CommandsStepByHalfAMagnitudeWithinBounds) {
    auto observer = ObserverAt(2026, 3, 1);
    const CMapProjection p = ChartAt(*observer, 45.0, 20.0, 2.0);
    CStarCatalog catalog;
    CStarLayer layer;
    layer.MagLimit = 1960;
    EXPECT_TRUE(layer.StepMagnitudeLimit(+50, p, catalog, *observer, nullptr));
    EXPECT_EQ(layer.MagLimit, kMagLimitCommandFaint);  // 20.00, not 20.10
    EXPECT_FALSE(layer.StepMagnitudeLimit(+50, p, catalog, *observer, nullptr));
    EXPECT_EQ(layer.MagLimit, kMagLimitCommandFaint);
    EXPECT_TRUE(layer.StepMagnitudeLimit(-50, p, catalog, *observer, nullptr));
    EXPECT_EQ(layer.MagLimit, 1950);
    layer.MagLimit = -180;
    EXPECT_TRUE(layer.StepMagnitudeLimit(-50, p, catalog, *observer, nullptr));
    EXPECT_EQ(layer.MagLimit, kMagLimitCommandBright);
    EXPECT_FALSE(layer.StepMagnitudeLimit(-50, p, catalog, *observer, nullptr));
    // A limit beyond a bound (from the property sheet) can still step back toward the range,
    // but not further out; near the 16-bit end nothing wraps.
    layer.MagLimit = 9900;
    EXPECT_FALSE(layer.StepMagnitudeLimit(+50, p, catalog, *observer, nullptr));
    EXPECT_TRUE(layer.StepMagnitudeLimit(-50, p, catalog, *observer, nullptr));
    EXPECT_EQ(layer.MagLimit, 9850);
    layer.MagLimit = INT16_MAX;
    EXPECT_FALSE(layer.StepMagnitudeLimit(+50, p, catalog, *observer, nullptr));
    EXPECT_EQ(layer.MagLimit, INT16_MAX);
}

}  // namespace
