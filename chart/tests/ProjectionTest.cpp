// The stereographic projection, its device mapping and its map-file block, with the centre set
// directly (no observer). The round trips through the observer's centring modes are in
// ProjectionObserverTest.cpp.
#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "MapProjection.h"
#include "Profile.h"
#include "TestAngles.h"
#include "Utility.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>
#include <random>

namespace {
constexpr double kTwoPi = 2 * kPi;
constexpr double kHalfPi = kPi / 2;
constexpr double kRoundoff = 1e-12;    // radians or plane units: a few rounding errors
constexpr double kFarRoundoff = 1e-9;  // radians: round trips far from the centre
constexpr int kOnePixel = 1;           // truncation of a pixel coordinate
constexpr double kOneArcmin = 0.0002908882086657216;

DeviceMetrics Screen(int width, int height) {
    DeviceMetrics dc;
    dc.widthPixels = width;
    dc.heightPixels = height;
    dc.page = dc.paper = {0, 0, width, height};
    return dc;
}

// A projection centred on (ra, dec), of date and J2000 alike, prepared for a window.
CMapProjection Centred(double ra, double dec, double field, int width = 800, int height = 600) {
    CMapProjection p(1, ra, dec, field);
    p.m_RA2000 = ra;
    p.m_Dec2000 = dec;
    p.PrepareForDC(Screen(width, height), {0, 0, width, height}, {}, 0);
    return p;
}

double Distance(double ra1, double dec1, double ra2, double dec2) {
    return AngularDistance(ra1, dec1, ra2, dec2);
}
}  // namespace

TEST(Projection, CentreGoesToPlaneOriginAndCentrePixel) {
    const CMapProjection p = Centred(1.0, 0.5, 30.0);
    double x = 1, y = 1;
    p.SkyToPlane(1.0, 0.5, x, y);
    EXPECT_NEAR(x, 0.0, kRoundoff);
    EXPECT_NEAR(y, 0.0, kRoundoff);
    int px = 0, py = 0;
    EXPECT_EQ(p.PlaneToScreen(x, y, px, py), 1);
    EXPECT_EQ(px, 400);
    EXPECT_EQ(py, 300);
}

TEST(Projection, NinetyDegreesFromTheCentreIsPlaneDistanceTwo) {
    // Stereographic radius 2 tan(c/2) (Snyder eq. 21-4): 2 at c = 90 degrees.
    const CMapProjection p = Centred(0.3, 0.4, 30.0);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> angle(0, kTwoPi);
    for (int i = 0; i < 50; ++i) {
        // A point 90 degrees from the centre in a random direction.
        const double bearing = angle(rng);
        const double dec = std::asin(std::cos(0.4) * std::cos(bearing));
        const double ra = 0.3 + std::atan2(std::sin(bearing), -std::sin(0.4) * std::cos(bearing));
        ASSERT_NEAR(Distance(ra, dec, 0.3, 0.4), kPi / 2, kRoundoff);
        double x = 0, y = 0;
        p.SkyToPlane(ra, dec, x, y);
        EXPECT_NEAR(std::hypot(x, y), 2.0, kRoundoff);
    }
}

// Sky -> plane -> sky over the whole sphere but for a cap around the antipode, for centres at the
// poles, on the equator at RA 0 and just below 24 h.
class SkyPlaneRoundTrip : public ::testing::TestWithParam<std::pair<double, double>> {};
TEST_P(SkyPlaneRoundTrip, ReturnsTheSamePosition) {
    const auto [ra0, dec0] = GetParam();
    const CMapProjection p = Centred(ra0, dec0, 45.0);
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(-1, 1), a(0, kTwoPi);
    int tested = 0;
    for (int i = 0; i < 2000; ++i) {
        const double ra = a(rng), dec = std::asin(u(rng));
        if (Distance(ra, dec, ra0, dec0) > 179 * kDeg) continue;
        double x = 0, y = 0, ra2 = 0, dec2 = 0;
        p.SkyToPlane(ra, dec, x, y);
        p.PlaneToSky(x, y, ra2, dec2);
        EXPECT_NEAR(Distance(ra, dec, ra2, dec2), 0.0, kFarRoundoff) << ra << " " << dec;
        EXPECT_GE(ra2, 0.0);
        EXPECT_LT(ra2, kTwoPi);
        ++tested;
    }
    EXPECT_GT(tested, 1900);
}
INSTANTIATE_TEST_SUITE_P(Centres, SkyPlaneRoundTrip,
                         ::testing::Values(std::pair{0.0, kPi / 2}, std::pair{2.0, -kPi / 2},
                                           std::pair{0.0, 0.0}, std::pair{kTwoPi - 1e-9, 0.3},
                                           std::pair{4.0, -1.2}));

