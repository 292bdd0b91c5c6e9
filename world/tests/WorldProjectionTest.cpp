// The world projection against PROJ's stereographic projection (WorldProjectionReference.inc,
// make_projection_reference.py), its scale and view numbers, the geographic window against brute
// force, its map-file block, and the distance measurement against GeographicLib's GeodSolve
// (GeodesicReference.inc, make_geodesic_reference.sh).
#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "TestAngles.h"
#include "WorldProjection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

struct ProjReference {
    double lat0, lon0East, lat, lonEast, x, y;
};
#include "WorldProjectionReference.inc"

struct GeodesicReference {
    double lat1, lon1East, lat2, lon2East, azimuth, km;
};
#include "GeodesicReference.inc"

DeviceMetrics Screen() {
    DeviceMetrics dc;
    dc.dpiX = dc.dpiY = 96;
    return dc;
}

CWorldProjection ProjectionAt(double latDeg, double lonWestDeg, double halfField, int width, int height) {
    CWorldProjection p;
    p.m_CentreLat = latDeg * kDeg;
    p.m_CentreLong = lonWestDeg * kDeg;
    p.m_HalfField = halfField;
    const DeviceRect client{0, 0, width, height};
    p.SetupDevice(Screen(), client, client, 0);
    return p;
}

double AngleDiff(double a, double b) {
    return std::remainder(a - b, 2 * kPi);
}

TEST(WorldProjectionTest, AgreesWithProjForwardAndBack) {
    for (const ProjReference& r : kProjReference) {
        SCOPED_TRACE(testing::Message()
                     << "centre " << r.lat0 << "," << r.lon0East << " point " << r.lat << "," << r.lonEast);
        CWorldProjection p;
        p.m_CentreLat = r.lat0 * kDeg;
        p.m_CentreLong = -r.lon0East * kDeg;
        double x = 0, y = 0;
        p.GeoToPlane(-r.lonEast * kDeg, r.lat * kDeg, x, y);
        // Both axes of the world map's plane are PROJ's negated.
        EXPECT_NEAR(x, -r.x, 1e-12);
        EXPECT_NEAR(y, -r.y, 1e-12);
        double lon = 0, lat = 0;
        p.PlaneToGeo(-r.x, -r.y, lon, lat);
        EXPECT_NEAR(lat, r.lat * kDeg, 1e-11);
        // At a pole every longitude is the same place.
        if (std::fabs(r.lat) < 90.0) {
            EXPECT_NEAR(AngleDiff(lon, -r.lonEast * kDeg), 0.0, 1e-11);
        }
        EXPECT_GT(lon, -kPi);
        EXPECT_LE(lon, kPi);
    }
}

TEST(WorldProjectionTest, ScaleAndViewNumbers) {
    // The default 45 degree half field in a window 600 pixels high.
    CWorldProjection p = ProjectionAt(53.0, 2.25, 45.0, 800, 600);
    EXPECT_NEAR(p.m_YScale, (1 + std::cos(kPi / 4)) / (2 * std::sin(kPi / 4)) * 300, 1e-9);
    EXPECT_NEAR(p.m_YScale, 362.1, 0.05);
    EXPECT_EQ(p.m_XScale, p.m_YScale);
    // The middle of the top edge is 45 degrees from the centre.
    double lon = 0, lat = 0, x = 0, y = 0;
    CWorldProjection low = ProjectionAt(30.0, 2.25, 45.0, 800, 600);
    low.PixelToPlane(low.m_CentreX, 0, x, y);
    low.PlaneToGeo(x, y, lon, lat);
    EXPECT_NEAR(lat, (30.0 + 45.0) * kDeg, 1e-12);
    // The view radius reaches the corner: more than 45 degrees.
    EXPECT_GT(p.m_ViewRadius, 45.0 * kDeg);

    // A point 90 degrees from the centre lies on the circle of radius 2.
    p.GeoToPlane(2.25 * kDeg, -37.0 * kDeg, x, y);
    EXPECT_NEAR(std::hypot(x, y), 2.0, 1e-12);
    // The plane's origin is the centre, exactly.
    p.PlaneToGeo(0, 0, lon, lat);
    EXPECT_EQ(lon, 2.25 * kDeg);
    EXPECT_EQ(lat, 53.0 * kDeg);
    // 10 degrees east comes back as -10.
    CWorldProjection q = ProjectionAt(0, 0, 45, 600, 600);
    q.GeoToPlane(-10 * kDeg, 0, x, y);
    EXPECT_LT(x, 0) << "east is drawn to the right";
    q.PlaneToGeo(x, y, lon, lat);
    EXPECT_NEAR(lon, -10 * kDeg, 1e-14);
    // Pixels round trip through the plane (truncation toward zero).
    int px = 0, py = 0;
    q.PlaneToPixel(0.1, -0.2, px, py);
    EXPECT_EQ(px, static_cast<int>(300 - 0.1 * q.m_XScale));
    EXPECT_EQ(py, static_cast<int>(300 - 0.2 * q.m_YScale));
}

