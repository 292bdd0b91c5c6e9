// The coordinate grids' lines and labels against independent references: every point a grid
// emits, taken back from the chart's plane through ERFA, lies on its line (IAU 1976 precession
// eraPmat76, the hour-angle conversion eraHd2ae, the obliquity eraObl80, the galactic system
// eraG2icrs); the walks' cases (poles, whole sky, truncation toward zero, narrow fields).
#include "GridTestSupport.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "SkyPlane.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <vector>

using namespace gridtest;

namespace {

constexpr double kOnLine = 1e-9;  // radians: the grid's own arithmetic, far below a pixel

struct ChartCase {
    const char* name;
    double ra, dec, field;  // degrees, of date
};

// A point of a line set that is a point of its line (not where a segment was clipped).
std::vector<GridPlanePoint> LinePoints(const CMapProjection& p, const std::vector<GridPlanePoint>& points,
                                       double slack = 1.0) {
    std::vector<GridPlanePoint> out;
    for (const GridPlanePoint& point : points)
        if (!OnWindowEdge(p, point, slack) && NearTheChart(p, point)) out.push_back(point);
    return out;
}

// Right ascension of date in minutes of time, 0..1440.
double Minutes(double ra) {
    return ra * 720.0 / kPi;
}

}  // namespace

TEST(RADecGrid, EveryPointLiesOnItsParallelOrMeridian) {
    auto doc = MakeObserver();
    const ChartCase cases[] = {
        {"Orion, 10 degrees", 83.8, 1.0, 10.0},
        {"the 0h seam", 0.5, 60.0, 45.0},
        {"narrow", 200.0, -35.0, 2.0},
        {"near the pole", 0.0, 89.5, 20.0},
        {"more than a hemisphere", 100.0, 20.0, 100.0},
        {"a meridian through the antipode", 300.0, -70.0, 60.0},
    };
    for (int method : {0, 1}) {
        for (const ChartCase& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(method);
            const CMapProjection p = ChartAt(*doc, c.ra, c.dec, c.field);
            CRADecGrid grid;
            grid.Method = static_cast<int16_t>(method);
            grid.Interval1 = 90;  // minutes of time
            grid.Interval2 = 15;
            grid.Compute(*doc, p);
            const double raStep = grid.LongitudeStep().step * kPi / 720.0,
                         decStep = grid.LatitudeStep().step * kDeg;
            const std::vector<GridPlanePoint> lines = LinePoints(p, grid.Lines);
            if (method == 0) {
                ASSERT_GT(lines.size(), 10u);
            }
            for (const GridPlanePoint& point : lines) {
                double ra = 0, dec = 0;
                PlaneToDate(*doc, p, point.x, point.y, ra, dec);
                EXPECT_LT(std::min(OffMultiple(dec, decStep), OffMultiple(ra, raStep)), kOnLine)
                    << ra / kDeg << " " << dec / kDeg << " at " << point.x << ", " << point.y;
            }
            for (const GridPlanePoint& point : LinePoints(p, grid.SecondLines)) {
                double ra = 0, dec = 0;
                PlaneToDate(*doc, p, point.x, point.y, ra, dec);
                EXPECT_LT(std::fabs(dec), kOnLine);
            }
            // A label stands on its own value: RA labels on a parallel, declination labels on a
            // meridian.
            for (const auto* labels : {&grid.Labels, &grid.SecondLabels}) {
                for (const GridPlanePoint& label : *labels) {
                    double ra = 0, dec = 0;
                    PlaneToDate(*doc, p, label.x, label.y, ra, dec);
                    const int kind = GridLabelKind(label.code), value = GridLabelValue(label.code);
                    if (kind == CCoordGrid::kLabelRA) {
                        EXPECT_LT(OffMultiple(ra - value * kPi / 720.0, 2 * kPi), kOnLine);
                        const bool onEquator = labels == &grid.SecondLabels;
                        EXPECT_LT(onEquator ? std::fabs(dec) : OffMultiple(dec, decStep), kOnLine);
                    } else {
                        ASSERT_EQ(kind, CCoordGrid::kLabelDec);
                        EXPECT_LT(std::fabs(dec - value * kDeg), kOnLine);
                        EXPECT_LT(OffMultiple(ra, raStep), kOnLine);
                    }
                }
            }
        }
    }
}

