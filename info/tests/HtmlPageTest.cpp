// The page conventions: the skeleton, the classes, the sort and row links, escaping, against
// golden pages written by hand from the conventions (info/tests/golden).

#include <gtest/gtest.h>

#include "HtmlPage.h"
#include "HtmlText.h"
#include "TestEnvironment.h"

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string ReadGolden(const std::string& name) {
    std::ifstream in(SourceRoot() + "/info/tests/golden/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct EscapeCase {
    const char* text;
    const char* escaped;
};

// Every character that could open markup, close an attribute or start a reference is written
// as a reference; everything else, Greek letters and degree signs included, stays as it is.
TEST(HtmlEscape, MarkupCharactersBecomeReferences) {
    const EscapeCase cases[] = {
        {"", ""},
        {"M 31", "M 31"},
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"Sun & Moon", "Sun &amp; Moon"},
        {"&amp;", "&amp;amp;"},  // text that looks escaped is text
        {"say \"hi\"", "say &quot;hi&quot;"},
        {"Barnard's Star", "Barnard&#39;s Star"},
        {"\" onmouseover=\"x", "&quot; onmouseover=&quot;x"},
        {"\xCE\xB1 Cen 10\xC2\xB0", "\xCE\xB1 Cen 10\xC2\xB0"},  // α Cen 10°
    };
    for (const auto& c : cases)
        EXPECT_EQ(HtmlEscape(c.text), c.escaped) << c.text;
}

TEST(HtmlEscape, FileUrlsEncodeEverythingOutsideThePath) {
    EXPECT_EQ(FileUrl("/home/ann/.local/share/Corvex Software/Corvex Pro v10/normal.css"),
              "file:///home/ann/.local/share/Corvex%20Software/Corvex%20Pro%20v10/normal.css");
    EXPECT_EQ(FileUrl("/a#b/c%d?e&f\"g"), "file:///a%23b/c%25d%3Fe%26f%22g");
    EXPECT_EQ(FileUrl("/\xCE\xB1.css"), "file:///%CE%B1.css");
}

// A report window's page: heading with the title, caption, sortable and plain header cells,
// line links in the key column, the selected-row class, a short row filled with empty cells.
TEST(HtmlPageGolden, ReportTable) {
    ReportTable table;
    table.caption = "Events";
    table.columns = {{"Date (UT)", true}, {"Separation", true}, {"Description", false}};
    table.rows = {
        {" 2025 Jan 03 04:05",
         " 1\xC2\xB0"
         "02' 03\"",
         "Inferior"},
        {" 2025 Feb 10 23:59",
         "10\xC2\xB0"
         "00' 00\"",
         "\xCE\xB1 Sco & \xCF\x83 Sco"},
        {" 2025 Mar 01 00:00"},
    };
    CHtmlPage page("/opt/corvex data/#night/red.css");
    page.Heading(1, "Conjunction of <Venus> & \"Mars\"");
    WriteReportTable(page, table, 1);
    EXPECT_EQ(page.Finish(), ReadGolden("report_page.htm"));
}

// An information page: heading, the picture link, a section of name/value rows (escaped, and
// one value the caller wrote as markup).
TEST(HtmlPageGolden, InformationRows) {
    CHtmlPage page("/opt/corvex data/normal.css");
    page.Heading(1, "M 31 information");
    page.Html("<a href=\"ShowPic\"><img src=\"/pictures/M31.jpg\" height=150></a>\n");
    page.Heading(2, "Position");
    page.BeginInfoTable();
    page.InfoRow("Right ascension", "00h 42m 44.3s");
    page.InfoRow("Name", "Andromeda <Galaxy> & 'friends'");
    page.InfoRowHtml("Type", "<i>Sb</i>");
    page.EndInfoTable();
    EXPECT_EQ(page.Finish(), ReadGolden("info_page.htm"));
}

TEST(HtmlPage, FinishClosesOnce) {
    CHtmlPage page("/x.css");
    page.Finish();
    const std::string once = page.Finish();
    EXPECT_EQ(once.size() - once.rfind("</body>\n</html>\n"), std::string("</body>\n</html>\n").size());
    EXPECT_EQ(once.find("</body>"), once.rfind("</body>"));
}

TEST(HtmlPage, RowsWithoutKeyColumnHaveNoLineLinks) {
    ReportTable table;
    table.columns = {{"A", false}};
    table.rows = {{"x"}, {"y"}};
    table.keyColumn = -1;
    CHtmlPage page("/x.css");
    WriteReportTable(page, table, -1);
    EXPECT_EQ(page.Html().find("CVPLine"), std::string::npos);
    EXPECT_EQ(page.Html().find("TabularReportSelected"), std::string::npos);
    EXPECT_EQ(page.Html().find("Header"), std::string::npos);
}

}  // namespace
