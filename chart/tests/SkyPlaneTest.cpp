// The sky-plane drawing helpers: the stereographic position from sines and cosines, the chart's
// window, the clipped polyline and great-circle subdivision.
#include "MapProjection.h"
#include "SkyPlane.h"
#include "TestAngles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {
constexpr double kPlaneTol = 1e-12;  // plane units: rounding of two ways of the same formula

CMapProjection ProjectionAbout(double raDeg, double decDeg, double coverDeg) {
    CMapProjection p(1, raDeg * kDeg, decDeg * kDeg, 10.0);
    p.m_RA2000 = raDeg * kDeg;
    p.m_Dec2000 = decDeg * kDeg;
    p.m_CoverRadius = coverDeg * kDeg;
    return p;
}

struct Point {
    double x, y;
    int pen;
};

TEST(SkyPlane, SameAsTheProjectionsOwnStereographicFormula) {
    // CMapProjection::SkyToPlane computes the plane from the angles (Snyder 21-2 to 21-4); the
    // helper from the file's sines and cosines. Both must put every direction at one place.
    const CMapProjection p = ProjectionAbout(123.0, -37.0, 20.0);
    const CSkyPlane plane(p);
    for (const auto& [ra, dec] : {std::pair{123.0, -37.0},
                                  {130.0, -30.0},
                                  {100.0, -60.0},
                                  {250.0, 30.0},
                                  {0.0, 89.9},
                                  {359.9, -10.0}}) {
        double x = 0, y = 0;
        p.SkyToPlane(ra * kDeg, dec * kDeg, x, y);
        const SkyPlanePoint q = plane.ProjectRADec(ra * kDeg, dec * kDeg);
        EXPECT_NEAR(q.X, x, kPlaneTol * (1 + std::fabs(x))) << ra << " " << dec;
        EXPECT_NEAR(q.Y, y, kPlaneTol * (1 + std::fabs(y))) << ra << " " << dec;
    }
    // The centre's antipode is behind the observer; 94 degrees off is still in front, 96 not
    // (the limit is cos c = -0.09, about 95.2 degrees).
    EXPECT_FALSE(plane.ProjectRADec(303.0 * kDeg, 37.0 * kDeg).InFront());
    EXPECT_TRUE(plane.ProjectRADec(123.0 * kDeg, 57.0 * kDeg).InFront());
    EXPECT_FALSE(plane.ProjectRADec(123.0 * kDeg, 59.0 * kDeg).InFront());
}

TEST(SkyPlane, WindowIsTheCoveringRadiusOnThePlaneWithItsEdgesIncluded) {
    const CSkyPlane plane(ProjectionAbout(0.0, 0.0, 20.0));
    // h = 2 sin R / (1 + cos R) = 2 tan(R / 2)
    EXPECT_NEAR(plane.HalfSize(), 2.0 * std::tan(10.0 * kDeg), kPlaneTol);
    const double h = plane.HalfSize();
    EXPECT_TRUE(plane.InView({h, -h, 0.9}));
    EXPECT_TRUE(plane.InView({-h, h, 0.9}));
    EXPECT_FALSE(plane.InView({std::nextafter(h, 1.0), 0.0, 0.9}));
    // A direction behind the observer is out of view wherever its plane position falls.
    EXPECT_FALSE(plane.InView({0.0, 0.0, -0.1}));
}

