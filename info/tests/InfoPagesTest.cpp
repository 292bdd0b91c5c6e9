// The object information pages: their number forms and the rows each record gives.
#include "CatalogInfoPages.h"
#include "DataCatalogFile.h"
#include "DeepSkyInfoPage.h"
#include "HtmlPage.h"
#include "InfoPageParts.h"
#include "ObjectTypes.h"
#include "PlanetInfoPage.h"
#include "Sexagesimal.h"
#include "SmallBodyInfoPage.h"

#include "Constellation.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

bool Has(const std::string& page, const std::string& text) {
    return page.find(text) != std::string::npos;
}

std::string Row(const std::string& label, const std::string& value) {
    return "<tr class=\"Info\">\n<td class=\"InfoName\">" + label + ": </td><td class=\"InfoValue\">" +
           value + " </td></tr>\n";
}

// ---- Number forms ----

struct SplitCase {
    double value;
    int decimals;
    SexagesimalRule rule;
    int whole, minutes;
    double seconds;
};

TEST(Sexagesimal, RoundsBeforeSplittingOrTruncates) {
    const SplitCase cases[] = {
        // 59.96 s at one decimal carries into the minute, and on into the hour.
        {1 + 59.0 / 60 + 59.96 / 3600, 1, SexagesimalRule::RoundThenSplit, 2, 0, 0.0},
        {1 + 59.0 / 60 + 59.96 / 3600, 1, SexagesimalRule::Truncate, 1, 59, 59.9},
        {23.999999, 0, SexagesimalRule::Truncate, 23, 59, 59},
        // 10.1 h is not 36359.999... s.
        {10.1, 0, SexagesimalRule::Truncate, 10, 6, 0},
        {-0.5, 0, SexagesimalRule::Truncate, 0, 30, 0},
        {12.3456789, 3, SexagesimalRule::RoundThenSplit, 12, 20, 44.444},
    };
    for (const SplitCase& c : cases) {
        const Sexagesimal s = SplitSexagesimal(c.value, c.decimals, c.rule);
        EXPECT_EQ(s.Whole, c.whole) << c.value;
        EXPECT_EQ(s.Minutes, c.minutes) << c.value;
        EXPECT_NEAR(s.Seconds, c.seconds, 1e-9) << c.value;
    }
    EXPECT_TRUE(SplitSexagesimal(-0.5, 0, SexagesimalRule::Truncate).Negative);
    // GCVS declinations show degrees and minutes to a tenth: -1 degree exactly.
    const SexagesimalMinutes m = SplitDegreesMinutes(-1.0, 1, SexagesimalRule::RoundThenSplit);
    EXPECT_TRUE(m.Negative);
    EXPECT_EQ(m.Whole, 1);
    EXPECT_EQ(m.Minutes, 0.0);
}

struct FormCase {
    const char* name;
    std::string text, expected;
};