namespace {

// The meridians of a grid, by their right ascension (whole minutes of time), each with the sample
// declinations (whole degrees) of its points that lie inside the window. A meridian added twice
// shows a declination twice. Points on a parallel (declination a multiple of the latitude step)
// are left out: they may be a parallel's.
std::map<int, std::multiset<int>> Meridians(CObserverDoc& doc, const CMapProjection& p,
                                            const CCoordGrid& grid) {
    std::map<int, std::multiset<int>> meridians;
    const int decStep = grid.LatitudeStep().step;
    for (const GridPlanePoint& point : LinePoints(p, grid.Lines)) {
        double ra = 0, dec = 0;
        PlaneToDate(doc, p, point.x, point.y, ra, dec);
        const int d = static_cast<int>(std::lround(dec / kDeg));
        if (std::fabs(dec / kDeg - d) > 1e-6 || d % decStep == 0) continue;
        meridians[static_cast<int>(std::lround(Minutes(ra))) % 1440].insert(d);
    }
    return meridians;
}

bool NoneTwice(const std::map<int, std::multiset<int>>& meridians) {
    for (const auto& [ra, decs] : meridians)
        if (std::set<int>(decs.begin(), decs.end()).size() != decs.size()) return false;
    return true;
}

}  // namespace

TEST(RADecGrid, PolesAndTheWholeSkyGetEveryMeridianOnce) {
    auto doc = MakeObserver();
    // Centred on the pole: 120-minute steps, the twelve meridians once each.
    {
        const CMapProjection p = ChartAt(*doc, 0.0, 90.0, 20.0);
        CRADecGrid grid;
        grid.Compute(*doc, p);
        EXPECT_EQ(grid.LongitudeStep(), (GridSpacing{120, 2}));
        const auto meridians = Meridians(*doc, p, grid);
        EXPECT_EQ(meridians.size(), 12u);
        EXPECT_TRUE(NoneTwice(meridians));
        for (const auto& [ra, decs] : meridians)
            EXPECT_EQ(ra % 120, 0) << ra;
    }
    // A field larger than a hemisphere: every meridian once, parallels from -60 to 60.
    {
        const CMapProjection p = ChartAt(*doc, 40.0, 10.0, 110.0);
        CRADecGrid grid;
        grid.Compute(*doc, p);
        EXPECT_EQ(grid.LatitudeStep().step, 30);
        const auto meridians = Meridians(*doc, p, grid);
        EXPECT_EQ(meridians.size(), 12u);
        EXPECT_TRUE(NoneTwice(meridians));
        // A parallel holds a point every 5 degrees of right ascension, a meridian at most twelve at
        // one declination.
        std::map<int, int> pointsAt;
        for (const GridPlanePoint& point : LinePoints(p, grid.Lines)) {
            double ra = 0, dec = 0;
            PlaneToDate(*doc, p, point.x, point.y, ra, dec);
            if (OffMultiple(dec, 30 * kDeg) < kOnLine) ++pointsAt[static_cast<int>(std::lround(dec / kDeg))];
        }
        std::set<int> parallels;
        for (const auto& [dec, count] : pointsAt)
            if (count > 24) parallels.insert(dec);
        EXPECT_EQ(parallels, (std::set<int>{-60, -30, 30, 60}));
        for (const GridPlanePoint& point : grid.Lines)
            ASSERT_TRUE(std::isfinite(point.x) && std::isfinite(point.y));
    }
}

TEST(RADecGrid, TheWalkStartsAtTheMultipleTowardZero) {
    auto doc = MakeObserver();
    // Centred at -1 with a 5-degree step: the first line is the equator (0, not -5), then the walk
    // goes up from 5 and down from -5.
    const CMapProjection p = ChartAt(*doc, 150.0, -1.0, 8.0);
    CRADecGrid grid;
    grid.Compute(*doc, p);
    ASSERT_EQ(grid.LatitudeStep().step, 5);
    ASSERT_FALSE(grid.SecondLines.empty());
    double ra = 0, dec = 0;
    PlaneToDate(*doc, p, grid.Lines.front().x, grid.Lines.front().y, ra, dec);
    EXPECT_NEAR(dec / kDeg, 5.0, 1e-6) << "the first parallel after the equator";
    // The upward walk ends at the first parallel that misses the field (+15): its first point, a
    // move, is all it leaves.
    std::vector<GridPlanePoint> at15;
    for (const GridPlanePoint& point : grid.Lines) {
        PlaneToDate(*doc, p, point.x, point.y, ra, dec);
        if (std::fabs(dec / kDeg - 15.0) < 1e-6) at15.push_back(point);
    }
    ASSERT_EQ(at15.size(), 1u);
    EXPECT_EQ(at15[0].code, kPenMove);
    bool below = false;
    for (const GridPlanePoint& point : LinePoints(p, grid.Lines)) {
        PlaneToDate(*doc, p, point.x, point.y, ra, dec);
        below = below || std::fabs(dec / kDeg + 5.0) < 1e-6;
    }
    EXPECT_TRUE(below);
}

