// The pages of the information and report windows: one skeleton, one style sheet, a few CSS
// classes and a link protocol that every page shares.
//
// Skeleton: "<html>", "<head>", a charset line (the pages are UTF-8), the style-sheet link to
// the full path of "normal.css" (or "red.css" at night) as a "file:" address, "</head>",
// "<body>", the heading, the body, "</body>", "</html>", each on its own line.
//
// Classes the style sheets define:
//   table, tr  Info                    name/value tables of the information pages
//   td         InfoName, InfoValue     their label and value cells
//   table, thead, tbody, caption  TabularReport   report tables
//   tr, td     TabularReportHead       the header row and its cells
//   tr, td     TabularReportBody       body rows and their cells
//   tr         TabularReportSelected   the selected body row
//
// Links are bare relative names the owner window takes before the viewer would follow them:
// "CVPLine<n>" selects report row n (its key cell carries the anchor "Line<n>", the jump target
// "#Line<n>"), "Header<n>" is a sortable or explained column at display position n, "ShowPic"
// shows the object's picture.
//
// Texts handed to the writer are UTF-8 and are escaped here; the *Html members take markup the
// caller built (and escaped) itself.
#pragma once

#include "ReportPageScan.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A cell text escaped once, for a table that is written again and again (sorted by one column,
// then another): what BodyCell and BodyLinkCell write of it.
struct HtmlCellText {
    HtmlCellText() = default;
    explicit HtmlCellText(std::string_view text);
    std::string html;      // the text escaped
    bool readable = true;  // IsReportCellText(text): a scan reads the cell
};

class CHtmlPage {
public:
    // Opens the page: the skeleton up to "<body>\n", linking the style sheet at that full path.
    explicit CHtmlPage(const std::string& styleSheetPath);
    // The same, written into the memory of a text no longer needed (a page shown before): a long
    // page in fresh memory costs the system a page fault every few kilobytes.
    CHtmlPage(const std::string& styleSheetPath, std::string storage);

    // "<h<level>>text</h<level>>\n"; level 1 is the report windows' "<h1>%s</h1>\n".
    void Heading(int level, const std::string& text);
    // Escaped text, as it stands (no line break).
    void Text(const std::string& text);
    // Markup as it stands.
    void Html(const std::string& html);

    // Name/value tables: "<table class=\"Info\">\n", rows, "</table>\n".
    void BeginInfoTable();
    // "<tr class=\"Info\">\n", "<td class=\"InfoName\">%s: </td>", "<td class=\"InfoValue\">%s </td>",
    // "</tr>\n".
    void InfoRow(const std::string& label, const std::string& value);
    void InfoRowHtml(const std::string& label, const std::string& valueHtml);
    void EndInfoTable();

    // Report tables: "<table class=\"TabularReport\">\n", the caption when there is one,
    // "<thead class=\"TabularReport\">\n" and the header row "<tr class=\"TabularReportHead\">\n".
    void BeginReportTable(const std::string& caption = std::string());
    // A plain header cell: "<td class=\"TabularReportHead\">%s </td>".
    void HeadCell(const std::string& text);
    // A sortable or explained column: "<td class=\"TabularReportHead\"><a name=\"Header%1d\"
    // href=\"Header%1d\" style=\"text-decoration:none\">%s</a></td>", position 0-based in display order.
    void SortHeadCell(int position, const std::string& text);
    // "</tr>\n", "</thead>\n", "<tbody class=\"TabularReport\">\n".
    void EndReportHead();
    // Room for that many body rows of short cells, so that a long page is not copied while it
    // grows: each copy of a text of megabytes also costs fresh memory. Room left unused is never
    // touched.
    void ReserveRows(size_t rows, size_t columns);
    // "<tr class=\"TabularReportBody\">\n", or "<tr class=\"TabularReportSelected\">\n".
    void BeginBodyRow(bool selected);
    // "<td class=\"TabularReportBody\" nowrap>%s </td>".
    void BodyCell(std::string_view text);
    void BodyCellHtml(std::string_view html);
    // A body cell holding the key text of a selectable row: BodyCellHtml(LineLink(row, text)).
    void BodyLinkCell(int row, std::string_view text);
    // The same two for a text escaped beforehand.
    void BodyCell(const HtmlCellText& text);
    void BodyLinkCell(int row, const HtmlCellText& text);
    // "</tr>\n".
    void EndRow();
    // "</tbody>\n", "</table>\n".
    void EndReportTable();

    // The key cell text of a selectable row: "<a name=\"Line%1d\" href=\"CVPLine%1d\"
    // style=\"text-decoration:none\">%s</a>" with the 0-based row number; the text is escaped.
    static std::string LineLink(int row, std::string_view text);

    // Closes the page ("</body>\n", "</html>\n") once and returns the whole text.
    const std::string& Finish();
    // Finish, and the text handed over (the page is empty afterwards).
    std::string Release();
    // The text so far.
    const std::string& Html() const { return m_html; }

    // Notes where the report table's parts lie as the page is written (before anything is
    // written), so that a viewer can show a long table without reading the page back.
    void RecordReportLayout();
    // The same, keeping the memory of a layout no longer needed.
    void RecordReportLayout(ReportPageLayout storage);
    // After Finish: the layout ScanReportPage reads from the page. False when nothing was
    // recorded or the page is not one the writer can vouch for as a report page (no report
    // table, markup of the caller's own in or after the table, a cell the scan would refuse);
    // the page may still be one, and a reader scans it.
    bool TakeReportLayout(ReportPageLayout& layout);

private:
    // Where the writing stands in the report table, while a layout is recorded.
    enum class Record : uint8_t { Off, Heading, Head, Body, Row, Done, Unsure };
    bool Recording(Record expected);
    void RecordCell(size_t begin, bool readable, int lines = 1);

    std::string m_html;
    bool m_finished = false;
    Record m_record = Record::Off;
    ReportPageLayout m_layout;
    size_t m_rowCells = 0;
};

// A report table as most report windows hold it: column headers, rows of cell texts (UTF-8,
// not escaped) in display order, and the column whose cell carries each row's line link.
struct ReportColumn {
    std::string header;
    bool sortLink = true;  // header written as a "Header<n>" link
};

struct ReportTable {
    std::string caption;
    std::vector<ReportColumn> columns;
    std::vector<std::vector<std::string>> rows;
    int keyColumn = 0;  // -1: rows are not selectable
};

// Writes the whole table with the page's conventions; row `selectedRow` (-1 none) gets the
// selected-row class. A row shorter than the header gets empty cells.
void WriteReportTable(CHtmlPage& page, const ReportTable& table, int selectedRow);
