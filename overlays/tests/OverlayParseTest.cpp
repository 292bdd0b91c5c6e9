// Overlay files parsed onto the chart's plane: positions and their forms, the short way across
// 0h, epochs against ERFA's IAU 1976 precession, texts in front of and behind the observer,
// definitions and selections, clipping at the field's edge, levels, and lines that do not read.
#include "CommaLocale.h"
#include "OverlayFile.h"
#include "OverlayTestSupport.h"
#include "SkyPlane.h"
#include "TestEnvironment.h"

#include <erfa.h>

#include <cmath>
#include <fstream>

#include <gtest/gtest.h>

namespace {

// Plane units: a milliarcsecond near the centre of the plane (k is about 1 there).
constexpr double kMasPlane = 4.8481368e-9;
constexpr double kPlaneTol = 1e-12;

class OverlayParse : public ::testing::Test {
protected:
    void SetUp() override { observer = TestObserver(); }

    // The set parsed for a chart about (raDeg, decDeg) with a half height of fieldDeg.
    COverlaySet Parse(const std::string& text, double raDeg = 0, double decDeg = 0, double fieldDeg = 30) {
        COverlaySet set;
        set.SetProjection(ChartAbout(*observer, raDeg, decDeg, fieldDeg));
        set.ParseText(text, *observer);
        return set;
    }
    std::vector<int> Codes(const COverlaySet& set) const {
        std::vector<int> codes;
        for (const OverlayItem& i : set.Items)
            codes.push_back(i.code);
        return codes;
    }
    std::unique_ptr<CObserverDoc> observer;
};

TEST_F(OverlayParse, PositionsInTheirThreeForms) {
    // Each form names the same place: the plane position of the first line.
    const CMapProjection chart = ChartAbout(*observer, 20, 10, 30);
    const CSkyPlane plane(chart);
    const struct {
        const char* line;
        double raHours, decDeg;
    } cases[] = {
        {"move 1.5, 12.25", 1.5, 12.25},
        {"move 1 30, 12 15", 1.5, 12.25},
        {"move 1 29 60, 12 14 60", 1.5, 12.25},
        {"move\t1 30.0 ,\t-0 30", 1.5, -0.5},  // the sign belongs to the whole declination
        {"MOVE 01 30, -12 15 0", 1.5, -12.25},
        {"move +1.5, +12.25", 1.5, 12.25},
        {"move 23 59 59.999, 89 59 59.9", 23.99999972, 89.99997222},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const COverlaySet set = Parse(c.line, 20, 10, 30);
        ASSERT_EQ(set.Items.size(), 1u);
        const SkyPlanePoint p = plane.ProjectRADec(c.raHours * 15 * kTestDeg, c.decDeg * kTestDeg);
        EXPECT_NEAR(set.Items[0].x, p.X, 1e-9);
        EXPECT_NEAR(set.Items[0].y, p.Y, 1e-9);
        EXPECT_EQ(set.Items[0].code, kOverlayMove);
    }
}

TEST_F(OverlayParse, DrawGoesTheShortWayAcross0hInSteps) {
    // 23h50m to 0h10m: dRA = 20 minutes of time = 0.0873 rad, trunc(0.0873 / 0.017 + 1) = 6 steps,
    // equal in right ascension, the last one at 0h10m.
    const COverlaySet set = Parse("move 23 50, 10\ndraw 0 10, 12\n", 0, 10, 30);
    ASSERT_EQ(Codes(set), (std::vector<int>{0, 1, 1, 1, 1, 1, 1}));
    const CSkyPlane plane(ChartAbout(*observer, 0, 10, 30));
    for (int i = 1; i <= 6; ++i) {
        const double raHours = 23.0 + 50.0 / 60 + (20.0 / 60) * i / 6;
        const SkyPlanePoint p = plane.ProjectRADec(raHours * 15 * kTestDeg, (10.0 + 2.0 * i / 6) * kTestDeg);
        EXPECT_NEAR(set.Items[static_cast<size_t>(i)].x, p.X, 1e-9) << i;
        EXPECT_NEAR(set.Items[static_cast<size_t>(i)].y, p.Y, 1e-9) << i;
    }
    // A draw along a meridian is one step.
    EXPECT_EQ(Parse("move 0, 0\ndraw 0, 20\n").Items.size(), 2u);
}

TEST_F(OverlayParse, EpochsPrecessOnlyTheCoordinatesBetweenThem) {
    // Three positions: before, under B1950 and after J2000. Only the middle one is precessed,
    // from B1950 (JD 2433282.4235) to J2000. Oracle: ERFA's IAU 1976 precession matrix from J2000
    // to the epoch (eraPmat76), applied transposed; agreement within 1 mas.
    const std::string text =
        "move 5 35 17.3, -5 23 28\n"
        "epoch B1950.0\n"
        "move 5 35 17.3, -5 23 28\n"
        "epoch J2000\n"
        "move 5 35 17.3, -5 23 28\n";
    const CMapProjection chart = ChartAbout(*observer, 83.8, -5.4, 5);
    COverlaySet set;
    set.SetProjection(chart);
    set.ParseText(text, *observer);
    ASSERT_EQ(set.Items.size(), 3u);
    const double ra = (5 + 35 / 60.0 + 17.3 / 3600) * 15 * kTestDeg;
    const double dec = -(5 + 23 / 60.0 + 28 / 3600.0) * kTestDeg;
    const CSkyPlane plane(chart);
    const SkyPlanePoint same = plane.ProjectRADec(ra, dec);

    double rp[3][3];
    eraPmat76(2433282.4235, 0.0, rp);
    double v[3], w[3];
    eraS2c(ra, dec, v);
    eraTrxp(rp, v, w);
    double ra2000 = 0, dec2000 = 0;
    eraC2s(w, &ra2000, &dec2000);
    const SkyPlanePoint precessed = plane.ProjectRADec(eraAnp(ra2000), dec2000);

    EXPECT_NEAR(set.Items[0].x, same.X, kPlaneTol);
    EXPECT_NEAR(set.Items[0].y, same.Y, kPlaneTol);
    EXPECT_NEAR(set.Items[1].x, precessed.X, kMasPlane);
    EXPECT_NEAR(set.Items[1].y, precessed.Y, kMasPlane);
    EXPECT_GT(std::hypot(set.Items[1].x - same.X, set.Items[1].y - same.Y), 100 * kMasPlane * 1000)
        << "fifty years of precession moved it";
    EXPECT_NEAR(set.Items[2].x, same.X, kPlaneTol);
    EXPECT_NEAR(set.Items[2].y, same.Y, kPlaneTol);

    // An epoch that is not B or J, or does not read, changes nothing; each file starts in J2000.
    COverlaySet next;
    next.SetProjection(chart);
    next.ParseText("epoch B1950\nepoch X2000\nepoch Jabc\nmove 5 35 17.3, -5 23 28\n", *observer);
    next.ParseText("move 5 35 17.3, -5 23 28\n", *observer);
    ASSERT_EQ(next.Items.size(), 2u);
    EXPECT_NEAR(next.Items[0].x, precessed.X, kMasPlane);
    EXPECT_NEAR(next.Items[1].x, same.X, kPlaneTol);
}

TEST_F(OverlayParse, TextsOnTheChartOnly) {
    // A chart about (0, 0) with a half height of 90 degrees on a square window: the window reaches
    // about 110 degrees from the centre, so a place 100 degrees away has its plane position inside
    // the window but lies behind the observer (cos c = -0.17 < -0.09) and is dropped; one 94
    // degrees away (cos c = -0.07) is kept.
    COverlaySet set;
    const CMapProjection chart = ChartAbout(*observer, 0, 0, 90, 600, 600);
    set.SetProjection(chart);
    double x = 0, y = 0;
    ASSERT_FALSE(set.ProjectPoint(100 * kTestDeg, 0, x, y));
    ASSERT_LT(std::fabs(x), CSkyPlane(chart).HalfSize());
    set.ParseText("text 6 40, 0, behind\ntext 6 16, 0,  Kept text  \ntext 1, 2\n", *observer);
    ASSERT_EQ(set.Items.size(), 1u);
    EXPECT_EQ(set.Items[0].code, kOverlayText);
    ASSERT_EQ(set.Texts.size(), 1u);
    EXPECT_EQ(set.Texts[0], "Kept text");
    // The rest of the line after the second comma, commas and all, in the file's own bytes.
    const COverlaySet cp1252 = Parse("text 0, 0, Alnitak, \xe6 Ori\n");
    ASSERT_EQ(cp1252.Texts.size(), 1u);
    EXPECT_EQ(cp1252.Texts[0], "Alnitak, \xe6 Ori");
}

TEST_F(OverlayParse, AlignmentsAndSelections) {
    const struct {
        const char* line;
        int index;
    } aligns[] = {
        {"select textalign right", 3 * 16 + 2},
        {"select textalign left, top", 1 * 16 + 1},
        {"select textalign centre, bottom", 2 * 16 + 3},
        {"select textalign center, center", 2 * 16 + 2},
        {"select textalign middle, wherever", 2 * 16 + 2},
        {"SELECT TEXTALIGN Left, Bottom", 1 * 16 + 3},
    };
    for (const auto& a : aligns) {
        const COverlaySet set = Parse(a.line);
        ASSERT_EQ(set.Items.size(), 1u) << a.line;
        EXPECT_EQ(set.Items[0].code, kOverlayAlign) << a.line;
        EXPECT_EQ(set.Items[0].index, a.index) << a.line;
    }

    const COverlaySet set = Parse(
        "define colour Faint 10,20,30\n"
        "define font labels Times New Roman, 12, 1, 1, yellow, faint\n"
        "define font nosize Helvetica\n"
        "define font second Helvetica, 9\n"
        "define line Bounds dashdot, 3, dkcyan, GREY\n"
        "define line plain\n"
        "define line odd wavy, 2, nosuchcolour\n"
        "select font nosize\n"
        "select font LABELS\n"
        "select font second\n"
        "select line odd\n"
        "select line bounds\n"
        "select line missing\n");
    ASSERT_EQ(set.ColourDefs.size(), 1u);
    EXPECT_EQ(set.ColourDefs[0].first, "faint");
    EXPECT_EQ(set.ColourDefs[0].second, RGBColour(10, 20, 30));
    // A font needs a face and a size: "nosize" adds nothing, nor does its selection.
    ASSERT_EQ(set.FontDefs.size(), 2u);
    const OverlayFontDef& f = set.FontDefs[0];
    EXPECT_EQ(f.name, "labels");
    EXPECT_EQ(f.face, "Times New Roman");
    EXPECT_EQ(f.size, 12);
    EXPECT_EQ(f.bold, 1);
    EXPECT_EQ(f.italic, 1);
    EXPECT_EQ(f.screen, RGBColour(255, 255, 0));
    EXPECT_EQ(f.printer, RGBColour(10, 20, 30));  // a defined colour by its name
    EXPECT_EQ(set.FontDefs[1].screen, RGBColour(255, 255, 255));
    EXPECT_EQ(set.FontDefs[1].printer, RGBColour(0, 0, 0));
    ASSERT_EQ(set.LineDefs.size(), 3u);
    EXPECT_EQ(set.LineDefs[0].style, kPenDashDot);
    EXPECT_EQ(set.LineDefs[0].width, 3);
    EXPECT_EQ(set.LineDefs[0].screen, RGBColour(0, 128, 128));
    EXPECT_EQ(set.LineDefs[0].printer, RGBColour(128, 128, 128));
    EXPECT_EQ(set.LineDefs[1].style, kPenSolid);
    EXPECT_EQ(set.LineDefs[1].width, 0);
    EXPECT_EQ(set.LineDefs[2].style, kPenSolid);                  // an unknown style is solid
    EXPECT_EQ(set.LineDefs[2].screen, RGBColour(255, 255, 255));  // an unknown colour the default
    ASSERT_EQ(set.Items.size(), 4u);
    EXPECT_EQ(set.Items[0].code, kOverlayFont);
    EXPECT_EQ(set.Items[0].index, 0);
    EXPECT_EQ(set.Items[1].index, 1);
    EXPECT_EQ(set.Items[2].code, kOverlayPen);
    EXPECT_EQ(set.Items[2].index, 2);
    EXPECT_EQ(set.Items[3].index, 0);
}

TEST_F(OverlayParse, APolylineThatLeavesTheFieldIsSplit) {
    // A chart about (0, 0), 10 degrees half height on 800 x 600: the window reaches about 16.7
    // degrees along each axis. A line along the equator from -5 to +5 degrees, then out to +40 and
    // back to +5: the run ends at its exit, the part outside is not drawn, and a new run starts at
    // the re-entry, which lies on the window's edge.
    const CMapProjection chart = ChartAbout(*observer, 0, 0, 10);
    const double h = CSkyPlane(chart).HalfSize();
    const COverlaySet set = Parse(
        "move 23 40, 0\n"  // -5 deg
        "draw 0 20, 0\n"   // +5 deg (9 steps)
        "draw 2 40, 0\n"   // +40 deg: leaves
        "draw 0 20, 0\n",  // back to +5: re-enters
        0, 0, 10);
    int runs = 0;
    double maxX = -1;
    for (const OverlayItem& i : set.Items) {
        if (i.code == kOverlayMove) ++runs;
        if (i.code == kOverlayDraw) maxX = std::max(maxX, i.x);
        EXPECT_LE(std::fabs(i.x), h * (1 + 1e-12));
    }
    EXPECT_EQ(runs, 2);
    EXPECT_NEAR(maxX, h, 1e-12) << "both runs end or start on the edge";
    // The second run starts on the edge and ends at +5 degrees.
    const auto second = std::find_if(set.Items.rbegin(), set.Items.rend(),
                                     [](const OverlayItem& i) { return i.code == kOverlayMove; });
    EXPECT_NEAR(second->x, h, 1e-12);
    EXPECT_NEAR(set.Items.back().x, CSkyPlane(chart).ProjectRADec(5 * kTestDeg, 0).X, 1e-12);

    // A segment with both ends outside the field but in front of the observer is drawn over its
    // crossing: a meridian from 20 degrees south to 20 degrees north, one step.
    const COverlaySet crossing = Parse("move 0, -20\ndraw 0, 20\n", 0, 0, 10);
    ASSERT_EQ(Codes(crossing), (std::vector<int>{0, 0, 1}));
    EXPECT_NEAR(crossing.Items[1].y, h, 1e-12);  // plane y grows toward the south
    EXPECT_NEAR(crossing.Items[2].y, -h, 1e-12);
    // The centre's antipode has no place on the plane: nothing is added for it, and no line
    // leaves from it.
    const COverlaySet antipode = Parse("move 12, 0\ndraw 12, 0.5\nmove 0, 0\n", 0, 0, 10);
    EXPECT_EQ(Codes(antipode), (std::vector<int>{0}));
}

TEST_F(OverlayParse, MalformedLinesAreSkippedOneByOne) {
    const COverlaySet set = Parse(
        "; a comment\n"
        "\n"
        "title Anything\n"
        "circle 1, 2, 3\n"
        "move 1 2\n"
        "move abc, 10\n"
        "move 1 2 3 4, 5\n"
        "move 1, \n"
        "move nan, 0\n"
        "text 1, 2\n"
        "define colour x 1,2\n"
        "define colour y 1,b,3\n"
        "define font\n"
        "define line\n"
        "select\n"
        "epoch\n"
        "move 1, 2\r\n"
        "   move 1, 2\n");
    EXPECT_EQ(Codes(set), (std::vector<int>{0, 0}));
    EXPECT_TRUE(set.ColourDefs.empty());

    // Lines are read in pieces of 1022 characters: what follows a long comment's first piece is a
    // line of its own.
    const std::string longComment = ";" + std::string(1021, 'x') + "move 0, 0\n";
    EXPECT_EQ(Codes(Parse(longComment)), (std::vector<int>{0}));
    EXPECT_EQ(Codes(Parse(";" + std::string(1020, 'x') + "move 0, 0\n")), std::vector<int>{});
}

TEST_F(OverlayParse, NumbersIgnoreTheUsersLocale) {
    CScopedCommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << comma.Why();
    const COverlaySet set = Parse("define font f Sans, 12\nmove 0.5, 1.5\n");
    const CSkyPlane plane(ChartAbout(*observer, 0, 0, 30));
    ASSERT_EQ(set.Items.size(), 1u);
    EXPECT_NEAR(set.Items[0].x, plane.ProjectRADec(7.5 * kTestDeg, 1.5 * kTestDeg).X, 1e-12);
    EXPECT_NEAR(set.Items[0].y, plane.ProjectRADec(7.5 * kTestDeg, 1.5 * kTestDeg).Y, 1e-12);
}

// ---- Files and levels ----

std::string WriteOverlay(const std::string& folder, const std::string& name, const std::string& text) {
    const std::string path = folder + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST_F(OverlayParse, ComputeParsesTheActiveFilesInOrder) {
    const std::string folder = MakeScratchFolder("compute");
    // The first file's definitions serve the second; each file starts in J2000; a missing file is
    // skipped silently; an inactive one is not read.
    const std::string first = WriteOverlay(folder, "a.cvo", "define font f Sans, 10\nepoch B1950\n");
    const std::string second = WriteOverlay(folder, "b.cvo", "select font F\r\nmove 0, 0\r\n");
    const std::string inactive = WriteOverlay(folder, "c.cvo", "move 1, 1\n");
    COverlaySet set({{"A", first, -1, -1},
                     {"missing", folder + "/none.cvo", -1, -1},
                     {"B", second, -1, -1},
                     {"C", inactive, -1, -1}});
    for (size_t i = 0; i < 3; ++i)
        set.Entries[i].active = true;
    const CMapProjection chart = ChartAbout(*observer, 0, 0, 30);
    set.Compute(*observer, nullptr, chart);
    ASSERT_EQ(Codes(set), (std::vector<int>{kOverlayFont, kOverlayMove}));
    EXPECT_NEAR(set.Items[1].x, 0, kPlaneTol);
    EXPECT_NEAR(set.Items[1].y, 0, kPlaneTol);
    // A second computation starts afresh rather than adding to the first.
    set.Compute(*observer, nullptr, chart);
    EXPECT_EQ(set.Items.size(), 2u);
    EXPECT_EQ(set.FontDefs.size(), 1u);
}

TEST_F(OverlayParse, LevelsSwitchOnlyOverlaysWithBothLevels) {
    COverlaySet set({{"ranged", "/a.cvo", 2, 5}, {"manual", "/b.cvo", -1, 5}, {"never", "/c.cvo", -1, -1}});
    set.Entries[1].active = true;
    for (int level = 0; level < 10; ++level) {
        set.SetViewLevel(level);
        EXPECT_EQ(set.Entries[0].active, level >= 2 && level <= 5) << level;
        EXPECT_TRUE(set.Entries[1].active) << "the dialog's choice stays";
        EXPECT_FALSE(set.Entries[2].active);
    }

    // The levels dialog's rows: one per overlay after the rows already there, taken back from the
    // front of the list.
    std::vector<CatalogLevelRow> rows(1);
    rows[0].Name = "target list";
    set.FillSelectionList(rows);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1].Name, "ranged");
    EXPECT_EQ(rows[2].Enabled, 1);
    rows.erase(rows.begin());
    rows[0].LevelLow = 7;
    rows[2].Enabled = 1;
    rows.push_back(CatalogLevelRow{"after", 1, 1, 0, 0});
    set.TakeSelection(rows);
    EXPECT_EQ(set.Entries[0].LevelLow, 7);
    EXPECT_TRUE(set.Entries[2].active);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Name, "after");
}

}  // namespace
