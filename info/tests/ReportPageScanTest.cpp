// Reading a report page back as its table: the pages the report writers make are read with every
// row, cell, selection and link; anything else is refused so that the page is shown as it stands.
// What a cell shows is checked against the document viewer itself in ReportTableViewTest.

#include <gtest/gtest.h>

#include "HtmlPage.h"
#include "HtmlText.h"
#include "ReportPageScan.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

// The observation report writes its table itself: as wide as the page, other line breaks, cells
// without "nowrap", and paragraphs in the notes.
TEST(ReportPageScan, ReadsTheObservationReportsOwnLayout) {
    const std::string page =
        "<html>\n<head>\n</head>\n<body>\n<table class=\"TabularReport\" width=\"100%\">\n"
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
        {"another table attribute", Wrap("<table class=\"TabularReport\" border=\"1\">\n" +
                                         kHead.substr(kHead.find('\n') + 1) + kRow + kEnd)},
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

// ---- The layout the writer records as it writes ----

void ExpectSameLayout(const ReportPageLayout& a, const ReportPageLayout& b, const std::string& what) {
    EXPECT_EQ(a.tableStart, b.tableStart) << what;
    EXPECT_EQ(a.captionEnd, b.captionEnd) << what;
    EXPECT_EQ(a.headStart, b.headStart) << what;
    EXPECT_EQ(a.tableEnd, b.tableEnd) << what;
    ASSERT_EQ(a.head.size(), b.head.size()) << what;
    for (size_t i = 0; i < a.head.size(); ++i) {
        EXPECT_EQ(a.head[i].begin, b.head[i].begin) << what << ", head " << i;
        EXPECT_EQ(a.head[i].end, b.head[i].end) << what << ", head " << i;
    }
    ASSERT_EQ(a.rows.size(), b.rows.size()) << what;
    for (size_t r = 0; r < a.rows.size(); ++r) {
        EXPECT_EQ(a.rows[r].start, b.rows[r].start) << what << ", row " << r;
        EXPECT_EQ(a.rows[r].selected, b.rows[r].selected) << what << ", row " << r;
        EXPECT_EQ(a.rows[r].lines, b.rows[r].lines) << what << ", row " << r;
    }
    ASSERT_EQ(a.cells.size(), b.cells.size()) << what;
    for (size_t i = 0; i < a.cells.size(); ++i) {
        EXPECT_EQ(a.cells[i].begin, b.cells[i].begin) << what << ", cell " << i;
        EXPECT_EQ(a.cells[i].end, b.cells[i].end) << what << ", cell " << i;
    }
}

struct WrittenCase {
    const char* what;
    bool recorded;  // the writer vouches for the page as a report page
    std::function<void(CHtmlPage&)> write;
};

// A sound two-column table with this cell text in its body (written escaped or as markup).
std::function<void(CHtmlPage&)> TableWith(const std::string& text, bool html = false) {
    return [text, html](CHtmlPage& page) {
        page.BeginReportTable();
        page.SortHeadCell(0, "Date");
        page.HeadCell("Notes");
        page.EndReportHead();
        page.BeginBodyRow(false);
        page.BodyLinkCell(0, "2024 Jan 01");
        if (html)
            page.BodyCellHtml(text);
        else
            page.BodyCell(text);
        page.EndRow();
        page.EndReportTable();
    };
}

// Whatever a page holds, a layout the writer recorded is the one the scan reads from its text; the
// writer vouches for every page written through its report-table members and for none that holds
// markup it cannot follow or a cell the scan refuses (it then leaves the page to the scan).
TEST(ReportPageScan, TheWritersRecordedLayoutIsTheScannedOne) {
    ReportTable table;
    table.caption = "Venus & <Mars>";
    table.columns = {{"Date (UT)", true}, {"Sep", true}, {"Note \"quoted\"", false}};
    for (int r = 0; r < 12; ++r)
        table.rows.push_back({" 2020 Mar 2" + std::to_string(r % 10), std::to_string(r) + "\xC2\xB0 04'",
                              r % 3 ? "a & b < c" : ""});
    table.rows.push_back({"short row"});
    const WrittenCase cases[] = {
        {"a written table with a caption and a selected row", true,
         [&](CHtmlPage& p) {
             p.Heading(1, "Conjunctions <2020>");
             WriteReportTable(p, table, 4);
         }},
        {"no caption, no selection, markup in the heading", true,
         [&](CHtmlPage& p) {
             ReportTable plain = table;
             plain.caption.clear();
             p.Html("<p>Computed for <b>London</b></p>\n");
             WriteReportTable(p, plain, -1);
         }},
        {"no rows", true,
         [](CHtmlPage& p) {
             ReportTable empty;
             empty.columns = {{"Date", false}};
             WriteReportTable(p, empty, -1);
         }},
        {"escaped references, quotes and a no-break space", true, TableWith("'x' \"y\" & <z>\xC2\xA0!")},
        {"an empty cell", true, TableWith("")},
        {"blanks of every kind", true, TableWith(" a\tb\nc\r\f\vd ")},
        {"four-byte UTF-8", true, TableWith("\xF0\x9F\x94\xAD")},
        {"markup with line breaks and paragraphs", true, TableWith("one<br>two<P>three<P>", true)},
        {"a control character", false, TableWith("a\x01z")},
        {"a thin space", false, TableWith("1\xE2\x80\x89h")},
        {"a line separator", false, TableWith("a\xE2\x80\xA8z")},
        {"a broken UTF-8 sequence", false, TableWith("\xC3")},
        {"an overlong UTF-8 sequence", false, TableWith("\xC0\xAF")},
        {"bold markup in a cell", false, TableWith("<b>2</b>", true)},
        {"a cell end in a cell's markup", false, TableWith("1 </td><td class=\"TabularReportBody\">2", true)},
        {"a control character in a head cell", false,
         [](CHtmlPage& p) {
             ReportTable t;
             t.columns = {{"A\x02", false}};
             WriteReportTable(p, t, -1);
         }},
        {"a caption with a control character", false,
         [](CHtmlPage& p) {
             ReportTable t;
             t.caption = "Cap\x07";
             t.columns = {{"A", false}};
             WriteReportTable(p, t, -1);
         }},
        {"an information table before it", false,
         [&](CHtmlPage& p) {
             p.BeginInfoTable();
             p.InfoRow("Place", "London");
             p.EndInfoTable();
             WriteReportTable(p, table, -1);
         }},
        {"a table tag of the caller's before it", false,
         [&](CHtmlPage& p) {
             p.Html("<TABLE><tr><td>x</td></tr></TABLE>\n");
             WriteReportTable(p, table, -1);
         }},
        {"text after the table", false,
         [&](CHtmlPage& p) {
             WriteReportTable(p, table, -1);
             p.Text("Notes");
         }},
        {"a second table", false,
         [&](CHtmlPage& p) {
             WriteReportTable(p, table, -1);
             WriteReportTable(p, table, -1);
         }},
        {"a row with a cell too many", false,
         [](CHtmlPage& p) {
             p.BeginReportTable();
             p.HeadCell("A");
             p.EndReportHead();
             p.BeginBodyRow(false);
             p.BodyCell("1");
             p.BodyCell("2");
             p.EndRow();
             p.EndReportTable();
         }},
        {"a head without cells", false,
         [](CHtmlPage& p) {
             p.BeginReportTable();
             p.EndReportHead();
             p.EndReportTable();
         }},
        {"a table left open", false,
         [](CHtmlPage& p) {
             p.BeginReportTable();
             p.HeadCell("A");
             p.EndReportHead();
         }},
        {"a body cell outside a row", false,
         [](CHtmlPage& p) {
             p.BeginReportTable();
             p.HeadCell("A");
             p.EndReportHead();
             p.BodyCell("1");
             p.EndReportTable();
         }},
    };
    for (const WrittenCase& c : cases) {
        CHtmlPage page("/data/normal.css");
        page.RecordReportLayout();
        c.write(page);
        const std::string text = page.Finish();
        ReportPageLayout recorded, scanned;
        const bool vouched = page.TakeReportLayout(recorded);
        EXPECT_EQ(vouched, c.recorded) << c.what;
        if (!vouched) continue;
        ASSERT_TRUE(ScanReportPage(text, scanned)) << c.what;
        ExpectSameLayout(recorded, scanned, c.what);
    }
}

// Cells escaped beforehand (a table sorted again and again) write the same page, and the same
// layout, as their texts do; a page written into the memory of an earlier one is the same page.
TEST(ReportPageScan, CellsEscapedBeforehandWriteTheSamePage) {
    const auto write = [](CHtmlPage& page, const std::vector<std::vector<std::string>>& rows, bool escaped) {
        page.RecordReportLayout();
        page.BeginReportTable("Caption");
        for (const char* head : {"A", "B", "C"})
            page.HeadCell(head);
        page.EndReportHead();
        for (size_t r = 0; r < rows.size(); ++r) {
            page.BeginBodyRow(r == 1);
            for (size_t c = 0; c < rows[r].size(); ++c) {
                const HtmlCellText cell(rows[r][c]);
                const int row = static_cast<int>(r);
                if (c == 0)
                    escaped ? page.BodyLinkCell(row, cell) : page.BodyLinkCell(row, rows[r][c]);
                else
                    escaped ? page.BodyCell(cell) : page.BodyCell(rows[r][c]);
            }
            page.EndRow();
        }
        page.EndReportTable();
        page.Finish();
    };
    const std::vector<std::vector<std::string>> readable = {
        {" 2020 Mar 24", "46\xC2\xB0", "a & <b>"}, {"", "x", "x"}, {"'q'", "\"", "\xF0\x9F\x94\xAD"}};
    std::vector<std::vector<std::string>> unreadable = readable;
    unreadable[1][1] = "\x01";
    using Rows = std::vector<std::vector<std::string>>;
    for (const Rows* rows : {&readable, static_cast<const Rows*>(&unreadable)}) {
        CHtmlPage texts("/data/normal.css"), escaped("/data/normal.css");
        write(texts, *rows, false);
        write(escaped, *rows, true);
        EXPECT_EQ(texts.Html(), escaped.Html());
        ReportPageLayout a, b;
        const bool recorded = texts.TakeReportLayout(a);
        EXPECT_EQ(recorded, rows == &readable);
        EXPECT_EQ(escaped.TakeReportLayout(b), recorded);
        if (recorded) ExpectSameLayout(a, b, "cells escaped beforehand");
    }

    // Into the memory of a longer page and its layout.
    ReportPageLayout old;
    ASSERT_TRUE(ScanReportPage(WrittenPage(2), old));
    CHtmlPage reused("/data/normal.css", std::string(100000, 'x'));
    reused.RecordReportLayout(std::move(old));
    CHtmlPage fresh("/data/normal.css");
    fresh.RecordReportLayout();
    for (CHtmlPage* page : {&reused, &fresh}) {
        page->Heading(1, "Again");
        ReportTable table;
        table.columns = {{"A", true}, {"B", false}};
        table.rows = {{"1", "2"}, {"3", "4"}};
        WriteReportTable(*page, table, 0);
        page->Finish();
    }
    EXPECT_EQ(reused.Html(), fresh.Html());
    ReportPageLayout r, f;
    ASSERT_TRUE(reused.TakeReportLayout(r));
    ASSERT_TRUE(fresh.TakeReportLayout(f));
    ExpectSameLayout(r, f, "written into an earlier page's memory");
}

// The writer's test of a cell text against the scan's test of the cell it writes: the same answer
// for every text, without escaping or decoding anything.
TEST(ReportPageScan, ACellTextReadsAsItsEscapedCellDoes) {
    const char* const texts[] = {"",
                                 "plain",
                                 " 2020 Mar 24 09:58",
                                 "46\xC2\xB0 04' 42\"",
                                 "<&>\"'",
                                 "tab\there",
                                 "line\nbreak\r\n",
                                 "\f\v",
                                 "\xC2\xA0no-break",
                                 "\xE2\x80\x89thin",
                                 "\xE2\x80\xA8line separator",
                                 "\xE3\x80\x80ideographic space",
                                 "\xEF\xBB\xBF byte order mark",
                                 "\x7F delete",
                                 "\xC2\x85 next line",
                                 "\x01",
                                 "\xC3",
                                 "\xC3(",
                                 "\xE2\x82",
                                 "\xC0\xAF overlong",
                                 "\xED\xA0\x80 surrogate",
                                 "\xF4\x90\x80\x80 beyond Unicode",
                                 "\xF0\x9F\x94\xAD telescope",
                                 "\xE2\x82\xAC euro",
                                 "\xFF"};
    for (const char* t : texts) {
        const std::string text(t);
        int lines = 0;
        const bool cell = IsReportCellContent(HtmlEscape(text) + " ", lines);
        EXPECT_EQ(IsReportCellText(text), cell) << "text \"" << text << "\"";
        if (cell) {
            EXPECT_EQ(lines, 1) << text;
        }
        const HtmlCellText escaped(text);
        EXPECT_EQ(escaped.html, HtmlEscape(text));
        EXPECT_EQ(escaped.readable, cell) << text;
    }
}
