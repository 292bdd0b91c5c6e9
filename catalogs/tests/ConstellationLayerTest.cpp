// The constellation layer without a display: its settings and level switch, its block of the map
// settings file, its display lists and the rules of its drawing (corner names, boundary runs).
#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "ChartCoreStrings.h"
#include "Constellation.h"
#include "ConstellationLayer.h"
#include "Constellations.h"
#include "Profile.h"
#include "StarChartFixture.h"
#include "TestAngles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

class ConstellationLayerTest : public StarChartTest {
protected:
    void SetUp() override {
        StarChartTest::SetUp();
        AppProfile().DeleteAll();
    }
    void TearDown() override {
        AppProfile().DeleteAll();
        StarChartTest::TearDown();
    }
};

TEST_F(ConstellationLayerTest, LevelSwitchWithTheDefaultRanges) {
    struct Case {
        int level;
        int figures, names, boundaries, corners, abbreviated;
    };
    // Defaults: figures 0..4, names 0..3 (abbreviated up to 2), boundaries 2..9, corners 4..9.
    const Case cases[] = {{0, 1, 1, 0, 0, 1}, {2, 1, 1, 1, 0, 1}, {3, 1, 1, 1, 0, 0},
                          {4, 1, 0, 1, 1, 0}, {5, 0, 0, 1, 1, 0}, {9, 0, 0, 1, 1, 0}};
    CConstellationLayer layer;
    for (const Case& c : cases) {
        layer.SetLevel(c.level);
        EXPECT_EQ(layer.ConFigureVisible, c.figures) << c.level;
        EXPECT_EQ(layer.ConNameVisible, c.names) << c.level;
        EXPECT_EQ(layer.ConBoundaryVisible, c.boundaries) << c.level;
        EXPECT_EQ(layer.CornerNamesShown, c.corners) << c.level;
        EXPECT_EQ(layer.NamesAbbreviated, c.abbreviated) << c.level;
    }
    // A range of -1..-1 switches a kind off at every level.
    layer.ConstellationLevelFigureLow = layer.ConstellationLevelFigureHigh = -1;
    for (int level = 0; level < 10; ++level) {
        layer.SetLevel(level);
        EXPECT_EQ(layer.ConFigureVisible, 0) << level;
    }
}

TEST_F(ConstellationLayerTest, CornerOrderFromTheProfileAndBack) {
    WriteProfileInt("Constellations", "CornerLabel", 123);  // digits 3, 2, 1, 0: lower right first
    WriteProfileInt("Constellations", "CornerNameAbbrev", 5);
    CConstellationLayer layer;
    EXPECT_EQ(layer.CornerOrder, (std::array<int16_t, 4>{3, 2, 1, 0}));
    layer.CornerOrder = {1, 3, 0, 2};
    layer.SaveSettings();
    EXPECT_EQ(GetProfileInt("Constellations", "CornerLabel", 0), 2 * 1000 + 0 * 100 + 3 * 10 + 1);
    EXPECT_EQ(GetProfileInt("Constellations", "CornerNameAbbrev", 9), 1);
}