TEST(WorldProjectionTest, PolesAndWindows) {
    // A view at latitude 80 with a 20 degree half field reaches the pole; its window is all round.
    CWorldProjection p = ProjectionAt(80, 30, 20, 600, 600);
    EXPECT_TRUE(p.ReachesPole());
    const WorldGeoWindow w = p.GeoWindow();
    EXPECT_EQ(w.longMin, 0.0);
    EXPECT_EQ(w.longMax, 2 * kPi);
    EXPECT_EQ(w.latHigh, kPi / 2);
    EXPECT_FALSE(ProjectionAt(40, 30, 20, 600, 600).ReachesPole());
    // Scrolled past the pole (latitude 95): the same place as 85 degrees on the other side.
    CWorldProjection over = ProjectionAt(95, 10, 5, 600, 600);
    double lon = 0, lat = 0;
    over.NormalisedCentre(lon, lat);
    EXPECT_NEAR(lat, 85 * kDeg, 1e-12);
    EXPECT_NEAR(lon, 190 * kDeg - 2 * kPi, 1e-12);
    over.PlaneToGeo(0, 0, lon, lat);
    EXPECT_NEAR(lat, 85 * kDeg, 1e-12);
    const WorldGeoWindow ow = over.GeoWindow();
    EXPECT_TRUE(ow.Contains(lon, lat)) << "the view's own centre is in its window";
    // A window across longitude 0 wraps.
    const WorldGeoWindow zero = ProjectionAt(0, 0, 10, 600, 600).GeoWindow();
    EXPECT_TRUE(zero.wraps);
    EXPECT_TRUE(zero.Contains(-5 * kDeg, 0));
    EXPECT_TRUE(zero.Contains(5 * kDeg, 0));
    EXPECT_FALSE(zero.Contains(60 * kDeg, 0));
}

// The window is a quick test before the square: it must never reject a point the square takes.
TEST(WorldProjectionTest, GeoWindowNeverRejectsWhatTheSquareHolds) {
    std::mt19937 random(20240408);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int checked = 0;
    for (int view = 0; view < 400; ++view) {
        const double lat0 = -100 + 200 * unit(random);  // past the poles too
        const double lon0 = -360 + 720 * unit(random);
        const double field = view % 4 == 0 ? 90 * unit(random) : std::pow(10.0, -2 + 3.9 * unit(random));
        const int width = 200 + static_cast<int>(1800 * unit(random));
        const int height = 200 + static_cast<int>(1000 * unit(random));
        CWorldProjection p = ProjectionAt(lat0, lon0, std::max(field, 0.001), width, height);
        const WorldGeoWindow w = p.GeoWindow();
        const WorldPlaneContext c = p.PlaneContext();
        double lonC = 0, latC = 0;
        p.NormalisedCentre(lonC, latC);
        for (int i = 0; i < 400; ++i) {
            // Half the points near the view, half anywhere on the globe.
            double lon = 0, lat = 0;
            if (i % 2) {
                lat = std::asin(2 * unit(random) - 1);
                lon = 2 * kPi * unit(random) - kPi;
            } else {
                double x = (2 * unit(random) - 1) * c.limit * 1.2, y = (2 * unit(random) - 1) * c.limit * 1.2;
                p.PlaneToGeo(x, y, lon, lat);
            }
            double x = 0, y = 0;
            const double cosc = c.Project(lon, lat, x, y);
            if (!c.Inside(x, y) || cosc < -0.09) continue;
            ++checked;
            ASSERT_TRUE(w.Contains(lon, lat)) << "view " << lat0 << "," << lon0 << " field " << field
                                              << " point " << lat / kDeg << "," << lon / kDeg;
        }
    }
    EXPECT_GT(checked, 50000);
}

