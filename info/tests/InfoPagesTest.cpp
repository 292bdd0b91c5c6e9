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
#include "StarInfoPage.h"

#include "Constellation.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "Format.h"
#include "InfoTestSupport.h"
#include "SolarMath.h"
#include "TestAngles.h"

namespace {

// Plain substring search over the whole markup. For a label, callers search with the markup around
// it, such as ">Set: <", so that the same word in a heading or a value does not count as the row.
bool Has(const std::string& page, const std::string& text) {
    return page.find(text) != std::string::npos;
}

// The exact bytes of one table row, with the blank after the value and the closing newline.
// Nothing is escaped here, so callers write entities such as &#39; themselves. Joined calls check
// that the rows stand next to each other and in that order.
std::string Row(const std::string& label, const std::string& value) {
    return "<tr class=\"Info\">\n<td class=\"InfoName\">" + label + ": </td><td class=\"InfoValue\">" +
           value + " </td></tr>\n";
}

// ---- Number forms ----

struct SplitCase {
    double value;
    int decimals;
    SexagesimalRule rule;
    // Magnitudes without sign: -0.5 is expected as 0 and 30, and its sign is checked apart through
    // Negative.
    int whole, minutes;
    double seconds;
};

TEST(Sexagesimal, RoundsBeforeSplittingOrTruncates) {
    // Both rules meet the same 1h 59m 59.96s: rounding to a tenth gives 60.0 s and carries up to
    // 2h 0m 0.0s, while truncating keeps 59.9 s and leaves the minute alone. 23.999999 h is 0.0036
    // s short of 24 h, so truncation has to stop at 23h 59m 59s.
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
        // The tolerance is for decimals such as 44.444 that have no exact binary form. Whole and
        // minutes are integers here and must match exactly.
        EXPECT_NEAR(s.Seconds, c.seconds, 1e-9) << c.value;
    }
    // The whole part of -0.5 is 0, which cannot carry a minus sign, so without this flag the value
    // would read as +0 30'.
    EXPECT_TRUE(SplitSexagesimal(-0.5, 0, SexagesimalRule::Truncate).Negative);
    // GCVS declinations show degrees and minutes to a tenth: -1 degree exactly.
    const SexagesimalMinutes m = SplitDegreesMinutes(-1.0, 1, SexagesimalRule::RoundThenSplit);
    EXPECT_TRUE(m.Negative);
    EXPECT_EQ(m.Whole, 1);
    // Compared exactly: a tiny residue in the minutes, or 0 degrees 60.0 minutes, would be wrong
    // for a value of exactly -1 degree.
    EXPECT_EQ(m.Minutes, 0.0);
}

// The formatter is called while the list of cases is built, so the test body compares two finished
// strings and the name tells which form failed.
struct FormCase {
    const char* name;
    std::string text, expected;
};

class Forms : public ::testing::TestWithParam<FormCase> {};
TEST_P(Forms, Text) {
    EXPECT_EQ(GetParam().text, GetParam().expected);
}

// Sizes are in arcseconds: 90 by 30 turns into minutes, a zero minor size gives one figure, a zero
// major size gives no text. Catalogue positions count 0.01 arcsecond: 12345678 is 123456.78", that
// is 34 degrees 17' 36.78", cut to 36. In RA one hour is 150 * 36000 units and a tenth of a second
// is 150. Venus: 0.0187 day is 26m 55.7s, rounded to 56, and the minus sign becomes
// "(retrograde)". An azimuth or RA that rounds to a full turn must show 0, not 360 or 24.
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
    // The date goes to ERFA as 2400000.5 plus the remainder, its usual two-part form, which keeps
    // more digits of the time of day than one large number would.
    const double jd = 2460310.25, longitude = 10 * kDeg;
    // The longitude is added because east is positive, and eraAnp brings the sum into 0 to 2 pi.
    const double last =
        eraAnp(eraGmst82(2400000.5, jd - 2400000.5) + eraEqeq94(2400000.5, jd - 2400000.5) + longitude);
    const double ra = 1.234;
    const double expectedHours = eraAnp(last - ra) / kDeg / 15.0;
    // The two arguments have different units: the sidereal time goes in as hours, hence the
    // division by kDeg and 15, but the right ascension stays in radians.
    const std::string text = FormatHourAngle(last / kDeg / 15.0, ra);
    int h = 0, m = 0, s = 0;
    // An ASSERT, because the comparison below means nothing unless all three numbers were read.
    ASSERT_EQ(std::sscanf(text.c_str(), "%dh %dm %ds", &h, &m, &s), 3) << text;
    // The text holds whole seconds, so it can differ from the exact angle by up to one second.
    EXPECT_NEAR(h + m / 60.0 + s / 3600.0, expectedHours, 1.0 / 3600.0);
}

// ---- Rise, transit and set ----

struct RiseSetCase {
    const char* name;
    // Hours of the chosen day, which may lie outside 0 to 24: -0.5 is 23h 30m of the day before
    // and 25.25 is 1h 15m of the day after. -999 means there is no such event.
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
    // Including the end of the table and the next heading pins the expected rows to the end of the
    // section: any further row after the last one, such as a remark, breaks the match.
    EXPECT_TRUE(Has(html, expected + "</table>\n<h2>Names")) << html;
}

