// The tabular observation report's page, against a page written out by hand.
#include "LogFixture.h"
#include "ReportPageScan.h"
#include "TabularReport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Loads a log of two observations anew for each test: M 31 at index 0 with site, notes, image and
// observer, and M 42 at index 1 with hardly anything, for the empty cells.
class TabularReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The angle brackets show whether names are escaped. Negative latitude is south and
        // negative longitude is east: -120.5 is expected as 120 degrees 30 minutes E.
        fixture.sites.push_back({"Mount <Hope>", -33.5, -120.5, 1650, ""});
        FixtureObservation m31("M 31", 1, FixtureJulianDate(2004, 10, 9, 21.5), 0, -1, -1, -1, "Ann",
                               "Dust lane\nvisible & bright");
        // Magnitudes are in hundredths, so M 42's 400 reads "4.00"; 7990 is expected as "--".
        m31.magnitude = 7990;
        m31.ra = 2532;  // 00h 42m 12s
        // Seconds of arc, with the sign applied to the whole sum: -163815 reads as 45 degrees 30
        // minutes 15 seconds S.
        m31.dec = -(45 * 3600 + 30 * 60 + 15);
        m31.image = "C:\\Images\\m31.jpg";
        FixtureObservation m42("M 42", 6, FixtureJulianDate(2005, 1, 2, 3.25));
        m42.magnitude = 400;
        fixture.observations = {m31, m42};
        fixture.Load(log, "tabular");
        context.styleSheetPath = "/styles/normal.css";
    }

    LogFixture fixture;
    CObservingLog log;
    TabularReportContext context;
};

const char* const kHead =
    "<html>\n<head>\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n"
    "<link rel=\"stylesheet\" type=\"text/css\" href=\"file:///styles/normal.css\">\n"
    "</head>\n<body>\n";

}  // namespace

TEST_F(TabularReportTest, PageOfChosenItemsInOrder) {
    // Rows follow the given order, M 42 before M 31, and columns follow the item numbers: 0 is
    // Object, 29 Notes and 7 Time.
    const std::string page = BuildObsTabularPage(log, {1, 0}, {0, 29, 7}, "Autumn & winter", context);
    // The comparison is exact, spaces included: each cell ends in a space, and Notes cells have
    // two spaces where the others have nowrap. The line break in the notes becomes <P>.
    const std::string expected =
        std::string(kHead) +
        "<table class=\"TabularReport\" width=\"100%\">\n"
        "<caption class=\"TabularReport\">Autumn &amp; winter</caption>\n"
        "<thead class=\"TabularReport\">\n"
        "<tr class=\"TabularReportHead\">\n"
        "<td class=\"TabularReportHead\">Object </td><td class=\"TabularReportHead\">Notes </td>"
        "<td class=\"TabularReportHead\">Time </td>\n"
        "</tr>\n"
        "</thead>\n"
        "<tbody class=\"TabularReport\">\n"
        "<tr class=\"TabularReportBody\">\n"
        "<td class=\"TabularReportBody\" nowrap >M 42 </td><td class=\"TabularReportBody\"  > </td>"
        "<td class=\"TabularReportBody\" nowrap >02 Jan 2005 03:15 </td>\n"
        "</tr>\n"
        "<tr class=\"TabularReportBody\">\n"
        "<td class=\"TabularReportBody\" nowrap >M 31 </td>"
        "<td class=\"TabularReportBody\"  >Dust lane<P>visible &amp; bright </td>"
        "<td class=\"TabularReportBody\" nowrap >09 Oct 2004 21:30 </td>\n"
        "</tr>\n"
        "</tbody>\n"
        "</table>\n"
        "</body>\n"
        "</html>\n";
    EXPECT_EQ(page, expected);
    // A long report is shown in the viewer's table view, which needs the page read as a table.
    ReportPageLayout layout;
    ASSERT_TRUE(ScanReportPage(page, layout));
    EXPECT_EQ(layout.Columns(), 3u);
    // The heading row is not among the rows counted here.
    EXPECT_EQ(layout.rows.size(), 2u);
}

TEST_F(TabularReportTest, CellsOfTheLogsValues) {
    const DetailReportData m31 = GatherDetailReport(log, 0);
    const DetailReportData m42 = GatherDetailReport(log, 1);
    struct Case {
        int item;
        // A reference, so the gathered data must outlive the table of cases.
        const DetailReportData& data;
        // The bare cell text, without the space the page puts before the closing tag.
        const char* html;
    };
    const Case cases[] = {
        {2, m31, "--"},
        {2, m42, "4.00"},
        {3, m31, "00h 42m 12s"},
        {4, m31, "45\u00b030&#39; 15&quot; S"},
        {9, m31, "Mount &lt;Hope&gt;"},
        {9, m42, ""},  // no site
        {10, m31, "33\u00b030&#39; 00&quot; S"},
        {11, m31, "120\u00b030&#39; 00&quot; E"},
        {11, m42, "000\u00b000&#39; 00&quot; W"},  // no site: zero numbers, not the last row's
        {26, m31, "Yes"},
        {26, m42, "No"},
        {27, m31, "m31.jpg"},
        {27, m42, ""},
        {28, m31, "Ann"},
        {34, m31, ""},
        {-1, m31, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ObsTabularCell(c.item, c.data, context), c.html) << c.item;
}

TEST_F(TabularReportTest, NoCaptionWithoutATitleAndUnfetchableRowsLeftOut) {
    // The log has no observation 57, so that row is dropped and the rows around it stay.
    const std::string page = BuildObsTabularPage(log, {0, 57, 1}, {0}, "", context);
    EXPECT_EQ(page.find("<caption"), std::string::npos);
    EXPECT_NE(page.find("M 31 </td>"), std::string::npos);
    EXPECT_NE(page.find("M 42 </td>"), std::string::npos);
    size_t rows = 0;
    // Only body rows carry this class, so the heading row is not counted.
    for (size_t at = page.find("<tr class=\"TabularReportBody\">"); at != std::string::npos;
         at = page.find("<tr class=\"TabularReportBody\">", at + 1))
        ++rows;
    EXPECT_EQ(rows, 2u);
}
