/*
 * Builds an HTML page as one growing string and, when asked, records alongside it where the rows
 * and cells of its report table lie in that string. The table methods write their markup first and
 * then report the offsets through Recording and RecordCell, which move m_record from Heading
 * through Head, Body and Row to Done. A call out of that order, or a cell that fails the
 * readability checks, turns the record to Unsure for good, while the page is still written in
 * full. Recording has to be switched on before the table begins, and the layout can be taken only
 * after Finish. WriteReportTable makes the calls in the right order for a whole table.
 */
#include "HtmlPage.h"

#include "HtmlText.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

namespace {

// The conversion result needs no check: a 32-bit int takes at most 11 characters, sign included,
// and the buffer holds 16.
void AppendNumber(std::string& out, int n) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, end);
}

// The line link's start tag for a row, put together before it is appended: a long table has
// one in every row.
void AppendLineLinkStart(std::string& out, int row) {
    constexpr std::string_view kName = "<a name=\"Line", kHref = "\" href=\"CVPLine",
                               kStyle = "\" style=\"text-decoration:none\">";
    // Room for the three fixed parts and the row number twice, at 12 characters each; an int needs
    // at most 11, so neither copy can run past the end.
    char tag[kName.size() + kHref.size() + kStyle.size() + 2 * 12];
    char* at = std::copy(kName.begin(), kName.end(), tag);
    char* const number = at;
    at = std::to_chars(at, at + 12, row).ptr;
    // The digits are converted once and copied again from the buffer itself, so name and target
    // always carry the same number: row 7 gives Line7 and CVPLine7.
    const std::string_view digits(number, static_cast<size_t>(at - number));
    at = std::copy(kHref.begin(), kHref.end(), at);
    at = std::copy(digits.begin(), digits.end(), at);
    at = std::copy(kStyle.begin(), kStyle.end(), at);
    out.append(tag, static_cast<size_t>(at - tag));
}

void AppendLineLink(std::string& out, int row, std::string_view text) {
    AppendLineLinkStart(out, row);
    AppendHtmlEscaped(out, text);
    out += "</a>";
}

constexpr std::string_view kReportTableTag = "<table class=\"TabularReport\">";
constexpr std::string_view kHeadCellStart = "<td class=\"TabularReportHead\">";
constexpr std::string_view kSelectedRowTag = "<tr class=\"TabularReportSelected\">";
constexpr std::string_view kBodyRowTag = "<tr class=\"TabularReportBody\">";
constexpr std::string_view kBodyCellStart = "<td class=\"TabularReportBody\" nowrap>";
// Has to end with kCellEndTag, because RecordCell finds the end of a cell's content by stepping
// back over that tag's length.
constexpr std::string_view kBodyCellEnd = " </td>";
constexpr std::string_view kCellEndTag = "</td>";

}  // namespace

CHtmlPage::CHtmlPage(const std::string& styleSheetPath) : CHtmlPage(styleSheetPath, std::string()) {}

CHtmlPage::CHtmlPage(const std::string& styleSheetPath, std::string storage) : m_html(std::move(storage)) {
    // Only the capacity of the passed string is of use; its old text is dropped.
    m_html.clear();
    m_html.reserve(4096);
    m_html += "<html>\n";
    m_html += "<head>\n";
    // Without it a saved copy opened in another browser may be read as Windows-1252.
    m_html += "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n";
    m_html +=
        "<link rel=\"stylesheet\" type=\"text/css\" href=\"" + HtmlEscape(FileUrl(styleSheetPath)) + "\">\n";
    m_html += "</head>\n";
    m_html += "<body>\n";
}

// Like the other writers of free content, this belongs before the report table: once the table has
// begun, or even after it is done, a call leaves the record Unsure. A level outside 1 to 6 is
// written as level 1.
void CHtmlPage::Heading(int level, const std::string& text) {
    Recording(Record::Heading);
    if (level < 1 || level > 6) level = 1;
    const std::string n = std::to_string(level);
    m_html += "<h" + n + ">" + HtmlEscape(text) + "</h" + n + ">\n";
}

void CHtmlPage::Text(const std::string& text) {
    Recording(Record::Heading);
    m_html += HtmlEscape(text);
}

// The markup goes in unescaped, so the caller answers for its being well formed.
void CHtmlPage::Html(const std::string& html) {
    Recording(Record::Heading);
    m_html += html;
}