// Rise and set carry a day mark after the time, "-" for the day before and "+" for the day after;
// on the same day two blanks stand in its place. Transit carries no mark. With rise and set at
// -999 the transit row is the last of the table.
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
    // Number 0 stands for an asteroid without a number, so the name must appear alone and not as
    // "0 Vesta".
    info.number = 0;
    EXPECT_EQ(SmallBodyDisplayName(info), "Vesta");
    info.kind = kSmallBodyKindComet;
    // The number is set on purpose: for a comet it must not be put before the name.
    info.number = 7;
    std::strcpy(info.name, "C/1995 O1 (Hale-Bopp)");
    EXPECT_EQ(SmallBodyDisplayName(info), "C/1995 O1 (Hale-Bopp)");

    // 1.25 hours before midnight, so 22h 45m with the mark of the previous day.
    info.rise = -1.25;
    info.transit = 5.5;
    info.set = -999;  // never sets
    CHtmlPage page("/s/normal.css");
    InfoPageInputs in;
    in.Name = SmallBodyDisplayName(info);
    WriteSmallBodyInfoPage(page, info, in);
    const std::string& html = page.Html();
    EXPECT_TRUE(Has(html, Row("Rise", "22h 45m 0s -") + Row("Transit", "5h 30m 0s") + "</table>\n")) << html;
    // A missing set time drops its row altogether. Transit is then directly followed by the end of
    // the table, as the line above requires.
    EXPECT_FALSE(Has(html, ">Set: <"));
    EXPECT_TRUE(Has(html, "<h2>Topocentric information </h2>\n"));
}

TEST(PlanetPage, BodyRowsAndSatellites) {
    // The lambda returns the markup by value, so the string outlives the local page object.
    auto pageOf = [](const PlanetInfo& info, const std::string& name) {
        CHtmlPage page("/s/normal.css");
        InfoPageInputs in;
        in.Name = name;
        WritePlanetInfoPage(page, info, "01 Jan 2024 20:00:00", 2460311.375, in);
        return page.Html();
    };
    PlanetInfo moon;
    moon.body = kBodyMoon;
    // Kilometres, shown to one decimal: 384400.04 becomes 384400.0.
    moon.distance = 384400.04;
    const std::string moonPage = pageOf(moon, "Moon");
    EXPECT_TRUE(Has(moonPage, Row("True distance", "384400.0 km")));
    EXPECT_FALSE(Has(moonPage, "Heliocentric information"));

    PlanetInfo sun;
    sun.body = kBodySun;
    // The Sun's record also checks that rise and set times of -999 give no rows while the transit
    // stays.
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
    // Nothing but the body is set in this record, so the rotation period has to come from
    // constants held for the body and not from the record.
    EXPECT_TRUE(Has(pageOf(venus, "Venus"), Row("Rotation period", "243d 0h 26m 56s (retrograde)")));

    PlanetInfo jupiter;
    jupiter.body = kBodyJupiter;
    // One flag word for each moon, with one bit for each phenomenon, so several can hold at once.
    // The names are joined by commas in the page's own order: the eclipse comes before the transit
    // although its bit is the higher one.
    jupiter.jupiterFlags[0] = 1 | 8;  // transit and eclipse
    jupiter.jupiterFlags[1] = 2 | 4;
    const std::string jupiterPage = pageOf(jupiter, "Jupiter");
    EXPECT_TRUE(Has(jupiterPage, ">Ecl,Tr </td>"));
    EXPECT_TRUE(Has(jupiterPage, ">Occ,ShTr </td>"));
    EXPECT_TRUE(Has(jupiterPage, "Rotation period (System III)"));

    PlanetInfo saturn;
    saturn.body = kBodySaturn;
    // With a satellite count of zero the whole section is left out, heading included.
    EXPECT_FALSE(Has(pageOf(saturn, "Saturn"), "Satellites"));
    saturn.satelliteCount = 2;
    // Index 1 is the second moon, II, Enceladus. The position angle is cut, 271.9 to 271, the
    // separation is shown to a tenth, 12.34 as 12.3, and the magnitude is stored in hundredths,
    // 1050 as 10.5.
    saturn.satellites[1] = SatelliteView{271.9, 12.34, 1050};
    const std::string saturnPage = pageOf(saturn, "Saturn");
    EXPECT_TRUE(Has(saturnPage,
                    "<td class=\"TabularReportBody\">II </td><td class=\"TabularReportBody\">10.5 </td>"
                    "<td class=\"TabularReportBody\">271</td>\n<td class=\"TabularReportBody\">12.3 </td>"
                    "<td class=\"TabularReportBody\">Enceladus </td>"))
        << saturnPage;
    // Tethys is the third moon and lies beyond the count of two, so it must not get a row.
    EXPECT_FALSE(Has(saturnPage, "Tethys"));
}

