// The projection with a real observer: centring modes, round trips sky -> plane -> screen -> plane
// -> sky, zenith-up and north-up orientation, and old map files.
#include "AstroHelpers.h"
#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "MapProjection.h"
#include "ObserverFixture.h"
#include "TestAngles.h"
#include "Utility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace {
constexpr double kRoundoff = 1e-9;  // radians
// Radians: Bennett's refraction and Saemundsson's inverse agree to about 5" near the horizon
// (Meeus, Astronomical Algorithms, ch. 16).
constexpr double kRefractionRoundTrip = 5e-5;
constexpr int kOnePixel = 1;

DeviceMetrics Screen(int width, int height) {
    DeviceMetrics dc;
    dc.widthPixels = width;
    dc.heightPixels = height;
    dc.page = dc.paper = {0, 0, width, height};
    return dc;
}

struct Centre {
    const char* name;
    double ra, dec;  // of date, radians
};
const Centre kCentres[] = {{"north pole", 1.0, kPi / 2},
                           {"south pole", 4.0, -kPi / 2},
                           {"RA 0 on the equator", 0.0, 0.0},
                           {"RA 0 at +35", 0.0, 35 * kDeg},
                           {"just below 24 h", 2 * kPi - 1e-9, -20 * kDeg}};
const double kRotations[] = {0.0, 37 * kDeg, kPi, 301 * kDeg};
const double kFields[] = {1.0 / 60, 1.0, 10.0, 45.0, 90.0, 135.0, 200.0};
}  // namespace

// Must hold in every centring mode, orientation and field: a sky position taken to a pixel and back
// comes back within the size of a pixel.
class RoundTrips : public ::testing::TestWithParam<int> {};
TEST_P(RoundTrips, SkyPlaneScreenPlaneSky) {
    const int mode = GetParam();
    auto doc = MakeObserver();
    int combinations = 0;
    for (const Centre& c : kCentres) {
        for (double rotation : kRotations) {
            for (int flips = 0; flips < 4; ++flips) {
                for (double field : kFields) {
                    CMapProjection p(1, c.ra, c.dec, field);
                    if (mode == CMapProjection::kCentreAltAz) {
                        double alt = 0, az = 0;
                        RADecToAltAz(*doc, c.ra, c.dec, alt, az);
                        p.SetCentreAltAz(*doc, alt, az);
                    } else {
                        p.SetCentreRADec(*doc, c.ra, c.dec);
                    }
                    p.m_CentreMode = mode;
                    p.UpdateCentre(*doc);
                    p.m_FlipH = (flips & 1) ? -1 : 1;
                    p.m_FlipV = (flips & 2) ? -1 : 1;
                    p.PrepareForDC(Screen(800, 600), {0, 0, 800, 600}, {}, 0);
                    p.SetRotation(rotation);
                    // One pixel in each direction, as an angle at most (the stereographic scale
                    // only shrinks away from the centre).
                    const double pixel =
                        std::sqrt(2.0) / std::min(std::fabs(p.m_ScaleX), std::fabs(p.m_ScaleY));
                    for (int px = 3; px < 800; px += 61) {
                        for (int py = 5; py < 600; py += 53) {
                            double x = 0, y = 0, ra = 0, dec = 0;
                            p.ScreenToPlane(px, py, x, y);
                            p.PlaneToSky(x, y, ra, dec);  // a sky position on this chart

                            double x1 = 0, y1 = 0, x2 = 0, y2 = 0, ra2 = 0, dec2 = 0;
                            int qx = 0, qy = 0;
                            p.SkyToPlane(ra, dec, x1, y1);
                            p.PlaneToScreen(x1, y1, qx, qy);
                            ASSERT_NEAR(qx, px, kOnePixel) << c.name << " field " << field;
                            ASSERT_NEAR(qy, py, kOnePixel) << c.name << " field " << field;
                            p.ScreenToPlane(qx, qy, x2, y2);
                            p.PlaneToSky(x2, y2, ra2, dec2);
                            ASSERT_LE(AngularDistance(ra, dec, ra2, dec2), pixel + kRoundoff)
                                << c.name << " mode " << mode << " rotation " << rotation << " flips "
                                << flips << " field " << field << " pixel " << px << "," << py;
                        }
                    }
                    ++combinations;
                }
            }
        }
    }
    EXPECT_EQ(combinations, 5 * 4 * 4 * 7);
}
INSTANTIATE_TEST_SUITE_P(CentringModes, RoundTrips, ::testing::Values(0, 1, 2));