TEST(RADecGrid, ALineThatCrossesANarrowChartBetweenItsPointsIsDrawn) {
    auto doc = MakeObserver();
    // A quarter of a degree high at +1.6: the walk starts at the +1 parallel, which misses it, and
    // goes on to +2, which crosses it between two of its points a degree apart.
    const CMapProjection p = ChartAt(*doc, 100.5, 1.6, 0.25);
    CRADecGrid grid;
    grid.Compute(*doc, p);
    ASSERT_EQ(grid.LatitudeStep(), (GridSpacing{1, 1}));
    const double h = CSkyPlane(p).HalfSize();
    int drawnAt2 = 0, drawnAt1 = 0;
    for (size_t i = 1; i < grid.Lines.size(); ++i) {
        const GridPlanePoint& a = grid.Lines[i - 1];
        const GridPlanePoint& b = grid.Lines[i];
        if (b.code != kPenDraw) continue;
        // Both ends on the window's edge: a segment drawn across it.
        EXPECT_LE(std::max(std::fabs(a.x), std::fabs(a.y)), h * (1 + 1e-12));
        double ra = 0, dec = 0;
        PlaneToDate(*doc, p, 0.5 * (a.x + b.x), 0.5 * (a.y + b.y), ra, dec);
        if (std::fabs(dec / kDeg - 2.0) < 1e-4) ++drawnAt2;
        if (std::fabs(dec / kDeg - 1.0) < 1e-4) ++drawnAt1;
    }
    EXPECT_EQ(drawnAt2, 1);
    EXPECT_EQ(drawnAt1, 0);
}

TEST(RADecGrid, ManualIntervalsAreBroughtIntoTheDialogsRange) {
    // A manual interval of 0 would never end a walk; the map file's and the profile's values are
    // clamped as they are read.
    CBinaryWriter w;
    for (int v : {1, 1, 0, 0, 5000, 0})
        w.WriteI16(static_cast<int16_t>(v));
    CBinaryReader r(w.Bytes());
    CRADecGrid grid;
    grid.ReadMapFile(r, 6);
    EXPECT_EQ(grid.Interval1, 1);
    EXPECT_EQ(grid.Interval2, 1);
    CBinaryReader r2(w.Bytes());
    r2.Skip(4);
    grid.ReadMapFile(r2, 6);
    EXPECT_EQ(grid.Interval1, 1439);
    EXPECT_EQ(grid.Interval2, 1);
    // Set directly to 0, the computation still ends.
    auto doc = MakeObserver();
    grid.Method = 1;
    grid.Interval1 = grid.Interval2 = 0;
    grid.Compute(*doc, ChartAt(*doc, 10.0, 10.0, 20.0));
    EXPECT_EQ(grid.LatitudeStep().step, 1);
}

// ---- Altitude and azimuth ----

