// The planets between nodes of VSOP87: against the full series itself over six thousand years,
// only where the full series is VSOP87, the same bits whatever was asked before, and the apparent
// places of a solar system that takes them.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "ObserverDoc.h"
#include "PlanetNodes.h"
#include "PlanetaryTheories.h"
#include "SolarSystem.h"
#include "TheoryTestSupport.h"

using namespace theorytest;

namespace {

constexpr double kJ2000 = 2451545.0;
// The full series' own rounding four thousand years from J2000 reaches some 1e-10 AU; the
// interpolated places stay within this of it.
constexpr double kNodesAu = 3e-10;
// Apparent places on interpolated planets: 3e-10 AU seen from 0.27 AU (Venus at its nearest),
// with margin.
constexpr double kNodesPlaceRad = 5e-9;

class PlanetNodes : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() { UseShippedData(); }
    CObserverDoc doc;
};

// Every body over 2000 BC to AD 4000 (the series file's years left out): dates across whole
// spans, their edges included, against VSOP87Position at the same date.
TEST_P(PlanetNodes, FollowTheFullSeries) {
    const int body = GetParam();
    const double span = CPlanetNodes::SpanDays(body);
    ASSERT_GT(span, 0.0);
    CPlanetNodes nodes;
    double worst = 0;
    int checked = 0;
    // 37 spans some 160 years apart, not aligned with any period of the planets.
    for (int k = 0; k < 37; ++k) {
        const double first = std::floor((kJ2000 - 1461000.0 + k * 59311.37 - kJ2000) / span) * span + kJ2000;
        if (first + span >= kEphem96First && first < kEphem96End) continue;
        for (int i = 0; i <= 16; ++i) {
            const double jd = first + span * (i == 16 ? 0.999999 : i / 16.0 + 0.0137);
            double rect[3], ecl[3], full[3];
            ASSERT_TRUE(nodes.Rect(doc, body, jd, rect)) << jd;
            ASSERT_TRUE(VSOP87Position(doc, body, jd, ecl, full));
            worst = std::max(worst, Distance(rect, full));
            ++checked;
        }
    }
    EXPECT_GT(checked, 500);
    EXPECT_LE(worst, kNodesAu) << "body " << body;
}

INSTANTIATE_TEST_SUITE_P(Bodies, PlanetNodes, ::testing::Range(1, 9));

// Only where the full series takes the place from VSOP87: the series file's years, Pluto, bodies
// out of range and dates that are not numbers are left to the full series, rect untouched.
TEST(PlanetNodesServe, OnlyWhereVsop87Serves) {
    UseShippedData();
    CObserverDoc doc;
    struct Case {
        const char* name;
        int body;
        double jd;
        bool served;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"the Earth just before 1900", 3, kEphem96First - 1e-6, true},
        {"the Earth at 1900 January 1.0", 3, kEphem96First, false},
        {"the Earth just before the series file ends", 3, kEphem96End - 1e-6, false},
        {"the Earth as the series file ends", 3, kEphem96End, true},
        {"Neptune in 1066", 8, 2110701.5, true},
        {"Pluto in 1066", 9, 2110701.5, false},
        {"body 0", 0, 2110701.5, false},
        {"not a number", 3, nan, false},
        {"beyond a million spans", 3, 1e12, false},
    };
    CPlanetNodes nodes;
    uint64_t served = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double rect[3] = {7, 7, 7};
        EXPECT_EQ(nodes.Rect(doc, c.body, c.jd, rect), c.served);
        if (c.served) {
            ++served;
            double ecl[3], full[3];
            ASSERT_TRUE(VSOP87Position(doc, c.body, c.jd, ecl, full));
            EXPECT_LE(Distance(rect, full), kNodesAu);
        } else {
            EXPECT_EQ(rect[0], 7.0);
            EXPECT_EQ(rect[2], 7.0);
        }
        EXPECT_EQ(nodes.Served(), served);
    }
    // Without VSOP87 nothing is served.
    UnloadVSOP87();
    double rect[3];
    EXPECT_FALSE(CPlanetNodes().Rect(doc, 3, 2110701.5, rect));
    UseShippedData();
}

