// The constellation figures: the figure table file, and the figure lines computed between the
// star catalogue's figure stars, clipped to the chart's window and bent along their great circles.
#include "ConstellationWriters.h"
#include "Constellations.h"
#include "SkyPlane.h"
#include "StarCatalog.h"
#include "StarChartFixture.h"
#include "TestAngles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {
constexpr double kPlaneTol = 1e-9;  // plane units; positions computed twice the same way

class ConstellationFigures : public StarChartTest {
protected:
    void SetUp() override {
        StarChartTest::SetUp();
        FreeConstellationFigures();
        savedBeep = CStarCatalog::MissingFigureStarBeep;
        CStarCatalog::MissingFigureStarBeep = [this] { ++beeps; };
        observer = ObserverAt(2026, 3, 1);
        // Stars 0-3 a few degrees apart, 4 and 5 a few arcminutes apart, 6 and 7 far apart on one
        // parallel (J2000 degrees).
        sky = WriteSky(m_root, {{84.0, 10.0, 300},
                                {86.0, 10.0, 300},
                                {86.0, 12.5, 300},
                                {85.0, 11.0, 300},
                                {84.8, 9.8, 300},
                                {85.2, 10.2, 300},
                                {20.0, 40.0, 300},
                                {70.0, 40.0, 300}});
    }
    void TearDown() override {
        CStarCatalog::MissingFigureStarBeep = savedBeep;
        FreeConstellationFigures();
        StarChartTest::TearDown();
    }

    // The figure table's reference to star i of the sky.
    FigureStarRef Ref(int i) const {
        const Tycho2Id id = sky.ids[static_cast<size_t>(i)];
        for (size_t r = 0; r < sky.records.size(); ++r)
            if (sky.records[r].Id() == id) return {id, static_cast<int32_t>(r)};
        ADD_FAILURE() << "no record of star " << i;
        return {};
    }
    void WriteTable(const std::vector<int>& stars, const std::vector<std::pair<uint16_t, Tycho2Id>>& lines) {
        std::vector<FigureStarRef> refs;
        for (int i : stars)
            refs.push_back(Ref(i));
        std::sort(refs.begin(), refs.end(), [](auto& a, auto& b) { return a.Id < b.Id; });
        std::vector<ConstellationFigureLine> records;
        for (const auto& [type, id] : lines)
            records.push_back({type, id});
        std::string error;
        ASSERT_TRUE(WriteConstellationFigures(m_root, refs, records, &error)) << error;
    }
    Tycho2Id Id(int i) const { return sky.ids[static_cast<size_t>(i)]; }

    // The computed figures between the stars (a J2000 chart about raDeg, decDeg).
    std::vector<ConstellationFigureSegment> Compute(double raDeg, double decDeg, double fieldDeg) {
        projection = ChartAt(*observer, raDeg, decDeg, fieldDeg);
        CConstellations c;
        c.ComputeFigures(*observer, catalog, projection, nullptr, 0);
        EXPECT_EQ(c.FiguresComputed, 1);
        return c.Figures;
    }
    SkyPlanePoint PlaneOf(int i) const {
        FigureStarEntry e;
        EXPECT_TRUE(const_cast<CStarCatalog&>(catalog).FindFigureStar(Id(i), e));
        return CSkyPlane(projection).ProjectRADec(e.RA, e.Dec);
    }

    std::function<void()> savedBeep;
    int beeps = 0;
    std::unique_ptr<CObserverDoc> observer;
    WrittenSky sky;
    CStarCatalog catalog;
    CMapProjection projection = CMapProjection(1, 0, 0, 45.0);
};