void CHtmlPage::BeginInfoTable() {
    Recording(Record::Heading);
    m_html += "<table class=\"Info\">\n";
}

void CHtmlPage::InfoRow(const std::string& label, const std::string& value) {
    InfoRowHtml(label, HtmlEscape(value));
}

// The label is escaped here, but the value is taken as finished markup; InfoRow escapes its value
// before passing it on.
void CHtmlPage::InfoRowHtml(const std::string& label, const std::string& valueHtml) {
    Recording(Record::Heading);
    m_html += "<tr class=\"Info\">\n";
    m_html += "<td class=\"InfoName\">" + HtmlEscape(label) + ": </td>";
    m_html += "<td class=\"InfoValue\">" + valueHtml + " </td>";
    m_html += "</tr>\n";
}

void CHtmlPage::EndInfoTable() {
    Recording(Record::Heading);
    m_html += "</table>\n";
}

void CHtmlPage::BeginReportTable(const std::string& caption) {
    const size_t start = m_html.size();
    m_html += kReportTableTag;
    m_html += '\n';
    // Zero stands for no caption. It cannot be a real offset, since the constructor has already
    // written the page's head.
    size_t captionEnd = 0;
    if (!caption.empty()) {
        m_html += "<caption class=\"TabularReport\">";
        AppendHtmlEscaped(m_html, caption);
        m_html += "</caption>";
        captionEnd = m_html.size();
        m_html += '\n';
    }
    m_html += "<thead class=\"TabularReport\">\n";
    m_html += "<tr class=\"TabularReportHead\">\n";
    if (!Recording(Record::Heading)) return;
    // Only the text ahead of this table is searched, as start was taken before its own tag was
    // appended.
    if (HoldsTableTag(std::string_view(m_html).substr(0, start)) ||
        (!caption.empty() && !IsReportCellText(caption))) {
        m_record = Record::Unsure;
        return;
    }
    // Without a caption, a table starting at 500 has its headStart at 500 + 29 + 1 = 530, past the
    // 29 characters of the tag and the line break.
    m_layout.tableStart = start;
    m_layout.captionEnd = captionEnd;
    // Where a reader stands when it looks for the head: past the caption, or past the blanks
    // after the table's tag where it found no caption.
    m_layout.headStart = captionEnd ? captionEnd : start + kReportTableTag.size() + 1;
    m_record = Record::Head;
}

void CHtmlPage::HeadCell(const std::string& text) {
    m_html += kHeadCellStart;
    const size_t begin = m_html.size();
    AppendHtmlEscaped(m_html, text);
    m_html += " </td>";
    // RecordCell accepts both head and body cells, so the state test here is what makes a head
    // cell written inside a body row leave the record Unsure. It also spares the text check when
    // nothing is being recorded.
    RecordCell(begin, m_record == Record::Head && IsReportCellText(text));
}

void CHtmlPage::SortHeadCell(int position, const std::string& text) {
    m_html += kHeadCellStart;
    const size_t begin = m_html.size();
    m_html += "<a name=\"Header";
    AppendNumber(m_html, position);
    m_html += "\" href=\"Header";
    AppendNumber(m_html, position);
    m_html += "\" style=\"text-decoration:none\">";
    AppendHtmlEscaped(m_html, text);
    m_html += "</a></td>";
    RecordCell(begin, m_record == Record::Head && IsReportCellText(text));
}

void CHtmlPage::EndReportHead() {
    m_html += "</tr>\n";
    m_html += "</thead>\n";
    m_html += "<tbody class=\"TabularReport\">\n";
    // A head without cells cannot be used, because each body row is measured against the number of
    // head cells.
    if (Recording(Record::Head)) m_record = m_layout.head.empty() ? Record::Unsure : Record::Body;
}

// An estimate that only saves reallocations; longer cells still fit, as the string grows. For 1000
// rows of 5 columns it asks for 1000 x (5 x 96 + 128) + 4096 = 612096 bytes beyond the present
// text. The layout's lists are reserved only once EndReportHead has been called.
void CHtmlPage::ReserveRows(size_t rows, size_t columns) {
    // A short cell's markup with its text, a row's tags and its line link.
    constexpr size_t kCellBytes = 96, kRowBytes = 128;
    m_html.reserve(m_html.size() + rows * (columns * kCellBytes + kRowBytes) + 4096);
    if (m_record == Record::Body) {
        m_layout.rows.reserve(m_layout.rows.size() + rows);
        m_layout.cells.reserve(m_layout.cells.size() + rows * columns);
    }
}