TEST(AltAzGrid, CirclesKeepTheirApparentAltitudeAndLinesTheirAzimuth) {
    auto doc = MakeObserver();
    struct Case {
        const char* name;
        double alt, az, field;
    };
    const Case cases[] = {{"south, 45 degrees", 30.0, 180.0, 45.0},
                          {"on the horizon, narrow", 2.0, 95.0, 5.0},
                          {"the zenith", 90.0, 0.0, 40.0},
                          {"below the horizon", -30.0, 300.0, 60.0}};
    // Saemundsson's refraction (true altitude in) and Bennett's (apparent altitude in) agree to
    // within about 0.1' (Meeus ch. 16): the circles are drawn at a true altitude from the one and
    // checked with the other.
    constexpr double kRefractionPair = 0.12 / 60.0 * kDeg;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CMapProjection p = ChartAtAltAz(*doc, c.alt, c.az, c.field);
        CAltAzGrid grid;
        grid.Compute(*doc, p);
        const double azStep = grid.LongitudeStep().step * kDeg, altStep = grid.LatitudeStep().step * kDeg;
        const std::vector<GridPlanePoint> lines = LinePoints(p, grid.Lines);
        ASSERT_GT(lines.size(), 10u);
        for (const GridPlanePoint& point : lines) {
            double az = 0, alt = 0;
            PlaneToHorizon(*doc, p, point.x, point.y, az, alt);
            const double apparent = alt > 0 ? alt + doc->Refraction(alt) : alt;
            const bool onAzimuthLine = OffMultiple(az, azStep) < kOnLine;
            const bool onCircle = OffMultiple(apparent, altStep) < kRefractionPair;
            EXPECT_TRUE(onAzimuthLine || onCircle) << az / kDeg << " " << alt / kDeg;
        }
        // The horizon: apparent altitude 0, a true altitude of -InverseRefraction(0).
        const std::vector<GridPlanePoint> horizon = LinePoints(p, grid.SecondLines, 1.01);
        for (const GridPlanePoint& point : horizon) {
            double az = 0, alt = 0;
            PlaneToHorizon(*doc, p, point.x, point.y, az, alt);
            EXPECT_NEAR(alt, -doc->InverseRefraction(0.0), kOnLine);
        }
        for (const GridPlanePoint& label : grid.SecondLabels)
            EXPECT_EQ(GridLabelKind(label.code), CCoordGrid::kLabelAzimuth);
    }
}

TEST(AltAzGrid, AChartHoldingTheZenithHasTwelveAzimuthLines) {
    auto doc = MakeObserver();
    const CMapProjection p = ChartAtAltAz(*doc, 80.0, 200.0, 30.0);
    CAltAzGrid grid;
    grid.Compute(*doc, p);
    EXPECT_EQ(grid.LongitudeStep(), (GridSpacing{30, 5}));
    std::map<int, std::multiset<int>> lines;
    for (const GridPlanePoint& point : LinePoints(p, grid.Lines)) {
        double az = 0, alt = 0;
        PlaneToHorizon(*doc, p, point.x, point.y, az, alt);
        // Points of the azimuth lines stand at whole degrees of true altitude that are not circles.
        const int a = static_cast<int>(std::lround(alt / kDeg));
        if (std::fabs(alt / kDeg - a) > 1e-6 || a % grid.LatitudeStep().step == 0) continue;
        lines[static_cast<int>(std::lround(az / kDeg)) % 360].insert(a);
    }
    EXPECT_EQ(lines.size(), 12u);
    EXPECT_TRUE(NoneTwice(lines));
}

// ---- Ecliptic and galactic ----

TEST(EclipticGrid, MeeusExampleAndERFA) {
    // Meeus, Astronomical Algorithms, example 13.a: Pollux, alpha 116.328942, delta 28.026183,
    // epsilon 23.4392911 degrees.
    double lambda = 0, beta = 0;
    CEclipticGrid::EquatorialToEcliptic(116.328942 * kDeg, 28.026183 * kDeg, 23.4392911 * kDeg, lambda, beta);
    EXPECT_NEAR(lambda / kDeg, 113.215630, 1e-6);
    EXPECT_NEAR(beta / kDeg, 6.684170, 1e-6);

    // Against ERFA's IAU 2006 ecliptic of date: the obliquity model and frame bias differ by well
    // under an arcsecond.
    auto doc = MakeObserver();
    const double tt = doc->JulianDateTDT();
    for (const auto& [raDeg, decDeg] :
         {std::pair{10.0, 20.0}, {123.0, -45.0}, {250.0, 70.0}, {359.0, -5.0}}) {
        double ra = raDeg * kDeg, dec = decDeg * kDeg;
        PrecessRADec(*doc, ra, dec, -1);
        CEclipticGrid::EquatorialToEcliptic(ra, dec, doc->MeanObliquity(), lambda, beta);
        double el = 0, eb = 0;
        eraEqec06(tt, 0.0, raDeg * kDeg, decDeg * kDeg, &el, &eb);
        constexpr double kArcsec = kDeg / 3600.0;
        EXPECT_NEAR(eraAnpm(lambda - el), 0.0, kArcsec) << raDeg;
        EXPECT_NEAR(beta, eb, kArcsec) << raDeg;
    }
}

