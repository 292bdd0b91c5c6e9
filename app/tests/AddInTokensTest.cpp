// Add-in placeholders: every token's value for a known chart, the expansion of command lines and
// their split into program and parameters.
#include "AddInTokens.h"
#include "Launch.h"
#include "MapProjection.h"
#include "ObserverDoc.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// A chart centred on M42 (J2000 05h 35m 17.3s, -05d 23' 28", SIMBAD) with a 45-degree field, for
// an observer at 35d 12' 10" N, 111d 39' 52" W on a zone 7 hours behind UT, at local time
// 1999-12-31 22:30:15, that is 2000-01-01 05:30:15 UT.
struct ChartFixture {
    CMapProjection projection{1, 0.0, 0.0, 22.5};
    CObserverDoc observer;
    AddInChart chart;

    ChartFixture() {
        projection.m_RA2000 = (5.0 + 35.0 / 60.0 + 17.3 / 3600.0) * 15.0 * kDegree;
        projection.m_Dec2000 = -(5.0 + 23.0 / 60.0 + 28.0 / 3600.0) * kDegree;
        projection.m_Field = 22.5;
        observer.SetLatitude(1, 35, 12, 10);
        observer.SetLongitude(1, 111, 39, 52);
        observer.SetTimeDifference(-420);
        observer.SetDST(0);
        observer.SetTime(15, 30, 22, 31, 12, 1999);
        chart = {&projection, &observer, 1150};
    }
};

std::string Expand(std::string_view command, const AddInChart& chart) {
    return ExpandAddInCommand(command,
                              [&](std::string_view token) { return ExpandAddInToken(token, chart); });
}

}  // namespace