TEST(ProjectionCentre, SetCentreDerivesTheOtherForms) {
    auto doc = MakeObserver();
    CMapProjection p(1, 0, 0, 20);
    p.SetCentreRADec(*doc, 2.0, 0.3);
    double alt = 0, az = 0, ra2000 = 2.0, dec2000 = 0.3;
    RADecToAltAz(*doc, 2.0, 0.3, alt, az);
    PrecessRADec(*doc, ra2000, dec2000, +1);
    EXPECT_EQ(p.m_Alt, alt);
    EXPECT_EQ(p.m_Az, az);
    EXPECT_EQ(p.m_RA2000, ra2000);
    EXPECT_EQ(p.m_Dec2000, dec2000);

    p.SetCentreAltAz(*doc, 0.5, 1.5);
    double ra = 0, dec = 0;
    AltAzToRADec(*doc, 0.5, 1.5, ra, dec);
    EXPECT_EQ(p.m_RA, ra);
    EXPECT_EQ(p.m_Dec, dec);

    // A centre that is not a number is refused.
    p.SetCentreRADec(*doc, NAN, 0.1);
    EXPECT_EQ(p.m_RA, ra);
    p.SetCentreAltAz(*doc, 0.1, INFINITY);
    EXPECT_EQ(p.m_Alt, 0.5);
}

TEST(ProjectionCentre, UpdateCentreKeepsWhatTheModeFixes) {
    auto doc = MakeObserver();
    for (int mode : {0, 1, 2}) {
        CMapProjection p(1, 0, 0, 20);
        p.SetCentreRADec(*doc, 2.0, 0.3);
        p.m_CentreMode = mode;
        const double ra = p.m_RA, dec = p.m_Dec, alt = p.m_Alt, az = p.m_Az;
        doc->SetTime(0, 15, 1, 21, 3, 2024);  // three hours later
        p.UpdateCentre(*doc);
        if (mode == 0) {
            EXPECT_EQ(p.m_Alt, alt);
            EXPECT_EQ(p.m_Az, az);
            EXPECT_GT(std::fabs(p.m_RA - ra), 40 * kDeg);  // the sky turned under the fixed point
        } else {
            EXPECT_EQ(p.m_RA, ra);
            EXPECT_EQ(p.m_Dec, dec);
            if (mode == 1) {
                EXPECT_GT(std::fabs(p.m_Az - az), 10 * kDeg);
            } else {
                EXPECT_EQ(p.m_Az, az);
            }
        }
        double ra2000 = p.m_RA, dec2000 = p.m_Dec;
        PrecessRADec(*doc, ra2000, dec2000, +1);
        EXPECT_EQ(p.m_RA2000, ra2000);
        EXPECT_EQ(p.m_Dec2000, dec2000);
        doc->SetTime(30, 15, 22, 20, 3, 2024);
    }
}

TEST(ProjectionCentre, VersionFourFileGivesRADecCentringWithDerivedAltAz) {
    auto doc = MakeObserver();
    CBinaryWriter w;
    w.WriteF64(2.0);
    w.WriteF64(0.25);
    w.WriteF64(7.5);
    w.WriteI16(1);
    w.WriteI16(1);
    CMapProjection p(0, 0.3, 0.4, 45);
    CBinaryReader r(w.Bytes().data(), w.Size());
    ASSERT_TRUE(p.ReadMapFile(r, 4));
    p.UpdateCentre(*doc);
    double alt = 0, az = 0;
    RADecToAltAz(*doc, 2.0, 0.25, alt, az);
    EXPECT_EQ(p.m_CentreMode, 1);
    EXPECT_EQ(p.m_RA, 2.0);
    EXPECT_EQ(p.m_Alt, alt);
    EXPECT_EQ(p.m_Az, az);
}

