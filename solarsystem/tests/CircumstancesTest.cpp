// A body's circumstances (phase, magnitude, semi-diameters, altitude, the physical ephemeris of
// Mars, Saturn's ring) on Meeus's worked examples, and the ephemeris object as the chart uses it:
// names, placements, the cached rise and set, settings and the map settings file, information
// records, the day-and-night chart and places that no theory can give.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "AstroHelpers.h"
#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "Constellation.h"
#include "IntegerPower.h"
#include "MapProjection.h"
#include "ObserverDoc.h"
#include "PlanetaryTheories.h"
#include "Profile.h"
#include "SolarSystem.h"
#include "SolarTestSupport.h"
#include "Utility.h"

using namespace solartest;

namespace {

constexpr double kPrintedDeg = 0.0006;    // Meeus prints these angles to 0.001 degree
constexpr double kPrintedDeg2 = 0.006;    // ... and these to 0.01 degree
constexpr double kPrintedArcsec = 0.006;  // ... and these to 0.01"
constexpr double kFormula = 1e-9;

class Circumstances : public ::testing::Test {
protected:
    void SetUp() override { theorytest::UseShippedData(); }
    CSolarSystem ss;
};

BodyEphemeris Triangle(double r, double D) {
    BodyEphemeris rec;
    rec.r = r;
    rec.distance = D;
    return rec;
}

// Meeus, example 41.a (Venus, 1992 December 20): r = 0.724604, Delta = 0.910947, R = 0.983824
// give cos i = 0.29312 and k = 0.647. The magnitude by the formula used here (the Astronomical
// Almanac's of 1984, Meeus 41): -4.4 + 5 log(r Delta) + 0.0009 i + 0.000239 i^2 - 0.00000065 i^3
// = -4.2167 at i = 72.955 degrees; the semi-diameter 8.34" / Delta = 9.155".
TEST_F(Circumstances, VenusOfMeeusExample41) {
    BodyEphemeris venus = Triangle(0.724604, 0.910947);
    ss.ComputePhase(0.983824, venus);
    EXPECT_NEAR(std::cos(venus.phaseAngle), 0.29312, 0.000005);
    EXPECT_NEAR(venus.fraction, 0.647, 0.0005);
    EXPECT_NEAR(venus.elongation / kDeg, 44.7622, 0.0001);  // the law of cosines on the same sides
    ss.ComputeMagnitude(kBodyVenus, 0, 0, venus);
    EXPECT_EQ(venus.magnitude, -421);
    ss.ComputeSemiDiameter(kBodyVenus, venus);
    EXPECT_NEAR(venus.equatorialSD, 9.1553, 0.0001);
    EXPECT_EQ(venus.polarSD, 0.0);
}

// The magnitude formulas on worked cases, kept in hundredths truncated toward zero.
TEST_F(Circumstances, MagnitudesInHundredths) {
    struct Case {
        const char* name;
        int body;
        double r, D, phaseDeg, ringBDeg, deltaU;
        int16_t expected;
    };
    const Case cases[] = {
        // Meeus example 41.d (Saturn 1992 Dec 16): r 9.867882, Delta 10.464606, B 16.442, dU 4.198:
        // -8.88 + 10.06977 + 0.18471 - 0.73588 + 0.10013 = 0.7387.
        {"Saturn 41.d", kBodySaturn, 9.867882, 10.464606, 0, 16.442, 4.198, 73},
        // -12.73 + 0.026 x 90 + 4e-9 x 90^4 = -10.1276.
        {"Moon at quadrature", kBodyMoon, 1, 1, 90, 0, 0, -1012},
        {"Sun", kBodySun, 1, 1, 0, 0, 0, -2680},
        // -1 + 5 log10(r D) = -1.237 for r D = 0.8966026: stored -123, not -124.
        {"Pluto -1.237", kBodyPluto, 0.8966026125642986, 1, 0, 0, 0, -123},
        // +0.456 for r D = 10^(1.456 / 5): stored 45.
        {"Pluto +0.456", kBodyPluto, 1.9553030, 1, 0, 0, 0, 45},
        // Mars: -1.52 + 5 log10(1.5 x 0.8) + 0.016 x 30 = -0.64409.
        {"Mars", kBodyMars, 1.5, 0.8, 30, 0, 0, -64},
        // Jupiter: -9.4 + 5 log10(5.2 x 4.5) + 0.005 x 10 = -2.50488.
        {"Jupiter", kBodyJupiter, 5.2, 4.5, 10, 0, 0, -250},
        // Mercury: -0.42 + 5 log10(0.4 x 1.0) + 0.038 x 60 - 0.000273 x 3600 + 2e-6 x 216000
        // = -0.42 - 1.98970 + 2.28 - 0.98280 + 0.432 = -0.68050.
        {"Mercury", kBodyMercury, 0.4, 1.0, 60, 0, 0, -68},
        // A body whose distances are not available has no magnitude.
        {"unavailable", kBodyUranus, std::numeric_limits<double>::quiet_NaN(), 1, 0, 0, 0, kNoMagnitude},
    };
    for (const Case& c : cases) {
        BodyEphemeris rec = Triangle(c.r, c.D);
        rec.phaseAngle = c.phaseDeg * kDeg;
        ss.ComputeMagnitude(c.body, c.ringBDeg * kDeg, c.deltaU, rec);
        EXPECT_EQ(rec.magnitude, c.expected) << c.name;
    }
}

// Semi-diameters at 1 AU and the Moon's from its distance in km (Meeus ch. 55).
TEST_F(Circumstances, SemiDiameters) {
    const double expected[kBodyCount][2] = {{0, 0},    {3.36, 0},      {8.34, 0},      {959.63, 0},
                                            {4.68, 0}, {98.44, 92.06}, {82.73, 73.82}, {35.02, 0},
                                            {33.5, 0}, {2.07, 0}};
    for (int body = 1; body < kBodyCount; ++body) {
        BodyEphemeris rec = Triangle(1, 2);
        ss.ComputeSemiDiameter(body, rec);
        EXPECT_NEAR(rec.equatorialSD, expected[body][0] / 2, kFormula) << body;
        EXPECT_NEAR(rec.polarSD, expected[body][1] / 2, kFormula) << body;
    }
    BodyEphemeris moon = Triangle(0, 384400);
    ss.ComputeSemiDiameter(kBodyMoon, moon);
    EXPECT_NEAR(moon.equatorialSD, 932.553, 0.001);  // 358473400 / 384400
    // The horizontal parallax of the mean Moon, asin(6378.137 / 384400) = 3422.595".
    EXPECT_NEAR(HorizontalParallax(384400), 3422.595, 0.001);
}

// Meeus, example 42.a: Mars on 1992 November 9, 0h UT: D_E = +12.44, D_S = -2.76,
// omega = 111.55, P = 347.64 degrees.
TEST_F(Circumstances, MarsOfMeeusExample42a) {
    CObserverDoc doc;
    SetClockUT(doc, CObserverDoc::JulianDate(1992, 11, 9));
    ss.ComputeAll(doc);
    ASSERT_EQ(ss.MarsPhysical(doc), 1);
    EXPECT_NEAR(ss.m_Mars.De / kDeg, 12.44, kPrintedDeg2);
    EXPECT_NEAR(ss.m_Mars.Ds / kDeg, -2.76, kPrintedDeg2);
    EXPECT_NEAR(ss.m_Mars.omega, 111.55, kPrintedDeg2);
    EXPECT_NEAR(ss.m_Mars.P / kDeg, 347.64, kPrintedDeg2);
    // Computed once per date: a changed block survives until the date changes.
    ss.m_Mars.omega = 0;
    ss.MarsPhysical(doc);
    EXPECT_EQ(ss.m_Mars.omega, 0.0);
    SetClockUT(doc, CObserverDoc::JulianDate(1992, 11, 10));
    ss.ComputeAll(doc);
    ss.MarsPhysical(doc);
    EXPECT_GT(ss.m_Mars.omega, 0.0);
}

// Meeus, example 45.a: Saturn's ring on 1992 December 16, 0h UT: B = 16.442, B' = 14.679,
// delta-U = 4.198, P = 6.741 degrees, outer edge's axes 35.87" by 10.15" (kept here as the
// semi-axes, half of those).
TEST_F(Circumstances, SaturnRingOfMeeusExample45a) {
    CObserverDoc doc;
    SetClockUT(doc, CObserverDoc::JulianDate(1992, 12, 16));
    ss.ComputeAll(doc);
    const SaturnRingData& ring = ss.m_SaturnRing;
    EXPECT_NEAR(ring.B / kDeg, 16.442, kPrintedDeg);
    EXPECT_NEAR(ring.Bprime / kDeg, 14.679, kPrintedDeg);
    EXPECT_NEAR(ring.deltaU, 4.198, kPrintedDeg);
    EXPECT_NEAR(ring.P / kDeg, 6.741, kPrintedDeg);
    EXPECT_NEAR(2 * ring.semiMajor, 35.87, kPrintedArcsec);
    EXPECT_NEAR(2 * ring.semiMinor, 10.15, kPrintedArcsec);
    // Saturn's magnitude with that ring, and the same from the one-body computation, which takes
    // the ring from geometric places (no light time): a difference far below 0.01 magnitude.
    const BodyEphemeris& saturn = ss.GetBody(kBodySaturn);
    BodyEphemeris check = saturn;
    ss.ComputeMagnitude(kBodySaturn, ring.B, ring.deltaU, check);
    EXPECT_EQ(saturn.magnitude, check.magnitude);
    BodyEphemeris one;
    ss.ComputeBody(doc, kBodySaturn, doc.JulianDateTDT(), 0, one);
    EXPECT_NEAR(one.magnitude, saturn.magnitude, 1);
    double B, deltaU;
    ss.SaturnRingTilt(doc, doc.JulianDateTDT(), ss.m_EarthEcliptic, one, B, deltaU);
    EXPECT_NEAR(B / kDeg, 16.442, 0.002);
    EXPECT_NEAR(deltaU, 4.198, 0.002);
}

// Refraction lifts a body just below the horizon only when it then stands at 0 or above, and
// never below -0.1 radian.
TEST_F(Circumstances, RefractionRule) {
    CObserverDoc doc;
    SetSite(doc, 0, 0);
    const double jd = 2460000.5;
    const double theta = doc.LAST(jd) * kPi / 12;
    struct Case {
        double trueDeg;
        bool lifted;
    };
    // At the equator a place on the meridian stands at 90 - |dec|.
    for (const Case c : {Case{-0.3, true}, Case{-1.5, false}, Case{-6.0, false}, Case{10.0, true}}) {
        BodyEphemeris rec;
        rec.topoRa = theta;
        rec.topoDec = (90 - c.trueDeg) * kDeg;
        ss.ComputeAltAz(doc, jd, 0, rec);
        const double h = c.trueDeg * kDeg;
        if (c.lifted)
            EXPECT_NEAR(rec.altitude, h + doc.Refraction(h), kFormula) << c.trueDeg;
        else
            EXPECT_NEAR(rec.altitude, h, kFormula) << c.trueDeg;
        EXPECT_NEAR(rec.azimuth, 0, kFormula);  // due north of the equator
    }
}

TEST_F(Circumstances, SunRecordAndBrightLimb) {
    CObserverDoc doc;
    SetClockUT(doc, 2460500.5);
    BodyEphemeris sun;
    ss.ComputeBody(doc, kBodySun, doc.JulianDateTDT(), 0, sun);
    EXPECT_EQ(sun.lon, 0.0);
    EXPECT_EQ(sun.lat, 0.0);
    EXPECT_EQ(sun.r, 0.0);
    ss.ComputeAll(doc);
    const BodyEphemeris& cached = ss.GetBody(kBodySun);
    EXPECT_NEAR(cached.lon, std::fmod(ss.m_EarthEcliptic[0] + kPi, 2 * kPi), kFormula);
    EXPECT_EQ(cached.lat, -ss.m_EarthEcliptic[1]);
    EXPECT_EQ(cached.r, ss.m_EarthEcliptic[2]);
    EXPECT_EQ(cached.magnitude, -2680);
    // The Moon's bright limb faces the Sun; the cached angle and BrightLimbAngle agree.
    EXPECT_NEAR(std::remainder(ss.BrightLimbAngle(kBodyMoon) - ss.m_MoonBrightLimb, 2 * kPi), 0, kFormula);
    for (int body = 0; body < kBodyCount; ++body) {
        const double chi = ss.BrightLimbAngle(body);
        EXPECT_GE(chi, 0);
        EXPECT_LT(chi, 2 * kPi);
    }
}

TEST(SolarSystemNames, BodyIndexFromName) {
    EXPECT_EQ(CSolarSystem::BodyIndexFromName("Saturn"), 6);
    EXPECT_EQ(CSolarSystem::BodyIndexFromName("sAtUrN"), 6);
    EXPECT_EQ(CSolarSystem::FindPlanetByName("MOON"), 0);
    EXPECT_EQ(FindBodyByName("pluto"), 9);
    EXPECT_EQ(FindBodyByName("Sun"), 3);
    EXPECT_EQ(CSolarSystem::BodyIndexFromName("Vulcan"), -1);
    EXPECT_EQ(CSolarSystem::BodyIndexFromName("Earth"), -1);
    EXPECT_EQ(CSolarSystem::BodyIndexFromName(""), -1);
    EXPECT_EQ(CSolarSystem::BodyIndexFromName(nullptr), -1);
}

TEST(SolarSystemNumbers, IntegerPower) {
    EXPECT_EQ(IntegerPower(2, 10), 1024.0);
    EXPECT_EQ(IntegerPower(2, -2), 0.25);
    EXPECT_EQ(IntegerPower(7.5, 0), 1.0);
    EXPECT_EQ(IntegerPower(0, 0), 1.0);
    EXPECT_EQ(IntegerPower(-3, 3), -27.0);
    EXPECT_NEAR(IntegerPower(1.0001, 12345), std::pow(1.0001, 12345), 1e-12 * std::pow(1.0001, 12345));
    EXPECT_EQ(IntegerPower(1, std::numeric_limits<int>::min()), 1.0);
}

// The chart placement: the plane point is the chart projection's own, north is up at the centre,
// a field under half a degree counts as half a degree, and nothing beyond 95 degrees is placed.
TEST_F(Circumstances, ChartPlacement) {
    constexpr double kPlaneSame = 1e-6;
    CObserverDoc doc;
    SetSite(doc, 50, 10);
    SetClockUT(doc, 2460600.5);
    ss.ComputeAll(doc);
    const BodyEphemeris& saturn = ss.GetBody(kBodySaturn);
    CMapProjection proj(1, saturn.topoRa, saturn.topoDec, 0.1);
    proj.SetCentreRADec(doc, saturn.topoRa, saturn.topoDec);
    proj.m_CoverRadius = 0.0001;  // a tiny field: taken as half a degree
    ASSERT_EQ(ss.PrepareChart(doc, proj, 0), 1);
    const BodyChartPlacement& p = ss.m_Placements[kBodySaturn];
    EXPECT_EQ(p.onChart, 1);
    double ra = saturn.topoRa, dec = saturn.topoDec, x, y;
    PrecessRADec(doc, ra, dec, +1);
    proj.SkyToPlane(ra, dec, x, y);
    EXPECT_NEAR(p.planeX, x, kPlaneSame);
    EXPECT_NEAR(p.planeY, y, kPlaneSame);
    EXPECT_NEAR(p.northAngle, 0, 1e-3);
    double alt, az;
    RADecToAltAz(doc, saturn.topoRa, saturn.topoDec, alt, az);
    EXPECT_EQ(p.altitude, alt);
    EXPECT_EQ(p.azimuth, az);
    // The Sun, far from a half-degree chart, is not on it, and keeps its old plane point.
    EXPECT_EQ(ss.m_Placements[kBodySun].onChart, 0);
    // Saturn at the centre: its satellites are placed beside it, Uranus's are not.
    for (const SatelliteRecord& s : ss.m_SaturnMoons)
        EXPECT_EQ(s.visible, 1);
    for (const SatelliteRecord& s : ss.m_UranusMoons)
        EXPECT_EQ(s.visible, 0);

    // A chart of 170 degrees radius centred 96 degrees from Saturn: off it all the same.
    proj.SetCentreRADec(doc, std::fmod(saturn.topoRa + 96 * kDeg, 2 * kPi), 0);
    proj.m_CoverRadius = 170 * kDeg;
    const double cosC = std::sin(saturn.topoDec) * 0 + std::cos(saturn.topoDec) * std::cos(96 * kDeg);
    ASSERT_LT(cosC, -0.09);
    ss.PrepareChart(doc, proj, 1);
    EXPECT_EQ(ss.m_Placements[kBodySaturn].onChart, 0);
    for (const SatelliteRecord& s : ss.m_SaturnMoons)
        EXPECT_EQ(s.visible, 0);
}

// The Moon's cached rise and set belong to a date like the others': a new date clears them.
TEST_F(Circumstances, CachedRiseSetFollowTheDate) {
    CObserverDoc doc;
    SetSite(doc, 48.8566, 2.3522);
    SetClockUT(doc, 2460700.5);
    ss.ComputeAll(doc);
    double rise, set, transit;
    ss.GetRiseTransitSet(doc, kBodyMoon, rise, set, transit);
    EXPECT_EQ(ss.GetBody(kBodyMoon).riseSetValid, 1);
    SetClockUT(doc, 2460703.5);
    ss.ComputeAll(doc);
    for (int body = 0; body < kBodyCount; ++body)
        EXPECT_EQ(ss.GetBody(body).riseSetValid, 0) << body;
    double r2, s2, t2, r3, s3, t3;
    ss.GetRiseTransitSet(doc, kBodyMoon, r2, s2, t2);
    ss.RiseTransitSet(doc.JulianDate(), doc, kBodyMoon, r3, s3, t3);
    EXPECT_EQ(r2, r3);
    EXPECT_EQ(s2, s3);
    EXPECT_EQ(t2, t3);
    EXPECT_NE(t2, transit);  // the Moon transits about 2.5 h later after three days
    ss.InvalidateRiseSet();
    EXPECT_EQ(ss.GetBody(kBodyMoon).riseSetValid, 0);
}

TEST_F(Circumstances, SettingsAndMapFileBlock) {
    AppProfile().DeleteSection("Planets");
    {
        CSolarSystem fresh;
        EXPECT_EQ(fresh.m_Jupiter.grsLong, 80.0);
        fresh.m_Jupiter.grsLong = 123.5;
        fresh.SaveSettings();
    }
    EXPECT_EQ(GetProfileString("Planets", "GRSLong"), "123.500000");
    CSolarSystem reread;
    EXPECT_EQ(reread.m_Jupiter.grsLong, 123.5);
    WriteProfileString("Planets", "GRSLong", "nan");
    EXPECT_EQ(CSolarSystem().m_Jupiter.grsLong, 80.0);

    CBinaryWriter out;
    reread.m_Jupiter.grsLong = 271.25;
    reread.WriteMapFile(out);
    ASSERT_EQ(out.Size(), 8u);
    CSolarSystem target;
    target.m_Jupiter.grsLong = 10;
    CBinaryReader in(out.Bytes());
    EXPECT_TRUE(target.ReadMapFile(in, 9));  // a version 9 file has no block
    EXPECT_EQ(in.Tell(), 0u);
    EXPECT_EQ(target.m_Jupiter.grsLong, 10.0);
    EXPECT_TRUE(target.ReadMapFile(in, 11));
    EXPECT_EQ(target.m_Jupiter.grsLong, 271.25);
    CBinaryWriter bad;
    bad.WriteF64(std::numeric_limits<double>::infinity());
    CBinaryReader badIn(bad.Bytes());
    EXPECT_FALSE(target.ReadMapFile(badIn, 10));
    EXPECT_EQ(target.m_Jupiter.grsLong, 271.25);
    const uint8_t shortBlock[4] = {0, 0, 0, 0};
    CBinaryReader shortIn(shortBlock, sizeof shortBlock);
    EXPECT_THROW(target.ReadMapFile(shortIn, 10), CFileFormatError);
}

TEST_F(Circumstances, InformationRecord) {
    CObserverDoc doc;
    SetSite(doc, 40, -75);
    SetClockUT(doc, 2460800.5);
    PlanetInfo info;
    ss.FillInfo(kBodyMars, doc, info);
    EXPECT_EQ(info.valid, 1);
    EXPECT_EQ(info.body, kBodyMars);
    const BodyEphemeris& mars = ss.GetBody(kBodyMars);
    EXPECT_EQ(info.ra, mars.ra);
    EXPECT_EQ(info.topoDec, mars.topoDec);
    EXPECT_EQ(info.magnitude, mars.magnitude);
    EXPECT_EQ(info.mars.omega, ss.m_Mars.omega);
    EXPECT_EQ(ss.m_Mars.valid, 1);
    double rise, set, transit;
    ss.GetRiseTransitSet(doc, kBodyMars, rise, set, transit);
    EXPECT_EQ(info.rise, rise);
    EXPECT_EQ(info.transit, transit);
    EXPECT_EQ(info.constellation,
              ConstellationFromPosition(mars.topoRa / kDeg, mars.topoDec / kDeg, doc.JulianDateTDT()));
    ss.FillInfo(kBodySaturn, doc, info);
    EXPECT_EQ(info.ringB, ss.m_SaturnRing.B);
    EXPECT_EQ(info.satelliteCount, 8);
    ss.FillInfo(kBodyUranus, doc, info);
    EXPECT_EQ(info.satelliteCount, 5);
    // Jupiter's block is made current for the record.
    ss.FillInfo(kBodyJupiter, doc, info);
    EXPECT_EQ(ss.m_Jupiter.valid, 1);
    EXPECT_EQ(info.jupiterCM2, ss.m_Jupiter.centralMeridian2);
    EXPECT_EQ(info.jupiterX[2], ss.m_Jupiter.X[2]);
    EXPECT_TRUE(std::isfinite(info.jupiterP));
    ss.FillInfo(12, doc, info);
    EXPECT_EQ(info.valid, 0);
}

TEST_F(Circumstances, DayNightChart) {
    CObserverDoc doc;
    SetSite(doc, 78.2232, 15.6267);  // Longyearbyen
    doc.SetTimeDifference(60);
    doc.SetTime(0, 0, 12, 21, 6, 2024);
    DayNightChartData data;
    ss.DayNightChart(doc, data);
    EXPECT_EQ(data.rise, kNoEvent);
    EXPECT_EQ(data.set, kNoEvent);
    EXPECT_EQ(data.sunNeverSets, 1);
    doc.SetTime(0, 0, 12, 21, 12, 2024);
    ss.DayNightChart(doc, data);
    EXPECT_EQ(data.sunNeverSets, 0);
    EXPECT_EQ(data.morning[2], kNoEvent);  // civil: the Sun stays below -6 degrees
    EXPECT_NE(data.morning[0], kNoEvent);  // astronomical

    SetSite(doc, 48.8566, 2.3522);  // Paris, the astronomical twilight first
    doc.SetTime(0, 0, 12, 21, 3, 2024);
    int shown = 0;
    CSolarSystem::SetDayNightChartHandler([&](const DayNightChartData& d) {
        ++shown;
        data = d;
    });
    ss.ShowDayNightChart(doc);
    CSolarSystem::SetDayNightChartHandler(nullptr);
    EXPECT_EQ(shown, 1);
    EXPECT_LT(data.morning[0], data.morning[1]);
    EXPECT_LT(data.morning[1], data.morning[2]);
    EXPECT_LT(data.morning[2], data.rise);
    EXPECT_LT(data.rise, data.transit);
    EXPECT_LT(data.transit, data.set);
    EXPECT_LT(data.set, data.evening[2]);
    EXPECT_LT(data.evening[2], data.evening[1]);
    EXPECT_LT(data.evening[1], data.evening[0]);
    EXPECT_EQ(data.dateText.find("21 Mar 2024"), data.dateText.size() - 11);
}

// Where no theory can give the Earth's place (VSOP87 missing, a date outside the series file)
// the planets and the Sun come out as unavailable: NaN places, no magnitude, no events, off the
// chart; the Moon's own series still serve, and the catalogue places keep their geometric
// direction instead of turning into NaN.
TEST_F(Circumstances, PlacesThatNoTheoryGives) {
    UnloadEphem96();
    UnloadVSOP87();
    StoreDataRoot(MakeScratchFolder("empty-data").c_str());
    CObserverDoc doc;
    SetClockUT(doc, 2378496.5);  // 1800, before the series file
    CSolarSystem empty;
    BodyEphemeris mars;
    EXPECT_FALSE(empty.ComputeBody(doc, kBodyMars, doc.JulianDateTDT(), 0, mars));
    EXPECT_TRUE(std::isnan(mars.ra) && std::isnan(mars.topoDec));
    EXPECT_EQ(mars.magnitude, kNoMagnitude);
    EXPECT_EQ(empty.ComputeAll(doc), 1);
    for (int body = 1; body < kBodyCount; ++body) {
        EXPECT_TRUE(std::isnan(empty.GetBody(body).ra)) << body;
        EXPECT_EQ(empty.GetBody(body).magnitude, kNoMagnitude) << body;
    }
    EXPECT_FALSE(std::isnan(empty.GetBody(kBodyMoon).ra));
    CMapProjection proj(1, 0, 0, 90);
    proj.SetCentreRADec(doc, 0, 0);
    proj.m_CoverRadius = 3.0;
    empty.PrepareChart(doc, proj, 1);
    for (int body = 1; body < kBodyCount; ++body)
        EXPECT_EQ(empty.m_Placements[body].onChart, 0) << body;
    double rise, set, transit;
    empty.RiseTransitSet(doc.JulianDate(), doc, kBodyJupiter, rise, set, transit);
    EXPECT_EQ(rise, kNoEvent);
    EXPECT_EQ(transit, kNoEvent);
    double ra = 1.0, dec = 0.5;
    MeanToApparent(doc, &empty, ra, dec);
    EXPECT_TRUE(std::isfinite(ra) && std::isfinite(dec));
    theorytest::UseShippedData();
}

}  // namespace