void CHtmlPage::BeginBodyRow(bool selected) {
    const size_t start = m_html.size();
    m_html += selected ? kSelectedRowTag : kBodyRowTag;
    m_html += '\n';
    if (!Recording(Record::Body)) return;
    ReportPageRow row;
    // The cast could cut the offset off on a huge page, but RecordCell and Finish drop the record
    // when the size reaches the 32-bit limit, so such a value is not handed out.
    row.start = static_cast<uint32_t>(start);
    row.selected = selected;
    m_layout.rows.push_back(row);
    m_rowCells = 0;
    m_record = Record::Row;
}

void CHtmlPage::BodyCell(std::string_view text) {
    m_html += kBodyCellStart;
    const size_t begin = m_html.size();
    AppendHtmlEscaped(m_html, text);
    m_html += kBodyCellEnd;
    RecordCell(begin, m_record == Record::Row && IsReportCellText(text));
}

void CHtmlPage::BodyCellHtml(std::string_view html) {
    m_html += kBodyCellStart;
    const size_t begin = m_html.size();
    m_html += html;
    m_html += kBodyCellEnd;
    // Outside a recorded row the markup need not be read; RecordCell settles the state by itself.
    if (m_record != Record::Row) return RecordCell(begin, false);
    // The caller's markup is read as the scan would read it.
    int lines = 1;
    // The view leaves out the closing tag but keeps the blank before it, the same range that
    // RecordCell stores.
    const bool readable = IsReportCellContent(
        std::string_view(m_html).substr(begin, m_html.size() - begin - kCellEndTag.size()), lines);
    RecordCell(begin, readable, lines);
}

void CHtmlPage::BodyLinkCell(int row, std::string_view text) {
    m_html += kBodyCellStart;
    const size_t begin = m_html.size();
    AppendLineLink(m_html, row, text);
    m_html += kBodyCellEnd;
    // Only the text is checked, as the link around it is fixed markup; the recorded range still
    // includes the link, because begin was taken before it.
    RecordCell(begin, m_record == Record::Row && IsReportCellText(text));
}

// Escapes and checks the text once, so that a value repeated over many rows can be written by the
// overloads below without doing either again.
HtmlCellText::HtmlCellText(std::string_view text)
    : html(HtmlEscape(text)), readable(IsReportCellText(text)) {}

void CHtmlPage::BodyCell(const HtmlCellText& text) {
    m_html += kBodyCellStart;
    const size_t begin = m_html.size();
    m_html += text.html;
    m_html += kBodyCellEnd;
    RecordCell(begin, text.readable);
}

void CHtmlPage::BodyLinkCell(int row, const HtmlCellText& text) {
    m_html += kBodyCellStart;
    const size_t begin = m_html.size();
    AppendLineLinkStart(m_html, row);
    m_html += text.html;
    m_html += "</a>";
    m_html += kBodyCellEnd;
    RecordCell(begin, text.readable);
}

void CHtmlPage::EndRow() {
    m_html += "</tr>\n";
    // A row counts only with exactly as many cells as the head. The cells lie in one flat list, so
    // this is what lets row r, column c be found at r x columns + c: with 3 columns, row 2, column
    // 1 is cell 7.
    if (Recording(Record::Row)) m_record = m_rowCells == m_layout.head.size() ? Record::Body : Record::Unsure;
}

void CHtmlPage::EndReportTable() {
    m_html += "</tbody>\n";
    m_html += "</table>";
    // Taken before the line break, so that the table's range ends right behind its closing tag.
    const size_t end = m_html.size();
    m_html += '\n';
    if (!Recording(Record::Body)) return;
    m_layout.tableEnd = end;
    m_record = Record::Done;
}

// ---- The recorded layout ----

void CHtmlPage::RecordReportLayout() {
    RecordReportLayout(ReportPageLayout());
}

// Starts a record only when none is under way or waiting to be taken. The storage passed in serves
// for the capacity of its lists; its contents are cleared.
void CHtmlPage::RecordReportLayout(ReportPageLayout storage) {
    if (m_record != Record::Off) return;
    m_layout = std::move(storage);
    m_layout.head.clear();
    m_layout.rows.clear();
    m_layout.cells.clear();
    m_layout.tableStart = m_layout.captionEnd = m_layout.headStart = m_layout.tableEnd = 0;
    m_record = Record::Heading;
}