namespace {
// Pixel of a position of date on the chart.
void PixelOfDate(CObserverDoc& doc, const CMapProjection& p, double ra, double dec, int& px, int& py) {
    PrecessRADec(doc, ra, dec, +1);
    double x = 0, y = 0;
    p.SkyToPlane(ra, dec, x, y);
    p.PlaneToScreen(x, y, px, py);
}
}  // namespace

TEST(ProjectionOrientation, ZenithUpPutsTheZenithStraightAbove) {
    // A vertical circle through the centre is a great circle through the projection centre, which
    // the stereographic projection maps to a straight line: with zenith up the zenith's pixel lies
    // on the vertical through the centre pixel, above it (below it on a chart flipped vertically,
    // which shows the mirror image).
    auto doc = MakeObserver();
    for (double azDeg : {10.0, 100.0, 200.0, 340.0}) {
        for (int flips = 0; flips < 4; ++flips) {
            CMapProjection p(0, 30 * kDeg, azDeg * kDeg, 40.0);
            p.m_FlipH = (flips & 1) ? -1 : 1;
            p.m_FlipV = (flips & 2) ? -1 : 1;
            p.UpdateCentre(*doc);
            p.PrepareForDC(Screen(800, 600), {0, 0, 800, 600}, {}, 0);
            p.Rotate(25);
            p.ResetRotation(*doc);
            EXPECT_EQ(p.m_RotationDegrees, 0);
            double ra = 0, dec = 0;
            AltAzToRADec(*doc, kPi / 2, 0, ra, dec);
            int px = 0, py = 0;
            PixelOfDate(*doc, p, ra, dec, px, py);
            EXPECT_NEAR(px, p.m_CentreX, kOnePixel) << azDeg << " flips " << flips;
            EXPECT_EQ(py < p.m_CentreY, p.m_FlipV == 1) << azDeg << " flips " << flips;
        }
    }
}

TEST(ProjectionOrientation, NorthUpPutsThePoleOfDateStraightAbove) {
    auto doc = MakeObserver();
    for (double raDeg : {0.0, 95.0, 250.0}) {
        for (double decDeg : {-30.0, 20.0, 70.0}) {
            CMapProjection p(1, raDeg * kDeg, decDeg * kDeg, 50.0);
            p.UpdateCentre(*doc);
            p.PrepareForDC(Screen(800, 600), {0, 0, 800, 600}, {}, 0);
            p.ResetRotation(*doc);
            int px = 0, py = 0;
            PixelOfDate(*doc, p, 0.0, kPi / 2, px, py);
            EXPECT_NEAR(px, p.m_CentreX, kOnePixel) << raDeg << " " << decDeg;
            EXPECT_LT(py, p.m_CentreY) << raDeg << " " << decDeg;
        }
    }
    // Free centring keeps whatever rotation the chart has.
    CMapProjection p(1, 1.0, 0.2, 30.0);
    p.m_CentreMode = 2;
    p.UpdateCentre(*doc);
    p.SetRotation(1.25);
    p.ResetRotation(*doc);
    EXPECT_EQ(p.m_Rotation, 1.25);
}

TEST(ProjectionOrientation, AltAzCentreSurvivesTheRefractionRoundTrip) {
    // Setting an alt-az centre and reading it back through RA/Dec of date loses no more than the
    // difference between the refraction formula and its inverse.
    auto doc = MakeObserver();
    for (double altDeg : {0.5, 5.0, 30.0, 80.0}) {
        CMapProjection p(0, altDeg * kDeg, 1.0, 20.0);
        p.UpdateCentre(*doc);
        double alt = 0, az = 0;
        RADecToAltAz(*doc, p.m_RA, p.m_Dec, alt, az);
        EXPECT_NEAR(alt, altDeg * kDeg, kRefractionRoundTrip) << altDeg;
        EXPECT_NEAR(az, 1.0, kRefractionRoundTrip) << altDeg;
    }
}
