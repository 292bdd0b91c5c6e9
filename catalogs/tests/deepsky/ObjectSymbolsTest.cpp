// The built-in object symbols as numbers: the device measures, every code's boxes, lines and
// label top at 96 and 300 dpi, the size thresholds, the galaxy ellipse under rotation and flips,
// and shapes larger than the chart, which draw nothing.
#include "DeviceMetrics.h"
#include "MapProjection.h"
#include "ObjectSymbols.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using K = SymbolShapeKind;

// The measures of a square-pixel device of `dpi` with one pixel per arcsecond of radius at
// P = 3600 pixels per degree (r = major / 2), on a chart of 600 pixels.
SymbolMeasures Measures(int dpi) {
    DeviceMetrics dc;
    dc.dpiX = dc.dpiY = dpi;
    CMapProjection projection(1, 0, 0, 1.0);
    projection.m_Width = 600;
    projection.m_Height = 600;
    projection.m_Field = 600.0 / 3600.0 / 2.0;
    projection.m_FitMode = 0;
    projection.m_FlipH = projection.m_FlipV = 1;
    projection.m_Rotation = 0;
    return MeasureSymbols(dc, projection);
}

std::string Describe(const SymbolGeometry& g) {
    std::ostringstream s;
    s << (g.Drawn ? "drawn" : "nothing");
    if (!g.Drawn) return s.str();
    s << (g.SizeBased ? " sized" : " default");
    for (int i = 0; i < g.ShapeCount; ++i) {
        const SymbolShape& sh = g.Shapes[static_cast<size_t>(i)];
        s << ' '
          << (sh.Kind == K::Rectangle ? "R"
              : sh.Kind == K::Ellipse ? "E"
                                      : "L")
          << (sh.Dotted ? "." : "") << '(' << sh.X1 << ',' << sh.Y1 << ',' << sh.X2 << ',' << sh.Y2 << ')';
    }
    if (g.PointCount > 0) {
        s << " P" << g.PointCount;
        for (int i = 0; i < g.PointCount && g.PointCount <= 4; ++i)
            s << '(' << g.Points[static_cast<size_t>(i)].X << ',' << g.Points[static_cast<size_t>(i)].Y
              << ')';
    }
    s << " top " << g.LabelTop;
    return s.str();
}

TEST(ObjectSymbols, DeviceMeasures) {
    // 96 dpi: S = 96/20 = 4, T = 96/30 = 3, G = 3 x 4 / 5 = 2; 300 dpi: 15, 10 and 9.
    const SymbolMeasures m96 = Measures(96), m300 = Measures(300);
    EXPECT_EQ(m96.S, 4);
    EXPECT_EQ(m96.Sv, 4);
    EXPECT_EQ(m96.T, 3);
    EXPECT_EQ(m96.G, 2);
    EXPECT_EQ(m300.S, 15);
    EXPECT_EQ(m300.T, 10);
    EXPECT_EQ(m300.G, 9);
    EXPECT_DOUBLE_EQ(m96.P, 3600.0);
    EXPECT_EQ(m96.MaxExtent, 600);

    // A printer of 300 x 150 dpi: a pixel is twice as tall as wide, so vertical half sizes halve.
    DeviceMetrics dc;
    dc.dpiX = 300;
    dc.dpiY = 150;
    CMapProjection projection(1, 0, 0, 10.0);
    projection.m_Width = 800;
    projection.m_Height = 1000;
    projection.m_Field = 10.0;
    projection.m_FitMode = 0;
    projection.m_FlipH = -1;
    projection.m_FlipV = 1;
    projection.m_Rotation = 0.25;
    const SymbolMeasures m = MeasureSymbols(dc, projection);
    EXPECT_EQ(m.S, 15);
    EXPECT_EQ(m.Sv, 7);  // 15 x 150 / 300
    EXPECT_EQ(m.Tv, 5);
    EXPECT_EQ(m.G, 4);  // 3 x 15 x 150 / 300 / 5, integer steps
    EXPECT_DOUBLE_EQ(m.Aspect, 2.0);
    EXPECT_DOUBLE_EQ(m.P, 1000.0 / 10.0 / 2.0);
    EXPECT_EQ(m.MaxExtent, 1000);
    EXPECT_EQ(m.FlipH, -1);
    EXPECT_DOUBLE_EQ(m.Rotation, 0.25);
}