TEST(EclipticGrid, EveryPointLiesOnItsCircleOrLongitudeLine) {
    auto doc = MakeObserver();
    const double tt = doc->JulianDateTDT();
    const double epsilon = eraObl80(tt, 0.0);
    // Charts centred on the ecliptic pole (every longitude once, 30 degrees apart) and west of the
    // equinox (the walk starts at a negative longitude, labels still 0 to 359).
    const ChartCase cases[] = {{"pole", 270.0, 66.56, 30.0},
                               {"west of the equinox", 352.0, -3.0, 20.0},
                               {"Taurus", 60.0, 20.0, 45.0}};
    for (const ChartCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CMapProjection p = ChartAt(*doc, c.ra, c.dec, c.field);
        CEclipticGrid grid;
        grid.Compute(*doc, p);
        const double lonStep = grid.LongitudeStep().step * kDeg, latStep = grid.LatitudeStep().step * kDeg;
        auto ecliptic = [&](const GridPlanePoint& point, double& l, double& b) {
            double v[3], e[3], r[3][3];
            PlaneToDateVector(*doc, p, point.x, point.y, v);
            eraIr(r);
            eraRx(epsilon, r);
            eraRxp(r, v, e);
            eraC2s(e, &l, &b);
        };
        std::set<int> longitudes;
        for (const GridPlanePoint& point : LinePoints(p, grid.Lines)) {
            double l = 0, b = 0;
            ecliptic(point, l, b);
            EXPECT_LT(std::min(OffMultiple(l, lonStep), OffMultiple(b, latStep)), kOnLine);
            if (OffMultiple(l, lonStep) < kOnLine && OffMultiple(b, latStep) > 1e-6)
                longitudes.insert(static_cast<int>(std::lround(eraAnp(l) / kDeg)) % 360);
        }
        for (const GridPlanePoint& point : LinePoints(p, grid.SecondLines)) {
            double l = 0, b = 0;
            ecliptic(point, l, b);
            EXPECT_LT(std::fabs(b), kOnLine);
        }
        for (const auto* labels : {&grid.Labels, &grid.SecondLabels})
            for (const GridPlanePoint& label : *labels) {
                const int value = GridLabelValue(label.code);
                if (GridLabelKind(label.code) == CCoordGrid::kLabelLongitude) {
                    EXPECT_GE(value, 0);
                    EXPECT_LT(value, 360);
                }
            }
        if (c.name == std::string("pole")) {
            EXPECT_EQ(grid.LongitudeStep(), (GridSpacing{30, 5}));
            EXPECT_EQ(longitudes.size(), 12u);
        }
        if (c.name == std::string("west of the equinox")) {
            // Lines on both sides of the equinox.
            EXPECT_TRUE(longitudes.count(0) || longitudes.count(350));
            EXPECT_FALSE(grid.SecondLabels.empty());
        }
    }
}

TEST(GalacticGrid, TheB1950SystemMatchesERFAWithinAnArcsecond) {
    // ERFA's galactic system is the IAU 1958 one placed in ICRS; the grid's B1950 path differs by
    // about a quarter of an arcsecond.
    for (int l = 0; l < 360; l += 30) {
        for (int b = -60; b <= 60; b += 30) {
            double v[3];
            CGalacticGrid::GalacticToJ2000(l * kDeg, b * kDeg, v);
            double ra = 0, dec = 0;
            eraG2icrs(l * kDeg, b * kDeg, &ra, &dec);
            double w[3];
            eraS2c(ra, dec, w);
            EXPECT_LT(eraSepp(v, w), kDeg / 3600.0) << l << " " << b;
        }
    }
    // The centre's place in the system: the galactic centre and the north galactic pole.
    double l = 0, b = 0;
    CGalacticGrid::B1950ToGalactic(265.6108 * kDeg, -28.9167 * kDeg, l, b);
    EXPECT_NEAR(l / kDeg, 0.0, 0.1);
    EXPECT_NEAR(b / kDeg, 0.0, 0.1);
}

