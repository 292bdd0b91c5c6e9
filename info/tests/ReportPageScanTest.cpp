// Reading a report page back as its table: the pages the report writers make are read with every
// row, cell, selection and link; anything else is refused so that the page is shown as it stands.
// What a cell shows is checked against the document viewer itself in ReportTableViewTest.

#include <gtest/gtest.h>

#include "HtmlPage.h"
#include "ReportPageScan.h"

#include <string>
#include <string_view>

namespace {

std::string_view Content(const std::string& page, const ReportPageCell& cell) {
    return std::string_view(page).substr(cell.begin, cell.end - cell.begin);
}

std::string Text(const std::string& page, const ReportPageCell& cell) {
    ReportCellContent content;
    EXPECT_TRUE(DecodeReportCell(Content(page, cell), content));
    return content.text;
}

std::string WrittenPage(int selectedRow, const std::string& caption = "Events") {
    ReportTable table;
    table.caption = caption;
    table.columns = {{"Date (UT)", true}, {"Separation", true}, {"Description", false}};
    table.rows = {{" 2020 Mar 24 09:58",
                   "46\xC2\xB0"
                   "04' 42\"",
                   "Greatest <elongation> & co"},
                  {" 2020 Aug 13 00:13",
                   "45\xC2\xB0"
                   "47' 37\"",
                   ""},
                  {" 2021 Jan 01 00:00", "1", "Short row"}};
    CHtmlPage page("/data/normal.css");
    page.Heading(1, "Venus & Sun");
    WriteReportTable(page, table, selectedRow);
    return page.Finish();
}

TEST(ReportPageScan, ReadsEveryRowCellSelectionAndLinkOfAWrittenReport) {
    const std::string page = WrittenPage(1);
    ReportPageLayout layout;
    ASSERT_TRUE(ScanReportPage(page, layout));
    EXPECT_EQ(page.compare(layout.tableStart, 29, "<table class=\"TabularReport\">"), 0);
    EXPECT_EQ(page.compare(layout.captionEnd - 10, 10, "</caption>"), 0);
    EXPECT_EQ(page.compare(layout.tableEnd - 8, 8, "</table>"), 0);
    ASSERT_EQ(layout.Columns(), 3u);
    ASSERT_EQ(layout.rows.size(), 3u);
    ASSERT_EQ(layout.cells.size(), 9u);

    ReportCellContent head;
    ASSERT_TRUE(DecodeReportCell(Content(page, layout.head[1]), head));
    EXPECT_EQ(head.text, "Separation");
    EXPECT_EQ(head.href, "Header1");
    EXPECT_EQ(head.anchorName, "Header1");
    EXPECT_FALSE(head.underlined);
    ASSERT_TRUE(DecodeReportCell(Content(page, layout.head[2]), head));
    EXPECT_EQ(head.text, "Description ");  // a plain head cell keeps its trailing blank
    EXPECT_EQ(head.href, "");

    const bool selected[] = {false, true, false};
    for (size_t r = 0; r < 3; ++r) {
        EXPECT_EQ(layout.rows[r].selected, selected[r]) << r;
        EXPECT_EQ(page.compare(layout.rows[r].start, 4, "<tr "), 0) << r;
        EXPECT_EQ(layout.rows[r].lines, 1) << r;
        ReportCellContent key;
        ASSERT_TRUE(DecodeReportCell(Content(page, layout.Cell(r, 0)), key));
        EXPECT_EQ(key.href, "CVPLine" + std::to_string(r));
        EXPECT_EQ(key.anchorName, "Line" + std::to_string(r));
    }
    // Leading blanks go, the last one stays; references are the characters they stand for.
    EXPECT_EQ(Text(page, layout.Cell(0, 0)), "2020 Mar 24 09:58 ");
    EXPECT_EQ(Text(page, layout.Cell(0, 1)),
              "46\xC2\xB0"
              "04' 42\" ");
    EXPECT_EQ(Text(page, layout.Cell(0, 2)), "Greatest <elongation> & co ");
    EXPECT_EQ(Text(page, layout.Cell(1, 2)), "");
    EXPECT_EQ(Text(page, layout.Cell(2, 2)), "Short row ");
}

TEST(ReportPageScan, ATableWithoutCaptionOrRowsIsStillAReport) {
    ReportPageLayout layout;
    ASSERT_TRUE(ScanReportPage(WrittenPage(-1, ""), layout));
    EXPECT_EQ(layout.captionEnd, 0u);
    for (const ReportPageRow& row : layout.rows)
        EXPECT_FALSE(row.selected);

    ReportTable empty;
    empty.columns = {{"Date", false}};
    CHtmlPage page("/data/normal.css");
    WriteReportTable(page, empty, -1);
    ASSERT_TRUE(ScanReportPage(page.Finish(), layout));
    EXPECT_EQ(layout.Columns(), 1u);
    EXPECT_TRUE(layout.rows.empty());
}

// The observation report writes its table itself: other line breaks, cells without "nowrap", and
// paragraphs in the notes.
TEST(ReportPageScan, ReadsTheObservationReportsOwnLayout) {
    const std::string page =
        "<html>\n<head>\n</head>\n<body>\n<table class=\"TabularReport\">\n"
        "<thead class=\"TabularReport\">\n<tr class=\"TabularReportHead\">\n"
        "<td class=\"TabularReportHead\">Object </td><td class=\"TabularReportHead\">Notes </td>\n</tr>\n"
        "</thead>\n<tbody class=\"TabularReport\">\n"
        "<tr class=\"TabularReportBody\">\n<td class=\"TabularReportBody\" nowrap >M 31 </td>"
        "<td class=\"TabularReportBody\"  >Bright core<P>Dust lane seen <P>  </td>\n</tr>\n"
        "</tbody>\n</table>\n</body>\n</html>\n";
    ReportPageLayout layout;
    ASSERT_TRUE(ScanReportPage(page, layout));
    ASSERT_EQ(layout.rows.size(), 1u);
    EXPECT_EQ(layout.rows[0].lines, 3);
    EXPECT_EQ(Text(page, layout.Cell(0, 1)), "Bright core\nDust lane seen \n");
}

// Moving the selection in the page text gives the page the writers write with that selection, and
// a layout that reads the new text as a fresh scan does.
TEST(ReportPageScan, MovingTheSelectionRewritesTheRowClassesAndTheLayout) {
    const int moves[][2] = {{-1, 0}, {-1, 2}, {1, 0}, {1, 2}, {0, -1}, {2, 1}, {1, 1}, {1, 7}};
    for (const auto& move : moves) {
        std::string page = WrittenPage(move[0]);
        ReportPageLayout layout;
        ASSERT_TRUE(ScanReportPage(page, layout));
        const std::vector<size_t> changed = SelectReportRow(page, layout, move[1]);
        EXPECT_EQ(page, WrittenPage(move[1] < 3 ? move[1] : -1)) << move[0] << " to " << move[1];
        ReportPageLayout fresh;
        ASSERT_TRUE(ScanReportPage(page, fresh));
        EXPECT_EQ(layout.tableEnd, fresh.tableEnd);
        for (size_t r = 0; r < fresh.rows.size(); ++r) {
            EXPECT_EQ(layout.rows[r].start, fresh.rows[r].start) << r;
            EXPECT_EQ(layout.rows[r].selected, fresh.rows[r].selected) << r;
        }
        for (size_t i = 0; i < fresh.cells.size(); ++i) {
            EXPECT_EQ(layout.cells[i].begin, fresh.cells[i].begin) << i;
            EXPECT_EQ(layout.cells[i].end, fresh.cells[i].end) << i;
        }
        const size_t expected = (move[0] >= 0 && move[0] != move[1] ? 1u : 0u) +
                                (move[1] >= 0 && move[1] < 3 && move[0] != move[1] ? 1u : 0u);
        EXPECT_EQ(changed.size(), expected) << move[0] << " to " << move[1];
    }
}

struct RefusedPage {
    const char* what;
    std::string page;
};

std::string Wrap(const std::string& body) {
    return "<html>\n<head>\n</head>\n<body>\n" + body + "</body>\n</html>\n";
}

const std::string kHead =
    "<table class=\"TabularReport\">\n<thead class=\"TabularReport\">\n<tr class=\"TabularReportHead\">\n"
    "<td class=\"TabularReportHead\">A </td><td class=\"TabularReportHead\">B </td>\n</tr>\n</thead>\n"
    "<tbody class=\"TabularReport\">\n";
const std::string kRow =
    "<tr class=\"TabularReportBody\">\n<td class=\"TabularReportBody\" nowrap>1 </td>"
    "<td class=\"TabularReportBody\" nowrap>2 </td></tr>\n";
const std::string kEnd = "</tbody>\n</table>\n";

std::string RowWith(const std::string& cell) {
    return "<tr class=\"TabularReportBody\">\n<td class=\"TabularReportBody\" nowrap>1 </td>"
           "<td class=\"TabularReportBody\" nowrap>" +
           cell + "</td></tr>\n";
}

TEST(ReportPageScan, RefusesWhatItCannotShowAsTheViewerWould) {
    ReportPageLayout layout;
    ASSERT_TRUE(ScanReportPage(Wrap(kHead + kRow + kEnd), layout));  // the sound page the cases spoil
    const RefusedPage cases[] = {
        {"no report table", Wrap("<p>Nothing</p>\n")},
        {"an information table before it", Wrap("<table class=\"Info\">\n</table>\n" + kHead + kRow + kEnd)},
        {"a table in capitals before it", Wrap("<TABLE>\n</TABLE>\n" + kHead + kRow + kEnd)},
        {"text after the table", Wrap(kHead + kRow + kEnd + "<p>Notes</p>\n")},
        {"a second table after it", Wrap(kHead + kRow + kEnd + kHead + kEnd)},
        {"a row short of a cell",
         Wrap(kHead +
              "<tr class=\"TabularReportBody\">\n<td class=\"TabularReportBody\" nowrap>1 </td></tr>\n" +
              kEnd)},
        {"a row with a cell too many",
         Wrap(kHead + RowWith("2 </td><td class=\"TabularReportBody\">3 ") + kEnd)},
        {"another row class", Wrap(kHead + "<tr class=\"Odd\">\n</tr>\n" + kEnd)},
        {"another cell attribute",
         Wrap(kHead + RowWith("2 </td><td class=\"TabularReportBody\" align=\"right\">3 ") + kEnd)},
        {"bold text in a cell", Wrap(kHead + RowWith("<b>2</b> ") + kEnd)},
        {"an image in a cell", Wrap(kHead + RowWith("<img src=\"x.png\"> ") + kEnd)},
        {"two links in a cell", Wrap(kHead + RowWith("<a href=\"a\">x</a><a href=\"b\">y</a>") + kEnd)},
        {"a link left open", Wrap(kHead + RowWith("<a href=\"a\">x") + kEnd)},
        {"a link with another attribute",
         Wrap(kHead + RowWith("<a href=\"a\" target=\"_top\">x</a>") + kEnd)},
        {"a link with an unquoted address", Wrap(kHead + RowWith("<a href=a>x</a>") + kEnd)},
        {"an unknown named reference", Wrap(kHead + RowWith("&eacute; ") + kEnd)},
        {"a bare ampersand", Wrap(kHead + RowWith("A & B ") + kEnd)},
        {"a reference beyond Unicode", Wrap(kHead + RowWith("&#x110000; ") + kEnd)},
        {"a control character", Wrap(kHead + RowWith("a\x01z ") + kEnd)},
        {"a thin space, which the viewer treats as a blank", Wrap(kHead + RowWith("1\xE2\x80\x89h ") + kEnd)},
        {"a broken UTF-8 sequence", Wrap(kHead + RowWith("\xC3 ") + kEnd)},
        {"a cell left open",
         Wrap(kHead + "<tr class=\"TabularReportBody\">\n<td class=\"TabularReportBody\">1 ")},
        {"no closing tags", kHead + kRow + kEnd},
    };
    for (const RefusedPage& c : cases)
        EXPECT_FALSE(ScanReportPage(c.page, layout)) << c.what;
}

}  // namespace
