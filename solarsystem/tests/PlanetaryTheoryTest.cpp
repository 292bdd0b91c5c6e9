// The planetary theories against published check values and, end to end, against JPL DE405 at
// dates the series file was not fitted at (reference table made by
// data/solarsystem/make_fixtures.py).

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>

#include "ObserverDoc.h"
#include "PlanetaryTheories.h"
#include "SolarSystem.h"
#include "TheoryTestSupport.h"

using namespace theorytest;

namespace {

#include "TheoryReference.inc"

constexpr double kSeriesFirst = 2415020.5;  // 1900 January 1.0
constexpr double kSeriesEnd = 2487980.5;    // 2099 October 4.0
constexpr double kChkRad = 1e-9;            // vsop87.chk prints 10 decimals
constexpr double kChkAu = 1e-9;
constexpr double kPlutoTestAu = 1e-11;     // the notice prints 14 decimals
constexpr double kSeriesGoalArcsec = 0.1;  // series file against DE405
// VSOP87 and PLUTO95 against DE405 over 1960-2060, by body. Both were fitted to DE200, whose
// orbits of Uranus, Neptune and above all Pluto drift from DE405's (by 2060: 1.7", 3.1" and 15").
constexpr double kVsop87GoalArcsec[10] = {0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 2.0, 4.0, 20.0};
constexpr double kOffsetGoalKm = 10.0;  // Earth-Moon offset against DE405
constexpr double kSameVectorAu = 1e-12;
constexpr double kFrameAu = 1e-10;

const char* const kNames[10] = {"",        "Mercury", "Venus",  "Earth",   "Mars",
                                "Jupiter", "Saturn",  "Uranus", "Neptune", "Pluto"};

class PlanetaryTheories : public ::testing::Test {
protected:
    static void SetUpTestSuite() { UseShippedData(); }
    CObserverDoc doc;
};

// vsop87.chk (Bretagnon and Francou, VSOP87 distribution): VSOP87D l, b, r, dynamical ecliptic and
// equinox of date, at J2000.0, 1900 January 0.5 and 1099 December 19.5 (TDB).
struct ChkCase {
    int body;
    double jd, l, b, r;
};
const ChkCase kChk[] = {
    {1, 2451545.0, 4.4293481036, -0.0527573409, 0.4664714751},
    {1, 2415020.0, 3.4851161911, 0.0565906173, 0.4183426275},
    {1, 2122820.0, 5.0128397764, -0.1143275808, 0.4352063237},
    {2, 2451545.0, 3.1870221833, 0.0569782849, 0.7202129253},
    {2, 2415020.0, 5.9749622238, -0.0591260014, 0.7274719359},
    {2, 2122820.0, 3.3145399295, 0.0505016053, 0.7215819783},
    {3, 2451545.0, 1.7519238681, -0.0000039656, 0.9833276819},
    {3, 2415020.0, 1.7391225563, -0.0000005679, 0.9832689778},
    {3, 2122820.0, 1.6367193623, -0.0000031292, 0.9830331815},
    {4, 2451545.0, 6.2735389983, -0.0247779824, 1.3912076925},
    {4, 2415020.0, 4.9942005211, -0.0271965869, 1.4218777705},
    {4, 2122820.0, 2.7367104344, 0.0295522719, 1.6571002307},
    {5, 2451545.0, 0.6334614186, -0.0205001039, 4.9653813154},
    {5, 2415020.0, 4.0927527024, 0.0161446618, 5.3850276671},
    {5, 2122820.0, 1.2695066546, -0.0075335740, 5.1193587362},
    {6, 2451545.0, 0.7980038761, -0.0401984149, 9.1838483715},
    {6, 2415020.0, 4.6512836347, 0.0192701409, 10.0668531997},
    {6, 2122820.0, 3.5570108069, 0.0435371139, 9.8669939498},
    {7, 2451545.0, 5.5225485803, -0.0119527838, 19.9240482667},
    {7, 2415020.0, 4.3397761173, 0.0011570307, 18.9927163620},
    {7, 2122820.0, 0.7007226224, -0.0065610611, 19.5612078271},
    {8, 2451545.0, 5.3045629252, 0.0042236789, 30.1205328392},
    {8, 2415020.0, 1.4956195225, -0.0219610030, 29.8710345051},
    {8, 2122820.0, 2.2124988267, 0.0027498093, 30.0653693610},
};

TEST_F(PlanetaryTheories, Vsop87ReproducesItsCheckValues) {
    ASSERT_TRUE(IsVSOP87Loaded());
    for (const ChkCase& c : kChk) {
        double lbr[3];
        ASSERT_TRUE(VSOP87Series(c.body, c.jd, lbr));
        EXPECT_NEAR(mod2pi(lbr[0]), c.l, kChkRad) << kNames[c.body] << " " << c.jd;
        EXPECT_NEAR(lbr[1], c.b, kChkRad) << kNames[c.body] << " " << c.jd;
        EXPECT_NEAR(lbr[2], c.r, kChkAu) << kNames[c.body] << " " << c.jd;
    }
}

// PLUTO95 notice, section 4: the five test values (TDB, AU, mean equator and equinox J2000).
TEST(PlutoSeriesTest, ReproducesTheNoticeTestValues) {
    const double cases[5][4] = {
        {2341972.5, -25.48366603086599, 22.25190224179014, 14.61666566142614},
        {2378497.75, 36.33316699469712, -11.84871881208418, -14.64079073464049},
        {2415023.0, 10.29158303131287, 44.52906466047693, 10.79081191605171},
        {2451548.25, -9.86615874601937, -27.98285304568784, -5.75779357947923},
        {2488073.5, 39.67448463874504, 28.47968765660414, -3.06796133066342},
    };
    for (const auto& c : cases) {
        double rect[3];
        PlutoSeries(c[0], rect);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(rect[k], c[1 + k], kPlutoTestAu) << c[0];
    }
}

// The worst angle (seen from the Sun) and distance of a theory against DE405, per body.
struct Worst {
    double arcsec = 0, km = 0, jd = 0;
};

template <typename Theory>
void CompareWithDe405(const char* what, const double goalArcsec[10], Theory theory) {
    Worst worst[10];
    for (const auto& row : kDe405Heliocentric) {
        const int body = int(row[1]);
        double rect[3];
        if (!theory(body, row[0], rect)) continue;
        const double ref[3] = {row[2], row[3], row[4]};
        const double arcsec = AngleArcsec(rect, ref);
        EXPECT_LT(arcsec, goalArcsec[body]) << what << " " << kNames[body] << " at JD " << row[0];
        if (arcsec > worst[body].arcsec) worst[body] = {arcsec, worst[body].km, row[0]};
        worst[body].km = std::max(worst[body].km, Distance(rect, ref) * kAuKm);
    }
    for (int b = 1; b <= 9; ++b) {
        std::printf("%-8s %-8s worst %.4f\" (JD %.2f), %.2f km\n", what, kNames[b], worst[b].arcsec,
                    worst[b].jd, worst[b].km);
    }
}

TEST_F(PlanetaryTheories, SeriesFileAgreesWithDe405) {
    ASSERT_TRUE(IsEphem96Loaded());
    const double goal[10] = {0,
                             kSeriesGoalArcsec,
                             kSeriesGoalArcsec,
                             kSeriesGoalArcsec,
                             kSeriesGoalArcsec,
                             kSeriesGoalArcsec,
                             kSeriesGoalArcsec,
                             kSeriesGoalArcsec,
                             kSeriesGoalArcsec,
                             kSeriesGoalArcsec};
    CompareWithDe405("series", goal, [&](int body, double jd, double rect[3]) {
        double ecl[3];
        EXPECT_TRUE(CSolarSystem::HeliocentricPosition(doc, body, jd, ecl, rect));
        return true;
    });
}

TEST_F(PlanetaryTheories, Vsop87AndPluto95AgreeWithDe405) {
    CompareWithDe405("VSOP87", kVsop87GoalArcsec, [&](int body, double jd, double rect[3]) {
        double ecl[3];
        if (body == 9) return PlutoPosition(doc, jd, ecl, rect);
        EXPECT_TRUE(VSOP87Position(doc, body, jd, ecl, rect));
        return true;
    });
}

TEST_F(PlanetaryTheories, EarthMoonOffsetAgreesWithDe405) {
    double worst = 0;
    for (const auto& row : kDe405EarthMoonOffset) {
        double off[3];
        EarthMoonOffset(row[0], off);
        const double ref[3] = {row[1], row[2], row[3]};
        const double km = Distance(off, ref) * kAuKm;
        EXPECT_LT(km, kOffsetGoalKm) << row[0];
        worst = std::max(worst, km);
    }
    std::printf("Earth-Moon offset worst %.2f km\n", worst);
}

// The window of the series file: its first instant is served by it, its end by VSOP87 (and by
// the Pluto theory for Pluto).
TEST_F(PlanetaryTheories, DispatchAtTheEdgesOfTheSeriesWindow) {
    for (int body = 1; body <= 9; ++body) {
        double ecl[3], rect[3], eclRef[3], rectRef[3];
        ASSERT_TRUE(CSolarSystem::HeliocentricPosition(doc, body, kSeriesFirst, ecl, rect));
        ASSERT_TRUE(Ephem96Position(doc, body, kSeriesFirst, eclRef, rectRef));
        EXPECT_LE(Distance(rect, rectRef), kSameVectorAu) << kNames[body];
        ASSERT_TRUE(CSolarSystem::HeliocentricPosition(doc, body, kSeriesEnd, ecl, rect));
        if (body == 9) {
            ASSERT_TRUE(PlutoPosition(doc, kSeriesEnd, eclRef, rectRef));
        } else {
            ASSERT_TRUE(VSOP87Position(doc, body, kSeriesEnd, eclRef, rectRef));
        }
        EXPECT_LE(Distance(rect, rectRef), kSameVectorAu) << kNames[body];
    }
}

// Both outputs name one point: the ecliptic output taken back to J2000 with ERFA's IAU 1976
// precession and IAU 1980 obliquity gives the rectangular output. For the Earth this shows the
// ecliptic output is the Earth, not the barycentre the file holds.
TEST_F(PlanetaryTheories, EclipticAndRectangularOutputsAreTheSamePoint) {
    // |T| < 2 centuries, where both use the IAU 1980 obliquity.
    const double dates[] = {2378496.5, 2433282.5, 2451545.0, 2460000.5, 2487980.5, 2524590.5};
    for (double jd : dates) {
        double p[3][3];
        eraPmat76(jd, 0.0, p);
        const double eps = eraObl80(jd, 0.0);
        for (int body = 1; body <= 9; ++body) {
            double ecl[3], rect[3];
            ASSERT_TRUE(CSolarSystem::HeliocentricPosition(doc, body, jd, ecl, rect)) << kNames[body];
            EXPECT_GE(ecl[0], 0.0);
            EXPECT_LT(ecl[0], 2 * std::numbers::pi);
            const double x = ecl[2] * std::cos(ecl[1]) * std::cos(ecl[0]);
            const double y = ecl[2] * std::cos(ecl[1]) * std::sin(ecl[0]);
            const double z = ecl[2] * std::sin(ecl[1]);
            double ofDate[3] = {x, y * std::cos(eps) - z * std::sin(eps),
                                y * std::sin(eps) + z * std::cos(eps)};
            double j2000[3];
            eraTrxp(p, ofDate, j2000);
            EXPECT_LE(Distance(j2000, rect), kFrameAu * ecl[2]) << kNames[body] << " " << jd;
        }
    }
}

TEST_F(PlanetaryTheories, Vsop87LongitudesStayInRange) {
    double ecl[3], rect[3];
    for (double jd = 2000000.5; jd < 3000000.5; jd += 3652.5 * 3.7) {
        for (int body = 1; body <= 8; ++body) {
            ASSERT_TRUE(VSOP87Position(doc, body, jd, ecl, rect));
            EXPECT_GE(ecl[0], 0.0);
            EXPECT_LT(ecl[0], 2 * std::numbers::pi);
        }
    }
}

// The short cuts the searches take give what the full computations give, to the bit: the
// rectangular frame alone, the Moon without its distance, the Moon's place without the distance.
// Dates inside the series window, at its edges, in VSOP87's and PLUTO95's ranges and far beyond.
TEST_F(PlanetaryTheories, ShortCutsGiveTheFullResultsToTheBit) {
    const double dates[] = {1721424.5,    2378496.5,         kSeriesFirst - 1e-3, kSeriesFirst, 2451545.0,
                            2460000.5217, kSeriesEnd - 1e-3, kSeriesEnd,          2524590.5,    3000000.5};
    for (double jd : dates) {
        for (int body = 1; body <= 9; ++body) {
            double ecl[3], rect[3], alone[3];
            const bool full = CSolarSystem::HeliocentricPosition(doc, body, jd, ecl, rect);
            ASSERT_EQ(CSolarSystem::HeliocentricRect(doc, body, jd, alone), full)
                << kNames[body] << " " << jd;
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(alone[k], rect[k]) << kNames[body] << " " << jd;
        }
        double lon, lat, km, lon2, lat2;
        ASSERT_TRUE(MoonSeries(jd, lon, lat, km));
        ASSERT_TRUE(MoonSeries(jd, lon2, lat2));
        EXPECT_EQ(lon2, lon) << jd;
        EXPECT_EQ(lat2, lat) << jd;
        double ra, dec, ra2, dec2;
        ASSERT_TRUE(CSolarSystem::MoonPosition(jd, doc, ra, dec, km));
        ASSERT_TRUE(CSolarSystem::MoonPlace(jd, doc, ra2, dec2));
        EXPECT_EQ(ra2, ra) << jd;
        EXPECT_EQ(dec2, dec) << jd;
    }
    // Refusals stay refusals: a body out of range, a date that is not a number.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    double rect[3], lon, lat, ra, dec;
    EXPECT_FALSE(CSolarSystem::HeliocentricRect(doc, 10, 2451545.0, rect));
    EXPECT_TRUE(std::isnan(rect[0]));
    EXPECT_FALSE(CSolarSystem::HeliocentricRect(doc, 3, nan, rect));
    EXPECT_TRUE(std::isnan(rect[2]));
    EXPECT_FALSE(MoonSeries(nan, lon, lat));
    EXPECT_TRUE(std::isnan(lon) && std::isnan(lat));
    EXPECT_FALSE(CSolarSystem::MoonPlace(nan, doc, ra, dec));
    EXPECT_TRUE(std::isnan(ra) && std::isnan(dec));
}

}  // namespace
