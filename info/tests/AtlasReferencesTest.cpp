// The printed-atlas chart numbers and the precession to J2000 in front of them.
#include "AtlasReferences.h"
#include "HtmlPage.h"

#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace {

constexpr double kMas = 1.0 / 3600.0 / 1000.0;   // a milliarcsecond in degrees
constexpr double kPrecessionTolDeg = 10 * kMas;  // 0.01"

struct AtlasCase {
    const char* name;
    double ra, dec;
    int heraldBobroff;
    const char* millennium;
    int skyAtlas;
    int uranometria, volume;
};

class AtlasCases : public ::testing::TestWithParam<AtlasCase> {};

TEST_P(AtlasCases, ChartNumbers) {
    const AtlasCase& c = GetParam();
    EXPECT_EQ(HeraldBobroffChart(c.ra, c.dec), c.heraldBobroff);
    EXPECT_EQ(MillenniumChartText(c.ra, c.dec), c.millennium);
    EXPECT_EQ(SkyAtlasChart(c.ra, c.dec), c.skyAtlas);
    int volume = 0;
    EXPECT_EQ(UranometriaChart(c.ra, c.dec, volume), c.uranometria);
    EXPECT_EQ(volume, c.volume);
}

// Expected numbers worked by hand from the atlases' zone tables.
INSTANTIATE_TEST_SUITE_P(
    Edges, AtlasCases,
    ::testing::Values(
        AtlasCase{"NorthPole", 0, 90, 2, "Charts 1-2 (Vol I), 517-8 (Vol II), 1033-4 (Vol III)", 1, 1, 1},
        AtlasCase{"SouthPole", 0, -90, 93, "Charts 515-6 (Vol I), 1031-2 (Vol II), 1547-8 (Vol III)", 24, 472,
                  2},
        AtlasCase{"EquatorAt12h", 180, 0, 48, "Charts 773-774 (Vol II)", 14, 238, 3},
        // Dec +48 belongs to the 18..48 AstroAtlas band, -11 to -41..-11, -72 to the southern cap.
        AtlasCase{"Dec48", 0, 48, 21, "Charts 85-86 (Vol I)", 4, 59, 1},
        AtlasCase{"DecMinus11", 0, -11, 57, "Charts 317-318 (Vol I)", 10, 260, 2},
        AtlasCase{"DecMinus72", 0, -72, 93, "Charts 501-502 (Vol I)", 24, 440, 2},
        // The first chart of a 12-chart band, not the first of the next band.
        AtlasCase{"Uranometria345At80", 345, 80, 1, "Charts 1039-1040 (Vol III)", 3, 3, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The paired chart of each atlas as the right ascension grows, and the declination limits of
// their bands, for the sweep.
struct AtlasSweep {
    const char* name;
    int first, last, stride;
    std::set<double> decLimits;  // a chart may change across these declinations only
    int (*chart)(double ra, double dec);
};

int Millennium(double ra, double dec) {
    int chart = 0;
    MillenniumChartText(ra, dec, &chart);
    return chart;
}
int Uranometria(double ra, double dec) {
    int volume = 0;
    return UranometriaChart(ra, dec, volume);
}

TEST(AtlasSweep, EveryChartInRangeChangingOnlyAtBandLimits) {
    const AtlasSweep sweeps[] = {
        {"AstroAtlas", 1, 94, 1, {78, 48, 18, -11, -41, -72}, HeraldBobroffChart},
        {"Millennium",
         1,
         1547,
         2,
         {86, 81, 75,  69,  63,  57,  51,  45,  39,  33,  27,  21,  15,  9,   3,
          -3, -9, -15, -21, -27, -33, -39, -45, -51, -57, -63, -69, -75, -81, -86},
         Millennium},
        {"SkyAtlas", 1, 26, 1, {50, 20, -20, -50}, SkyAtlasChart},
        {"Uranometria",
         1,
         473,
         1,
         {85, 72, 60, 49, 38, 27, 16, 5, -6, -18, -29, -40, -51, -62, -73, -85},
         Uranometria},
    };
    for (const AtlasSweep& s : sweeps) {
        SCOPED_TRACE(s.name);
        std::set<int> seen;
        for (double dec = -90; dec <= 90; dec += 0.25) {
            for (double ra = 0; ra < 360; ra += 0.25) {
                const int chart = s.chart(ra, dec);
                ASSERT_GE(chart, s.first) << ra << " " << dec;
                ASSERT_LE(chart, s.last) << ra << " " << dec;
                ASSERT_EQ((chart - s.first) % s.stride, 0) << ra << " " << dec;
                seen.insert(chart);
                // Near the poles one text names the polar pair of every volume.
                if (s.chart == Millennium && dec >= 86) seen.insert({517, 1033});
                if (s.chart == Millennium && dec < -86) seen.insert({1031, 1547});
                // Going south, a change needs a band limit in [dec - 0.25, dec).
                if (dec > -90) {
                    const int north = s.chart(ra, dec - 0.25);
                    if (north != chart) {
                        auto limit = s.decLimits.lower_bound(dec - 0.25);
                        EXPECT_TRUE(limit != s.decLimits.end() && *limit <= dec)
                            << "change between " << dec - 0.25 << " and " << dec << " at RA " << ra;
                    }
                }
            }
        }
        EXPECT_EQ(static_cast<int>(seen.size()), (s.last - s.first) / s.stride + 1);
    }
}

// ERFA's IAU 1976 precession matrix (eraPmat76) carries J2000 to the date; its transpose brings
// the mean place of date back.
void ErfaToJ2000(double& raDeg, double& decDeg, double jd) {
    double r[3][3], v[3], w[3];
    eraPmat76(2400000.5, jd - 2400000.5, r);
    eraS2c(raDeg * ERFA_DD2R, decDeg * ERFA_DD2R, v);
    eraTrxp(r, v, w);
    double ra, dec;
    eraC2s(w, &ra, &dec);
    raDeg = eraAnp(ra) * ERFA_DR2D;
    decDeg = dec * ERFA_DR2D;
}

double SeparationDeg(double ra1, double dec1, double ra2, double dec2) {
    return eraSeps(ra1 * ERFA_DD2R, dec1 * ERFA_DD2R, ra2 * ERFA_DD2R, dec2 * ERFA_DD2R) * ERFA_DR2D;
}

TEST(AtlasPrecession, MatchesErfaPmat76) {
    const double epochs[] = {2415020.0, 2433282.5, 2460000.5, 2469807.5, 2488069.5};  // 1900 .. 2100
    const double places[][2] = {{0, 0}, {83.8, -5.4}, {201.3, 89.9}, {279.2, 38.8}, {359.99, -89.7}};
    for (double jd : epochs) {
        for (const auto& p : places) {
            double ra = p[0], dec = p[1], ra2 = p[0], dec2 = p[1];
            PrecessMeanPlace(ra, dec, jd, 2451545.0);
            ErfaToJ2000(ra2, dec2, jd);
            EXPECT_LT(SeparationDeg(ra, dec, ra2, dec2), kPrecessionTolDeg)
                << jd << " " << p[0] << " " << p[1];
        }
    }
}

TEST(AtlasPrecession, MeeusExample21b) {
    // Meeus, Astronomical Algorithms, example 21.b: theta Persei to 2028 Nov 13.19 TD.
    double ra = 41.054063, dec = 49.227750;
    PrecessMeanPlace(ra, dec, 2451545.0, 2462088.69);
    EXPECT_LT(SeparationDeg(ra, dec, 41.547214, 49.348483), kPrecessionTolDeg);
}

TEST(AtlasSection, PrecessesOnlyAPositionNotOfJ2000) {
    // A place that precession moves across a Sky Atlas boundary (RA 45 at Dec 0).
    auto section = [](double ra, double dec, double jd) {
        CHtmlPage page("/tmp/normal.css");
        const size_t start = page.Html().size();
        WriteAtlasReferences(ra, dec, jd, page);
        return page.Html().substr(start);
    };
    const std::string j2000 = section(44.9, 0, 2451545.0);
    EXPECT_NE(
        j2000.find("<td class=\"InfoName\">Sky Atlas 2000.0:</td><td class=\"InfoValue\">Chart 10</td>\n"),
        std::string::npos)
        << j2000;
    // A 1900 position 0.4 degree short of RA 45 is past it at J2000 (precession adds ~1.28 deg).
    const std::string b1900 = section(44.6, 0, 2415020.0);
    EXPECT_NE(b1900.find("Chart 11</td>\n"), std::string::npos) << b1900;
    // The whole section as the pages write it, for one place.
    EXPECT_EQ(section(180, 0, 2451545.0),
              "<table class=\"Info\">\n"
              "<tr class=\"Info\">\n<td class=\"InfoName\">Herald-Bobroff Astroatlas:</td>"
              "<td class=\"InfoValue\">Chart C-48</td>\n</tr>\n"
              "<tr class=\"Info\">\n<td class=\"InfoName\">Millennium Star Atlas:</td>"
              "<td class=\"InfoValue\">Charts 773-774 (Vol II) </td></tr>\n"
              "<tr class=\"Info\">\n<td class=\"InfoName\">Sky Atlas 2000.0:</td>"
              "<td class=\"InfoValue\">Chart 14</td>\n</tr>\n"
              "<tr class=\"Info\">\n<td class=\"InfoName\">Uranometria 2000:</td>"
              "<td class=\"InfoValue\">Chart 238, Vol 1 and 2 </td></tr>\n"
              "</table>\n");
    EXPECT_EQ(section(NAN, 0, 2451545.0), "");
}

}  // namespace
