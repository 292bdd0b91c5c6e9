// The world map's latitude/longitude grid: its interval rules, labels, the loops that stop at the
// first invisible line, the far-side breaks and the clipping, and its map-file block.
#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "LatLongGrid.h"
#include "TestAngles.h"
#include "WorldProjection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

CWorldProjection View(double latDeg, double lonWestDeg, double halfField, int width = 600, int height = 600) {
    CWorldProjection p;
    p.m_CentreLat = latDeg * kDeg;
    p.m_CentreLong = lonWestDeg * kDeg;
    p.m_HalfField = halfField;
    DeviceMetrics dc;
    const DeviceRect r{0, 0, width, height};
    p.SetupDevice(dc, r, r, 0);
    return p;
}

std::set<int> LabelValues(const CLatLongGrid& g, int kind) {
    std::set<int> values;
    for (const GridPlanePoint& p : g.m_Labels)
        if (GridLabelKind(p.code) == kind) values.insert(GridLabelValue(p.code));
    return values;
}

TEST(LatLongGridTest, LabelTexts) {
    const struct {
        int kind, value;
        const char* text;
    } cases[] = {
        {kLongitudeLabel, 190, "170\u00b0E"}, {kLongitudeLabel, 180, "180\u00b0W"},
        {kLongitudeLabel, 0, "0\u00b0W"},     {kLongitudeLabel, 355, "5\u00b0E"},
        {kLatitudeLabel, -30, "-30\u00b0"},   {kLatitudeLabel, 45, "45\u00b0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LatLongLabelText(c.kind, c.value), c.text) << c.kind << " " << c.value;
}

TEST(LatLongGridTest, AutomaticAndManualIntervals) {
    // Square windows centred on the equator: view radius r = 2 atan(sqrt 2 tan(F / 2)), longitude
    // span T = 2 r there.
    const struct {
        double halfField;
        int lat, latStep, lon, lonStep;
    } cases[] = {
        {2, 1, 1, 1, 1},     // r 2.8, T 5.7
        {5, 2, 1, 2, 1},     // r 7.1, T 14.1
        {10, 5, 2, 5, 2},    // r 14.1, T 28.2
        {25, 10, 2, 15, 5},  // r 34.8, T 69.7
        {35, 15, 5, 15, 5},  // r 48.1, T 96.1
        {60, 30, 5, 30, 5},  // reaches the poles
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.halfField);
        CLatLongGrid g;
        const CLatLongGrid::Intervals i = g.ChooseIntervals(View(0, 0, c.halfField));
        EXPECT_EQ(i.latInterval, c.lat);
        EXPECT_EQ(i.latStep, c.latStep);
        EXPECT_EQ(i.longInterval, c.lon);
        EXPECT_EQ(i.longStep, c.lonStep);
    }
    // The default view: a radius beyond 45 degrees, and the pole within reach.
    CLatLongGrid g;
    const CLatLongGrid::Intervals d = g.ChooseIntervals(View(53, 2.25, 45, 800, 600));
    EXPECT_TRUE(d.latInterval == 15 || d.latInterval == 30);
    EXPECT_EQ(d.longInterval, 30);
    // Manual: samples every fifth of the interval, at least every degree.
    g.Method = 1;
    g.LatInterval = 7;
    g.LongInterval = 20;
    const CLatLongGrid::Intervals m = g.ChooseIntervals(View(0, 0, 10));
    EXPECT_EQ(m.latInterval, 7);
    EXPECT_EQ(m.latStep, 1);
    EXPECT_EQ(m.longInterval, 20);
    EXPECT_EQ(m.longStep, 4);
}

TEST(LatLongGridTest, LinesStopAtTheFirstInvisibleOne) {
    // 10 degree half field on the equator at 0: parallels every 5 degrees to +-10 and meridians
    // every 5 degrees to +-10 are in the square; the next ones are not, and end the loops.
    CLatLongGrid g;
    const CWorldProjection view = View(0, 0, 10);
    g.Compute(view);
    EXPECT_EQ(LabelValues(g, kLatitudeLabel), (std::set<int>{-10, -5, 0, 5, 10}));
    EXPECT_EQ(LabelValues(g, kLongitudeLabel), (std::set<int>{0, 5, 10, 350, 355}));
    // Every line is drawn inside the square (a move may start outside it); the first is a move.
    const double L = view.PlaneLimit();
    ASSERT_FALSE(g.m_Lines.empty());
    EXPECT_EQ(g.m_Lines.front().code, kPenMove);
    for (size_t i = 1; i < g.m_Lines.size(); ++i) {
        const GridPlanePoint& p = g.m_Lines[i];
        if (p.code != kPenDraw) continue;
        const GridPlanePoint& from = g.m_Lines[i - 1];
        EXPECT_LE(std::fabs(from.x), L + 1e-12);
        EXPECT_LE(std::fabs(from.y), L + 1e-12);
        EXPECT_LE(std::fabs(p.x), L + 1e-12);
        EXPECT_LE(std::fabs(p.y), L + 1e-12);
    }
    // A line that leaves the square ends on its edge.
    int onEdge = 0;
    for (size_t i = 1; i < g.m_Lines.size(); ++i)
        if (g.m_Lines[i].code == kPenDraw && (std::fabs(std::fabs(g.m_Lines[i].x) - L) < 1e-12 ||
                                              std::fabs(std::fabs(g.m_Lines[i].y) - L) < 1e-12))
            ++onEdge;
    EXPECT_GE(onEdge, 10);
    // Computed once until the flag is cleared.
    const size_t n = g.m_Lines.size();
    g.Compute(View(40, 40, 30));
    EXPECT_EQ(g.m_Lines.size(), n);
}

TEST(LatLongGridTest, FarSideBreaksLinesAndCentrePastThePole) {
    // A hemisphere view: meridians pass behind the Earth; each piece starts with a move.
    CLatLongGrid g;
    g.Compute(View(0, 0, 90, 1200, 600));
    int moves = 0;
    for (const GridPlanePoint& p : g.m_Lines)
        moves += p.code == kPenMove;
    EXPECT_GT(moves, 12);
    EXPECT_TRUE(LabelValues(g, kLatitudeLabel).count(-60)) << "southern labels carry the sign";

    // Scrolled up past the pole: the centre at 95 degrees is 85 degrees on the far meridian, and the
    // grid starts there rather than drawing nothing.
    CLatLongGrid over;
    over.Compute(View(95, 10, 8));
    EXPECT_FALSE(over.m_Lines.empty());
    EXPECT_TRUE(LabelValues(over, kLatitudeLabel).count(80) || LabelValues(over, kLatitudeLabel).count(85));
}

TEST(LatLongGridTest, MapFileBlockAndRanges) {
    CLatLongGrid g;
    g.LabelVisible = false;
    g.Method = 1;
    g.LongInterval = 45;
    g.LatInterval = 20;
    CBinaryWriter w;
    g.WriteMapFile(w);
    ASSERT_EQ(w.Size(), 8u);
    CLatLongGrid r;
    CBinaryReader reader(w.Bytes());
    r.ReadMapFile(reader);
    EXPECT_FALSE(r.LabelVisible);
    EXPECT_EQ(r.Method, 1);
    EXPECT_EQ(r.LongInterval, 45);
    EXPECT_EQ(r.LatInterval, 20);
    // Intervals outside the dialog's ranges (0 would never end the loops) are brought into them;
    // a label switch other than 1 hides the labels.
    const int16_t values[][4] = {{2, 1, 0, 0}, {1, 1, -5, 500}, {1, 1, 181, 91}};
    const int16_t expected[][2] = {{1, 1}, {1, 90}, {180, 90}};
    for (int i = 0; i < 3; ++i) {
        CBinaryWriter b;
        for (int16_t v : values[i])
            b.WriteI16(v);
        CBinaryReader br(b.Bytes());
        CLatLongGrid c;
        c.ReadMapFile(br);
        EXPECT_EQ(c.LabelVisible, values[i][0] == 1);
        EXPECT_EQ(c.LongInterval, expected[i][0]);
        EXPECT_EQ(c.LatInterval, expected[i][1]);
        c.Compute(View(0, 0, 45));  // ends
        EXPECT_FALSE(c.m_Lines.empty());
    }
}

}  // namespace