// The segments of one figure line, in order: they join end to start, from the first star to the
// second, all of one type.
void ExpectLine(const std::vector<ConstellationFigureSegment>& segments, size_t first, size_t count,
                const SkyPlanePoint& from, const SkyPlanePoint& to, uint8_t type) {
    ASSERT_LE(first + count, segments.size());
    EXPECT_NEAR(segments[first].X1, from.X, kPlaneTol);
    EXPECT_NEAR(segments[first].Y1, from.Y, kPlaneTol);
    for (size_t i = first; i < first + count; ++i) {
        EXPECT_EQ(segments[i].Type, type) << i;
        if (i > first) {
            EXPECT_EQ(segments[i].X1, segments[i - 1].X2) << i;
            EXPECT_EQ(segments[i].Y1, segments[i - 1].Y2) << i;
        }
    }
    EXPECT_NEAR(segments[first + count - 1].X2, to.X, kPlaneTol);
    EXPECT_NEAR(segments[first + count - 1].Y2, to.Y, kPlaneTol);
}

TEST_F(ConstellationFigures, LinesOfTheTableBetweenTheStarsTypesKeptOthersIgnored) {
    // Move to 0, solid to 1, dotted to 2, a record of type 7 (ignored: it neither draws nor
    // changes the previous star), then solid to 0: that line joins star 2, the last star found
    // before the ignored record, to star 0.
    WriteTable({0, 1, 2}, {{kFigureMove, Id(0)},
                           {kFigureSolid, Id(1)},
                           {kFigureDotted, Id(2)},
                           {7, Id(1)},
                           {kFigureSolid, Id(0)}});
    const auto segments = Compute(85.0, 11.0, 10.0);
    // Arcs of 1.97, 2.5 and 3.2 degrees: pieces of at most one degree.
    ASSERT_EQ(segments.size(), 2u + 3u + 4u);
    ExpectLine(segments, 0, 2, PlaneOf(0), PlaneOf(1), kFigureSolid);
    ExpectLine(segments, 2, 3, PlaneOf(1), PlaneOf(2), kFigureDotted);
    ExpectLine(segments, 5, 4, PlaneOf(2), PlaneOf(0), kFigureSolid);
    EXPECT_EQ(beeps, 0);
    EXPECT_TRUE(ConstellationFigureTable.Loaded);
    EXPECT_EQ(ConstellationFigureTable.Lines.size(), 5u);
}

TEST_F(ConstellationFigures, LineToOrFromAMissingStarIsSkipped) {
    // Star 3 is not in the table's star list, so the catalogue does not hold it: the lines to it
    // and from it are skipped (not drawn from the last star found), and the system beeps.
    WriteTable({0, 1, 2},
               {{kFigureMove, Id(0)}, {kFigureSolid, Id(3)}, {kFigureSolid, Id(1)}, {kFigureSolid, Id(2)}});
    const auto segments = Compute(85.0, 11.0, 10.0);
    ASSERT_EQ(segments.size(), 3u);
    ExpectLine(segments, 0, 3, PlaneOf(1), PlaneOf(2), kFigureSolid);
    EXPECT_EQ(beeps, 1);
}

TEST_F(ConstellationFigures, LineCrossingTheWindowWithBothEndsOutsideIsDrawn) {
    // Stars 4 and 5 lie beyond opposite corners of a chart of 0.05-degree field about (85, 10)
    // (its window, the square of the covering radius, reaches 0.1 degree):
    // the line between them crosses the window and is drawn from edge to edge.
    WriteTable({4, 5}, {{kFigureMove, Id(4)}, {kFigureSolid, Id(5)}});
    const auto segments = Compute(85.0, 10.0, 0.05);
    const CSkyPlane plane(projection);
    ASSERT_FALSE(plane.InView(PlaneOf(4)));
    ASSERT_FALSE(plane.InView(PlaneOf(5)));
    ASSERT_EQ(segments.size(), 1u);
    const double h = plane.HalfSize();
    const auto& s = segments[0];
    auto onEdge = [h](double x, double y) {
        return std::fabs(std::fabs(x) - h) < 1e-12 || std::fabs(std::fabs(y) - h) < 1e-12;
    };
    EXPECT_TRUE(onEdge(s.X1, s.Y1));
    EXPECT_TRUE(onEdge(s.X2, s.Y2));
    EXPECT_GT(std::hypot(s.X2 - s.X1, s.Y2 - s.Y1), h);  // across the window, not a corner cut
}