TEST(Projection, PlaneToSkyOfDateIsAboutTheCentreOfDate) {
    CMapProjection p = Centred(1.0, 0.2, 30.0);
    p.m_RA = 1.01;  // of date, a little away from J2000
    p.m_Dec = 0.21;
    double ra = 0, dec = 0;
    p.PlaneToSkyOfDate(0, 0, ra, dec);
    EXPECT_NEAR(ra, 1.01, kRoundoff);
    EXPECT_NEAR(dec, 0.21, kRoundoff);
    p.PlaneToSky(0, 0, ra, dec);
    EXPECT_NEAR(ra, 1.0, kRoundoff);
    EXPECT_NEAR(dec, 0.2, kRoundoff);
}

TEST(Projection, PlaneToSkyNeverLeavesTheSphereNearThePole) {
    // Rounding can carry the sine of the declination just past 1 next to the pole; the result must
    // stay a number.
    const CMapProjection p = Centred(0.7, kPi / 2, 1.0 / 60);
    for (double x : {0.0, 1e-17, -1e-17, 1e-9}) {
        double ra = 0, dec = 0;
        p.PlaneToSky(x, 1e-17, ra, dec);
        EXPECT_TRUE(std::isfinite(ra) && std::isfinite(dec)) << x;
        EXPECT_LE(dec, kPi / 2);
    }
}

// Orientation: east (larger RA) and north on the device for the four flip combinations.
struct FlipCase {
    int flipH, flipV;
    bool eastIsLeft, northIsUp;
};
class Flips : public ::testing::TestWithParam<FlipCase> {};
TEST_P(Flips, PutEastAndNorthWhereExpected) {
    const FlipCase c = GetParam();
    CMapProjection p = Centred(2.0, 0.3, 20.0);
    p.m_FlipH = static_cast<int16_t>(c.flipH);
    p.m_FlipV = static_cast<int16_t>(c.flipV);
    double x = 0, y = 0;
    int px = 0, py = 0;
    p.SkyToPlane(2.0 + 5 * kDeg, 0.3, x, y);  // east of the centre
    p.PlaneToScreen(x, y, px, py);
    EXPECT_EQ(px < p.m_CentreX, c.eastIsLeft);
    p.SkyToPlane(2.0, 0.3 + 5 * kDeg, x, y);  // north of the centre
    p.PlaneToScreen(x, y, px, py);
    EXPECT_EQ(py < p.m_CentreY, c.northIsUp);
    EXPECT_NEAR(px, p.m_CentreX, kOnePixel);
}
INSTANTIATE_TEST_SUITE_P(Table, Flips,
                         ::testing::Values(FlipCase{1, 1, true, true}, FlipCase{-1, 1, false, true},
                                           FlipCase{1, -1, true, false}, FlipCase{-1, -1, false, false}));

TEST(Projection, QuarterTurnPutsNorthToTheLeft) {
    // North of the centre is the plane direction (0, -r); a rotation of 90 degrees makes it
    // (u, w) = (r, 0), which lies left of the centre pixel when the horizontal flip is +1.
    CMapProjection p = Centred(2.0, 0.3, 20.0);
    p.SetRotation(kPi / 2);
    double x = 0, y = 0;
    int px = 0, py = 0;
    p.SkyToPlane(2.0, 0.3 + 5 * kDeg, x, y);  // north: plane (0, -r)
    p.PlaneToScreen(x, y, px, py);
    // u = x cos R - y sin R = r, w = x sin R + y cos R = 0: px = cx - sX r (left), py = cy.
    EXPECT_LT(px, p.m_CentreX);
    EXPECT_NEAR(py, p.m_CentreY, kOnePixel);
}