// Follows the writing through the parts of a report page: a step in the expected place keeps the
// record, any other leaves it unsure.
bool CHtmlPage::Recording(Record expected) {
    if (m_record == expected) return true;
    // Off stays Off, so a page that records nothing is not affected by the order of its calls.
    if (m_record != Record::Off) m_record = Record::Unsure;
    return false;
}

// A cell just written (its content from `begin` to its "</td>") in the head row or a body row.
void CHtmlPage::RecordCell(size_t begin, bool readable, int lines) {
    if (m_record != Record::Head && m_record != Record::Row) {
        // The state cannot match here, so this call only turns a running record Unsure and leaves
        // Off alone.
        Recording(Record::Row);
        return;
    }
    // Tested before the casts below, which would otherwise cut off the offsets.
    if (!readable || m_html.size() >= std::numeric_limits<uint32_t>::max()) {
        m_record = Record::Unsure;
        return;
    }
    // The range runs from the content's first character to just before the closing tag, trailing
    // blank included: content starting at 700 with the text RA ends at 703.
    const ReportPageCell cell{static_cast<uint32_t>(begin),
                              static_cast<uint32_t>(m_html.size() - kCellEndTag.size())};
    if (m_record == Record::Head) {
        m_layout.head.push_back(cell);
        return;
    }
    if (++m_rowCells > m_layout.head.size()) {
        m_record = Record::Unsure;
        return;
    }
    ReportPageRow& row = m_layout.rows.back();
    // The row keeps the greatest line count among its cells, capped at 65535 to fit its 16 bits.
    if (lines > row.lines) row.lines = static_cast<uint16_t>(std::min(lines, 0xFFFF));
    m_layout.cells.push_back(cell);
}

// Gives the layout once: the record goes back to Off, so a second call returns false. On false the
// caller's layout is left untouched. The entries are offsets, not pointers, so they still fit the
// text after Release has moved it out.
bool CHtmlPage::TakeReportLayout(ReportPageLayout& layout) {
    if (!m_finished || m_record != Record::Done) return false;
    layout = std::move(m_layout);
    m_layout = ReportPageLayout();
    m_record = Record::Off;
    return true;
}

std::string CHtmlPage::LineLink(int row, std::string_view text) {
    std::string link;
    AppendLineLink(link, row, text);
    return link;
}

// Can be called repeatedly; the closing tags are appended the first time only. The reference is to
// the page's own string, which Release empties out.
const std::string& CHtmlPage::Finish() {
    if (!m_finished) {
        m_html += "</body>\n";
        m_html += "</html>\n";
        m_finished = true;
        // The layout's offsets are 32-bit.
        if (m_record == Record::Done && m_html.size() >= std::numeric_limits<uint32_t>::max())
            m_record = Record::Unsure;
    }
    return m_html;
}

std::string CHtmlPage::Release() {
    Finish();
    return std::move(m_html);
}

// A selectedRow or keyColumn that matches no index, such as -1, simply gives no selected row or no
// link column.
void WriteReportTable(CHtmlPage& page, const ReportTable& table, int selectedRow) {
    page.BeginReportTable(table.caption);
    for (size_t c = 0; c < table.columns.size(); ++c) {
        if (table.columns[c].sortLink)
            page.SortHeadCell(static_cast<int>(c), table.columns[c].header);
        else
            page.HeadCell(table.columns[c].header);
    }
    page.EndReportHead();
    page.ReserveRows(table.rows.size(), table.columns.size());
    static const std::string kEmpty;
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const auto& cells = table.rows[r];
        const int row = static_cast<int>(r);
        page.BeginBodyRow(row == selectedRow);
        for (size_t c = 0; c < table.columns.size(); ++c) {
            // A row shorter than the column list is filled up with empty cells and surplus cells
            // are left out, so that each row matches the head as EndRow requires: 3 cells under 5
            // columns get 2 empty ones.
            const std::string& text = c < cells.size() ? cells[c] : kEmpty;
            if (static_cast<int>(c) == table.keyColumn)
                page.BodyLinkCell(row, text);
            else
                page.BodyCell(text);
        }
        page.EndRow();
    }
    page.EndReportTable();
}