TEST(WorldProjectionTest, MapFileBlock) {
    CWorldProjection p;
    p.m_CentreLong = -1.25;
    p.m_CentreLat = 95 * kDeg;  // the unlimited latitude of scrolling is kept
    p.m_HalfField = 12.5;
    CBinaryWriter w;
    p.WriteMapFile(w);
    ASSERT_EQ(w.Size(), 24u);
    CWorldProjection q;
    CBinaryReader r(w.Bytes());
    q.ReadMapFile(r);
    EXPECT_EQ(q.m_CentreLong, -1.25);
    EXPECT_EQ(q.m_CentreLat, 95 * kDeg);
    EXPECT_EQ(q.m_HalfField, 12.5);

    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = HUGE_VAL;
    const double refused[][3] = {{nan, 0, 45}, {0, inf, 45}, {0, 0, nan},
                                 {0, 0, 0},    {0, 0, -1},   {0, 0, 90.001}};
    for (const auto& v : refused) {
        CBinaryWriter b;
        for (double d : v)
            b.WriteF64(d);
        CBinaryReader rr(b.Bytes());
        CWorldProjection kept;
        EXPECT_THROW(kept.ReadMapFile(rr), CFileFormatError) << v[0] << " " << v[1] << " " << v[2];
        EXPECT_EQ(kept.m_HalfField, 45.0);
    }
    CBinaryReader shortBlock(w.Bytes().data(), 23);
    EXPECT_THROW(q.ReadMapFile(shortBlock), CFileFormatError);
    // 90 degrees is the largest half field that zooming gives, and is taken.
    CBinaryWriter ninety;
    for (double d : {0.0, 0.0, 90.0})
        ninety.WriteF64(d);
    CBinaryReader nr(ninety.Bytes());
    q.ReadMapFile(nr);
    EXPECT_EQ(q.m_HalfField, 90.0);
}

TEST(WorldProjectionTest, DistanceAndBearingAgreeWithGeodSolve) {
    for (const GeodesicReference& g : kGeodesicReference) {
        SCOPED_TRACE(testing::Message()
                     << g.lat1 << "," << g.lon1East << " to " << g.lat2 << "," << g.lon2East);
        int km = 0, bearing = 0;
        MeasureWorldDistance(-g.lon1East * kDeg, g.lat1 * kDeg, -g.lon2East * kDeg, g.lat2 * kDeg, km,
                             bearing);
        EXPECT_EQ(km, static_cast<int>(std::lround(g.km)));
        const double expected = std::fmod(g.azimuth + 360.0, 360.0);
        EXPECT_NEAR(std::remainder(bearing - expected, 360.0), 0.0, 0.5 + 1e-9);
    }
    // The worked case: 0/0, then 0/90 W.
    int km = 0, bearing = 0;
    MeasureWorldDistance(0, 0, 90 * kDeg, 0, km, bearing);
    EXPECT_EQ(km, 10008);
    EXPECT_EQ(bearing, 270);
    MeasureWorldDistance(0.3, 0.2, 0.3, 0.2, km, bearing);
    EXPECT_EQ(km, 0);
    EXPECT_EQ(bearing, 0);
}

}  // namespace