struct SymbolCase {
    int dpi;
    int code;
    int32_t major, minor;
    int pa;
    const char* expected;
};

// At (100, 100); r = major / 2 pixels.
const SymbolCase kCases[] = {
    // Bright and dark nebulae: the default box, the object's box from r >= S up.
    {96, 1, 0, 0, -1, "drawn default R(96,96,105,105) top 105"},
    {96, 1, 6, 0, -1, "drawn default R(96,96,105,105) top 105"},  // r 3 < S 4
    {96, 1, 8, 0, -1, "drawn sized R(96,96,105,105) top 105"},    // r 4 = S
    {96, 2, 20, 0, -1, "drawn sized R.(90,90,111,111) top 111"},
    // Galaxies without a usable size: the small ellipse, no +1 on its box.
    {96, 3, 0, 0, -1, "drawn default E(96,98,104,102) top 103"},
    {96, 3, 6, 4, 30, "drawn default E(96,98,104,102) top 103"},
    {300, 3, 0, 0, -1, "drawn default E(85,91,115,109) top 110"},
    // Globular clusters: the circle and its cross; open clusters dotted.
    {96, 4, 0, 0, -1, "drawn default E(96,96,105,105) L(96,100,105,100) L(100,96,100,105) top 105"},
    {96, 5, 20, 0, -1, "drawn sized E.(90,90,111,111) top 111"},
    // Planetary nebulae: T instead of S, four ticks, label under the lower tick.
    {96, 6, 0, 0, -1,
     "drawn default E(97,97,104,104) L(94,100,97,100) L(104,100,107,100) L(100,94,100,97) L(100,104,100,107) "
     "top 107"},
    {300, 6, 24, 0, -1,
     "drawn sized E(88,88,113,113) L(78,100,88,100) L(113,100,123,100) L(100,78,100,88) L(100,113,100,123) "
     "top 123"},
    {300, 1, 24, 0, -1, "drawn default R(85,85,116,116) top 116"},  // the same r 12 is below S 15
    // The thresholds at 300 dpi: S 15 for a globular cluster, T 10 for a planetary nebula.
    {300, 4, 28, 0, -1, "drawn default E(85,85,116,116) L(85,100,116,100) L(100,85,100,116) top 116"},
    {300, 4, 30, 0, -1, "drawn sized E(85,85,116,116) L(85,100,116,100) L(100,85,100,116) top 116"},
    {300, 6, 18, 0, -1,
     "drawn default E(90,90,111,111) L(80,100,90,100) L(111,100,121,100) L(100,80,100,90) L(100,111,100,121) "
     "top 121"},
    // Quasars ignore the size.
    {96, 7, 400, 0, -1, "drawn default E(96,96,105,105) L(96,96,105,105) top 105"},
    // Radio sources: the triangle; X-ray sources: the open X.
    {96, 8, 0, 0, -1, "drawn default P4(100,96)(104,103)(97,103)(100,96) top 104"},
    {96, 8, 40, 0, -1, "drawn sized P4(100,80)(118,111)(83,111)(100,80) top 118"},
    {96, 10, 0, 0, -1,
     "drawn default L(96,96,100,100) L(101,99,105,95) L(96,104,99,101) L(101,101,105,105) top 105"},
    // The general symbol: the object's size with no minimum; codes 0 and above 10 alike.
    {96, 0, 0, 0, -1, "drawn default E(96,96,105,105) top 105"},
    {96, 0, 2, 0, -1, "drawn sized E(99,99,102,102) top 102"},
    {96, 11, 0, 0, -1, "drawn default E(96,96,105,105) top 105"},
    // Stars are the star layer's; negative codes are a data catalog's own.
    {96, 9, 20, 0, -1, "nothing"},
    {96, -1, 0, 0, -1, "nothing"},
    // Larger than the chart (r 601 > 600): nothing, not even a label; the quasar still draws.
    {96, 1, 1202, 0, -1, "nothing"},
    {96, 3, 1202, 600, -1, "nothing"},
    {96, 6, 1202, 0, -1, "nothing"},
    {96, 0, 1202, 0, -1, "nothing"},
    {96, 7, 1202, 0, -1, "drawn default E(96,96,105,105) L(96,96,105,105) top 105"},
    {96, 1, 1200, 0, -1, "drawn sized R(-500,-500,701,701) top 701"},  // r 600: still drawn
};