struct RotateCase {
    std::vector<int> steps;
    double angle;
    int degrees;
};
class Rotations : public ::testing::TestWithParam<RotateCase> {};
TEST_P(Rotations, WrapOnceIntoRange) {
    CMapProjection p(1, 0, 0, 10);
    for (int step : GetParam().steps)
        p.Rotate(step);
    EXPECT_NEAR(p.m_Rotation, GetParam().angle, kRoundoff);
    EXPECT_EQ(p.m_RotationDegrees, GetParam().degrees);
    EXPECT_NEAR(p.m_SinRotation, std::sin(GetParam().angle), kRoundoff);
    EXPECT_NEAR(p.m_CosRotation, std::cos(GetParam().angle), kRoundoff);
}
INSTANTIATE_TEST_SUITE_P(Table, Rotations,
                         ::testing::Values(RotateCase{{-10}, kTwoPi - 10 * kDeg, 350},
                                           RotateCase{{10}, 10 * kDeg, 10}, RotateCase{{350, 10}, 0.0, 0},
                                           RotateCase{{350, 20}, 10 * kDeg, 10},
                                           RotateCase{{-1, -1, 1}, kTwoPi - kDeg, 359}));

TEST(Projection, ScaleMakesTheFieldFillTheHalfHeight) {
    // A point the field F north of the centre lies on the top edge; one F east on the left edge
    // when the window is square.
    for (double field : {1.0 / 60, 1.0, 30.0, 89.0, 120.0}) {
        const CMapProjection p = Centred(1.0, 0.1, field, 600, 600);
        double x = 0, y = 0;
        int px = 0, py = 0;
        p.SkyToPlane(1.0, 0.1 + field * kDeg, x, y);
        p.PlaneToScreen(x, y, px, py);
        EXPECT_NEAR(py, 0, kOnePixel) << field;
        EXPECT_NEAR(px, 300, kOnePixel) << field;
    }
}

TEST(Projection, CoverRadiusReachesTheCornerPlusOneArcminute) {
    const CMapProjection p = Centred(1.0, 0.1, 30.0, 800, 600);
    double x = 0, y = 0, ra = 0, dec = 0;
    p.ScreenToPlane(0, 0, x, y);  // the corner pixel is (width div 2, height div 2) from the centre
    p.PlaneToSky(x, y, ra, dec);
    EXPECT_NEAR(p.m_CoverRadius, Distance(1.0, 0.1, ra, dec) + kOneArcmin, kFarRoundoff);
}

TEST(Projection, PrinterFitsToTheRectangleHeightOrWidth) {
    // A printer of 600 x 300 dpi: a pixel is half as wide as it is high, ASPECTX/ASPECTY = 1/2.
    DeviceMetrics printer;
    printer.dpiX = 600;
    printer.dpiY = 300;
    printer.isPrinter = true;
    const DeviceRect rect{100, 200, 4100, 2200};  // 4000 x 2000 pixels = 6.67 x 6.67 inches
    for (int fitMode : {0, 1}) {
        CMapProjection p(1, 1.0, 0.1, 20.0);
        p.m_RA2000 = 1.0;
        p.m_Dec2000 = 0.1;
        p.PrepareForDC(printer, {0, 0, 10, 10}, rect, fitMode);
        EXPECT_EQ(p.m_CentreX, 2100);
        EXPECT_EQ(p.m_CentreY, 1200);
        EXPECT_EQ(p.m_Width, 4000);
        EXPECT_EQ(p.m_Height, 2000);
        EXPECT_EQ(p.m_FitMode, fitMode);
        EXPECT_DOUBLE_EQ(p.m_Aspect, 0.5);
        EXPECT_NEAR(p.m_ScaleX, 2 * p.m_ScaleY, kRoundoff * p.m_ScaleY);
        double x = 0, y = 0;
        int px = 0, py = 0;
        p.SkyToPlane(1.0, 0.1 + 20 * kDeg, x, y);  // the field north
        p.PlaneToScreen(x, y, px, py);
        if (fitMode == 0) {
            EXPECT_NEAR(py, rect.top, kOnePixel);
            EXPECT_EQ(p.GetReferenceSize(), 2000);
        } else {
            // Fitted to the width: the field spans half the width in vertical pixels.
            EXPECT_NEAR(p.m_CentreY - py, 2000, kOnePixel);
            EXPECT_EQ(p.GetReferenceSize(), 2000);  // width x aspect
        }
    }
}