TEST_F(ConstellationFigures, LongLineFollowsItsGreatCircle) {
    // A 38-degree line between two stars of Dec +40 on a wide chart: it is cut into pieces of at
    // most a degree whose ends lie on the great circle through the stars (projected back to the
    // sky), which bulges north of their parallel (to Dec 42.8 at its middle: tan dmax = tan 40 /
    // cos 25, Napier's rules).
    WriteTable({6, 7}, {{kFigureMove, Id(6)}, {kFigureSolid, Id(7)}});
    const auto segments = Compute(45.0, 50.0, 60.0);
    auto unit = [](double ra, double dec) {
        return std::array<double, 3>{std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra),
                                     std::sin(dec)};
    };
    const auto a = unit(20 * kDeg, 40 * kDeg), b = unit(70 * kDeg, 40 * kDeg);
    const std::array<double, 3> pole = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                                        a[0] * b[1] - a[1] * b[0]};
    const double arc = std::acos(a[0] * b[0] + a[1] * b[1] + a[2] * b[2]);
    ASSERT_EQ(segments.size(), static_cast<size_t>(std::ceil(arc / kFigureStepRad)));
    double northmost = -1;
    for (const auto& s : segments) {
        double ra = 0, dec = 0;
        projection.PlaneToSky(s.X2, s.Y2, ra, dec);
        const auto p = unit(ra, dec);
        constexpr double kOnCircleTol = 1e-9;  // radians; star places carry no motion (zero proper motion)
        EXPECT_NEAR((p[0] * pole[0] + p[1] * pole[1] + p[2] * pole[2]) / std::sin(arc), 0.0, kOnCircleTol);
        northmost = std::max(northmost, dec);
    }
    constexpr double kApexTol = 0.01 * kDeg;  // a piece end lies within half a degree of the apex
    EXPECT_NEAR(northmost, std::atan(std::tan(40 * kDeg) / std::cos(25 * kDeg)), kApexTol);
}

TEST_F(ConstellationFigures, MissingOrDamagedTableGivesNoFigures) {
    EXPECT_FALSE(LoadConstellationFigures());
    EXPECT_TRUE(Compute(85.0, 11.0, 10.0).empty());
    EXPECT_FALSE(ConstellationFigureTable.Loaded);
    // A star count beyond the file's size: refused whole.
    std::vector<uint8_t> bytes = ConstellationFigureBytes({Ref(0)}, {{kFigureMove, Id(0)}});
    bytes[0] = 200;
    WriteRaw("star\\Tycho2\\ConstFig.dat", bytes);
    EXPECT_FALSE(LoadConstellationFigures());
    EXPECT_TRUE(ConstellationFigureTable.Stars.empty() && ConstellationFigureTable.Lines.empty());
    // Stars out of order and a cut last record: the stars are sorted, the part record dropped.
    bytes = ConstellationFigureBytes({Ref(1), Ref(0)}, {{kFigureMove, Id(0)}, {kFigureSolid, Id(1)}});
    bytes.resize(bytes.size() - 3);
    WriteRaw("star\\Tycho2\\ConstFig.dat", bytes);
    ASSERT_TRUE(LoadConstellationFigures());
    ASSERT_EQ(ConstellationFigureTable.Stars.size(), 2u);
    EXPECT_LT(ConstellationFigureTable.Stars[0].Id, ConstellationFigureTable.Stars[1].Id);
    EXPECT_EQ(ConstellationFigureTable.Lines.size(), 1u);
    // Loaded once: a changed file is not read again until the table is freed.
    WriteRaw("star\\Tycho2\\ConstFig.dat", ConstellationFigureBytes({}, {}));
    EXPECT_TRUE(LoadConstellationFigures());
    EXPECT_EQ(ConstellationFigureTable.Stars.size(), 2u);
    FreeConstellationFigures();
    EXPECT_TRUE(LoadConstellationFigures());
    EXPECT_TRUE(ConstellationFigureTable.Stars.empty());
}

}  // namespace
