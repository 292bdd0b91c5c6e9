// Jupiter: the physical ephemeris on Meeus's worked example and against an independent
// implementation, the Great Red Spot's box, the Galilean satellites against an independent theory
// with their phenomena, the published terms of the series, and the kept Earth place.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "JupiterMoons.h"
#include "ObserverDoc.h"
#include "SolarSystem.h"
#include "SolarTestSupport.h"

using namespace solartest;

namespace {

#include "JupiterReference.inc"

struct JupiterSeriesTerm {
    double amplitude;
    const char* argument;
};
#include "JupiterSatelliteSeries.inc"

// The central meridians turn at about these rates (degrees per day): a clock set to the whole
// second moves them by up to 0.005 degree, which the comparisons take out.
constexpr double kRate1 = 877.90003539, kRate2 = 870.27003539;
constexpr double kAngleDeg = 0.01;  // the independent implementation, on its own planetary theory

double AngleDiff(double a, double b) {
    double d = std::fmod(a - b, 360.0);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

class Jupiter : public ::testing::Test {
protected:
    void SetUp() override {
        theorytest::UseShippedData();
        doc.SetTimeDifference(0);
        doc.SetDST(0);
    }
    // The clock at the whole second of UT nearest to the dynamical time jde; the dynamical time
    // the clock then stands at.
    double SetClockTT(double jde) {
        const double jdUT = jde - doc.DeltaT(jde) / 86400.0;
        int second, minute, hour, day, month, year;
        CObserverDoc::CalendarDate(jdUT, second, minute, hour, day, month, year);
        doc.SetTime(second, minute, hour, day, month, year);
        return doc.JulianDateTDT();
    }
    CObserverDoc doc;
    CSolarSystem ss;
};

// ---- Physical ephemeris ----

// Meeus, example 43.a, 1992 December 16 at 0h TD: D_S = -2.20, D_E = -2.48, P = 24.80 degrees.
// The central meridians there are astronomia's 267.4663 and 72.1438 (its jupiter.physical, with
// the phase correction of 0.43 degree). Meeus prints 268.06 and 72.74: the same computation one
// Delta T (59 s) later, at 0h UT.
TEST_F(Jupiter, MeeusExample43a) {
    const double jde = SetClockTT(2448972.5);
    ss.JupiterPhysical(doc);
    const JupiterPhysicalData& j = ss.m_Jupiter;
    EXPECT_EQ(j.valid, 1);
    EXPECT_NEAR(j.Ds / kDeg, -2.20, 0.006);
    EXPECT_NEAR(j.De / kDeg, -2.48, 0.006);
    EXPECT_NEAR(j.P / kDeg, 24.80, 0.006);
    const double dt = jde - 2448972.5;
    EXPECT_NEAR(AngleDiff(j.centralMeridian1, 267.4662959599529 + kRate1 * dt), 0, kAngleDeg);
    EXPECT_NEAR(AngleDiff(j.centralMeridian2, 72.1437820309653 + kRate2 * dt), 0, kAngleDeg);

    doc.SetTime(0, 0, 0, 16, 12, 1992);
    ss.JupiterPhysical(doc);
    EXPECT_NEAR(ss.m_Jupiter.centralMeridian1, 268.06, kAngleDeg);
    EXPECT_NEAR(ss.m_Jupiter.centralMeridian2, 72.74, kAngleDeg);
}

// astronomia's jupiter.physical (Meeus's method on the full VSOP87) at 40 dates, 1960-2060.
TEST_F(Jupiter, PhysicalEphemerisAgreesWithAnIndependentImplementation) {
    double worst[5] = {};
    for (const auto& row : kJupiterPhysical) {
        const double jde = SetClockTT(row[0]);
        ss.JupiterPhysical(doc);
        const JupiterPhysicalData& j = ss.m_Jupiter;
        const double dt = jde - row[0];
        const double d[5] = {
            j.Ds / kDeg - row[1], j.De / kDeg - row[2], AngleDiff(j.centralMeridian1, row[3] + kRate1 * dt),
            AngleDiff(j.centralMeridian2, row[4] + kRate2 * dt), AngleDiff(j.P / kDeg, row[5])};
        for (int k = 0; k < 5; ++k) {
            EXPECT_NEAR(d[k], 0, kAngleDeg) << "quantity " << k << " at " << row[0];
            worst[k] = std::max(worst[k], std::fabs(d[k]));
        }
        // The System II meridian of the Red Spot transit search: no phase correction, no nutation.
        ss.m_Jupiter.grsLong = 0;
        const double cm2 = ss.JupiterCentralMeridian2(doc, jde);
        EXPECT_NEAR(AngleDiff(cm2, row[4] - row[6] + kRate2 * dt), 0, kAngleDeg) << row[0];
        ss.m_Jupiter.grsLong = 80;
    }
    std::printf("physical ephemeris, worst: D_S %.4f D_E %.4f omega1 %.4f omega2 %.4f P %.4f degree\n",
                worst[0], worst[1], worst[2], worst[3], worst[4]);
}

// The Red Spot's box: 18.6 degrees of longitude between latitudes -15 and -25 degrees, clamped at
// the limb, hidden 90 degrees or more from the central meridian.
TEST_F(Jupiter, RedSpotBox) {
    const double c20 = std::cos(20 * kDeg);
    const double y1 = std::sin(-15 * kDeg) / 1.071374, y2 = std::sin(-25 * kDeg) / 1.071374;
    struct Case {
        double grsLong, meridian;
        int visible;
        double x1, x2;
    } cases[] = {
        {80, 80, 1, -c20 * std::sin(9.3 * kDeg), c20 * std::sin(9.3 * kDeg)},
        {80, 165, 1, c20 * std::sin(75.7 * kDeg), c20},  // 85 degrees: the outer edge at the limb
        {80, 170, 0, 0, 0},                              // 90 degrees: hidden
        {80, 350, 0, 0, 0},                              // -90 degrees
        {0, 359, 1, c20 * std::sin(-10.3 * kDeg), c20 * std::sin(8.3 * kDeg)},  // 1 degree before
        {350, 5, 1, c20 * std::sin(5.7 * kDeg), c20 * std::sin(24.3 * kDeg)},   // across 0
    };
    for (const Case& c : cases) {
        ss.m_Jupiter.grsLong = c.grsLong;
        ss.m_Jupiter.x1 = ss.m_Jupiter.x2 = 7;  // a hidden spot keeps its box
        ss.RedSpotOutline(c.meridian);
        EXPECT_EQ(ss.m_Jupiter.redSpotVisible, c.visible) << c.meridian;
        if (!c.visible) {
            EXPECT_EQ(ss.m_Jupiter.x1, 7);
            continue;
        }
        EXPECT_NEAR(ss.m_Jupiter.x1, c.x1, 1e-12) << c.meridian;
        EXPECT_NEAR(ss.m_Jupiter.x2, c.x2, 1e-12) << c.meridian;
        EXPECT_NEAR(ss.m_Jupiter.y1, y1, 1e-12);
        EXPECT_NEAR(ss.m_Jupiter.y2, y2, 1e-12);
    }
    // GRSLong 0 with the System II meridian at 359: the transit search reports -1.
    const double jde = SetClockTT(2460000.5);
    ss.m_Jupiter.grsLong = 0;
    const double meridian = ss.JupiterCentralMeridian2(doc, jde);
    ss.m_Jupiter.grsLong = std::fmod(meridian + 1 + 360, 360);
    EXPECT_NEAR(ss.JupiterCentralMeridian2(doc, jde), -1, 1e-9);
    ss.m_Jupiter.grsLong = std::fmod(meridian + 180, 360);
    EXPECT_NEAR(ss.JupiterCentralMeridian2(doc, jde), 180, 1e-9);  // (-180, 180]
}

// ---- Satellites ----

// astronomy-engine's JupiterMoons (L1.2, within 321, 226, 301 and 722 km of JPL's ephemerides)
// seen as Meeus's method sees the satellites, at 300 dates from 1960 to 2060. The method of the
// first edition is good to a few hundredths of a radius (measured worst: Io 0.008, Europa 0.015,
// Ganymede 0.021, Callisto 0.031); the tolerance is 0.05. The phenomena agree wherever the
// reference puts a satellite more than 0.05 radii from the limb.
TEST_F(Jupiter, SatellitesAgreeWithAnIndependentTheory) {
    constexpr double kTolerance = 0.05;
    constexpr double kLimbMargin = 0.05;
    SetClockTT(2451545.0);
    double worst[4] = {};
    int phenomena[9] = {};
    int compared = 0;
    for (size_t i = 0; i < std::size(kJupiterSatellites); i += 4) {
        const double jde = kJupiterSatellites[i][0];
        ss.ComputeJupiterMoons(doc, jde);
        for (int m = 0; m < 4; ++m) {
            const double* row = kJupiterSatellites[i + static_cast<size_t>(m)];
            ASSERT_EQ(row[0], jde);
            const double error = std::hypot(ss.m_Jupiter.X[m] - row[2], ss.m_Jupiter.Y[m] - row[3]);
            EXPECT_LT(error, kTolerance) << "satellite " << m << " at " << jde;
            EXPECT_NEAR(ss.m_Jupiter.Z[m], row[4], 0.1) << "satellite " << m << " at " << jde;
            worst[m] = std::max(worst[m], error);
            for (bool earthView : {true, false}) {
                const double X = earthView ? row[2] : row[5], Y = earthView ? row[3] : row[6];
                const double Z = earthView ? row[4] : row[7];
                const double rho = std::sqrt(X * X + 1.1478422 * Y * Y);
                if (std::fabs(rho - 1) <= kLimbMargin) continue;
                const int mask = earthView ? (kJupiterTransit | kJupiterOccultation)
                                           : (kJupiterShadowTransit | kJupiterEclipse);
                const int expected = JupiterSatelliteFlags(X, Y, Z, earthView);
                EXPECT_EQ(ss.m_Jupiter.flags[m] & mask, expected) << "satellite " << m << " at " << jde;
                ++phenomena[expected];
                ++compared;
            }
        }
    }
    // Every phenomenon occurs among the dates.
    for (int flag : {kJupiterTransit, kJupiterOccultation, kJupiterShadowTransit, kJupiterEclipse})
        EXPECT_GT(phenomena[flag], 10) << flag;
    EXPECT_GT(compared, 2000);
    std::printf("Galilean satellites, worst: Io %.4f Europa %.4f Ganymede %.4f Callisto %.4f Jupiter radii\n",
                worst[0], worst[1], worst[2], worst[3]);
}

// The disc is flattened, and its very edge is on neither side.
TEST(JupiterPhenomena, FlagsOnTheDisc) {
    struct Case {
        double X, Y, Z;
        bool earthView;
        int flags;
    } cases[] = {
        {0.5, 0, -3, true, kJupiterTransit},
        {0.5, 0, 3, true, kJupiterOccultation},
        {0.5, 0, -3, false, kJupiterShadowTransit},
        {0.5, 0, 3, false, kJupiterEclipse},
        {1, 0, -3, true, 0},  // exactly on the edge
        {-1, 0, 3, false, 0},
        {0, 0.95, -3, true, 0},  // inside a round disc, outside Jupiter's
        {0, 0.93, -3, true, kJupiterTransit},
        {1.2, 0, 3, true, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JupiterSatelliteFlags(c.X, c.Y, c.Z, c.earthView), c.flags)
            << c.X << " " << c.Y << " " << c.Z;
}

// The shadow point: at phase angle 0 it is the satellite's place; otherwise turned by the phase
// angle about Jupiter's axis, toward the side the Earth sees.
TEST(JupiterPhenomena, ShadowPoint) {
    double Xs, Ys;
    JupiterShadowPoint(0.3, 0.2, 0, 1, Xs, Ys);
    EXPECT_NEAR(Xs, 0.3, 1e-15);
    EXPECT_EQ(Ys, 0.2);
    const double i = 10 * kDeg;
    JupiterShadowPoint(0.3, 0, i, 1, Xs, Ys);
    EXPECT_NEAR(Xs, std::sin(std::asin(0.3) + i), 1e-15);
    JupiterShadowPoint(0.3, 0, i, -1, Xs, Ys);
    EXPECT_NEAR(Xs, std::sin(std::asin(0.3) - i), 1e-15);
    // At the pole of the disc the shadow is at its centre line.
    JupiterShadowPoint(0.0, 1 / 1.071374, i, 1, Xs, Ys);
    EXPECT_NEAR(Xs, 0, 1e-7);
}

// The series of the book's first edition: 23, 41, 43 and 50 longitude terms with the leading
// coefficients, the latitude and radius series, and the terms in 2G - 5G' (52.225 degrees),
// 188.37 and 149.15 degrees.
TEST(JupiterSeries, PublishedTerms) {
    EXPECT_EQ(std::size(kIoLongitude), 23u);
    EXPECT_EQ(std::size(kEuropaLongitude), 41u);
    EXPECT_EQ(std::size(kGanymedeLongitude), 43u);
    EXPECT_EQ(std::size(kCallistoLongitude), 50u);
    EXPECT_EQ(std::size(kIoLatitude) + std::size(kEuropaLatitude) + std::size(kGanymedeLatitude) +
                  std::size(kCallistoLatitude),
              35u);
    EXPECT_EQ(std::size(kIoRadius) + std::size(kEuropaRadius) + std::size(kGanymedeRadius) +
                  std::size(kCallistoRadius),
              45u);
    struct Leading {
        const JupiterSeriesTerm& term;
        double amplitude;
        const char* argument;
    } leading[] = {
        {kIoLongitude[0], 0.47259, "2l1-2l2"},       {kEuropaLongitude[0], 1.06476, "2l2-2l3"},
        {kGanymedeLongitude[0], 0.16477, "l3-pi3"},  {kCallistoLongitude[0], 0.84109, "l4-pi4"},
        {kIoLatitude[0], 0.0006502, "L1-om1"},       {kEuropaLatitude[0], 0.0081275, "L2-om2"},
        {kGanymedeLatitude[0], 0.0032364, "L3-om3"}, {kCallistoLatitude[0], -0.0076579, "L4-psi"},
        {kIoRadius[0], -0.0041339, "2l1-2l2"},       {kEuropaRadius[0], 0.0093847, "l1-l2"},
        {kGanymedeRadius[0], -0.0014377, "l3-pi3"},  {kCallistoRadius[0], -0.0073391, "l4-pi4"},
    };
    for (const Leading& l : leading) {
        EXPECT_EQ(l.term.amplitude, l.amplitude) << l.argument;
        EXPECT_STREQ(l.term.argument, l.argument);
    }
    int constants = 0;
    auto count = [&](auto& terms) {
        for (const JupiterSeriesTerm& t : terms) {
            const std::string a = t.argument;
            if (a.find("52.225") != std::string::npos || a.find("188.37") != std::string::npos ||
                a.find("149.15") != std::string::npos)
                ++constants;
        }
    };
    count(kEuropaLongitude);
    count(kGanymedeLongitude);
    count(kCallistoLongitude);
    EXPECT_EQ(constants, 6);  // 52.225 in Europa, Ganymede and Callisto; 188.37 twice, 149.15 in Callisto
}

// ---- The kept Earth place ----

// The Red Spot search and the event search sample other instants: the Earth place kept for the
// chart's time stays, and the chart's Jupiter is computed again for its own time.
TEST_F(Jupiter, OtherInstantsLeaveTheChartsTime) {
    SetClockTT(2459000.5);
    ss.JupiterPhysical(doc);
    const JupiterPhysicalData before = ss.m_Jupiter;
    double earthEcl[3], earthRect[3];
    for (int k = 0; k < 3; ++k) {
        earthEcl[k] = ss.m_EarthEcliptic[k];
        earthRect[k] = ss.m_EarthRect[k];
    }
    ss.JupiterCentralMeridian2(doc, 2459100.5);
    ss.ComputeJupiterMoons(doc, 2459100.5);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(ss.m_EarthEcliptic[k], earthEcl[k]);
        EXPECT_EQ(ss.m_EarthRect[k], earthRect[k]);
    }
    EXPECT_EQ(ss.m_Jupiter.valid, 0);
    EXPECT_NE(ss.m_Jupiter.X[0], before.X[0]);
    ss.JupiterPhysical(doc);
    EXPECT_EQ(ss.m_Jupiter.valid, 1);
    for (int m = 0; m < 4; ++m) {
        EXPECT_EQ(ss.m_Jupiter.X[m], before.X[m]);
        EXPECT_EQ(ss.m_Jupiter.flags[m], before.flags[m]);
    }
    EXPECT_EQ(ss.m_Jupiter.centralMeridian2, before.centralMeridian2);
}

}  // namespace