TEST(Projection, FitToRectCoversTheCornersOfAWiderPicture) {
    // The window is square; the picture four times as wide. Its corners lie far outside the
    // window's covering radius, and must be inside the new one.
    CMapProjection p = Centred(1.0, 0.1, 10.0, 400, 400);
    const double windowRadius = p.m_CoverRadius;
    p.FitToRect(Screen(1600, 400), 1600, 400);
    EXPECT_EQ(p.m_Rect.right, 1600);
    EXPECT_EQ(p.m_CentreX, 800);
    double x = 0, y = 0, ra = 0, dec = 0;
    p.ScreenToPlane(0, 0, x, y);
    p.PlaneToSkyOfDate(x, y, ra, dec);
    const double corner = Distance(1.0, 0.1, ra, dec);
    EXPECT_GT(corner, windowRadius);
    EXPECT_NEAR(p.m_CoverRadius, corner + kOneArcmin, kFarRoundoff);
}

TEST(Projection, AnEmptyWindowGivesNumbersNotNaN) {
    // A minimised window has a client rectangle of 0 x 0: no scale, but nothing undefined either.
    const CMapProjection p = Centred(1.0, 0.1, 30.0, 0, 0);
    EXPECT_TRUE(std::isfinite(p.m_CoverRadius));
    double x = 1, y = 1;
    p.ScreenToPlane(10, 10, x, y);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
    double raLow = 0, raHigh = 0, decLow = 0, decHigh = 0;
    int wrap = 0;
    p.GetFieldRADecWindow(raLow, raHigh, wrap, decLow, decHigh);
    EXPECT_TRUE(std::isfinite(raLow) && std::isfinite(raHigh) && std::isfinite(decLow) &&
                std::isfinite(decHigh));
}

TEST(Projection, ScreenToPlaneInvertsPlaneToScreenWithinAPixel) {
    CMapProjection p = Centred(1.0, -0.4, 12.0);
    p.SetRotation(0.7);
    p.m_FlipH = -1;
    for (int px = -50; px < 900; px += 37) {
        for (int py = -50; py < 700; py += 41) {
            double x = 0, y = 0;
            p.ScreenToPlane(px, py, x, y);
            int qx = 0, qy = 0;
            p.PlaneToScreen(x, y, qx, qy);
            EXPECT_NEAR(qx, px, kOnePixel);
            EXPECT_NEAR(qy, py, kOnePixel);
        }
    }
}