// The Moon's largest angular diameter and least distance on its page bound what the page shows on
// any date. At the closest and farthest perigees and apogees of 1500-2500 (found on the lunar theory
// around each date, to the minute) the observer stands where the Moon is overhead, nearest to it
// and seeing it largest; the page's apparent diameter (from that place) is at most the largest and
// its distance (from the Earth's centre) at least the least. At the closest of them both bounds are
// met to their last digit.
TEST(PlanetPage, MoonsExtremesBoundItsCurrentValues) {
    infotest::UseShippedData();
    CSolarSystem solarSystem;
    const BodyConstants& moon = PhysicalConstants(kBodyMoon);
    // The constants are kept as text, which the page prints as it stands. They are turned into
    // numbers here for the comparisons, and the text itself is looked for in the rows further
    // down.
    const double largestArcsec = std::atof(moon.LargestDiameter);
    const double leastAu = std::atof(moon.LeastDistance);
    const struct {
        const char* name;
        double jdTT;   // within half a day of the extreme
        bool perigee;  // the least distance within the day, else the greatest
    } cases[] = {
        {"1912 Jan 4, the closest perigee of 1900-2100 (356,375 km)", 2419406.07, true},
        {"2257 Jan 1, the closest perigee of 1500-2500 (356,371 km)", 2545413.03, true},
        {"2016 Nov 14, the closest perigee of 1948-2034", 2457706.98, true},
        {"2026 Apr 2 full moon, an ordinary day", 2461132.59, true},
        {"1984 Mar 2, the farthest apogee of 1900-2100 (406,712 km)", 2445761.95, false},
        {"2266 Jan 7, the farthest apogee of 1500-2500 (406,720 km)", 2548705.80, false},
    };
    // Starts above any lunar distance, so the first case replaces it. After the loop it holds the
    // distance and overhead diameter of the closest case, for the tightness checks at the end.
    double closestKm = 1e9, closestDiameter = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new observer for each case, so that no site or time is carried over from the one
        // before.
        CObserverDoc observer;
        // The start value loses against the first sample in either direction: 1e9 km when looking
        // for the least distance, 0 when looking for the greatest.
        double extremeKm = c.perigee ? 1e9 : 0, extremeJD = 0;
        // Steps of one minute across a whole day, half a day to each side of the listed date, so
        // that date need not be exact.
        for (double jd = c.jdTT - 0.5; jd <= c.jdTT + 0.5; jd += 1.0 / 1440) {
            BodyEphemeris rec;
            ASSERT_TRUE(solarSystem.ComputeBody(observer, kBodyMoon, jd, 0, rec));
            if (c.perigee ? rec.distance < extremeKm : rec.distance > extremeKm) {
                extremeKm = rec.distance;
                extremeJD = jd;
            }
        }
        // The clock at that moment (UT, zone 0), then the observer under the Moon: latitude its
        // declination, longitude its right ascension less the Greenwich sidereal time.
        int second, minute, hour, day, month, year;
        // The search ran in TT while the observer's clock is UT, so Delta T, given in seconds, is
        // taken off as a fraction of a day. The result is broken down to whole seconds.
        CObserverDoc::CalendarDate(extremeJD - observer.DeltaT(extremeJD) / 86400, second, minute, hour, day,
                                   month, year);
        // First pass at latitude and longitude 0. It supplies the Moon's place and the Greenwich
        // sidereal time, from which the final site is worked out.
        infotest::SetSite(observer, 0, 0, 0, 0);
        observer.SetTime(second, minute, hour, day, month, year);
        PlanetInfo info;
        solarSystem.FillInfo(kBodyMoon, observer, info);
        // RA in radians becomes hours, the sidereal time is subtracted, and 15 turns hours into
        // degrees of east longitude: RA 3h at sidereal time 5h gives -30, which is 30 degrees
        // west. LAST() is read while the site is still at longitude 0, since arguments are
        // evaluated before the call moves it.
        infotest::SetSite(observer, info.dec / kDeg, (info.ra * 12 / kPi - observer.LAST()) * 15, 0, 0);
        observer.SetTime(second, minute, hour, day, month, year);  // the sidereal time of the new place
        solarSystem.FillInfo(kBodyMoon, observer, info);
        // Guards the checks below: with the Moon low in the sky its disc is smaller and the upper
        // bound would hold too easily.
        EXPECT_GT(info.altitude, 89.9 * kDeg);

        // The record holds the semidiameter in arcseconds, so it is doubled for comparison with a
        // diameter.
        EXPECT_LE(2 * info.equatorialSD, largestArcsec);
        // The record's distance is in kilometres and the constant in AU.
        EXPECT_GE(info.distance / solar::kAuKm, leastAu);
        if (info.distance < closestKm) {
            closestKm = info.distance;
            closestDiameter = 2 * info.equatorialSD;
        }
        // The page shows the current diameter beside the largest.
        CHtmlPage page("/s/normal.css");
        InfoPageInputs in;
        in.Name = "Moon";
        // The date text is fixed and does not belong to the case. The rows checked below depend on
        // the record and the constants, not on it.
        WritePlanetInfoPage(page, info, "01 Jan 2024 20:00:00", observer.JulianDate(), in);
        const std::string html = page.Html();
        EXPECT_TRUE(Has(html, Row("Apparent diameter", StrFormat("%.2lf&quot;", 2 * info.equatorialSD))));
        EXPECT_TRUE(Has(html, Row("Largest angular diameter", std::string(moon.LargestDiameter) + "&quot;")));
        EXPECT_TRUE(Has(html, Row("Least geocentric distance", std::string(moon.LeastDistance) + " AU")));
    }
    // Tight: the largest diameter is the closest perigee's, overhead, rounded up to its tenth of an
    // arcsecond; the least distance that perigee's rounded down to its five decimals of an AU.
    EXPECT_LT(largestArcsec - closestDiameter, 0.1);
    // Worked through: 356,371 km is 0.0023822 AU, which rounds down to 0.00238 and leaves about
    // 2e-6. Together with the lower bound checked in the loop, the difference has to lie between 0
    // and 1e-5.
    EXPECT_LT(closestKm / solar::kAuKm - leastAu, 1e-5);
}

// ---- User data catalogs and the quick catalog ----

// A catalogue of fixed columns: name 0-7, RA h 9-10, m 12-13, s 15-18, sign 20, d 21-22, m 24-25,
// s 27-28, a magnitude 30-33 with the suffix " mag", a class 35-39.
DataCatalogEntry MakeCatalog(int raForm) {
    DataCatalogEntry c;
    c.Name = "Test & Clusters";
    c.Epoch = "J2000";
    // Fields are appended, so the order of the calls sets the indexes that RALayout and DecLayout
    // use below. Adding or moving a field means renumbering both. First and last columns are
    // inclusive, and the units are a suffix put straight after the value.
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
    // The count is stored apart from the vector and has to be set after the last field is added.
    c.FieldCount = static_cast<int32_t>(c.Fields.size());
    // The first number is the form, the others are the field indexes of hours, minutes and
    // seconds. Form 0 shows all three, form 2 the hours field alone.
    if (raForm == 0) c.RALayout = {0, 1, 2, 3};
    // Form 2 keeps its unused minute and second fields: they stay out of the other data too.
    if (raForm == 2) c.RALayout = {2, 1, 2, 3};
    // Form 0, then the indexes of the sign, degrees, minutes and seconds fields.
    c.DecLayout = {0, 4, 5, 6, 7};
    return c;
}

