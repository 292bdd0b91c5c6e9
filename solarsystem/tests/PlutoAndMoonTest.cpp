// Pluto far from its series' span, and the lunar series: against the full ELP 2000-82B series
// and, end to end, against JPL DE405 (reference table made by data/solarsystem/make_fixtures.py).

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>

#include "ObserverDoc.h"
#include "PlanetaryTheories.h"
#include "SolarSystem.h"
#include "TestAngles.h"
#include "TheoryTestSupport.h"

using namespace theorytest;

namespace {

#include "TheoryReference.inc"

constexpr double kMarginSeamAu = 1e-6;     // the blend closes on the elements continuously
constexpr double kTruncationArcsec = 3.0;  // the stored series against the full 36 files
constexpr double kTruncationKm = 1.5;
constexpr double kMoonGoalArcsec = 5.0;  // the apparent Moon against DE405
constexpr double kMoonGoalKm = 5.0;

double JulianYear(double year) {
    return 2451545.0 + (year - 2000.0) * 365.25;
}

// Pluto keeps a sane place at any date: the series within its span and a five-year margin, the
// mean elements beyond (the series alone is far off by 1650 and hundreds of AU out by 1000).
TEST(PlutoPlace, MeanElementsServeFarFromTheSeries) {
    CObserverDoc doc;
    double ecl[3], rect[3], elements[3], series[3];
    const double years[] = {-3000, -1000, 1000, 1650, 2150, 3000};
    for (double year : years) {
        ASSERT_TRUE(PlutoPosition(doc, JulianYear(year), ecl, rect)) << year;
        PlutoMeanElements(JulianYear(year), elements);
        EXPECT_EQ(Distance(rect, elements), 0.0) << year;
        EXPECT_GT(ecl[2], 29.0) << year;  // perihelion 29.7 AU, aphelion 49.3 AU
        EXPECT_LT(ecl[2], 50.0) << year;
    }
    // The raw series still evaluates outside its span, and shows why it is not used there.
    PlutoSeries(JulianYear(1650), series);
    EXPECT_TRUE(std::isfinite(series[0]));
    PlutoSeries(JulianYear(1000), series);
    EXPECT_GT(Norm(series), 100.0);
    // Inside the span the series is used as it is.
    ASSERT_TRUE(PlutoPosition(doc, 2451545.0, ecl, rect));
    PlutoSeries(2451545.0, series);
    EXPECT_EQ(Distance(rect, series), 0.0);
}

TEST(PlutoPlace, BlendMeetsBothTheoriesAtTheMarginEnds) {
    CObserverDoc doc;
    double ecl[3], rect[3], other[3];
    const double edges[2][2] = {{kPluto95Start, kPluto95Start - kPluto95MarginDays},
                                {kPluto95End, kPluto95End + kPluto95MarginDays}};
    for (const auto& e : edges) {
        const double outward = e[1] > e[0] ? 1.0 : -1.0;
        ASSERT_TRUE(PlutoPosition(doc, e[0] + outward * 1e-6, ecl, rect));
        PlutoSeries(e[0], other);
        EXPECT_LT(Distance(rect, other), kMarginSeamAu);
        ASSERT_TRUE(PlutoPosition(doc, e[1] - outward * 1e-6, ecl, rect));
        PlutoMeanElements(e[1], other);
        EXPECT_LT(Distance(rect, other), kMarginSeamAu);
    }
}

// The light-time terms the program adds to the series (degrees), taken off again to compare
// with the geometric full series.
void RemoveLightTime(double jd, double& lonDeg, double& latDeg) {
    const double T = (jd - 2451545.0) / 36525.0;
    lonDeg -= -0.00019524 - 0.00001059 * std::sin(mod360(225.0 + 477198.9 * T) * kPi / 180);
    latDeg -= -0.00001754 * std::sin(mod360(183.3 + 483202.0 * T) * kPi / 180);
}

TEST(LunarSeries, TruncationAgainstTheFullElp2000_82B) {
    double worstLon = 0, worstLat = 0, worstKm = 0;
    for (const auto& row : kElpFull) {
        double lon, lat, km;
        ASSERT_TRUE(MoonSeries(row[0], lon, lat, km));
        double lonDeg = lon * 180 / kPi, latDeg = lat * 180 / kPi;
        RemoveLightTime(row[0], lonDeg, latDeg);
        const double dLon = std::remainder(lonDeg - row[1], 360.0) * 3600;
        const double dLat = (latDeg - row[2]) * 3600;
        EXPECT_LT(std::fabs(dLon), kTruncationArcsec) << row[0];
        EXPECT_LT(std::fabs(dLat), kTruncationArcsec) << row[0];
        EXPECT_LT(std::fabs(km - row[3]), kTruncationKm) << row[0];
        worstLon = std::max(worstLon, std::fabs(dLon));
        worstLat = std::max(worstLat, std::fabs(dLat));
        worstKm = std::max(worstKm, std::fabs(km - row[3]));
    }
    std::printf("lunar series vs full ELP 2000-82B (1000-3000): %.3f\" longitude, %.3f\" latitude, %.3f km\n",
                worstLon, worstLat, worstKm);
}

// MoonPosition against DE405: the DE405 Moon seen at the light-time retarded instant, carried to
// the true equator and equinox of date by ERFA's IAU 1976/1980 precession-nutation matrix.
TEST(LunarSeries, ApparentMoonAgreesWithDe405) {
    CObserverDoc doc;
    double worstArcsec = 0, worstKm = 0;
    for (const auto& row : kDe405Moon) {
        double ra, dec, km;
        ASSERT_TRUE(CSolarSystem::MoonPosition(row[0], doc, ra, dec, km));
        EXPECT_GE(ra, 0.0);
        EXPECT_LT(ra, 2 * kPi);
        double npb[3][3], ofDate[3];
        eraPnm80(row[0], 0.0, npb);
        double icrf[3] = {row[1], row[2], row[3]};
        eraRxp(npb, icrf, ofDate);
        const double mine[3] = {std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)};
        const double arcsec = AngleArcsec(mine, ofDate);
        EXPECT_LT(arcsec, kMoonGoalArcsec) << row[0];
        EXPECT_LT(std::fabs(km - row[4]), kMoonGoalKm) << row[0];
        worstArcsec = std::max(worstArcsec, arcsec);
        worstKm = std::max(worstKm, std::fabs(km - row[4]));
    }
    std::printf("Moon vs DE405: worst %.3f\", %.3f km\n", worstArcsec, worstKm);
}