TEST(ObjectSymbols, GeometryOfEveryCode) {
    for (const SymbolCase& c : kCases) {
        const SymbolGeometry g = BuildSymbol(Measures(c.dpi), 100, 100, c.code, c.major, c.minor, c.pa);
        EXPECT_EQ(Describe(g), c.expected)
            << "code " << c.code << " at " << c.dpi << " dpi, size " << c.major;
    }
}

TEST(ObjectSymbols, GalaxyEllipseFollowsPositionAngleRotationAndFlips) {
    SymbolMeasures m = Measures(96);
    // a = 20, b = 10 pixels.
    auto point = [](const SymbolGeometry& g, int i) {
        return std::make_pair(g.Points[static_cast<size_t>(i)].X, g.Points[static_cast<size_t>(i)].Y);
    };

    // No position angle: the major axis lies at 90 degrees, across the chart.
    SymbolGeometry g = BuildSymbol(m, 100, 100, 3, 40, 20, -1);
    ASSERT_TRUE(g.Drawn);
    ASSERT_EQ(g.PointCount, 37);
    EXPECT_EQ(point(g, 0), std::make_pair(120, 100));  // t = 0: the end of the major axis
    EXPECT_EQ(point(g, 9), std::make_pair(100, 110));  // t = 90: the minor axis
    EXPECT_EQ(point(g, 18), std::make_pair(80, 100));  // t = 180
    EXPECT_EQ(point(g, 36), point(g, 0));              // closed
    EXPECT_EQ(g.LabelTop, 111);                        // y + max(|a cos 90|, |b sin 90|) + 1

    // Position angle 0: the major axis runs up and down the chart.
    g = BuildSymbol(m, 100, 100, 3, 40, 20, 0);
    EXPECT_EQ(point(g, 0), std::make_pair(100, 120));
    EXPECT_EQ(g.LabelTop, 121);

    // No position angle with the chart turned by 30 degrees and mirrored left to right:
    // theta = 120 degrees, X = -20 sin 120 = -17.3, Y = 20 cos 120 = -10.
    m.Rotation = 30.0 * 3.14159265358979323846 / 180.0;
    m.FlipH = -1;
    g = BuildSymbol(m, 100, 100, 3, 40, 20, -1);
    EXPECT_EQ(point(g, 0), std::make_pair(83, 90));
    EXPECT_EQ(g.LabelTop, 111);  // max(|20 cos 120| = 10, |10 sin 120| = 8.7)
    // Mirrored top to bottom as well: the same point reflected through the centre's row.
    m.FlipV = -1;
    g = BuildSymbol(m, 100, 100, 3, 40, 20, -1);
    EXPECT_EQ(point(g, 0), std::make_pair(83, 110));

    // Without a minor size the ellipse is a circle of the major radius.
    m = Measures(96);
    g = BuildSymbol(m, 100, 100, 3, 40, 0, 45);
    EXPECT_EQ(point(g, 9).first - 100, -14);  // t = 90 at theta 45: X = -20 cos 45 = -14.1
}

}  // namespace