DataCatalogObjectInfo MakeObject(int16_t type) {
    DataCatalogObjectInfo info;
    DataCatalogRecord r;
    r.Name = "Obj 1";
    r.ObjectType = type;
    // The record is an encoded header of fixed size followed by the raw catalogue line. The line
    // is appended behind the header, so the column numbers of the fields count from there.
    info.Record.resize(kDataCatalogRecordHeaderSize);
    EncodeDataCatalogRecord(r, info.Record);
    // Laid out to the columns of MakeCatalog. The text ends at column 38 and the line break
    // follows, inside the span of the Class field.
    const std::string line = "Obj 1    05 34 31.9 +22 00 52  8.4 II3m\r\n";
    info.Record.insert(info.Record.end(), line.begin(), line.end());
    info.Rise = -999;
    info.Transit = 21.5;
    // Radians, above the horizon. Together with a rise of -999 this selects the circumpolar
    // remark, where a negative altitude would mean an object that cannot be seen.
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
        // The field is four columns wide and keeps its leading blank; the suffix follows directly.
        EXPECT_TRUE(Has(html, Row("Vmag", " 8.4 mag")));
        // The class field runs past the line: the part that exists.
        EXPECT_TRUE(Has(html, Row("Class", "II3m")));
        // Blanks at the end of a field are kept, so all eight columns of the name show, whereas
        // the line break after the class is dropped.
        EXPECT_TRUE(Has(html, Row("Name", "Obj 1   ")));
        // The position fields never come back under the other data, whatever the form.
        for (const char* label : {"RAh", "RAm", "RAs", "DE-", "DEd", "DEm", "DEs"})
            EXPECT_FALSE(Has(html, std::string(">") + label + ": <")) << form << " " << label;
        // Never rises, above the horizon: circumpolar.
        EXPECT_TRUE(Has(html, Row("Transit", "21h 30m 0s") +
                                  Row("Remark", "The object is circumpolar: it never rises or sets.")));
    }
    DataCatalogEntry catalog = MakeCatalog(0);
    // Field 9 begins at column 35, past the end of a three-character line, and 42 is past the last
    // field. Both must give empty text and not read out of range.
    EXPECT_EQ(DataCatalogFieldText(catalog, "abc", 9), "");
    EXPECT_EQ(DataCatalogFieldText(catalog, "abc", 42), "");
}

TEST(CatalogPages, QuickCatalogTypeZeroAndTheRemarkBelowTheHorizon) {
    QuickCatalogObjectInfo info;
    info.Name = "My <target>";
    info.Notes = "Seen in 10x50";
    info.Epoch = "B1950";
    // Time seconds times 15 are arcseconds, times 100 the stored unit of 0.01 arcsecond.
    info.RA = (5 * 3600 + 59 * 60 + 59.97) * 15 * 100;  // 5h 59m 59.97s rounds to 6h 00m 00.0s
    // -1 degree 0' 0.4" in the same unit. The seconds round to 00 and the sign has to survive.
    info.Dec = -(1 * 3600 + 0 * 60 + 0.4) * 100;
    info.Rise = -999;
    info.Altitude = -0.2;
    CHtmlPage page("/s/normal.css");
    InfoPageInputs in;
    in.Name = "My <target>";
    WriteQuickCatalogInfoPage(page, info, in);
    const std::string& html = page.Html();
    // The type was left at its default of zero, which gives no row at all.
    EXPECT_FALSE(Has(html, "Object type"));
    EXPECT_TRUE(Has(html, "<h1>My &lt;target&gt; information</h1>"));
    EXPECT_TRUE(Has(html, Row("RA", "06h 00m 00.0s"))) << html;
    EXPECT_TRUE(Has(html, Row("Dec", "-1\u00b00&#39; 00&quot;")));
    EXPECT_TRUE(Has(html, Row("Remark", "The object cannot be seen from this place.")));
    EXPECT_TRUE(Has(html, "<h2>Comments</h2>\nSeen in 10x50\n"));
}

// ---- A whole page, written out by hand from the page's formats ----