TEST(Projection, PlaneToScreenClampsFarPointsAlongTheirDirection) {
    const CMapProjection p = Centred(0.0, 0.0, 1.0 / 60);  // about 1e6 pixels per radian
    int px = 0, py = 0;
    // Almost opposite the centre: the plane point is enormous.
    double x = 0, y = 0;
    p.SkyToPlane(kPi - 1e-12, 1e-13, x, y);
    p.PlaneToScreen(x, y, px, py);
    EXPECT_LE(std::abs(px - p.m_CentreX), static_cast<int>(CMapProjection::kMaxPixelOffset));
    EXPECT_LE(std::abs(py - p.m_CentreY), static_cast<int>(CMapProjection::kMaxPixelOffset));

    // Direction kept: a plane point on the diagonal stays on it.
    p.PlaneToScreen(1e20, 1e20, px, py);
    EXPECT_EQ(px - p.m_CentreX, -static_cast<int>(CMapProjection::kMaxPixelOffset));
    EXPECT_EQ(py - p.m_CentreY, static_cast<int>(CMapProjection::kMaxPixelOffset));
    p.PlaneToScreen(-1e20, 5e19, px, py);
    EXPECT_EQ(px - p.m_CentreX, static_cast<int>(CMapProjection::kMaxPixelOffset));
    EXPECT_EQ(py - p.m_CentreY, static_cast<int>(CMapProjection::kMaxPixelOffset / 2));

    // Infinite and undefined plane points (the exact antipode) land far off the device too.
    const double inf = INFINITY, nan = NAN;
    for (auto [ix, iy] : {std::pair{inf, 0.0}, std::pair{-inf, inf}, std::pair{nan, 0.0}}) {
        p.PlaneToScreen(ix, iy, px, py);
        EXPECT_GE(std::max(std::abs(px - p.m_CentreX), std::abs(py - p.m_CentreY)),
                  static_cast<int>(CMapProjection::kMaxPixelOffset))
            << ix << " " << iy;
    }
    // Differences of two clamped pixels still fit an int.
    const long long span = 2LL * static_cast<long long>(CMapProjection::kMaxPixelOffset) + 2000;
    EXPECT_LT(span, static_cast<long long>(INT_MAX));
}

TEST(Projection, WindowAroundDeclination80WithCoverRadius15IsTheWholeCircle) {
    CMapProjection p(1, 0, 0, 10);
    p.m_CoverRadius = 15 * kDeg;
    double raLow = -1, raHigh = -1, decLow = 0, decHigh = 0;
    int wrap = -1;
    p.GetRADecWindowAt(1.0, 80 * kDeg, raLow, raHigh, wrap, decLow, decHigh);
    EXPECT_EQ(raLow, 0.0);
    EXPECT_EQ(raHigh, kTwoPi);
    EXPECT_EQ(wrap, 0);
    EXPECT_EQ(decHigh, kPi / 2);
    EXPECT_NEAR(decLow, (80 - 15.75) * kDeg, kRoundoff);
}

TEST(Projection, WindowAcrossZeroHoursWraps) {
    CMapProjection p(1, 0, 0, 10);
    p.m_CoverRadius = 0.2 / 1.05;  // r = 0.2 rad; on the equator delta = 0.2
    double raLow = 0, raHigh = 0, decLow = 0, decHigh = 0;
    int wrap = 0;
    p.GetRADecWindowAt(0.1, 0.0, raLow, raHigh, wrap, decLow, decHigh);
    EXPECT_NEAR(raLow, kTwoPi - 0.1, kRoundoff);
    EXPECT_NEAR(raHigh, 0.3, kRoundoff);
    EXPECT_EQ(wrap, 1);
    EXPECT_NEAR(decLow, -0.2, kRoundoff);
    EXPECT_NEAR(decHigh, 0.2, kRoundoff);

    // Away from 0 h: half-width asin(sin r / cos dec) on either side, no wrap.
    p.GetRADecWindowAt(3.0, 0.5, raLow, raHigh, wrap, decLow, decHigh);
    const double delta = std::asin(std::sin(0.2) / std::cos(0.5));
    EXPECT_NEAR(raLow, 3.0 - delta, kRoundoff);
    EXPECT_NEAR(raHigh, 3.0 + delta, kRoundoff);
    EXPECT_EQ(wrap, 0);

    // The south pole inside: the whole circle.
    p.GetRADecWindowAt(3.0, -1.45, raLow, raHigh, wrap, decLow, decHigh);
    EXPECT_EQ(decLow, -kPi / 2);
    EXPECT_EQ(raLow, 0.0);
    EXPECT_EQ(raHigh, kTwoPi);
}

