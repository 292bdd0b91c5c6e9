// Stepping through the objects a chart shows: nearest first, both ways round, wrapping, the
// objects off the chart's rectangle passed over, equal distances in a fixed order.
#include "DeviceMetrics.h"
#include "MapProjection.h"
#include "VisibleObjectCursor.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A 400 x 300 chart of 10 degrees about RA 0, Dec 0: a plane unit is a radian, so a point 0.3
// from the centre lies far outside it.
CMapProjection Chart() {
    CMapProjection p(1, 0.0, 0.0, 10.0);
    DeviceMetrics dc;
    dc.dpiX = dc.dpiY = 96;
    dc.widthPixels = 400;
    dc.heightPixels = 300;
    p.FitToRect(dc, 400, 300);
    return p;
}

PlaneDistanceEntry At(double x, double y, double x0 = 0, double y0 = 0) {
    return {x, y, (x - x0) * (x - x0) + (y - y0) * (y - y0)};
}

std::vector<double> Walk(CVisibleObjectCursor& cursor, const CMapProjection& p, bool forward, int steps) {
    std::vector<double> xs;
    for (int i = 0; i < steps; ++i) {
        double x = 0, y = 0;
        if (!(forward ? cursor.StepForward(x, y, p) : cursor.StepBack(x, y, p))) {
            xs.push_back(-1);
            continue;
        }
        xs.push_back(x);
    }
    return xs;
}

TEST(VisibleObjectCursor, NearestFirstAndWrapping) {
    const CMapProjection p = Chart();
    CVisibleObjectCursor cursor;
    EXPECT_FALSE(cursor.IsValid());
    // Gathered in the layers' order, not by distance.
    cursor.Gather({At(0.03, 0), At(0.01, 0), At(0.3, 0), At(0.02, 0)});
    EXPECT_TRUE(cursor.IsValid());
    EXPECT_EQ(cursor.Index(), -1);
    // The entry at 0.3 lies off the chart and is passed over; after the farthest on the chart the
    // walk comes round to the nearest.
    EXPECT_EQ(Walk(cursor, p, true, 4), (std::vector<double>{0.01, 0.02, 0.03, 0.01}));
    // Backward from the start: the farthest shown first.
    cursor.Gather({At(0.03, 0), At(0.01, 0), At(0.02, 0)});
    EXPECT_EQ(Walk(cursor, p, false, 4), (std::vector<double>{0.03, 0.02, 0.01, 0.03}));
    cursor.Invalidate();
    EXPECT_FALSE(cursor.IsValid());
}

TEST(VisibleObjectCursor, NothingOrOneToStepTo) {
    const CMapProjection p = Chart();
    CVisibleObjectCursor cursor;
    cursor.Gather({});
    EXPECT_EQ(Walk(cursor, p, true, 1), (std::vector<double>{-1}));
    EXPECT_EQ(Walk(cursor, p, false, 1), (std::vector<double>{-1}));
    // One object: the second step comes back to where it started and finds nothing.
    cursor.Gather({At(0.01, 0)});
    EXPECT_EQ(Walk(cursor, p, true, 3), (std::vector<double>{0.01, -1, -1}));
    // Only objects off the chart: nothing, and the walk ends.
    cursor.Gather({At(0.3, 0), At(-0.4, 0.2)});
    EXPECT_EQ(Walk(cursor, p, true, 2), (std::vector<double>{-1, -1}));
}

TEST(VisibleObjectCursor, EqualDistancesKeepTheirOrder) {
    const CMapProjection p = Chart();
    // Four objects on a circle about the point (a pair drawn in one place, a ring): every gather
    // steps them in the order the layers gave them.
    std::vector<PlaneDistanceEntry> ring = {At(0.02, 0), At(0, 0.02), At(-0.02, 0), At(0, -0.02),
                                            At(0.01, 0)};
    for (int round = 0; round < 3; ++round) {
        CVisibleObjectCursor cursor;
        cursor.Gather(ring);
        std::vector<std::pair<double, double>> order;
        for (int i = 0; i < 5; ++i) {
            double x = 0, y = 0;
            ASSERT_TRUE(cursor.StepForward(x, y, p));
            order.emplace_back(x, y);
        }
        EXPECT_EQ(order, (std::vector<std::pair<double, double>>{
                             {0.01, 0}, {0.02, 0}, {0, 0.02}, {-0.02, 0}, {0, -0.02}}));
    }
}

}  // namespace