// A body is served only where its nodes cost fewer evaluations than two a sample: at a daily
// spacing all of them; at four days no longer the Earth (0.56 nodes a day) and Mercury; at ten
// days no longer Neptune either; at thirty days none.
TEST(PlanetNodesServe, BodiesWorthTheirNodesAtASpacing) {
    struct Case {
        double spacingDays;
        bool served[9];
    };
    const Case cases[] = {
        {0, {false, true, true, true, true, true, true, true, true}},
        {1, {false, true, true, true, true, true, true, true, true}},
        {4, {false, false, true, false, true, true, true, true, true}},
        {10, {false, false, true, false, true, true, true, true, false}},
        {30, {false, false, false, false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        const CPlanetNodes nodes(c.spacingDays);
        for (int body = 0; body <= 9; ++body)
            EXPECT_EQ(nodes.ServesBody(body), body <= 8 && c.served[body]) << c.spacingDays << " " << body;
    }
}

// Spans are fixed on J2000, so a place depends on its date alone: the same dates asked forwards
// and backwards, with other bodies and far-off dates in between, give the same bits.
TEST(PlanetNodesServe, SamePlaceWhateverWasAskedBefore) {
    UseShippedData();
    CObserverDoc doc;
    std::vector<double> dates;
    for (double jd = 2378000.3; jd < 2378000.3 + 900; jd += 7.77)
        dates.push_back(jd);
    CPlanetNodes forwards, backwards;
    std::vector<double> a;
    for (const double jd : dates) {
        double rect[3];
        ASSERT_TRUE(forwards.Rect(doc, 5, jd, rect));
        a.insert(a.end(), rect, rect + 3);
    }
    for (size_t i = dates.size(); i-- > 0;) {
        double rect[3], other[3];
        ASSERT_TRUE(backwards.Rect(doc, 3, dates[i] - 40000.0, other));
        ASSERT_TRUE(backwards.Rect(doc, 5, dates[i] - 5000.0, other));
        ASSERT_TRUE(backwards.Rect(doc, 5, dates[i], rect));
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(rect[c], a[3 * i + c]) << dates[i];
    }
}

// A solar system given the nodes reduces the interpolated planets (the Sun: the Earth) to apparent
// places close to the full series'; given none again, its places are those of a solar system that never had
// them, to the bit (the Earth's velocity worked out on interpolated places is not kept for the date).
TEST(PlanetNodesServe, ApparentPlacesOfASolarSystemThatTakesThem) {
    UseShippedData();
    CObserverDoc doc;
    CPlanetNodes nodes;
    for (const double jd : {2396758.5, 2396758.5 + 123.4, 2560000.25}) {
        for (const int body : {kBodyVenus, kBodySun, kBodyJupiter}) {
            SCOPED_TRACE(jd);
            SCOPED_TRACE(body);
            CSolarSystem withNodes, plain;
            double ra = 0, dec = 0, fullRa = 0, fullDec = 0;
            ASSERT_TRUE(plain.ApparentRADec(doc, body, jd, fullRa, fullDec, 0, 0));
            const uint64_t served = nodes.Served();
            withNodes.UsePlanetNodes(&nodes);
            ASSERT_TRUE(withNodes.ApparentRADec(doc, body, jd, ra, dec, 0, 0));
            EXPECT_GT(nodes.Served(), served);
            EXPECT_LE(std::fabs(std::remainder(ra - fullRa, 2 * M_PI)) * std::cos(dec), kNodesPlaceRad);
            EXPECT_LE(std::fabs(dec - fullDec), kNodesPlaceRad);
            withNodes.UsePlanetNodes(nullptr);
            ASSERT_TRUE(withNodes.ApparentRADec(doc, body, jd, ra, dec, 0, 0));
            EXPECT_EQ(ra, fullRa);
            EXPECT_EQ(dec, fullDec);
        }
    }
}

}  // namespace