TEST(Projection, FieldWindowIsAboutTheJ2000Centre) {
    CMapProjection p = Centred(2.0, 0.4, 5.0);
    p.m_RA = 2.5;  // a centre of date elsewhere must not matter
    double a[4], b[4];
    int wa = 0, wb = 0;
    p.GetFieldRADecWindow(a[0], a[1], wa, a[2], a[3]);
    p.GetRADecWindowAt(2.0, 0.4, b[0], b[1], wb, b[2], b[3]);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(a[i], b[i]);
    EXPECT_EQ(wa, wb);
}

TEST(Projection, PoleInFieldWithinOnePercentMoreThanTheField) {
    CMapProjection p(1, 0, 80 * kDeg, 9.8);  // 80 + 1.01 x 9.8 = 89.898: not yet
    EXPECT_FALSE(p.IsPoleInField());
    p.SetField(9.91);  // 80 + 10.009
    EXPECT_TRUE(p.IsPoleInField());
    p.m_Dec = -85 * kDeg;
    p.SetField(5.0);
    EXPECT_TRUE(p.IsPoleInField());
}

TEST(Projection, FieldThatCannotBeShownIsRefused) {
    CMapProjection p(1, 0, 0, 30.0);
    for (double bad : {0.0, -5.0, -0.0, double(NAN), double(INFINITY), -double(INFINITY)}) {
        EXPECT_FALSE(p.SetField(bad)) << bad;
        EXPECT_EQ(p.m_Field, 30.0);
    }
    EXPECT_TRUE(p.SetField(1.0 / 60));
    EXPECT_EQ(p.m_Field, 1.0 / 60);
    // A start view with a bad field keeps the default.
    CMapProjection q(0, 0.5, 1.0, NAN);
    EXPECT_EQ(q.m_Field, 45.0);
}

// ---- Map settings file block ----

namespace {
CMapProjection Sample() {
    CMapProjection p(1, 1.25, -0.5, 12.5);
    p.m_Alt = 0.75;
    p.m_Az = 4.5;
    p.m_CentreMode = 0;
    p.m_ZoomLocked = 0;
    p.m_FlipH = -1;
    p.m_FlipV = 1;
    return p;
}
}  // namespace

TEST(ProjectionFile, WritesFiftyBytesAtTheirOffsets) {
    CBinaryWriter w;
    Sample().WriteMapFile(w);
    ASSERT_EQ(w.Size(), 50u);
    CBinaryReader r(w.Bytes().data(), w.Size());
    EXPECT_EQ(r.ReadF64(), 1.25);  // 0 ra
    EXPECT_EQ(r.ReadF64(), -0.5);  // 8 dec
    EXPECT_EQ(r.ReadF64(), 0.75);  // 16 alt
    EXPECT_EQ(r.ReadF64(), 4.5);   // 24 az
    EXPECT_EQ(r.ReadI32(), 0);     // 32 centring mode
    EXPECT_EQ(r.ReadI16(), 0);     // 36 zoom lock
    EXPECT_EQ(r.ReadF64(), 12.5);  // 38 field
    EXPECT_EQ(r.ReadI16(), -1);    // 46 flip H
    EXPECT_EQ(r.ReadI16(), 1);     // 48 flip V
}

TEST(ProjectionFile, RoundTripsAtTheCurrentVersion) {
    CBinaryWriter w;
    const CMapProjection a = Sample();
    a.WriteMapFile(w);
    CMapProjection b(1, 0, 0, 45);
    CBinaryReader r(w.Bytes().data(), w.Size());
    EXPECT_TRUE(b.ReadMapFile(r, 11));
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(b.m_RA, a.m_RA);
    EXPECT_EQ(b.m_Dec, a.m_Dec);
    EXPECT_EQ(b.m_Alt, a.m_Alt);
    EXPECT_EQ(b.m_Az, a.m_Az);
    EXPECT_EQ(b.m_CentreMode, a.m_CentreMode);
    EXPECT_EQ(b.m_ZoomLocked, a.m_ZoomLocked);
    EXPECT_EQ(b.m_Field, a.m_Field);
    EXPECT_EQ(b.m_FlipH, a.m_FlipH);
    EXPECT_EQ(b.m_FlipV, a.m_FlipV);
}