TEST_F(ConstellationLayerTest, MapFileBlockRoundTripAndOlderVersions) {
    CConstellationLayer written;
    written.ConFigureVisible = 0;
    written.ConNameVisible = 1;
    written.ConBoundaryVisible = 1;
    written.ConstellationLevelAbbrev = 5;
    written.ConstellationLevelBoundaryLow = 1;
    written.ConstellationLevelBoundaryHigh = 8;
    written.ConstellationLevelFigureLow = -1;
    written.ConstellationLevelFigureHigh = -1;
    written.ConstellationLevelNameLow = 2;
    written.ConstellationLevelNameHigh = 7;
    written.NamesAbbreviated = 1;
    written.CornerNameAbbrev = 1;
    written.CornerNamesShown = 1;
    written.LevelCornerNameLow = 3;
    written.LevelCornerNameHigh = 6;
    written.CornerOrder = {3, 1, 2, 0};
    CBinaryWriter out;
    written.WriteMapFile(out);
    ASSERT_EQ(out.Bytes().size(), 38u);  // 19 16-bit values

    CConstellationLayer read;
    CBinaryReader in(out.Bytes());
    read.ReadMapFile(in, 11);
    EXPECT_TRUE(in.AtEnd());
    CBinaryWriter again;
    read.WriteMapFile(again);
    EXPECT_EQ(again.Bytes(), out.Bytes());
    EXPECT_EQ(read.CornerOrder, written.CornerOrder);
    EXPECT_EQ(read.ConstellationLevelFigureLow, -1);

    // Version 4: the three shown flags only; the levels keep the profile's values.
    CBinaryWriter v4;
    for (int16_t v : {1, 0, 1})
        v4.WriteI16(v);
    CConstellationLayer old;
    CBinaryReader in4(v4.Bytes());
    old.ReadMapFile(in4, 4);
    EXPECT_TRUE(in4.AtEnd());
    EXPECT_EQ(old.ConNameVisible, 0);
    EXPECT_EQ(old.ConBoundaryVisible, 1);
    EXPECT_EQ(old.ConstellationLevelBoundaryLow, 2);
    EXPECT_EQ(old.CornerOrder, (std::array<int16_t, 4>{0, 1, 2, 3}));
    // Version 3: two obsolete fields after the flags, skipped.
    CBinaryWriter v3;
    for (int16_t v : {0, 1, 0, 77, 78})
        v3.WriteI16(v);
    CBinaryReader in3(v3.Bytes());
    old.ReadMapFile(in3, 3);
    EXPECT_TRUE(in3.AtEnd());
    EXPECT_EQ(old.ConFigureVisible, 0);
    EXPECT_EQ(old.ConNameVisible, 1);
    // A block cut short throws for the file reader to report.
    std::vector<uint8_t> cut = out.Bytes();
    cut.resize(20);
    CBinaryReader shortIn(cut);
    EXPECT_THROW(read.ReadMapFile(shortIn, 11), CFileFormatError);
}

TEST_F(ConstellationLayerTest, ProjectionKeepsPlanePositionsAndFollowsTheProjection) {
    auto observer = ObserverAt(2026, 3, 1);
    CMapProjection p = ChartAt(*observer, 85.0, 5.0, 20.0);
    CConstellations c;
    c.Figures = {{0.0, 0.0, 0.1, 0.05, kFigureSolid}, {0.1, 0.05, 0.12, -0.02, kFigureDotted}};
    c.Names = {{-0.1, 0.1, 60}};
    c.Boundaries = {{0.0, 0.1, 0}, {0.05, 0.1, 1}};
    CConstellationLayer layer;
    layer.ProjectNames(c, p);
    layer.ProjectBoundaries(c, p);
    layer.ProjectFigures(c, p);
    ASSERT_EQ(layer.ProjectedFigures().size(), 2u);
    ASSERT_EQ(layer.ProjectedNames().size(), 1u);
    ASSERT_EQ(layer.ProjectedBoundaries().size(), 2u);
    EXPECT_EQ(layer.ProjectedFigures()[1].Type, kFigureDotted);
    EXPECT_EQ(layer.ProjectedNames()[0].Index, 60);
    EXPECT_EQ(layer.ProjectedBoundaries()[1].Pen, 1);
    // The centre of the plane is the chart's centre pixel.
    EXPECT_EQ(layer.ProjectedFigures()[0].PX1, p.m_CentreX);
    EXPECT_EQ(layer.ProjectedFigures()[0].PY1, p.m_CentreY);
    // A turn of the chart: every list gets the pixels of its stored plane positions.
    p.Rotate(30);
    layer.Reproject(p);
    int px = 0, py = 0;
    p.PlaneToScreen(0.12, -0.02, px, py);
    EXPECT_EQ(layer.ProjectedFigures()[1].PX2, px);
    EXPECT_EQ(layer.ProjectedFigures()[1].PY2, py);
    p.PlaneToScreen(-0.1, 0.1, px, py);
    EXPECT_EQ(layer.ProjectedNames()[0].PX, px);
    p.PlaneToScreen(0.05, 0.1, px, py);
    EXPECT_EQ(layer.ProjectedBoundaries()[1].PY, py);
    layer.ClearProjected();
    EXPECT_TRUE(layer.ProjectedFigures().empty() && layer.ProjectedNames().empty() &&
                layer.ProjectedBoundaries().empty());
}

