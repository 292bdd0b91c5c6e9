// The units at the edge between the charts and an INDI mount: right ascension in hours, longitude
// east positive, the UTC offset, INDI's time texts, and the sidereal time and altitude behind the
// horizon test of a slew. Sidereal time and altitude are checked against ERFA.
#include "ScopeUnits.h"
#include "TestAngles.h"

#include <erfa.h>

#include <cmath>

#include <gtest/gtest.h>

namespace {

// Exact conversions leave only rounding.
constexpr double kExact = 1e-12;
// Our Meeus 12.4 against ERFA's eraGmst82 (the same IAU 1982 expression): radians (2 mas).
constexpr double kSiderealTol = 1e-8;
// Altitude from that sidereal time against ERFA's eraHd2ae: radians.
constexpr double kAltitudeTol = 1e-8;

TEST(ScopeUnits, RightAscensionAndDeclination) {
    struct Case {
        double rad, hours, degrees;
    };
    const Case cases[] = {
        {0.0, 0.0, 0.0},
        {kPi / 12.0, 1.0, 15.0},
        {kPi, 12.0, 180.0},
        {2.0 * kPi, 0.0, 0.0},       // the 24h seam comes back as 0h
        {-kPi / 12.0, 23.0, 345.0},  // a negative right ascension wraps
        {5.0 * kPi, 12.0, 180.0},    // beyond a turn
        {1.0, 3.8197186342054880, 57.295779513082321},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rad);
        const double hours = RadiansToHours(c.rad);
        EXPECT_NEAR(hours, c.hours, kExact);
        EXPECT_NEAR(HoursToDegrees(hours), c.degrees, 1e-10);
    }
    // A tiny negative angle must not come back as 24h.
    const double seam = RadiansToHours(-1e-300);
    EXPECT_GE(seam, 0.0);
    EXPECT_LT(seam, 24.0);
    EXPECT_NEAR(HoursToDegrees(24.0), 0.0, kExact);
    // Declinations keep their sign and size.
    EXPECT_NEAR(RadiansToDegrees(-kPi / 2.0), -90.0, kExact);
    EXPECT_NEAR(RadiansToDegrees(0.5), 28.64788975654116, 1e-12);
}

TEST(ScopeUnits, LongitudeWestPositiveAgainstIndiEastPositive) {
    struct Case {
        double west, indiEast, backWest;
    };
    const Case cases[] = {
        {75.0, 285.0, 75.0},    // 75 deg west (America)
        {-10.5, 10.5, -10.5},   // 10.5 deg east (Europe)
        {0.0, 0.0, 0.0},        // Greenwich
        {180.0, 180.0, 180.0},  // the date line from either side is 180 west
        {-180.0, 180.0, 180.0},
        {-359.0, 359.0, 1.0},  // out of range in, normal range out
        {-151.2093, 151.2093, -151.2093},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.west);
        const double east = WestLongitudeToIndi(c.west);
        EXPECT_NEAR(east, c.indiEast, 1e-10);
        EXPECT_GE(east, 0.0);
        EXPECT_LT(east, 360.0);
        EXPECT_NEAR(IndiLongitudeToWest(east), c.backWest, 1e-10);
    }
    EXPECT_NEAR(IndiLongitudeToWest(-75.0), 75.0, kExact);  // INDI values outside [0, 360) too
}