TEST(SmallBodyPage, NumberedAsteroidWholePage) {
    // This fills shared state that is not reset afterwards: later tests in the same run see this
    // list. Index 77 has to match the constellation set in the record below.
    ConstellationNames.assign(88, "");
    ConstellationNames[77] = "Taurus";
    SmallBodyInfo info;
    info.kind = kSmallBodyKindAsteroid;
    info.number = 4;
    std::strcpy(info.name, "Vesta");
    std::strcpy(info.dateText, "01 Mar 2026 22:00:00");
    info.julianDate = 2461101.375;
    // Hundredths of a magnitude, shown to a tenth as 6.1.
    info.magnitude = 612;
    info.elongation = 1.0;  // 57.2958 degrees
    info.distance = 1.5;
    info.r = 2.25;
    info.parallax = 5.86;
    // 3h 10m 30.26s, +15 30' 29.6"
    info.topoRa = info.ra = (3 + 10 / 60.0 + 30.26 / 3600) * 15 * kDeg;
    info.topoDec = info.dec = (15 + 30 / 60.0 + 29.6 / 3600) * kDeg;
    info.constellation = 77;
    // Altitude and azimuth are cut to the minute and not rounded: 0.6479 degree is 38.9', shown as
    // 38, and 0.1831 degree is 10.99', shown as 10.
    info.altitude = 0.5;  // 28.6479 degrees: 28 38'
    info.azimuth = 4.0;   // 229.1831 degrees: 229 10'
    info.rise = -1.25;
    info.transit = 5.5;
    info.set = 12.2;
    InfoPageInputs in;
    in.Name = "4 Vesta";
    in.LastHours = 6.0;  // hour angle (90 - 47.62608) / 15 h = 2h 49m 29.74s
    // The line break in the note is expected to come out as a <P> tag.
    in.NoteText = "Near\nopposition";
    CHtmlPage page("/s/normal.css");
    WriteSmallBodyInfoPage(page, info, in);
    // Finish() and not Html(), because the expected text runs to the closing body and html tags.
    const std::string& html = page.Finish();
    // Starts at the title, which leaves the page head out of the comparison. Without an <h1> the
    // find gives npos and substr throws, so the test fails there.
    const std::string body = html.substr(html.find("<h1>"));
    // The atlas charts of 47.26, +15.42 at J2000 (the place precessed from 2026): AstroAtlas C-55,
    // Millennium 189-190, Sky Atlas 11, Uranometria 176.
    const std::string expected =
        "<h1>4 Vesta information</h1>\n"
        "01 Mar 2026 22:00:00 (Julian day 2461101.37500)<br>\n"
        "<h2>Basic information</h2>\n<table class=\"Info\">\n" +
        Row("Magnitude", "6.1") + Row("Elongation", "57.3\u00b0") +
        Row("Distance", "1.5000 AU (224.4 million km)  ") +
        Row("Radius vector", "2.2500 AU (336.6 million km)  ") + Row("Horizontal parallax", "5.86&quot;") +
        "</table>\n"
        "<h2>Topocentric information </h2>\n"
        "<h3>Apparent topocentric coordinates for the epoch of date</h3>\n<table class=\"Info\">\n" +
        Row("Right ascension", "3h 10m 30.3s") + Row("Declination", "+15\u00b030&#39; 30&quot;") +
        Row("Constellation", "Taurus") + Row("Altitude", " 28\u00b038&#39;") +
        Row("Azimuth", "229\u00b010&#39;") + Row("Hour angle", "2h 49m 30s") + Row("Rise", "22h 45m 0s -") +
        Row("Transit", "5h 30m 0s") + Row("Set", "12h 12m 0s  ") +
        "</table>\n"
        "<h2>Chart numbers in printed atlases</h2>\n"
        "<table class=\"Info\">\n"
        "<tr class=\"Info\">\n<td class=\"InfoName\">Herald-Bobroff Astroatlas:</td>"
        "<td class=\"InfoValue\">Chart C-55</td>\n</tr>\n"
        "<tr class=\"Info\">\n<td class=\"InfoName\">Millennium Star Atlas:</td>"
        "<td class=\"InfoValue\">Charts 189-190 (Vol I) </td></tr>\n"
        "<tr class=\"Info\">\n<td class=\"InfoName\">Sky Atlas 2000.0:</td><td class=\"InfoValue\">Chart "
        "11</td>\n"
        "</tr>\n"
        "<tr class=\"Info\">\n<td class=\"InfoName\">Uranometria 2000:</td>"
        "<td class=\"InfoValue\">Chart 176, Vol 1 </td></tr>\n"
        "</table>\n"
        "<h2>Geocentric information</h2>\n"
        "<h3>Apparent geocentric coordinates for the epoch of date</h3>\n<table class=\"Info\">\n" +
        Row("Right ascension", "3h 10m 30.3s") + Row("Declination", "+15\u00b030&#39; 30&quot;") +
        "</table>\n"
        "<h2>User notes</h2>\nNear<P>opposition\n"
        "</body>\n</html>\n";
    EXPECT_EQ(body, expected);
}