TEST_F(ConstellationLayerTest, CornerNamesOncePerConstellationInTheCornerOrder) {
    auto observer = ObserverAt(2026, 3, 1);
    CConstellationLayer layer;
    // A 1-degree chart deep inside Hydra (its name anchor): every corner lies
    // in Hydra, which is named once, at the first corner of the order.
    CMapProjection inside = ChartAt(*observer, 134.7, -4.1, 0.5, 800, 600);
    for (const auto& [order, corner] :
         {std::pair{std::array<int16_t, 4>{0, 1, 2, 3}, 0}, {{3, 2, 1, 0}, 3}}) {
        layer.CornerOrder = order;
        const std::vector<CornerLabel> labels = layer.CornerNames(inside, 96, 96);
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0].Corner, corner);
        EXPECT_EQ(labels[0].Index, 41);  // Hya
        // A tenth of an inch inside the corner.
        EXPECT_EQ(labels[0].X, corner == 0 ? inside.m_Rect.left + 9 : inside.m_Rect.right - 9);
        EXPECT_EQ(labels[0].Y, corner == 0 ? inside.m_Rect.top + 9 : inside.m_Rect.bottom - 9);
    }
    // A chart across the boundary of Orion and Taurus near Betelgeuse: each corner is named by
    // the chart's constellation lookup of its place.
    layer.CornerOrder = {0, 1, 2, 3};
    CMapProjection across = ChartAt(*observer, 86.5, 17.0, 6.0, 800, 600);
    const std::vector<CornerLabel> labels = layer.CornerNames(across, 96, 96);
    ASSERT_GE(labels.size(), 2u);
    for (const CornerLabel& label : labels) {
        double x = 0, y = 0, ra = 0, dec = 0;
        across.ScreenToPlane(label.X, label.Y, x, y);
        across.PlaneToSky(x, y, ra, dec);
        EXPECT_EQ(label.Index, ConstellationFromPosition(ra / kDeg, dec / kDeg, 2451545.0));
    }
    EXPECT_NE(labels[0].Index, labels[1].Index);
}

TEST_F(ConstellationLayerTest, NameTextAndModeColours) {
    const std::vector<std::string> names = {"Andromeda", "Antlia"};
    EXPECT_EQ(CConstellationLayer::NameText(1, false, names), "Antlia");
    EXPECT_EQ(CConstellationLayer::NameText(1, true, names), "Ant");
    // The full-name table may be empty (no constnam.dat): nothing to draw.
    EXPECT_EQ(CConstellationLayer::NameText(60, false, names), "");
    EXPECT_EQ(CConstellationLayer::NameText(-1, true, names), "");
    const ColourEntry entry{1, RGBColour(10, 20, 30), kPenDash, 2};
    EXPECT_EQ(CConstellationLayer::ModeColour(entry, kColourModeNormal), RGBColour(10, 20, 30));
    EXPECT_EQ(CConstellationLayer::ModeColour(entry, kColourModeMono), RGBColour(0, 0, 0));
    EXPECT_EQ(CConstellationLayer::ModeColour(entry, kColourModeRed), RGBColour(255, 0, 0));
}

TEST_F(ConstellationLayerTest, BoundaryRunsSplitAtPenZeroAndAtTheRunLimit) {
    auto observer = ObserverAt(2026, 3, 1);
    const CMapProjection p = ChartAt(*observer, 85.0, 5.0, 20.0);
    CConstellations c;
    c.Boundaries.push_back({0.0, 0.0, 0});  // a lone start: no run
    c.Boundaries.push_back({0.0, 0.01, 0});
    c.Boundaries.push_back({0.01, 0.01, 1});
    c.Boundaries.push_back({0.0, 0.0, 0});
    for (int i = 1; i < 2500; ++i)
        c.Boundaries.push_back({i * 1e-5, 0.0, 1});
    CConstellationLayer layer;
    layer.ProjectBoundaries(c, p);
    const auto runs = layer.BoundaryRuns();
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].size(), 2u);
    // 2500 points in runs of at most 1000, each going on from the last point of the one before.
    EXPECT_EQ(runs[1].size(), 1000u);
    EXPECT_EQ(runs[2].size(), 1000u);
    EXPECT_EQ(runs[3].size(), 2500u - 1000u - 999u + 1u);
    EXPECT_EQ(runs[2].front().x, runs[1].back().x);
    EXPECT_EQ(runs[3].front().x, runs[2].back().x);
}

}  // namespace
