// Line clipping, checked against an independent clipper (Liang-Barsky, parametric) written here.
#include "Geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <random>

namespace {
constexpr double kRoundoff = 1e-9;  // plane units
constexpr int kTruncation = 1;      // pixels: the integer clipper divides with truncation
// An end moved twice (to a horizontal, then a vertical edge) is moved the second time along the
// line through the first, already truncated, intersection: up to two pixels off the exact line.
// (Along a steep line that meets a vertical edge the meeting point itself is ill-conditioned and may
// move further along the line; the line drawn stays within these two pixels.)
constexpr double kTwoTruncations = 2.0;

// Distance of (px, py) from the infinite line through (x1, y1), (x2, y2).
double DistanceFromLine(double px, double py, double x1, double y1, double x2, double y2) {
    return std::fabs((x2 - x1) * (y1 - py) - (x1 - px) * (y2 - y1)) / std::hypot(x2 - x1, y2 - y1);
}

// Liang & Barsky (1984): the part of p1 + t (p2 - p1), 0 <= t <= 1, inside the box.
bool LiangBarsky(double& x1, double& y1, double& x2, double& y2, const ClipBox& b) {
    const double dx = x2 - x1, dy = y2 - y1;
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - b.xMin, b.xMax - x1, y1 - b.yMin, b.yMax - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const double ax = x1 + t0 * dx, ay = y1 + t0 * dy, bx = x1 + t1 * dx, by = y1 + t1 * dy;
    x1 = ax, y1 = ay, x2 = bx, y2 = by;
    return true;
}

// Same segment whatever the order of its ends.
bool SameSegment(double ax1, double ay1, double ax2, double ay2, double bx1, double by1, double bx2,
                 double by2, double tol) {
    auto near = [tol](double a, double b) { return std::fabs(a - b) <= tol; };
    return (near(ax1, bx1) && near(ay1, by1) && near(ax2, bx2) && near(ay2, by2)) ||
           (near(ax1, bx2) && near(ay1, by2) && near(ax2, bx1) && near(ay2, by1));
}
}  // namespace

struct ClipCase {
    const char* name;
    double x1, y1, x2, y2;
    int result;
    double cx1, cy1, cx2, cy2;
};
class ClipLineCases : public ::testing::TestWithParam<ClipCase> {};
TEST_P(ClipLineCases, ClipsToTheBox) {
    const ClipCase c = GetParam();
    const ClipBox box{-1, -1, 1, 1};
    double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
    EXPECT_EQ(ClipLine(x1, y1, x2, y2, box), c.result) << c.name;
    if (c.result) {
        EXPECT_NEAR(x1, c.cx1, kRoundoff) << c.name;
        EXPECT_NEAR(y1, c.cy1, kRoundoff) << c.name;
        EXPECT_NEAR(x2, c.cx2, kRoundoff) << c.name;
        EXPECT_NEAR(y2, c.cy2, kRoundoff) << c.name;
    }
}
INSTANTIATE_TEST_SUITE_P(
    Table, ClipLineCases,
    ::testing::Values(ClipCase{"inside", -0.5, 0, 0.5, 0.2, 1, -0.5, 0, 0.5, 0.2},
                      ClipCase{"wholly left", -3, -0.5, -2, 0.5, 0, 0, 0, 0, 0},
                      ClipCase{"wholly above", -0.5, 2, 0.5, 3, 0, 0, 0, 0, 0},
                      ClipCase{"outside across a corner region", -3, 0, 0, 3, 0, 0, 0, 0, 0},
                      ClipCase{"through two corners", -2, -2, 2, 2, 1, -1, -1, 1, 1},
                      ClipCase{"crossing a corner, both ends cut", -1.5, 0, 0.5, 2, 1, -1, 0.5, -0.5, 1},
                      ClipCase{"one end out", 0, 0, 3, 0, 1, 0, 0, 1, 0},
                      ClipCase{"vertical through", 0.25, -5, 0.25, 5, 1, 0.25, -1, 0.25, 1},
                      ClipCase{"on the edge", -2, 1, 2, 1, 1, -1, 1, 1, 1},
                      ClipCase{"not a number", NAN, 0, 0, 0, 0, 0, 0, 0, 0},
                      ClipCase{"infinite end", -INFINITY, 0, 0, 0, 0, 0, 0, 0, 0}));