TEST(GalacticGrid, LabelsAlongTheEquatorRunRoundFromTheGalacticPole) {
    auto doc = MakeObserver();
    // Centred on the north galactic pole (J2000 192.859, +27.128) over more than a hemisphere: the
    // whole galactic equator is in the field and every longitude line is drawn once.
    double ra = 192.859 * kDeg, dec = 27.128 * kDeg;
    PrecessRADec(*doc, ra, dec, -1);
    const CMapProjection p = ChartAt(*doc, ra / kDeg, dec / kDeg, 75.0);
    CGalacticGrid grid;
    grid.Compute(*doc, p);
    EXPECT_NEAR(grid.CentreLatitudeDeg(), 90.0, 0.01);
    EXPECT_EQ(grid.LongitudeStep(), (GridSpacing{30, 5}));
    std::vector<int> values;
    for (const GridPlanePoint& label : grid.SecondLabels)
        values.push_back(GridLabelValue(label.code));
    EXPECT_EQ(values, (std::vector<int>{0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330}));
}

// ---- The clipping of grid lines ----

TEST(GridLineClipping, AnEndInsideKeepsItsSegmentAndAPositionThatIsNotANumberIsOutside) {
    const ClipBox box{-1, -1, 1, 1};
    struct Point {
        double x, y;
        bool front;
    };
    struct Case {
        const char* name;
        std::vector<Point> in;
        std::vector<std::array<double, 3>> out;  // x, y, pen
        bool anyInside;
    };
    const double nan = std::nan(""), inf = HUGE_VAL;
    const Case cases[] = {
        {"misses: its first point alone", {{3, 3, true}, {4, 3, true}, {5, 3, true}}, {{3, 3, 0}}, false},
        {"enters and leaves",
         {{3, 0, true}, {0, 0, true}, {0, 3, true}},
         {{3, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 1}},
         true},
        // An end inside draws its segment even behind the observer (a whole-sky chart).
        {"from behind", {{0, 0, true}, {0, 3, false}}, {{0, 0, 0}, {0, 1, 1}}, true},
        // Both ends outside: drawn across the window only in front, and then it counts.
        {"across, in front",
         {{-3, 0.5, true}, {3, 0.5, true}},
         {{-3, 0.5, 0}, {-1, 0.5, 0}, {1, 0.5, 1}},
         true},
        {"across, behind", {{-3, 0.5, true}, {3, 0.5, false}}, {{-3, 0.5, 0}}, false},
        // The antipode: never handed out, outside, and the line goes on from the next point.
        {"through the antipode",
         {{0, 0, true}, {nan, nan, false}, {0.5, 0, true}},
         {{0, 0, 0}, {0.5, 0, 0}},
         true},
        {"starting at the antipode",
         {{nan, 0, false}, {inf, 0, false}, {0.5, 0.5, true}},
         {{0.5, 0.5, 0}},
         true},
    };
    for (const Case& c : cases) {
        CClippedPolyline line = CClippedPolyline::ForGridLine(box, box);
        std::vector<std::array<double, 3>> got;
        auto out = [&](double x, double y, int pen) { got.push_back({x, y, static_cast<double>(pen)}); };
        for (size_t i = 0; i < c.in.size(); ++i) {
            if (i == 0)
                line.StartLine(c.in[i].x, c.in[i].y, c.in[i].front, out);
            else
                line.LineTo(c.in[i].x, c.in[i].y, c.in[i].front, out);
        }
        EXPECT_EQ(got, c.out) << c.name;
        EXPECT_EQ(line.AnyInside(), c.anyInside) << c.name;
    }
    // A larger clip box than the inside box (the horizon's): the line runs on to the clip box and
    // leaves no gap where it comes back.
    const ClipBox clip{-1.01, -1.01, 1.01, 1.01};
    CClippedPolyline horizon = CClippedPolyline::ForGridLine(box, clip);
    std::vector<std::array<double, 3>> got;
    auto out = [&](double x, double y, int pen) { got.push_back({x, y, static_cast<double>(pen)}); };
    horizon.StartLine(0.5, 0, true, out);
    horizon.LineTo(1.005, 0, true, out);
    horizon.LineTo(0.5, 0.1, true, out);
    EXPECT_EQ(got, (std::vector<std::array<double, 3>>{{0.5, 0, 0}, {1.005, 0, 1}, {0.5, 0.1, 1}}));
}