TEST(ScopeUnits, TimeDifferenceToUtcOffset) {
    struct Case {
        int minutes;  // to add to local time to obtain UT
        double offset;
        const char* text;
    };
    const Case cases[] = {
        {300, -5.0, "-5.00"},  // US Eastern standard time: UT = local + 5 h
        {-60, 1.0, "1.00"},    // Central European time
        {-120, 2.0, "2.00"},   // its summer time
        {-330, 5.5, "5.50"},   // India
        {-345, 5.75, "5.75"},  // Nepal
        {210, -3.5, "-3.50"},  // Newfoundland
        {0, 0.0, "0.00"},     {15, -0.25, "-0.25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutes);
        const double offset = TimeDifferenceToUtcOffset(c.minutes);
        EXPECT_NEAR(offset, c.offset, kExact);
        EXPECT_EQ(FormatIndiUtcOffset(offset), c.text);
    }
    EXPECT_EQ(FormatIndiUtcOffset(std::nan("")), "");
}

TEST(ScopeUnits, IndiUtcTextAndJulianDate) {
    // Expected texts from Python's datetime.fromtimestamp(t, timezone.utc).
    EXPECT_EQ(FormatIndiUtc(0), "1970-01-01T00:00:00");
    EXPECT_EQ(FormatIndiUtc(951782400), "2000-02-29T00:00:00");
    EXPECT_EQ(FormatIndiUtc(1735689599), "2024-12-31T23:59:59");
    // The POSIX epoch is JD 2440587.5; 2000 January 1 12h UT is JD 2451545.0 (Meeus ch. 7).
    EXPECT_NEAR(JulianDateFromPosix(0), 2440587.5, kExact);
    EXPECT_NEAR(JulianDateFromPosix(946728000), 2451545.0, 1e-9);
    EXPECT_TRUE(std::isnan(JulianDateFromPosix(INFINITY)));
}

TEST(ScopeUnits, SiderealTimeOfMeeusExamples) {
    // Meeus, Astronomical Algorithms, examples 12.a and 12.b: 1987 April 10 at 0h UT, mean
    // sidereal time 13h10m46.3668s; at 19h21m00s UT, 8h34m57.0896s.
    constexpr double kSecondsOfTime = 1e-3 * 2.0 * kPi / 86400.0;  // 1 ms of time, in radians
    const double jd0 = 2446895.5;
    EXPECT_NEAR(GreenwichMeanSiderealTime(jd0), (13 + 10 / 60.0 + 46.3668 / 3600.0) * kPi / 12.0,
                kSecondsOfTime);
    const double jd = jd0 + (19 + 21 / 60.0) / 24.0;
    EXPECT_NEAR(GreenwichMeanSiderealTime(jd), (8 + 34 / 60.0 + 57.0896 / 3600.0) * kPi / 12.0,
                kSecondsOfTime);
}

TEST(ScopeUnits, SiderealTimeAgainstErfa) {
    for (double jd : {2415020.0, 2440587.5, 2451545.0, 2451545.25, 2460000.123456, 2488069.9, 2305447.5}) {
        SCOPED_TRACE(jd);
        const double ours = GreenwichMeanSiderealTime(jd);
        const double erfa = eraGmst82(jd, 0.0);
        EXPECT_NEAR(std::remainder(ours - erfa, 2.0 * kPi), 0.0, kSiderealTol);
        EXPECT_GE(ours, 0.0);
        EXPECT_LT(ours, 2.0 * kPi);
    }
    EXPECT_TRUE(std::isnan(GreenwichMeanSiderealTime(std::nan(""))));
}

TEST(ScopeUnits, AltitudeAgainstErfa) {
    struct Case {
        const char* name;
        double ra, dec, lat, lonWest, jd;
    };
    const Case cases[] = {
        {"northern star, European site", 1.2, 0.9, 51.5, 0.12, 2460310.75},
        {"southern star, southern site", 4.0, -1.1, -33.9, -151.2, 2460100.1},
        {"below the horizon", 0.3, -0.8, 52.0, -13.4, 2459000.5},
        {"celestial pole", 2.0, kPi / 2.0, 40.0, 75.0, 2451545.0},
        {"equator from the equator", 5.5, 0.0, 0.0, 100.0, 2455000.3},
        {"west of the date line", 3.0, 0.2, 21.3, 157.8, 2458849.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double hourAngle = eraGmst82(c.jd, 0.0) - c.lonWest * kPi / 180.0 - c.ra;
        double az = 0, el = 0;
        eraHd2ae(hourAngle, c.dec, c.lat * kPi / 180.0, &az, &el);
        EXPECT_NEAR(AltitudeOfDate(c.ra, c.dec, c.lat, c.lonWest, c.jd), el, kAltitudeTol);
    }
    // The pole stands at the latitude's altitude, whatever the time.
    EXPECT_NEAR(AltitudeOfDate(0.0, kPi / 2.0, 40.0, 75.0, 2451545.0), 40.0 * kPi / 180.0, 1e-12);
    EXPECT_TRUE(std::isnan(AltitudeOfDate(std::nan(""), 0.0, 0.0, 0.0, 2451545.0)));
    EXPECT_TRUE(std::isnan(AltitudeOfDate(0.0, 0.0, 0.0, INFINITY, 2451545.0)));
}

}  // namespace