TEST(ProjectionFile, VersionFourHas28BytesAndKeepsRADecFixed) {
    CBinaryWriter w;
    w.WriteF64(2.0);
    w.WriteF64(0.25);
    w.WriteF64(7.5);
    w.WriteI16(1);
    w.WriteI16(-1);
    CMapProjection p(0, 0.3, 0.4, 45);  // alt-az centred
    p.m_ZoomLocked = 1;
    CBinaryReader r(w.Bytes().data(), w.Size());
    EXPECT_TRUE(p.ReadMapFile(r, 4));
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(p.m_CentreMode, 1);
    EXPECT_EQ(p.m_RA, 2.0);
    EXPECT_EQ(p.m_Dec, 0.25);
    EXPECT_EQ(p.m_Field, 7.5);
    EXPECT_EQ(p.m_FlipV, -1);
    EXPECT_EQ(p.m_Alt, 0.3);  // derived later by UpdateCentre
    EXPECT_EQ(p.m_ZoomLocked, 1);
}

TEST(ProjectionFile, ZoomLockIsReadSignExtended) {
    CBinaryWriter w;
    CMapProjection a = Sample();
    a.m_ZoomLocked = -2;
    a.WriteMapFile(w);
    CMapProjection b(1, 0, 0, 45);
    CBinaryReader r(w.Bytes().data(), w.Size());
    ASSERT_TRUE(b.ReadMapFile(r, 5));
    EXPECT_EQ(b.m_ZoomLocked, -2);
}

struct BadBlock {
    const char* name;
    double field;
    double ra;
    int32_t mode;
    int16_t flip;
};
class BadProjectionBlocks : public ::testing::TestWithParam<BadBlock> {};
TEST_P(BadProjectionBlocks, AreRefusedAndTheChartKeepsItsState) {
    const BadBlock c = GetParam();
    CMapProjection bad = Sample();
    bad.m_Field = c.field;
    bad.m_RA = c.ra;
    bad.m_CentreMode = c.mode;
    bad.m_FlipH = c.flip;
    CBinaryWriter w;
    bad.WriteMapFile(w);

    CMapProjection p(1, 0.5, 0.6, 33.0);
    CBinaryReader r(w.Bytes().data(), w.Size());
    EXPECT_FALSE(p.ReadMapFile(r, 11)) << c.name;
    EXPECT_TRUE(r.AtEnd()) << c.name << ": the block is consumed";
    EXPECT_EQ(p.m_Field, 33.0) << c.name;
    EXPECT_EQ(p.m_RA, 0.5) << c.name;
    EXPECT_EQ(p.m_Dec, 0.6) << c.name;
    EXPECT_EQ(p.m_CentreMode, 1) << c.name;
}
INSTANTIATE_TEST_SUITE_P(
    Table, BadProjectionBlocks,
    ::testing::Values(BadBlock{"zero field", 0.0, 1.0, 0, 1}, BadBlock{"negative field", -10.0, 1.0, 0, 1},
                      BadBlock{"NaN field", NAN, 1.0, 0, 1}, BadBlock{"infinite field", INFINITY, 1.0, 0, 1},
                      BadBlock{"NaN centre", 10.0, NAN, 0, 1}, BadBlock{"centring mode 7", 10.0, 1.0, 7, 1},
                      BadBlock{"flip 0", 10.0, 1.0, 0, 0}));

