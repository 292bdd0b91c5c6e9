#include "HtmlPage.h"

#include "HtmlText.h"

#include <charconv>
#include <string>

namespace {

void AppendNumber(std::string& out, int n) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, end);
}

void AppendLineLink(std::string& out, int row, std::string_view text) {
    out += "<a name=\"Line";
    AppendNumber(out, row);
    out += "\" href=\"CVPLine";
    AppendNumber(out, row);
    out += "\" style=\"text-decoration:none\">";
    AppendHtmlEscaped(out, text);
    out += "</a>";
}

constexpr std::string_view kBodyCellStart = "<td class=\"TabularReportBody\" nowrap>";
constexpr std::string_view kBodyCellEnd = " </td>";

}  // namespace

CHtmlPage::CHtmlPage(const std::string& styleSheetPath) {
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

void CHtmlPage::Heading(int level, const std::string& text) {
    if (level < 1 || level > 6) level = 1;
    const std::string n = std::to_string(level);
    m_html += "<h" + n + ">" + HtmlEscape(text) + "</h" + n + ">\n";
}

void CHtmlPage::Text(const std::string& text) {
    m_html += HtmlEscape(text);
}

void CHtmlPage::Html(const std::string& html) {
    m_html += html;
}

void CHtmlPage::BeginInfoTable() {
    m_html += "<table class=\"Info\">\n";
}

void CHtmlPage::InfoRow(const std::string& label, const std::string& value) {
    InfoRowHtml(label, HtmlEscape(value));
}

void CHtmlPage::InfoRowHtml(const std::string& label, const std::string& valueHtml) {
    m_html += "<tr class=\"Info\">\n";
    m_html += "<td class=\"InfoName\">" + HtmlEscape(label) + ": </td>";
    m_html += "<td class=\"InfoValue\">" + valueHtml + " </td>";
    m_html += "</tr>\n";
}

void CHtmlPage::EndInfoTable() {
    m_html += "</table>\n";
}

void CHtmlPage::BeginReportTable(const std::string& caption) {
    m_html += "<table class=\"TabularReport\">\n";
    if (!caption.empty())
        m_html += "<caption class=\"TabularReport\">" + HtmlEscape(caption) + "</caption>\n";
    m_html += "<thead class=\"TabularReport\">\n";
    m_html += "<tr class=\"TabularReportHead\">\n";
}

void CHtmlPage::HeadCell(const std::string& text) {
    m_html += "<td class=\"TabularReportHead\">" + HtmlEscape(text) + " </td>";
}

void CHtmlPage::SortHeadCell(int position, const std::string& text) {
    const std::string n = std::to_string(position);
    m_html += "<td class=\"TabularReportHead\"><a name=\"Header" + n + "\" href=\"Header" + n +
              "\" style=\"text-decoration:none\">" + HtmlEscape(text) + "</a></td>";
}

void CHtmlPage::EndReportHead() {
    m_html += "</tr>\n";
    m_html += "</thead>\n";
    m_html += "<tbody class=\"TabularReport\">\n";
}

void CHtmlPage::ReserveRows(size_t rows, size_t columns) {
    // A short cell's markup with its text, a row's tags and its line link.
    constexpr size_t kCellBytes = 96, kRowBytes = 128;
    m_html.reserve(m_html.size() + rows * (columns * kCellBytes + kRowBytes) + 4096);
}

void CHtmlPage::BeginBodyRow(bool selected) {
    m_html += selected ? "<tr class=\"TabularReportSelected\">\n" : "<tr class=\"TabularReportBody\">\n";
}

void CHtmlPage::BodyCell(std::string_view text) {
    m_html += kBodyCellStart;
    AppendHtmlEscaped(m_html, text);
    m_html += kBodyCellEnd;
}

void CHtmlPage::BodyCellHtml(std::string_view html) {
    m_html += kBodyCellStart;
    m_html += html;
    m_html += kBodyCellEnd;
}

void CHtmlPage::BodyLinkCell(int row, std::string_view text) {
    m_html += kBodyCellStart;
    AppendLineLink(m_html, row, text);
    m_html += kBodyCellEnd;
}

void CHtmlPage::EndRow() {
    m_html += "</tr>\n";
}

void CHtmlPage::EndReportTable() {
    m_html += "</tbody>\n";
    m_html += "</table>\n";
}

std::string CHtmlPage::LineLink(int row, std::string_view text) {
    std::string link;
    AppendLineLink(link, row, text);
    return link;
}

const std::string& CHtmlPage::Finish() {
    if (!m_finished) {
        m_html += "</body>\n";
        m_html += "</html>\n";
        m_finished = true;
    }
    return m_html;
}

std::string CHtmlPage::Release() {
    Finish();
    return std::move(m_html);
}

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