TEST(DeepSkyPage, SectionsInOrderAndOnlyWhenFound) {
    DeepSkyObjectInfo info;
    info.PopularName = "Ring Nebula";
    info.Type = 5;
    info.Names = {"M 57", "NGC 6720"};
    // Stands for no magnitude, so the row has to be missing, not show 79.9.
    info.Magnitude = 7990;  // none
    info.MajorSize = 90;
    info.MinorSize = 30;
    info.PositionAngle = 45;
    auto pageOf = [](const DeepSkyObjectInfo& object) {
        CHtmlPage page("/s/normal.css");
        InfoPageInputs in;
        in.Name = "M 57";
        WriteDeepSkyInfoPage(page, object, in);
        return page.Html();
    };
    // Known only to the database: the general section, the names and the atlas, no catalogue.
    const std::string plain = pageOf(info);
    EXPECT_TRUE(Has(plain, Row("Common name", "Ring Nebula")));
    EXPECT_FALSE(Has(plain, ">Magnitude: <"));
    EXPECT_TRUE(Has(plain, Row("Size", "1.5&#39;x0.5&#39;") + Row("Position angle", "45\u00b0")));
    // The popular name heads the list even though it is not in Names.
    EXPECT_TRUE(Has(plain, "<ul>\n<li>Ring Nebula</li>\n<li>M 57</li>\n<li>NGC 6720</li>\n</ul>\n"));
    EXPECT_TRUE(Has(plain, "<h2>Chart numbers in printed atlases</h2>\n<table class=\"Info\">\n"));
    for (const char* heading :
         {"Revised NGC/IC", "Saguaro", "PGC 1999", "Globular cluster", "Strasbourg-ESO"})
        EXPECT_FALSE(Has(plain, heading)) << heading;

    // Each flag switches on the section of its catalogue; the records behind them are partly
    // filled so that both present and missing values are met.
    info.HasNgcIc = info.HasSac = info.HasLeda = info.HasHarris = info.HasPn = 1;
    info.NgcIc.Dec = -12345678;  // truncated, not rounded: -34 17' 36"
    info.NgcIc.Class = 4;
    info.Sac.Type = 16;
    info.Sac.StarMagnitude = 1480;
    info.Leda.Flags = 1 | 2 | 8;
    info.Leda.Diameter = 123;
    info.Harris.X = 1.5f;
    info.Harris.Y = -2.0f;
    info.Harris.Z = 0.25f;
    // 'c' gives the core-collapsed remark and ':' the remark on uncertainty. They follow the
    // concentration, 250 hundredths, as "2.50 (core-collapsed cluster) (value uncertain)".
    info.Harris.ConcentrationFlags = {'c', ':'};
    info.Harris.Concentration = 250;
    info.Pn.DistanceCount = 2;
    // 'K' selects the Kinematic label, '-' makes the two values a range, and ':' marks it
    // uncertain.
    info.Pn.Distances[0] = PnDistance{'K', '-', "0.7", "1.2", ':', "Ref9"};
    // '>' makes this a lower limit, with the value in the second text. The empty reference must
    // leave out the "Ref:" part too.
    info.Pn.Distances[1] = PnDistance{'W', '>', "", "2.5", ' ', ""};
    // 18h 53m 35.079s in units of 0.01 arcsecond, shown as 35.1 s.
    info.Pn.RA = (18 * 3600 + 53 * 60 + 35.079) * 15 * 100;
    info.Pn.Flags = 1;
    const std::string full = pageOf(info);
    size_t last = 0;
    for (const char* heading : {"<h2>Revised NGC/IC catalogue data</h2>", "<h2>Saguaro", "<h2>PGC 1999</h2>",
                                "<h2>Globular cluster catalogue data</h2>", "<h2>Strasbourg-ESO"}) {
        const size_t at = full.find(heading);
        // Has to stop the test: npos is the largest size_t and would pass the order check below as
        // if the heading stood last.
        ASSERT_NE(at, std::string::npos) << heading;
        EXPECT_GT(at, last) << heading;
        last = at;
    }
    EXPECT_TRUE(Has(full, Row("Dec (J2000.0)", "-34\u00b017&#39; 36&quot;")));
    EXPECT_TRUE(Has(full, Row("Object type", "Planetary nebula")));
    EXPECT_TRUE(Has(full, Row("Magnitude of the central star", "14.8")));
    EXPECT_TRUE(Has(full, Row("Remarks", "barred, multiple")));
    EXPECT_TRUE(Has(full, Row("Major isophotal diameter (D25)", "1.2&#39;")));
    EXPECT_TRUE(Has(full, Row("RA (J2000.0)", "00h 00m 00.0s (low precision)")));
    // The components open with a row that has a label and no value, directly followed by the X
    // row.
    EXPECT_TRUE(Has(full, Row("Solar-centred position components", "") +
                              Row("X", "1.5 kpc towards the galactic centre")));
    EXPECT_TRUE(Has(full, Row("Central concentration [log10(Rt/Rc)]",
                              "2.50 (core-collapsed cluster) (value uncertain)")));
    EXPECT_TRUE(
        Has(full, Row("Kinematic", "0.7 - 1.2 kpc (uncertain) Ref: Ref9") + Row("Wind", "&gt;2.5 kpc")));
    EXPECT_TRUE(Has(full, Row("RA (J2000.0)", "18h 53m 35.1s (low precision)")));
    // Rows of missing values stay out.
    EXPECT_FALSE(Has(full, "Total B magnitude"));
    EXPECT_FALSE(Has(full, "Central star</h3>"));
}

// ---- Stars ----

void PutText(GcvsRecord& g, size_t offset, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i)
        g.Bytes[offset + i] = static_cast<uint8_t>(text[i]);
}

GcvsRecord MakeGcvs(const std::string& maximum, int32_t dec) {
    GcvsRecord g;
    // The record mixes text columns with binary fields, so it starts out blank and the binary
    // parts are then written over the blanks. A numeric field left alone would hold bytes of 32,
    // not zero.
    g.Bytes.fill(' ');
    g.Bytes[0] = 61;  // Orionis (1-based)
    g.Bytes[1] = ' ';
    const int16_t code = 9001;  // alpha
    // Copied bytewise because the record is a plain byte array; the numbers go in with the
    // machine's own byte order.
    std::memcpy(&g.Bytes[2], &code, 2);
    // 0.01 arcsecond units, 360000 to the degree, so 88 degrees. The declination uses the same
    // unit: -360000 is -1 degree.
    const uint32_t ra = 88 * 360000;
    std::memcpy(&g.Bytes[4], &ra, 4);
    std::memcpy(&g.Bytes[8], &dec, 4);
    std::memset(&g.Bytes[12], 0, 4);
    PutText(g, 26, "SRC      ");
    PutText(g, 36, maximum);
    PutText(g, 45, "  1.3 ");
    g.Bytes[119] = 0;
    return g;
}

// Builds one star page. The list of names and the magnitude that the writer also produces are
// handed on only where the caller gives a pointer for them.
std::string StarPage(const StarInfo& info, std::vector<std::string>* names = nullptr,
                     int16_t* magnitude = nullptr) {
    CHtmlPage page("/s/normal.css");
    InfoPageInputs in;
    in.Name = "Star";
    std::vector<std::string> list;
    int16_t m = 0;
    WriteStarInfoPage(page, info, in, list, m);
    if (names) *names = list;
    if (magnitude) *magnitude = m;
    return page.Html();
}

