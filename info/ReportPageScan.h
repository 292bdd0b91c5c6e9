// A report page read back as the table it holds, so that a window can show a long report table in
// a list view that lays out only the rows in sight, while the page file stays what is saved,
// copied and printed.
//
// The scan accepts exactly the pages the report writers make (HtmlPage.h): any head and heading,
// then one "TabularReport" table (with or without width="100%") with an optional caption, a head
// row of "TabularReportHead" cells and body rows of class "TabularReportBody" or
// "TabularReportSelected" whose cells are all of class "TabularReportBody" (with or without
// "nowrap"), every row as many cells as the head, and nothing after the table but the closing
// tags. Blanks and line breaks between the tags may vary.
// Anything else (a second table, another tag in a cell, an unknown character reference) is not
// a report page, and the window shows the page as it stands.
//
// A cell's text is what a page viewer shows of it: character references decoded, each run of
// blanks, tabs and line breaks one blank, none at the start of the cell or of a paragraph, the
// last one kept; "<P>" starts a paragraph (once: an empty paragraph is none) and "<br>" a line,
// both written as '\n'. A cell may hold one link, "<a name=... href=... style=...>text</a>", with
// the attributes in any order.
//
// Offsets are byte offsets into the scanned text, which the caller keeps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ReportPageCell {
    uint32_t begin = 0;  // the cell's content, between its start and end tags
    uint32_t end = 0;
};

struct ReportPageRow {
    uint32_t start = 0;     // offset of the row's "<tr"
    bool selected = false;  // "TabularReportSelected"
    uint16_t lines = 1;     // the most lines any of its cells shows
};

struct ReportPageLayout {
    size_t tableStart = 0;  // offset of "<table"
    size_t captionEnd = 0;  // offset just past "</caption>", or 0 without a caption
    size_t headStart = 0;   // offset of the blanks before "<thead"
    size_t tableEnd = 0;    // offset just past "</table>"
    std::vector<ReportPageCell> head;
    std::vector<ReportPageRow> rows;
    std::vector<ReportPageCell> cells;  // row after row, head.size() per row

    size_t Columns() const { return head.size(); }
    const ReportPageCell& Cell(size_t row, size_t column) const { return cells[row * head.size() + column]; }
};

// Reads a page as a report table; false (and the layout unusable) when it is not one.
bool ScanReportPage(std::string_view page, ReportPageLayout& layout);

// Moves the page's selection to row `selected` (-1 or a row beyond the table: none): every row
// whose class is not the one it should have is written in the other class, and the layout's
// offsets follow the text. The page then reads as the writers would have written it with that row
// selected. Returns the rows whose class changed.
std::vector<size_t> SelectReportRow(std::string& page, ReportPageLayout& layout, int selected);

// Whether the part of a page before its report table holds a table tag of any case (a page of
// two tables is not a report page).
bool HoldsTableTag(std::string_view heading);
// Whether a cell's content (between its start and end tags) reads as a cell, and the number of
// lines it shows: the test the scan makes of every cell.
bool IsReportCellContent(std::string_view content, int& lines);
// Whether a cell holding this text escaped (HtmlText.h), alone or as a link's text, reads as a
// cell (of one line): well-formed UTF-8 without characters a viewer would take as blanks or
// breaks of its own, and without control characters other than blanks. The same answer as
// IsReportCellContent on the escaped text, without escaping or decoding it.
bool IsReportCellText(std::string_view text);

// What a cell shows: its text (UTF-8) and the link it holds.
struct ReportCellContent {
    std::string text;
    std::string href;         // empty without a link
    std::string anchorName;   // the link's name attribute ("Line3")
    bool underlined = false;  // a link without "text-decoration:none"
};

// Decodes a cell's content; false when it holds markup or references this reading does not know.
// `lines` (optional) receives the number of lines the text shows.
bool DecodeReportCell(std::string_view content, ReportCellContent& out, int* lines = nullptr);