TEST(ProjectionFile, AnglesAreCheckedAgainstTheirRangeWhenRead) {
    // A version-1 block (centre, field, flips) whose declination of 7.5e293 rad once reached the
    // printed status line's conversion to whole degrees.
    struct Case {
        const char* name;
        int version;
        double ra, dec, alt, az;
    };
    const Case refused[] = {
        {"declination 7.5e293", 1, 1.0, 7.5e293, 0, 0},
        {"declination just past the pole", 11, 1.0, kHalfPi + 1e-3, 0.2, 0.3},
        {"altitude below the nadir", 11, 1.0, 0.2, -kHalfPi - 1e-3, 0.3},
        {"altitude 1e300", 11, 1.0, 0.2, 1e300, 0.3},
    };
    for (const Case& c : refused) {
        CBinaryWriter w;
        w.WriteF64(c.ra);
        w.WriteF64(c.dec);
        if (c.version >= 5) {
            w.WriteF64(c.alt);
            w.WriteF64(c.az);
            w.WriteI32(1);
            w.WriteI16(1);
        }
        w.WriteF64(20.0);
        w.WriteI16(1);
        w.WriteI16(1);
        CMapProjection p(1, 0.5, 0.6, 33.0);
        CBinaryReader r(w.Bytes().data(), w.Size());
        EXPECT_FALSE(p.ReadMapFile(r, c.version)) << c.name;
        EXPECT_TRUE(r.AtEnd()) << c.name;
        EXPECT_EQ(p.m_Dec, 0.6) << c.name;
        EXPECT_EQ(p.m_Field, 33.0) << c.name;
    }

    // The poles themselves are charts; right ascension and azimuth are directions, brought into
    // one turn.
    CMapProjection a = Sample();
    a.m_RA = -0.5;
    a.m_Dec = -kHalfPi;
    a.m_Alt = kHalfPi;
    a.m_Az = 1e6;
    CBinaryWriter w;
    a.WriteMapFile(w);
    CMapProjection b(1, 0, 0, 45);
    CBinaryReader r(w.Bytes().data(), w.Size());
    ASSERT_TRUE(b.ReadMapFile(r, 11));
    EXPECT_NEAR(b.m_RA, kTwoPi - 0.5, kRoundoff);
    EXPECT_EQ(b.m_Dec, -kHalfPi);
    EXPECT_EQ(b.m_Alt, kHalfPi);
    EXPECT_NEAR(b.m_Az, std::fmod(1e6, kTwoPi), kFarRoundoff);
}

TEST(ProjectionFile, ShortBlockThrowsAndChangesNothing) {
    CBinaryWriter w;
    Sample().WriteMapFile(w);
    CMapProjection p(1, 0.5, 0.6, 33.0);
    CBinaryReader r(w.Bytes().data(), 49);
    EXPECT_THROW(p.ReadMapFile(r, 11), CFileFormatError);
    EXPECT_EQ(p.m_RA, 0.5);
    EXPECT_EQ(p.m_Field, 33.0);
}

TEST(ProjectionProfile, FlipsAndZoomLockComeFromCoordinatesAndGoBack) {
    WriteProfileInt("Coordinates", "FlipHorizontal", -1);
    WriteProfileInt("Coordinates", "FlipVertical", 1);
    WriteProfileInt("Coordinates", "ZoomLocked", 0);
    CMapProjection p(0, 30 * kDeg, 200 * kDeg, 12.5);
    EXPECT_EQ(p.m_FlipH, -1);
    EXPECT_EQ(p.m_FlipV, 1);
    EXPECT_EQ(p.m_ZoomLocked, 0);
    EXPECT_EQ(p.m_CentreMode, 0);
    EXPECT_EQ(p.m_Rotation, 0.0);
    EXPECT_EQ(p.m_Rect.Width(), 0);

    p.m_FlipV = -1;
    p.SaveSettings();
    EXPECT_EQ(GetProfileInt("Coordinates", "FlipVertical", 0), -1);
    EXPECT_EQ(GetProfileString("Coordinates", "InitAlt"), "30.000000");
    EXPECT_EQ(GetProfileString("Coordinates", "InitAz"), "200.000000");
    EXPECT_EQ(GetProfileString("Coordinates", "InitField"), "12.500000");

    // A flip that is neither +1 nor -1 reads as normal.
    WriteProfileInt("Coordinates", "FlipHorizontal", 0);
    CMapProjection q(1, 0, 0, 10);
    EXPECT_EQ(q.m_FlipH, 1);
    AppProfile().DeleteSection("Coordinates");
}
