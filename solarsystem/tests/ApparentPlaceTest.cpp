// Apparent places of the Sun, the Moon and the planets against an independent reduction of JPL
// DE405 with ERFA (reference table made by data/solarsystem/make_apparent_reference.py): the
// one-body computation, the chart's cached set, the J2000 option, and the Earth's velocity that
// the aberration of every other object of the chart depends on.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "AstroHelpers.h"
#include "ObserverDoc.h"
#include "SolarSystem.h"
#include "SolarTestSupport.h"

using namespace solartest;

namespace {

#include "ApparentReference.inc"

constexpr double kPlanetGoalArcsec = 1.0;  // Sun and planets against DE405 + ERFA
constexpr double kMoonGoalArcsec = 5.0;    // the truncated lunar series against DE405
constexpr double kMoonDistanceKm = 5.0;
constexpr double kDistanceRelative = 1e-7;  // geometric distances of the series file
constexpr double kDeltaTSeconds = 1e-6;     // the table's Delta T is the observer's own
// The chart path and the one-body path reduce the same theories; they differ only in where the
// precession and nutation matrices come from.
constexpr double kSamePathArcsec = 1e-3;

class ApparentPlace : public ::testing::Test {
protected:
    void SetUp() override { theorytest::UseShippedData(); }
    CSolarSystem ss;
};

double Goal(int body) {
    return body == kBodyMoon ? kMoonGoalArcsec : kPlanetGoalArcsec;
}

TEST_F(ApparentPlace, GeocentricAndTopocentricPlacesAgreeWithDe405) {
    double worst[2][2] = {{0, 0}, {0, 0}};  // [moon?][topocentric?]
    for (const auto& row : kApparentReference) {
        const double jd = row[0];
        const int site = static_cast<int>(row[2]);
        const int body = static_cast<int>(row[3]);
        CObserverDoc doc;
        SetSite(doc, kApparentSites[site][0], kApparentSites[site][1], kApparentSites[site][2]);
        ASSERT_NEAR(doc.DeltaT(jd), row[1], kDeltaTSeconds);
        BodyEphemeris rec;
        ASSERT_TRUE(ss.ComputeBody(doc, body, jd, 0, rec)) << jd << " body " << body;
        const double geo = SeparationArcsec(rec.ra, rec.dec, row[4], row[5]);
        const double topo = SeparationArcsec(rec.topoRa, rec.topoDec, row[7], row[8]);
        EXPECT_LT(geo, Goal(body)) << jd << " body " << body;
        EXPECT_LT(topo, Goal(body)) << jd << " body " << body << " site " << site;
        if (body == kBodyMoon)
            EXPECT_NEAR(rec.distance, row[6], kMoonDistanceKm) << jd;
        else
            EXPECT_NEAR(rec.distance / row[6], 1.0, kDistanceRelative) << jd << " body " << body;
        const int m = body == kBodyMoon ? 1 : 0;
        worst[m][0] = std::max(worst[m][0], geo);
        worst[m][1] = std::max(worst[m][1], topo);
    }
    std::printf(
        "vs DE405 + ERFA: Sun and planets %.3f\" geocentric, %.3f\" topocentric; Moon %.3f\", %.3f\"\n",
        worst[0][0], worst[0][1], worst[1][0], worst[1][1]);
}

// The chart's cached set (cached matrices, the sidereal time of the clock) gives the places the
// one-body computation gives for the same instant; the Moon's semi-diameter is geocentric from
// the one and topocentric from the other.
TEST_F(ApparentPlace, CachedSetMatchesOneBodyComputation) {
    for (size_t i = 0; i < std::size(kApparentReference); i += 50) {
        const double* row = kApparentReference[i];
        const int site = static_cast<int>(row[2]);
        CObserverDoc doc;
        SetSite(doc, kApparentSites[site][0], kApparentSites[site][1], kApparentSites[site][2]);
        SetClockUT(doc, row[0] - row[1] / 86400.0);
        ASSERT_EQ(ss.ComputeAll(doc), 1);
        const double jd = doc.JulianDateTDT();
        for (int body = 0; body < kBodyCount; ++body) {
            BodyEphemeris one;
            ASSERT_TRUE(ss.ComputeBody(doc, body, jd, 0, one));
            const BodyEphemeris& cached = ss.GetBody(body);
            EXPECT_LT(SeparationArcsec(cached.ra, cached.dec, one.ra, one.dec), kSamePathArcsec) << body;
            EXPECT_LT(SeparationArcsec(cached.topoRa, cached.topoDec, one.topoRa, one.topoDec),
                      kSamePathArcsec)
                << body;
            // Saturn's ring tilt comes from light-time places in the one, geometric in the other.
            EXPECT_NEAR(cached.magnitude, one.magnitude, body == kBodySaturn ? 1 : 0) << body;
            if (body == kBodyMoon) {
                EXPECT_DOUBLE_EQ(one.equatorialSD, 358473400.0 / one.distance);
                EXPECT_DOUBLE_EQ(cached.equatorialSD, 358473400.0 / cached.topoDistance);
                EXPECT_LT(std::fabs(cached.topoDistance - cached.distance), 6379.0);
            } else {
                EXPECT_EQ(cached.topoDistance, cached.distance);
                EXPECT_NEAR(cached.equatorialSD, one.equatorialSD, 1e-9 * one.equatorialSD);
            }
        }
        // Against the reference too, allowing for the clock's whole second.
        for (int body = 0; body < kBodyCount; ++body) {
            const double* ref = kApparentReference[i + body];
            const BodyEphemeris& cached = ss.GetBody(body);
            EXPECT_LT(SeparationArcsec(cached.topoRa, cached.topoDec, ref[7], ref[8]), Goal(body)) << body;
        }
    }
}

// Meeus, Astronomical Algorithms, example 33.a with the full VSOP87 (p. 227): Venus at
// 1992 December 20, 0h TD: ra 21h04m41.454s, dec -18 53' 16.84", light time 0.0052612 day.
TEST_F(ApparentPlace, VenusOfMeeusExample33a) {
    constexpr double kMeeusReductionArcsec = 0.2;  // his aberration and FK5 steps, our deflection
    constexpr double kLightTimeDays = 1e-7;
    CObserverDoc doc;
    BodyEphemeris venus;
    ASSERT_TRUE(ss.ComputeBody(doc, kBodyVenus, 2448976.5, 0, venus));
    const double ra = (21 + 4 / 60.0 + 41.454 / 3600.0) * 15 * kDeg;
    const double dec = -(18 + 53 / 60.0 + 16.84 / 3600.0) * kDeg;
    EXPECT_LT(SeparationArcsec(venus.ra, venus.dec, ra, dec), kMeeusReductionArcsec);
    EXPECT_NEAR(venus.lightTime / 86400.0, 0.0052612, kLightTimeDays);
}

// The J2000 option undoes precession alone: carried back to the date the place is the one of
// date, and it differs from the geometric J2000 direction by nutation, aberration and light time.
TEST_F(ApparentPlace, J2000OptionUndoesPrecessionOnly) {
    constexpr double kRoundTripRad = 1e-11;
    CObserverDoc doc;
    const double jd = 2460000.5;  // 2023 Feb 25
    for (int body = 0; body < kBodyCount; ++body) {
        BodyEphemeris ofDate, j2000;
        ASSERT_TRUE(ss.ComputeBody(doc, body, jd, 0, ofDate));
        ASSERT_TRUE(ss.ComputeBody(doc, body, jd, 1, j2000));
        double ra = j2000.ra, dec = j2000.dec;
        CSolarSystem::PrecessRADec(jd, doc, ra, dec, -1);
        EXPECT_NEAR(std::remainder(ra - ofDate.ra, 2 * kPi), 0, kRoundTripRad) << body;
        EXPECT_NEAR(dec, ofDate.dec, kRoundTripRad) << body;
        ra = j2000.topoRa;
        dec = j2000.topoDec;
        CSolarSystem::PrecessRADec(jd, doc, ra, dec, -1);
        EXPECT_NEAR(std::remainder(ra - ofDate.topoRa, 2 * kPi), 0, kRoundTripRad) << body;
        EXPECT_NEAR(dec, ofDate.topoDec, kRoundTripRad) << body;
        EXPECT_NEAR(j2000.altitude, ofDate.altitude, kRoundTripRad) << body;
    }
    // The Sun's apparent place on J2000 axes against its geometric J2000 direction: aberration
    // (about 20.5") and nutation in longitude (up to 17") separate them.
    BodyEphemeris sun;
    ss.ComputeBody(doc, kBodySun, jd, 1, sun);
    double earth[3];
    ASSERT_EQ(ss.EarthPosition(doc, jd, earth), 1);
    const double geometricRa = std::atan2(-earth[1], -earth[0]) + 2 * kPi;
    const double geometricDec = std::atan2(-earth[2], std::hypot(earth[0], earth[1]));
    const double apart = SeparationArcsec(sun.ra, sun.dec, geometricRa, geometricDec);
    EXPECT_GT(apart, 3.0);
    EXPECT_LT(apart, 40.0);
}

// The Earth's velocity belongs to a date. A reduction for another date (an ephemeris table, an
// event search) must not leave its velocity behind for the chart's catalogue places, and a clock
// moved on without a recompute still gets the clock's velocity.
TEST_F(ApparentPlace, AberrationAlwaysUsesTheVelocityOfTheDateInHand) {
    constexpr double kSameRad = 1e-13;
    CObserverDoc doc;
    SetClockUT(doc, 2460300.5);  // 2023 Dec 20
    ss.ComputeAll(doc);
    const double ra0 = 1.2, dec0 = 0.3;  // a J2000 mean place
    double ra1 = ra0, dec1 = dec0;
    MeanToApparent(doc, &ss, ra1, dec1);
    // Half a year away the Earth moves the other way: a stale velocity would move the star by
    // about 40".
    BodyEphemeris rec;
    ss.ComputeBody(doc, kBodyJupiter, 2460300.5 + 182, 0, rec);
    double raSun, decSun;
    ss.SunApparentRADec(doc, 2460300.5 + 90, raSun, decSun, 0, 0);
    double u[3] = {1, 0, 0};
    ss.ApplyAberration(doc, u, 2460300.5 - 120);
    double ra2 = ra0, dec2 = dec0;
    MeanToApparent(doc, &ss, ra2, dec2);
    EXPECT_NEAR(ra2, ra1, kSameRad);
    EXPECT_NEAR(dec2, dec1, kSameRad);

    // The clock moved on; MeanToApparent (the cached velocity) and MeanToApparentAt (velocity
    // recomputed for the date) agree.
    SetClockUT(doc, 2460400.5);
    double ra3 = ra0, dec3 = dec0, ra4 = ra0, dec4 = dec0;
    MeanToApparent(doc, &ss, ra3, dec3);
    MeanToApparentAt(doc, &ss, doc.JulianDateTDT(), ra4, dec4);
    EXPECT_NEAR(ra3, ra4, kSameRad);
    EXPECT_NEAR(dec3, dec4, kSameRad);
    // ... and the aberration is really there: without the solar system the place differs by
    // up to 20.5".
    double ra5 = ra0, dec5 = dec0;
    MeanToApparent(doc, nullptr, ra5, dec5);
    const double shift = SeparationArcsec(ra3, dec3, ra5, dec5);
    EXPECT_GT(shift, 1.0);
    EXPECT_LT(shift, 20.6);
}

}  // namespace