TEST(ClippedPolyline, RunsStartWhereTheLineEntersAndEndWhereItLeaves) {
    const ClipBox box{-1, -1, 1, 1};
    struct Case {
        const char* name;
        std::vector<Point> in;  // pen 0 MoveTo, 1 LineTo; the third value of `Point` used as front
        std::vector<Point> out;
    };
    // In `in`, pen 2 marks a point behind the observer (LineTo with inFront false).
    const Case cases[] = {
        {"inside", {{0, 0, 0}, {0.5, 0, 1}, {0.5, 0.5, 1}}, {{0, 0, 0}, {0.5, 0, 1}, {0.5, 0.5, 1}}},
        {"leaves and comes back",
         {{0, 0, 0}, {2, 0, 1}, {2, 0.5, 1}, {0, 0.5, 1}},
         {{0, 0, 0}, {1, 0, 1}, {1, 0.5, 0}, {0, 0.5, 1}}},
        // Both ends outside, the segment through the window: drawn over its crossing.
        {"crosses", {{-3, 0.25, 0}, {3, 0.25, 1}}, {{-1, 0.25, 0}, {1, 0.25, 1}}},
        {"crosses diagonally", {{-2, -2, 0}, {2, 2, 1}}, {{-1, -1, 0}, {1, 1, 1}}},
        {"wholly outside", {{2, 2, 0}, {3, 2, 1}, {3, -3, 1}}, {}},
        {"to a point behind", {{0, 0, 0}, {0.5, 0, 2}, {0.5, 0.5, 1}}, {}},
        {"a new line",
         {{0, 0, 0}, {0.5, 0, 1}, {-0.5, 0, 0}, {-0.5, 0.5, 1}},
         {{0, 0, 0}, {0.5, 0, 1}, {-0.5, 0, 0}, {-0.5, 0.5, 1}}},
    };
    for (const Case& c : cases) {
        CClippedPolyline line(box);
        std::vector<Point> got;
        auto out = [&](double x, double y, int pen) { got.push_back({x, y, pen}); };
        for (const Point& p : c.in) {
            if (p.pen == 0)
                line.MoveTo(p.x, p.y, true);
            else
                line.LineTo(p.x, p.y, p.pen == 1, out);
        }
        ASSERT_EQ(got.size(), c.out.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.out[i].x, kPlaneTol) << c.name << " " << i;
            EXPECT_NEAR(got[i].y, c.out[i].y, kPlaneTol) << c.name << " " << i;
            EXPECT_EQ(got[i].pen, c.out[i].pen) << c.name << " " << i;
        }
    }
}

TEST(GreatCircle, PointsLieOnTheArcEvenlyAtMostAStepApart) {
    // From Betelgeuse's place toward Sirius's (J2000, degrees): about 27 degrees of arc.
    const double ra1 = 88.79 * kDeg, dec1 = 7.41 * kDeg, ra2 = 101.29 * kDeg, dec2 = -16.72 * kDeg;
    auto unit = [](double ra, double dec) {
        return std::array<double, 3>{std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra),
                                     std::sin(dec)};
    };
    const auto a = unit(ra1, dec1), b = unit(ra2, dec2);
    const std::array<double, 3> n = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                                     a[0] * b[1] - a[1] * b[0]};
    const double arc = std::acos(a[0] * b[0] + a[1] * b[1] + a[2] * b[2]);
    std::vector<std::array<double, 3>> points;
    ForEachGreatCirclePoint(ra1, dec1, ra2, dec2, 1.0 * kDeg,
                            [&](double ra, double dec) { points.push_back(unit(ra, dec)); });
    ASSERT_EQ(points.size(), static_cast<size_t>(std::ceil(arc / kDeg)));
    EXPECT_NEAR(points.back()[0], b[0], 1e-15);
    EXPECT_NEAR(points.back()[2], b[2], 1e-15);
    auto previous = a;
    for (const auto& p : points) {
        // On the great circle: perpendicular to its pole (n is not a unit vector: |n| = sin arc).
        EXPECT_NEAR(p[0] * n[0] + p[1] * n[1] + p[2] * n[2], 0.0, 1e-12);
        const double step =
            std::acos(std::min(1.0, p[0] * previous[0] + p[1] * previous[1] + p[2] * previous[2]));
        EXPECT_NEAR(step, arc / static_cast<double>(points.size()), 1e-9);
        previous = p;
    }
    // Coincident directions: the end point alone.
    int count = 0;
    ForEachGreatCirclePoint(ra1, dec1, ra1, dec1, 1.0 * kDeg, [&](double, double) { ++count; });
    EXPECT_EQ(count, 1);
}

}  // namespace