TEST(ClipLine, AgreesWithLiangBarskyOnRandomSegments) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(-3, 3);
    const ClipBox box{-1, -0.5, 2, 1.5};
    int kept = 0;
    for (int i = 0; i < 20000; ++i) {
        double a[4] = {u(rng), u(rng), u(rng), u(rng)};
        double b[4] = {a[0], a[1], a[2], a[3]};
        const int ours = ClipLine(a[0], a[1], a[2], a[3], box);
        const bool oracle = LiangBarsky(b[0], b[1], b[2], b[3], box);
        ASSERT_EQ(ours == 1, oracle) << i;
        if (oracle) {
            ++kept;
            ASSERT_TRUE(SameSegment(a[0], a[1], a[2], a[3], b[0], b[1], b[2], b[3], kRoundoff)) << i;
        }
    }
    EXPECT_GT(kept, 5000);
}

TEST(ClipLineInt, AgreesWithTheExactClipWithinTruncation) {
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> u(-2000, 2000);
    const DeviceRect rect{0, 0, 799, 599};
    const ClipBox box{0, 0, 799, 599};
    for (int i = 0; i < 20000; ++i) {
        ScreenPoint p1{u(rng), u(rng)}, p2{u(rng), u(rng)};
        const double line[4] = {double(p1.x), double(p1.y), double(p2.x), double(p2.y)};
        double b[4] = {line[0], line[1], line[2], line[3]};
        const bool ours = ClipLineInt(p1, p2, rect);
        const bool oracle = LiangBarsky(b[0], b[1], b[2], b[3], box);
        if (ours != oracle) {
            // Only a segment that grazes a corner within the truncation may be decided
            // differently: what either clipper kept is then no longer than that.
            const double keptLength =
                ours ? std::hypot(p2.x - p1.x, p2.y - p1.y) : std::hypot(b[2] - b[0], b[3] - b[1]);
            ASSERT_LE(keptLength, kTwoTruncations) << i;
            continue;
        }
        if (ours) {
            for (const ScreenPoint& q : {p1, p2})
                ASSERT_LE(DistanceFromLine(q.x, q.y, line[0], line[1], line[2], line[3]), kTwoTruncations)
                    << i;
            ASSERT_EQ(ComputeOutCodeInt(p1, rect), 0);
            ASSERT_EQ(ComputeOutCodeInt(p2, rect), 0);
        }
    }
}

TEST(ClipLineInt, HugeCoordinatesDoNotOverflow) {
    // Ends far off the device, as the projection gives toward the antipode, and at the int limits.
    const DeviceRect rect{0, 0, 1000, 1000};
    ScreenPoint p1{-100000000, -100000000}, p2{100000000, 100000000};
    ASSERT_TRUE(ClipLineInt(p1, p2, rect));
    EXPECT_EQ(p1.x, 0);
    EXPECT_EQ(p1.y, 0);
    EXPECT_EQ(p2.x, 1000);
    EXPECT_EQ(p2.y, 1000);

    ScreenPoint q1{INT_MIN, INT_MIN / 2}, q2{INT_MAX, INT_MAX / 2 + 1};
    ASSERT_TRUE(ClipLineInt(q1, q2, DeviceRect{-1000, -1000, 1000, 1000}));
    // The line y = x / 2 through the origin.
    EXPECT_NEAR(q1.x, -1000, kTruncation);
    EXPECT_NEAR(q1.y, -500, kTruncation);
    EXPECT_NEAR(q2.x, 1000, kTruncation);
    EXPECT_NEAR(q2.y, 500, kTruncation);

    ScreenPoint r1{INT_MIN, 5}, r2{INT_MIN + 10, INT_MAX};
    EXPECT_FALSE(ClipLineInt(r1, r2, rect));
}

TEST(ClipLineInt, OutcodesReadInDeviceCoordinates) {
    const DeviceRect rect{10, 20, 110, 220};
    EXPECT_EQ(ComputeOutCodeInt({50, 300}, rect), kOutTop);  // below the bottom on the device
    EXPECT_EQ(ComputeOutCodeInt({50, 0}, rect), kOutBottom);
    EXPECT_EQ(ComputeOutCodeInt({200, 100}, rect), kOutRight);
    EXPECT_EQ(ComputeOutCodeInt({0, 0}, rect), kOutLeft | kOutBottom);
    EXPECT_EQ(ComputeOutCodeInt({110, 220}, rect), 0);
    EXPECT_EQ(ComputeOutCode(0, 5, ClipBox{-1, -1, 1, 1}), kOutTop);
    EXPECT_EQ(ComputeOutCode(2, -5, ClipBox{-1, -1, 1, 1}), kOutBottom | kOutRight);
}

TEST(Geometry, SquareAndCube) {
    EXPECT_EQ(Square(-3.0), 9.0);
    EXPECT_EQ(Cube(-3.0), -27.0);
}