TEST(StarPage, DistanceAndLuminosityFromTheParallax) {
    StarInfo info;
    info.Kind = kStarKindTycho;
    info.HasTycho = 1;
    // Differs from the Hipparcos magnitude below on purpose: the summary must give 412, so the V
    // magnitude from Hipparcos goes before the one from Tycho.
    info.Tycho2Entry.Magnitude = 525;
    info.HasHipparcos = 1;
    info.Hipparcos.VMagnitude = 412;
    info.Hipparcos.Parallax = 25.0f;     // mas
    info.Hipparcos.ErrorParallax = 100;  // 1e-5 arcsec: 1 mas
    // The formulas, evaluated here: d = 3261.6 / p ly; e = d - 3.2616 / (s + p / 1000);
    // M = V + 5 - 5 log10(d / 3.2616); L = 10^(0.4 (4.772 - M)).
    const double d = 3261.6 / 25.0, e = d - 3.2616 / (0.001 + 0.025);
    auto lum = [](double v, double dist) {
        return std::pow(10.0, 0.4 * (4.772 - (v + 5 - 5 * std::log10(dist / 3.2616))));
    };
    // The luminosity error is the gain when the star is put at d + e: about 29.2 times the Sun,
    // with an error of 2.3.
    const double l = lum(4.12, d), le = lum(4.12, d + e) - l;
    const StarSummary s = ComputeStarSummary(info);
    EXPECT_EQ(s.Magnitude, 412);
    ASSERT_TRUE(s.HasDistance);
    EXPECT_NEAR(s.DistanceLy, d, 1e-9);
    EXPECT_NEAR(s.DistanceErrorLy, e, 1e-9);
    ASSERT_TRUE(s.HasLuminosity);
    EXPECT_NEAR(s.Luminosity, l, 1e-9 * l);
    EXPECT_NEAR(s.LuminosityError, le, 1e-9 * l);
    const std::string html = StarPage(info);
    EXPECT_TRUE(
        Has(html, Row("Distance", StrFormat("%1d +/- %1d light years", static_cast<int>(std::lround(d)),
                                            static_cast<int>(std::lround(e))))))
        << html;
    EXPECT_TRUE(
        Has(html, Row("Luminosity", StrFormat("%.1lf +/- %.1lf times the Sun&#39;s luminosity", l, le))));
    // The page links to sections for the catalogues the star was found in, so there is no link to
    // the GCVS here.
    EXPECT_TRUE(Has(html, "<a href=\"#hip\">") && Has(html, "<a href=\"#tycho\">"));
    EXPECT_FALSE(Has(html, "<a href=\"#gcvs\">"));

    // Without a V magnitude there is no luminosity (the distance stays).
    info.Hipparcos.VMagnitude = -9999;
    info.HasTycho = 0;
    const StarSummary noV = ComputeStarSummary(info);
    EXPECT_TRUE(noV.HasDistance);
    EXPECT_FALSE(noV.HasLuminosity);
    EXPECT_EQ(noV.Magnitude, 9999);
}

TEST(StarPage, VariableGscAndOrbits) {
    // A GCVS variable: the magnitudes from the GCVS, no distance or luminosity; Dec -1 degree.
    StarInfo variable;
    variable.Kind = kStarKindVariable;
    variable.GcvsFound = 1;
    variable.Gcvs = MakeGcvs("  0.0  ", -360000);
    // Hipparcos data with a parallax and a V magnitude of 0.50 is present, yet a star of the
    // variable kind must not use it in its summary.
    variable.HasHipparcos = 1;
    variable.Hipparcos.Parallax = 7.6f;
    variable.Hipparcos.VMagnitude = 50;
    int16_t magnitude = 0;
    const std::string html = StarPage(variable, nullptr, &magnitude);
    // Zero is a real magnitude and has to stay distinct from 9999, the value for unknown.
    EXPECT_EQ(magnitude, 0);
    // The GCVS field is shown as it is stored, with its blanks.
    EXPECT_TRUE(Has(html, Row("Brightest magnitude", "  0.0  ")));
    EXPECT_TRUE(Has(html, Row("Dec", "-1\u00b000.0&#39;"))) << html;
    EXPECT_FALSE(Has(html, "Visual magnitude"));
    EXPECT_FALSE(Has(html, "Luminosity"));
    // A maximum that is not a number: unknown, not 0.00.
    variable.Gcvs = MakeGcvs("  <?>  ", -360000);
    EXPECT_EQ(GcvsSummaryMagnitude(variable.Gcvs), 9999);

    // A GSC star: its number only, one subsection per plate entry, no distance.
    StarInfo gsc;
    gsc.Kind = kStarKindGsc;
    gsc.GscRegion = 4770;
    gsc.Number1 = 1234;
    gsc.GscEntries.resize(2);
    gsc.GscEntries[0].Magnitude = 1312;
    gsc.Rise = -999;
    gsc.Altitude = -0.1f;
    std::vector<std::string> names;
    const std::string gscPage = StarPage(gsc, &names);
    // The name is built from region and number, and the list must hold nothing else.
    EXPECT_EQ(names, std::vector<std::string>{"GSC-4770-1234"});
    EXPECT_TRUE(Has(gscPage, Row("Magnitude", "13.12")));
    EXPECT_TRUE(Has(gscPage, "<h3>Record 1</h3>") && Has(gscPage, "<h3>Record 2</h3>"));
    EXPECT_FALSE(Has(gscPage, "Distance"));
    EXPECT_TRUE(Has(gscPage, Row("Remark", "The star cannot be seen from the current location.")));
    // An altitude of exactly zero counts as above the horizon, so the remark changes from not
    // visible to circumpolar.
    gsc.Altitude = 0.0f;
    EXPECT_TRUE(Has(StarPage(gsc), Row("Remark", "The star is circumpolar: it never rises or sets.")));

    // Three orbit solutions.
    StarInfo binary;
    binary.Kind = kStarKindDouble;
    binary.BinaryOrbits.resize(3);
    // One position for each orbit: the two vectors run in parallel and are given the same length.
    binary.BinaryOrbitPositions.resize(3);
    const std::string orbits = StarPage(binary);
    EXPECT_TRUE(Has(orbits, "<p>There are 3 orbit records for the star system"));
    for (const char* heading : {"<h4>Orbit 1</h4>", "<h4>Orbit 2</h4>", "<h4>Orbit 3</h4>"})
        EXPECT_TRUE(Has(orbits, heading)) << heading;
    EXPECT_TRUE(Has(orbits, "<a name=\"orbit\"></a>\n"));
    EXPECT_TRUE(Has(orbits, "<a name=\"top\"></a>\n"));
}