TEST(AddInTokensTest, EveryPlaceholderHasItsValue) {
    ChartFixture f;
    struct Case {
        const char* token;
        const char* value;
    };
    // Expected values worked by hand from the fixture: RA 5.58813889 h = 83.82208333 deg =
    // 1.46297134 rad; Dec -5.39111111 deg = -0.09409264 rad; field 2 x 22.5 deg = pi/4 rad;
    // latitude 35 + 12/60 + 10/3600; longitude 111 + 39/60 + 52/3600; JD of 2000-01-01 05:30:15
    // UT = 2451544.5 + 19815/86400 (Meeus ch. 7).
    const Case cases[] = {
        {"<rah>", "5"},
        {"<ram>", "35"},
        {"<ras>", "17.300"},
        {"<rahour>", "5.58813889"},
        {"<radeg>", "83.82208333"},
        {"<rarad>", "1.46297134"},
        {"<decd>", "-5"},
        {"<decm>", "23"},
        {"<decs>", "28.00"},
        {"<decdeg>", "-5.39111111"},
        {"<decrad>", "-0.09409264"},
        {"<fovdeg>", "45.00000"},
        {"<fovrad>", "0.7853982"},
        {"<timeyearlmt>", "1999"},
        {"<timemonthlmt>", "12"},
        {"<timedaylmt>", "31"},
        {"<timehourlmt>", "22"},
        {"<timeminlmt>", "30"},
        {"<timeseclmt>", "15"},
        {"<timeyear>", "2000"},
        {"<timemonth>", "1"},
        {"<timeday>", "1"},
        {"<timehour>", "5"},
        {"<timemin>", "30"},
        {"<timesec>", "15"},
        {"<timejd>", "2451544.729340"},
        {"<latd>", "+35"},
        {"<latm>", "12"},
        {"<lats>", "10"},
        {"<latdeg>", "35.202778"},
        {"<longd>", "+111"},
        {"<longm>", "39"},
        {"<longs>", "52"},
        {"<longdeg>", "111.664444"},
        {"<maglimit>", "11.50"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandAddInToken(c.token, f.chart), c.value) << c.token;

    // Dynamical time: Delta T at 2000.0 is 63.8 s (IERS; Espenak and Meeus), so JD(TT) =
    // 2451544.729340 + 63.83/86400 = 2451544.730079.
    constexpr double kDeltaTToleranceDays = 0.5 / 86400.0;
    const std::string tdt = ExpandAddInToken("<timejdtdt>", f.chart);
    EXPECT_EQ(tdt.size(), std::string("2451544.730079").size()) << tdt;
    EXPECT_NEAR(std::strtod(tdt.c_str(), nullptr), 2451544.730079051, kDeltaTToleranceDays) << tdt;

    // The table holds every token once, each with its description.
    EXPECT_EQ(AddInPlaceholders().size(), std::size(cases) + 1);
    EXPECT_STREQ(AddInPlaceholders().front().description, "Map centre RA, hours (J2000.0)");
    EXPECT_STREQ(AddInPlaceholders().back().token, "<maglimit>");
    EXPECT_STREQ(AddInPlaceholders().back().description, "Star magnitude limit");
}

TEST(AddInTokensTest, SignsCaseAndUnknownTokens) {
    ChartFixture f;
    // Siding Spring: 31d 16' 24" S, 149d 03' 40" E, so both signs are '-'.
    f.observer.SetLatitude(0, 31, 16, 24);
    f.observer.SetLongitude(0, 149, 3, 40);
    f.chart.starMagLimit = -150;
    // The example of half a degree south: the sign survives a zero degree count.
    f.projection.m_Dec2000 = -0.5 * kDegree;
    struct Case {
        const char* token;
        const char* value;
    };
    const Case cases[] = {
        {"<decd>", "-0"},
        {"<decm>", "30"},
        {"<decs>", "0.00"},
        {"<latd>", "-31"},
        {"<latm>", "16"},
        {"<lats>", "24"},
        {"<latdeg>", "-31.273333"},
        {"<longd>", "-149"},
        {"<longm>", "3"},
        {"<longdeg>", "-149.061111"},
        {"<maglimit>", "-1.50"},
        {"<RaDeg>", "83.82208333"},
        {"<DECD>", "-0"},
        {"<nothing>", ""},
        {"<>", ""},
        {"radeg", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandAddInToken(c.token, f.chart), c.value) << c.token;
    EXPECT_EQ(ExpandAddInToken("<radeg>", AddInChart{}), "") << "no chart, no value";
}

TEST(AddInTokensTest, SexagesimalPartsAgreeWithTheSecondsShown) {
    ChartFixture f;
    struct Case {
        double raHours, decDegrees;
        const char *rah, *ram, *ras, *decd, *decm, *decs;
    };
    const Case cases[] = {
        // 12h and -30.5 degrees: the example chart of the command-line case.
        {12.0, -30.5, "12", "0", "0.000", "-30", "30", "0.00"},
        // Just short of a minute: rounded to the printed precision the seconds carry into the
        // minutes instead of showing 60.
        {1.0 + 59.0 / 60.0 + 59.9996 / 3600.0, 10.0 + 59.0 / 60.0 + 59.996 / 3600.0, "2", "0", "0.000", "+11",
         "0", "0.00"},
        // Just short of 24h is 0h.
        {24.0 - 0.0001 / 3600.0, 89.9, "0", "0", "0.000", "+89", "54", "0.00"},
    };
    for (const Case& c : cases) {
        f.projection.m_RA2000 = c.raHours * 15.0 * kDegree;
        f.projection.m_Dec2000 = c.decDegrees * kDegree;
        EXPECT_EQ(ExpandAddInToken("<rah>", f.chart), c.rah) << c.raHours;
        EXPECT_EQ(ExpandAddInToken("<ram>", f.chart), c.ram) << c.raHours;
        EXPECT_EQ(ExpandAddInToken("<ras>", f.chart), c.ras) << c.raHours;
        EXPECT_EQ(ExpandAddInToken("<decd>", f.chart), c.decd) << c.decDegrees;
        EXPECT_EQ(ExpandAddInToken("<decm>", f.chart), c.decm) << c.decDegrees;
        EXPECT_EQ(ExpandAddInToken("<decs>", f.chart), c.decs) << c.decDegrees;
    }
}

TEST(AddInTokensTest, CommandLinesExpandLeftToRight) {
    ChartFixture f;
    f.projection.m_RA2000 = 180.0 * kDegree;
    f.projection.m_Dec2000 = -30.5 * kDegree;
    struct Case {
        const char* command;
        const char* expanded;
    };
    const Case cases[] = {
        // The example: a viewer given the centre in decimal degrees.
        {"viewer.exe <radeg> <decdeg>", "viewer.exe 180.00000000 -30.50000000"},
        {"http://server/cgi?r=<RADEG>&d=<decdeg>&f=GIF",
         "http://server/cgi?r=180.00000000&d=-30.50000000&f=GIF"},
        // A '<' without a closing '>' loses everything from the '<' on.
        {"viewer --ra=<radeg> --dec=<decdeg", "viewer --ra=180.00000000 --dec="},
        {"a <unknown> b", "a  b"},
        {"<rah>h<ram>m<ras>s", "12h0m0.000s"},
        {"a > b <decd>", "a > b -30"},
        {"no placeholders", "no placeholders"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Expand(c.command, f.chart), c.expanded) << c.command;

    // A value is never expanded again, even when it holds '<' itself.
    EXPECT_EQ(ExpandAddInCommand("<a><b>",
                                 [](std::string_view t) { return t == "<a>" ? std::string("<b>") : "x"; }),
              "<b>x");
}

TEST(AddInTokensTest, ProgramEndsAtTheFirstBlankOutsideQuotes) {
    struct Case {
        const char* text;
        const char* program;
        const char* parameters;
    };
    const Case cases[] = {
        {"  viewer.exe 180.00000000 -30.50000000 \t\n", "viewer.exe", "180.00000000 -30.50000000"},
        {"\"/opt/sky tools/viewer\" --field 2", "\"/opt/sky tools/viewer\"", "--field 2"},
        {"\"/opt/sky tools/viewer\"", "\"/opt/sky tools/viewer\"", ""},
        {"/opt/\"sky tools\"/viewer x", "/opt/\"sky tools\"/viewer", "x"},
        {"viewer\t\"a b\"", "viewer", "\"a b\""},
        {"http://server/cgi?r=1", "http://server/cgi?r=1", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        std::string program = "stale", parameters = "stale";
        SplitAddInCommand(c.text, program, parameters);
        EXPECT_EQ(program, c.program) << c.text;
        EXPECT_EQ(parameters, c.parameters) << c.text;
    }
}

TEST(AddInTokensTest, ParametersSplitIntoArgumentsWithoutTheirQuotes) {
    struct Case {
        const char* parameters;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"180.00000000 -30.50000000", {"180.00000000", "-30.50000000"}},
        {"  a \t b  ", {"a", "b"}},
        {"\"/data/star charts/m31.fits\" -v", {"/data/star charts/m31.fits", "-v"}},
        {"\"the \"\"best\"\" plate\"", {"the \"best\" plate"}},
        {"/opt/\"sky tools\"/viewer", {"/opt/sky tools/viewer"}},
        {"a \"\" b", {"a", "", "b"}},
        {"--name=\"M 31\"x", {"--name=M 31x"}},
        {"\"unclosed quote stays one", {"unclosed quote stays one"}},
        {"'$(id)' `id` ; > |", {"'$(id)'", "`id`", ";", ">", "|"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitCommandLine(c.parameters), c.arguments) << c.parameters;
}