TEST(LunarSeries, ServesEveryDateAndRefusesNonFiniteOnes) {
    CObserverDoc doc;
    double ra, dec, km, lon, lat;
    // J2000.0: the DE405 geocentric distance is 402448.6 km (Meeus ch. 47 gives 402449).
    ASSERT_TRUE(CSolarSystem::MoonPosition(2451545.0, doc, ra, dec, km));
    EXPECT_NEAR(km, 402448.6, kMoonGoalKm);
    // The same series far outside 1900-2100: finite, longitude in range, perigee-apogee distance.
    for (double year = -4000; year <= 8000; year += 1373) {
        ASSERT_TRUE(MoonSeries(JulianYear(year), lon, lat, km)) << year;
        EXPECT_GE(lon, 0.0);
        EXPECT_LT(lon, 2 * kPi);
        EXPECT_GT(km, 350000.0);
        EXPECT_LT(km, 410000.0);
        ASSERT_TRUE(CSolarSystem::MoonPosition(JulianYear(year), doc, ra, dec, km));
        EXPECT_GE(ra, 0.0);
        EXPECT_LT(ra, 2 * kPi);
        EXPECT_LE(std::fabs(dec), 0.5);  // within 28.6 degrees of the equator
    }
    EXPECT_FALSE(CSolarSystem::MoonPosition(NAN, doc, ra, dec, km));
    EXPECT_TRUE(std::isnan(ra) && std::isnan(dec) && std::isnan(km));
    EXPECT_FALSE(MoonSeries(INFINITY, lon, lat, km));
}

}  // namespace