TEST(StarPage, BrightStarCodesAndRemarks) {
    StarInfo info;
    info.Kind = kStarKindTycho;
    // A record of fixed columns, so it is filled with blanks first, and each replace puts in as
    // many characters as it takes out to keep the later columns in place.
    info.Bsc5Record.assign(199, ' ');
    info.Bsc5Record.replace(0, 4, "2061");
    // Read piece by piece: SB for spectroscopic binary, 1 for single-lined, O for orbital data,
    // joined by semicolons in that order.
    info.Bsc5Record.replace(170, 4, "SB1O");
    // Two name lines, then a colour line: the category shows once per run of lines.
    auto remark = [](const char* category, const char* text) {
        std::string line(134, ' ');
        line.replace(7, 3, category);
        line.replace(12, std::strlen(text), text);
        return line;
    };
    info.Bsc5Remarks = remark("N: ", "Betelgeuse") + remark("N: ", "<Ibt al Jauzah>") + remark("C: ", "Red");
    info.Bsc5RemarkCount = 3;
    const std::string html = StarPage(info);
    EXPECT_TRUE(Has(html, Row("Radial velocity remark",
                              "spectroscopic binary; single-lined spectrum; orbital data available")))
        << html;
    // The second name line continues the first after a blank, without a new label, and its angle
    // brackets are escaped. The change to "C: " starts a new line and label.
    EXPECT_TRUE(Has(
        html, "<h3>Remarks</h3>\n<i>Name: </i>Betelgeuse &lt;Ibt al Jauzah&gt;<i><br>\nColour: </i>Red\n"));
    EXPECT_TRUE(Has(html, "<a href=\"#bsc\">"));
}

// Each WDS remark by its own flag bit: bit 11 says the magnitude difference is given, bit 8 that
// the place and proper motions come from the ACRS, PPM, IRS or FK5.
TEST(StarPage, WdsRemarksByTheirOwnBits) {
    // One bit in each case, so a remark tied to the wrong bit shows up as a missing text, and an
    // extra remark as a wrong count.
    const struct {
        uint16_t flags;
        const char* remark;
    } cases[] = {
        {1u << 11, "The magnitude difference of this pair is given."},
        {1u << 8, "Coordinates and proper motions come from the ACRS, PPM, IRS and FK5 catalogues."},
        {1u << 1, "An orbit has been computed for this pair."},
        {1u << 5, "This pair appears in an appendix list"},
        {1u << 6, "This pair appears in an &quot;rejected&quot; list"},
        {1u << 7, "This pair is a duplicate discovery"},
    };
    for (const auto& c : cases) {
        StarInfo info;
        info.Kind = kStarKindDouble;
        info.WdsRecords.resize(1);
        info.WdsRecords[0].Discoverer = "STF";
        info.WdsRecords[0].Flags = c.flags;
        const std::string html = StarPage(info);
        EXPECT_TRUE(Has(html, c.remark)) << c.flags;
        // Only this one remark in the WDS section.
        int remarks = 0;
        // Counting starts at the WDS anchor, so a remark in the summary above it is left out. If
        // the anchor is missing, the search starts at npos, finds nothing, and the count of 0
        // fails the check.
        for (size_t at = html.find(">Remark: <", html.find("<a name=\"wds\">")); at != std::string::npos;
             at = html.find(">Remark: <", at + 1))
            ++remarks;
        EXPECT_EQ(remarks, 1) << c.flags;
    }
}

// The Hipparcos variability type as the record codes it: 0 constant, 1..6 the kinds, 7 no statement.
TEST(StarPage, HipparcosVariabilityTypeByItsCode) {
    const struct {
        uint32_t code;
        const char* text;  // null: no row
    } cases[] = {{0, "Constant"},
                 {1, "Duplicity-induced variability"},
                 {5, "Unsolved variable"},
                 {6, "Variable that could not be classified"},
                 {7, nullptr}};
    for (const auto& c : cases) {
        StarInfo info;
        info.Kind = kStarKindTycho;
        info.HasHipparcos = 1;
        // The type sits in the flag word from bit 9 upwards, and codes 0 to 7 take three bits:
        // code 5 is 2560.
        info.Hipparcos.Flags1 = c.code << 9;
        const std::string html = StarPage(info);
        if (c.text) {
            EXPECT_TRUE(Has(html, Row("Variability type", c.text))) << c.code;
        } else {
            // Code 7 must drop the row altogether. Leaving out the end of the label also catches a
            // row with some other value.
            EXPECT_FALSE(Has(html, ">Variability type")) << c.code;
        }
    }
}

// A Hipparcos record whose values are all marked none: none of their rows, remarks or sources.
TEST(StarPage, HipparcosValuesMarkedNoneLeaveTheirRowsOut) {
    StarInfo info;
    info.Kind = kStarKindTycho;
    info.HasHipparcos = 1;
    info.Hipparcos.VMagnitude = -9999;
    info.Rise = 6;  // no remark in the summary either
    const std::string html = StarPage(info);
    // This row shows that the Hipparcos section was written, so the missing rows below are not
    // just the result of a missing section.
    EXPECT_TRUE(Has(html, Row("Hipparcos number", "HIP 0")));
    // Each label is matched by its beginning, so "Standard error" covers every row starting with
    // these words. "Remark" would also match a summary remark, which is why a rise time is set
    // above.
    for (const char* label :
         {"Standard error", "Remark", "Source of V-I", "Scatter of Hp", "Number of Hp", "Hp at", "DM number",
          "HD number", "Identification chart", "Printed notes", "Source of the spectral type",
          "Source of the astrometric data", "Solution quality", "V-I used", "Cousins V-I", "Position angle",
          "Separation", "Magnitude difference"})
        EXPECT_FALSE(Has(html, std::string(">") + label)) << label;
}

}  // namespace