class Forms : public ::testing::TestWithParam<FormCase> {};
TEST_P(Forms, Text) {
    EXPECT_EQ(GetParam().text, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, Forms,
    ::testing::Values(
        FormCase{"Size90x30", FormatObjectSize(90, 30), "1.5'x0.5'"},
        FormCase{"Size45", FormatObjectSize(45, 0), "45.0\""},
        FormCase{"SizeNone", FormatObjectSize(0, 30), ""},
        FormCase{"VenusRotation", FormatRotationPeriod(-243.0187), "243d 0h 26m 56s (retrograde)"},
        FormCase{"JupiterRotation", FormatRotationPeriod(0.41354), "0d 9h 55m 30s "},
        FormCase{"CatalogueDecTruncated", FormatCatalogueDec(-12345678), "-34\u00b017' 36\""},
        FormCase{"CatalogueRA", FormatCatalogueRA(150 * 36000 * 5 + 150 * 599), "05h 00m 59.9s"},
        FormCase{"RoundedToNextMinute", FormatSignedDms(-(10 + 59.0 / 60 + 59.996 / 3600), 2),
                 "-11\u00b00' 0.00\""},
        FormCase{"AltitudeBlank", FormatSignedDms(12.5, 0, ' '), " 12\u00b030' 0\""},
        FormCase{"AzimuthWraps", FormatAzimuth(-0.00001), "0\u00b00' 0\""},
        FormCase{"RAWraps", FormatHms(23.99999999, 0, SexagesimalRule::RoundThenSplit), "0h 0m 0s"}),
    [](const auto& info) { return std::string(info.param.name); });

// The hour angle against ERFA: local apparent sidereal time from eraGmst82 and the equation of
// the equinoxes (eraEqeq94), at an east longitude of 10 degrees.
TEST(InfoPages, HourAngleAgreesWithErfaWithinOneSecond) {
    const double jd = 2460310.25, longitude = 10 * kDeg;
    const double last =
        eraAnp(eraGmst82(2400000.5, jd - 2400000.5) + eraEqeq94(2400000.5, jd - 2400000.5) + longitude);
    const double ra = 1.234;
    const double expectedHours = eraAnp(last - ra) / kDeg / 15.0;
    const std::string text = FormatHourAngle(last / kDeg / 15.0, ra);
    int h = 0, m = 0, s = 0;
    ASSERT_EQ(std::sscanf(text.c_str(), "%dh %dm %ds", &h, &m, &s), 3) << text;
    EXPECT_NEAR(h + m / 60.0 + s / 3600.0, expectedHours, 1.0 / 3600.0);
}

// ---- Rise, transit and set ----

struct RiseSetCase {
    const char* name;
    double rise, transit, set;
    std::vector<std::string> rows;  // the rows expected after the hour angle, in order
};

class DeepSkyRiseSet : public ::testing::TestWithParam<RiseSetCase> {};

TEST_P(DeepSkyRiseSet, Rows) {
    const RiseSetCase& c = GetParam();
    DeepSkyObjectInfo info;
    info.Rise = c.rise;
    info.Transit = c.transit;
    info.Set = c.set;
    CHtmlPage page("/s/normal.css");
    InfoPageInputs in;
    in.Name = "M 31";
    WriteDeepSkyInfoPage(page, info, in);
    const std::string& html = page.Html();
    std::string expected;
    for (const std::string& row : c.rows)
        expected += row;
    EXPECT_TRUE(Has(html, expected + "</table>\n<h2>Names")) << html;
}

INSTANTIATE_TEST_SUITE_P(
    Times, DeepSkyRiseSet,
    ::testing::Values(
        RiseSetCase{"PreviousDayAndNextDay",
                    -0.5,
                    12.25,
                    25.25,
                    {Row("Rise", "23h 30m 0s -"), Row("Transit", "12h 15m 0s"), Row("Set", "1h 15m 0s +")}},
        // Truncated, not rounded: 5h 59m 59.9s stays 59s.
        RiseSetCase{"Truncated",
                    5 + 59.0 / 60 + 59.9 / 3600,
                    7,
                    8,
                    {Row("Rise", "5h 59m 59s  "), Row("Transit", "7h 0m 0s"), Row("Set", "8h 0m 0s  ")}},
        RiseSetCase{"Circumpolar", -999, 3.5, -999, {Row("Transit", "3h 30m 0s")}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SmallBodyPage, NamesTimesAndSections) {
    SmallBodyInfo info;
    info.kind = kSmallBodyKindAsteroid;
    info.number = 4;
    std::strcpy(info.name, "Vesta");
    EXPECT_EQ(SmallBodyDisplayName(info), "4 Vesta");
    info.number = 0;
    EXPECT_EQ(SmallBodyDisplayName(info), "Vesta");
    info.kind = kSmallBodyKindComet;
    info.number = 7;
    std::strcpy(info.name, "C/1995 O1 (Hale-Bopp)");
    EXPECT_EQ(SmallBodyDisplayName(info), "C/1995 O1 (Hale-Bopp)");

    info.rise = -1.25;
    info.transit = 5.5;
    info.set = -999;  // never sets
    CHtmlPage page("/s/normal.css");
    InfoPageInputs in;
    in.Name = SmallBodyDisplayName(info);
    WriteSmallBodyInfoPage(page, info, in);
    const std::string& html = page.Html();
    EXPECT_TRUE(Has(html, Row("Rise", "22h 45m 0s -") + Row("Transit", "5h 30m 0s") + "</table>\n")) << html;
    EXPECT_FALSE(Has(html, ">Set: <"));
    EXPECT_TRUE(Has(html, "<h2>Topocentric information </h2>\n"));
}

TEST(PlanetPage, BodyRowsAndSatellites) {
    auto pageOf = [](const PlanetInfo& info, const std::string& name) {
        CHtmlPage page("/s/normal.css");
        InfoPageInputs in;
        in.Name = name;
        WritePlanetInfoPage(page, info, "01 Jan 2024 20:00:00", 2460311.375, in);
        return page.Html();
    };
    PlanetInfo moon;
    moon.body = kBodyMoon;
    moon.distance = 384400.04;
    const std::string moonPage = pageOf(moon, "Moon");
    EXPECT_TRUE(Has(moonPage, Row("True distance", "384400.0 Km")));
    EXPECT_FALSE(Has(moonPage, "Heliocentric information"));

    PlanetInfo sun;
    sun.body = kBodySun;
    sun.rise = -999;
    sun.transit = 12.0;
    sun.set = -999;
    const std::string sunPage = pageOf(sun, "Sun");
    EXPECT_FALSE(Has(sunPage, ">Phase: <"));
    EXPECT_FALSE(Has(sunPage, "Largest angular diameter"));
    EXPECT_FALSE(Has(sunPage, ">Rise: <"));
    EXPECT_TRUE(Has(sunPage, Row("Transit", "12h 0m 0s")));

    PlanetInfo venus;
    venus.body = kBodyVenus;
    EXPECT_TRUE(Has(pageOf(venus, "Venus"), Row("Rotation period", "243d 0h 26m 56s (retrograde)")));

    PlanetInfo jupiter;
    jupiter.body = kBodyJupiter;
    jupiter.jupiterFlags[0] = 1 | 8;  // transit and eclipse
    jupiter.jupiterFlags[1] = 2 | 4;
    const std::string jupiterPage = pageOf(jupiter, "Jupiter");
    EXPECT_TRUE(Has(jupiterPage, ">Ecl,Tr </td>"));
    EXPECT_TRUE(Has(jupiterPage, ">Occ,ShTr </td>"));
    EXPECT_TRUE(Has(jupiterPage, "Rotation period (System III)"));

    PlanetInfo saturn;
    saturn.body = kBodySaturn;
    EXPECT_FALSE(Has(pageOf(saturn, "Saturn"), "Satellites"));
    saturn.satelliteCount = 2;
    saturn.satellites[1] = SatelliteView{271.9, 12.34, 1050};
    const std::string saturnPage = pageOf(saturn, "Saturn");
    EXPECT_TRUE(Has(saturnPage,
                    "<td class=\"TabularReportBody\">II </td><td class=\"TabularReportBody\">10.5 </td>"
                    "<td class=\"TabularReportBody\">271</td>\n<td class=\"TabularReportBody\">12.3 </td>"
                    "<td class=\"TabularReportBody\">Enceladus </td>"))
        << saturnPage;
    EXPECT_FALSE(Has(saturnPage, "Tethys"));
}

// ---- User data catalogs and the quick catalog ----

// A catalogue of fixed columns: name 0-7, RA h 9-10, m 12-13, s 15-18, sign 20, d 21-22, m 24-25,
// s 27-28, a magnitude 30-33 with the suffix " mag", a class 35-39.
DataCatalogEntry MakeCatalog(int raForm) {
    DataCatalogEntry c;
    c.Name = "Test & Clusters";
    c.Epoch = "J2000";
    auto field = [&c](const char* name, int first, int last, const char* units = "") {
        c.Fields.push_back(DataCatalogField{name, units, first, last});
    };
    field("Name", 0, 7);
    field("RAh", 9, 10);
    field("RAm", 12, 13);
    field("RAs", 15, 18);
    field("DE-", 20, 20);
    field("DEd", 21, 22);
    field("DEm", 24, 25);
    field("DEs", 27, 28);
    field("Vmag", 30, 33, " mag");
    field("Class", 35, 44);  // reaches past the line
    c.FieldCount = static_cast<int32_t>(c.Fields.size());
    if (raForm == 0) c.RALayout = {0, 1, 2, 3};
    // Form 2 keeps its unused minute and second fields: they stay out of the other data too.
    if (raForm == 2) c.RALayout = {2, 1, 2, 3};
    c.DecLayout = {0, 4, 5, 6, 7};
    return c;
}

DataCatalogObjectInfo MakeObject(int16_t type) {
    DataCatalogObjectInfo info;
    DataCatalogRecord r;
    r.Name = "Obj 1";
    r.ObjectType = type;
    info.Record.resize(kDataCatalogRecordHeaderSize);
    EncodeDataCatalogRecord(r, info.Record);
    const std::string line = "Obj 1    05 34 31.9 +22 00 52  8.4 II3m\r\n";
    info.Record.insert(info.Record.end(), line.begin(), line.end());
    info.Rise = -999;
    info.Transit = 21.5;
    info.Altitude = 0.3;
    return info;
}

TEST(CatalogPages, DataCatalogPositionFormsAndOtherFields) {
    for (int form : {0, 2}) {
        const DataCatalogEntry catalog = MakeCatalog(form);
        CHtmlPage page("/s/normal.css");
        InfoPageInputs in;
        in.Name = "Obj 1";
        WriteDataCatalogInfoPage(page, MakeObject(3), catalog, in);
        const std::string& html = page.Html();
        EXPECT_TRUE(Has(html, "<i>Test &amp; Clusters</i>\n")) << html;
        EXPECT_TRUE(Has(html, Row("Object type", ObjectTypeName(3))));
        EXPECT_TRUE(Has(html, "<h2>Object position (epoch J2000)</h2>"));
        EXPECT_TRUE(Has(html, Row("RA", form == 0 ? "05h 34m 31.9s" : "05h")));
        EXPECT_TRUE(Has(html, Row("Dec", "+22\u00b0 00&#39; 52&quot;")));
        EXPECT_TRUE(Has(html, Row("Vmag", " 8.4 mag")));
        // The class field runs past the line: the part that exists.
        EXPECT_TRUE(Has(html, Row("Class", "II3m")));
        EXPECT_TRUE(Has(html, Row("Name", "Obj 1   ")));
        // The position fields never come back under the other data, whatever the form.
        for (const char* label : {"RAh", "RAm", "RAs", "DE-", "DEd", "DEm", "DEs"})
            EXPECT_FALSE(Has(html, std::string(">") + label + ": <")) << form << " " << label;
        // Never rises, above the horizon: circumpolar.
        EXPECT_TRUE(Has(html, Row("Transit", "21h 30m 0s") +
                                  Row("Remark", "The object is circumpolar: it never rises or sets.")));
    }
    DataCatalogEntry catalog = MakeCatalog(0);
    EXPECT_EQ(DataCatalogFieldText(catalog, "abc", 9), "");
    EXPECT_EQ(DataCatalogFieldText(catalog, "abc", 42), "");
}

TEST(CatalogPages, QuickCatalogTypeZeroAndTheRemarkBelowTheHorizon) {
    QuickCatalogObjectInfo info;
    info.Name = "My <target>";
    info.Notes = "Seen in 10x50";
    info.Epoch = "B1950";
    info.RA = (5 * 3600 + 59 * 60 + 59.97) * 15 * 100;  // 5h 59m 59.97s rounds to 6h 00m 00.0s
    info.Dec = -(1 * 3600 + 0 * 60 + 0.4) * 100;
    info.Rise = -999;
    info.Altitude = -0.2;
    CHtmlPage page("/s/normal.css");
    InfoPageInputs in;
    in.Name = "My <target>";
    WriteQuickCatalogInfoPage(page, info, in);
    const std::string& html = page.Html();
    EXPECT_FALSE(Has(html, "Object type"));
    EXPECT_TRUE(Has(html, "<h1>My &lt;target&gt; information</h1>"));
    EXPECT_TRUE(Has(html, Row("RA", "06h 00m 00.0s"))) << html;
    EXPECT_TRUE(Has(html, Row("Dec", "-1\u00b00&#39; 00&quot;")));
    EXPECT_TRUE(Has(html, Row("Remark", "The object cannot be seen from this place.")));
    EXPECT_TRUE(Has(html, "<h2>Comments</h2>\nSeen in 10x50\n"));
}

}  // namespace
