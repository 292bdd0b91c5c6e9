#include "ReportPageScan.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::string_view kBodyRowTag = "<tr class=\"TabularReportBody\">";
constexpr std::string_view kSelectedRowTag = "<tr class=\"TabularReportSelected\">";
constexpr std::string_view kBodyCellTag = "<td class=\"TabularReportBody\"";

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool ContainsNoCase(std::string_view text, std::string_view lowerNeedle) {
    if (text.size() < lowerNeedle.size()) return false;
    for (size_t i = 0; i + lowerNeedle.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < lowerNeedle.size() &&
               (text[i + k] | 0x20) == lowerNeedle[k])  // the needle is lower-case letters and '<'
            ++k;
        if (k == lowerNeedle.size()) return true;
    }
    return false;
}

// ---- Cell content ----

// Collects what a cell shows, or only checks it when out is null.
class CCellText {
public:
    explicit CCellText(std::string* out) : m_Out(out) {}

    // A run of characters that are neither blanks nor markup.
    void Run(std::string_view utf8) { Char(utf8); }
    // A character of the text (UTF-8 bytes of one character).
    void Char(std::string_view utf8) {
        m_BlockStart = false;
        m_LastBlank = false;
        Put(utf8);
    }
    // A blank, tab or line end; false when it is not shown.
    bool Blank() {
        if (m_BlockStart || m_LastBlank) return false;
        m_LastBlank = true;
        Put(" ");
        return true;
    }
    // "<P>": a new paragraph, unless one has just begun.
    void Paragraph() {
        if (m_BlockStart) return;
        Break();
    }
    // "<br>": a new line, always.
    void Break() {
        Put("\n");
        ++m_Lines;
        m_BlockStart = true;
        m_LastBlank = false;
    }
    int Lines() const { return m_Lines; }

private:
    void Put(std::string_view bytes) {
        if (m_Out) m_Out->append(bytes);
    }

    std::string* m_Out;
    bool m_BlockStart = true;  // blanks here are dropped
    bool m_LastBlank = false;
    int m_Lines = 1;
};

// The UTF-8 form of a code point.
std::string Utf8(uint32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

// Characters a viewer would treat as blanks or breaks of its own (Unicode separators other than
// the no-break space), and control characters: a cell holding one is left to the viewer.
bool IsUnsupportedCodePoint(uint32_t cp) {
    if (cp < 0x20) return true;  // blanks are handled before this is asked
    if (cp >= 0x7F && cp < 0xA0) return true;
    if (cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
        cp == 0x205F || cp == 0x3000 || cp == 0xFEFF)
        return true;
    return cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF);
}

// The code point of a well-formed UTF-8 sequence at text[i] and its length; 0 when malformed.
size_t DecodeUtf8(std::string_view text, size_t i, uint32_t& cp) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char lead = b(0);
    size_t n = 0;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        n = 2;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        n = 3;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        n = 4;
        cp = lead & 0x07;
    } else {
        return 0;
    }
    if (i + n > text.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((b(k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(k) & 0x3F);
    }
    static const uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    return cp >= kMin[n] ? n : 0;
}

// A character reference "&...;" at text[i]; the code point and the reference's length, 0 when it
// is not one this reading knows.
size_t DecodeReference(std::string_view text, size_t i, uint32_t& cp) {
    const size_t semi = text.find(';', i);
    if (semi == std::string_view::npos || semi - i > 10) return 0;
    const std::string_view name = text.substr(i + 1, semi - i - 1);
    static const struct {
        const char* name;
        uint32_t cp;
    } kNamed[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0}};
    for (const auto& n : kNamed)
        if (name == n.name) {
            cp = n.cp;
            return semi - i + 1;
        }
    if (name.size() < 2 || name[0] != '#') return 0;
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty()) return 0;
    uint32_t value = 0;
    for (const char c : digits) {
        uint32_t d = 0;
        if (c >= '0' && c <= '9')
            d = static_cast<uint32_t>(c - '0');
        else if (hex && c >= 'a' && c <= 'f')
            d = static_cast<uint32_t>(c - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F')
            d = static_cast<uint32_t>(c - 'A' + 10);
        else
            return 0;
        value = value * (hex ? 16 : 10) + d;
        if (value > 0x10FFFF) return 0;
    }
    cp = value;
    return semi - i + 1;
}

// The attributes of a link's start tag, from after "<a" to '>'; false for any other attribute or
// an unquoted or referencing value.
bool ReadLinkAttributes(std::string_view tag, ReportCellContent* out) {
    size_t i = 0;
    bool plain = false;
    while (true) {
        while (i < tag.size() && IsBlank(tag[i]))
            ++i;
        if (i == tag.size()) break;
        const size_t eq = tag.find('=', i);
        if (eq == std::string_view::npos || eq + 1 >= tag.size() || tag[eq + 1] != '"') return false;
        const std::string_view name = tag.substr(i, eq - i);
        const size_t close = tag.find('"', eq + 2);
        if (close == std::string_view::npos) return false;
        const std::string_view value = tag.substr(eq + 2, close - eq - 2);
        if (value.find('&') != std::string_view::npos) return false;
        if (name == "href") {
            if (out) out->href = value;
        } else if (name == "name") {
            if (out) out->anchorName = value;
        } else if (name == "style") {
            if (value != "text-decoration:none") return false;
            plain = true;
        } else {
            return false;
        }
        i = close + 1;
        if (i < tag.size() && !IsBlank(tag[i])) return false;
    }
    if (out) out->underlined = !plain;
    return true;
}

// Printable ASCII characters that stand for themselves: neither blanks nor the start of markup or
// of a reference.
struct CPlainTable {
    bool plain[256] = {};
    constexpr CPlainTable() {
        for (int c = 0x21; c < 0x7F; ++c)
            plain[c] = c != '<' && c != '&';
    }
};
constexpr CPlainTable kPlain;

bool DecodeCell(std::string_view content, ReportCellContent* out, int* lines) {
    CCellText text(out ? &out->text : nullptr);
    bool inLink = false, hadLink = false;
    bool linkShown = false;  // a link without a character shown is no link
    size_t i = 0;
    while (i < content.size()) {
        const char c = content[i];
        if (kPlain.plain[static_cast<unsigned char>(c)]) {
            size_t end = i + 1;
            while (end < content.size() && kPlain.plain[static_cast<unsigned char>(content[end])])
                ++end;
            text.Run(content.substr(i, end - i));
            linkShown = linkShown || inLink;
            i = end;
        } else if (IsBlank(c)) {
            if (text.Blank() && inLink) linkShown = true;
            ++i;
        } else if (c == '<') {
            const size_t close = content.find('>', i);
            if (close == std::string_view::npos) return false;
            const std::string_view tag = content.substr(i + 1, close - i - 1);
            if (tag.size() >= 2 && tag[0] == 'a' && IsBlank(tag[1])) {
                if (inLink || hadLink || !ReadLinkAttributes(tag.substr(2), out)) return false;
                inLink = hadLink = true;
            } else if (tag == "P" || tag == "p") {
                text.Paragraph();
            } else if (tag == "br" || tag == "BR" || tag == "br/" || tag == "br /") {
                text.Break();
            } else if (tag == "/a") {
                if (!inLink) return false;
                inLink = false;
            } else {
                return false;
            }
            i = close + 1;
        } else if (c == '&') {
            uint32_t cp = 0;
            const size_t n = DecodeReference(content, i, cp);
            if (n == 0) return false;
            if (cp < 0x80 && IsBlank(static_cast<char>(cp))) {
                if (text.Blank() && inLink) linkShown = true;
            } else if (IsUnsupportedCodePoint(cp)) {
                return false;
            } else {
                text.Char(Utf8(cp));
                linkShown = linkShown || inLink;
            }
            i += n;
        } else {
            uint32_t cp = 0;
            const size_t n = DecodeUtf8(content, i, cp);
            if (n == 0 || IsUnsupportedCodePoint(cp)) return false;
            text.Char(content.substr(i, n));
            linkShown = linkShown || inLink;
            i += n;
        }
    }
    if (inLink) return false;
    if (out && !linkShown) {
        out->href.clear();
        out->anchorName.clear();
        out->underlined = false;
    }
    if (lines) *lines = text.Lines();
    return true;
}

// True for text of printable ASCII characters and blanks alone, which every reading shows as it is
// (blanks aside): most cells of a long table.
bool IsPlainText(std::string_view text) {
    static constexpr struct CSimpleTable {
        bool simple[256] = {};
        constexpr CSimpleTable() {
            for (int c = 0x20; c < 0x7F; ++c)
                simple[c] = c != '<' && c != '&';
            for (const char c : {'\t', '\n', '\r', '\f', '\v'})
                simple[static_cast<unsigned char>(c)] = true;
        }
    } kSimple;
    for (const char c : text)
        if (!kSimple.simple[static_cast<unsigned char>(c)]) return false;
    return true;
}

class CPageCursor {
public:
    explicit CPageCursor(std::string_view page) : m_Page(page) {}

    size_t Pos() const { return m_Pos; }
    void Seek(size_t pos) { m_Pos = pos; }
    void SkipBlanks() {
        while (m_Pos < m_Page.size() && IsBlank(m_Page[m_Pos]))
            ++m_Pos;
    }
    bool LooksAt(std::string_view literal) const { return m_Page.substr(m_Pos, literal.size()) == literal; }
    // Blanks, then the literal.
    bool Take(std::string_view literal) {
        SkipBlanks();
        if (!LooksAt(literal)) return false;
        m_Pos += literal.size();
        return true;
    }
    // The rest of a cell's start tag after its class: blanks, an optional "nowrap", blanks, '>'.
    bool TakeCellTagEnd() {
        SkipBlanks();
        if (LooksAt("nowrap")) m_Pos += 6;
        return Take(">");
    }
    // A cell's content up to its end tag, which is consumed.
    bool TakeCellContent(ReportPageCell& cell, int& lines) {
        const size_t end = m_Page.find("</td>", m_Pos);
        if (end == std::string_view::npos) return false;
        if (!IsReportCellContent(m_Page.substr(m_Pos, end - m_Pos), lines)) return false;
        cell.begin = static_cast<uint32_t>(m_Pos);
        cell.end = static_cast<uint32_t>(end);
        m_Pos = end + 5;
        return true;
    }
    bool AtEnd() {
        SkipBlanks();
        return m_Pos == m_Page.size();
    }

private:
    std::string_view m_Page;
    size_t m_Pos = 0;
};

}  // namespace

bool HoldsTableTag(std::string_view heading) {
    return ContainsNoCase(heading, "<table");
}

bool IsReportCellContent(std::string_view content, int& lines) {
    lines = 1;
    return IsPlainText(content) || DecodeCell(content, nullptr, &lines);
}

bool IsReportCellText(std::string_view text) {
    // Escaping turns '&', '<', '>' and the quotes into references the reading knows; every other
    // character stands for itself.
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c >= 0x20 && c < 0x7F) || IsBlank(static_cast<char>(c))) {
            ++i;
            continue;
        }
        uint32_t cp = 0;
        const size_t n = DecodeUtf8(text, i, cp);
        if (n == 0 || IsUnsupportedCodePoint(cp)) return false;
        i += n;
    }
    return true;
}

bool DecodeReportCell(std::string_view content, ReportCellContent& out, int* lines) {
    out = ReportCellContent();
    return DecodeCell(content, &out, lines);
}

bool ScanReportPage(std::string_view page, ReportPageLayout& layout) {
    layout = ReportPageLayout();
    if (page.size() >= std::numeric_limits<uint32_t>::max()) return false;
    const size_t table = page.find("<table class=\"TabularReport\"");
    if (table == std::string_view::npos) return false;
    // One table: the heading part holds none.
    if (HoldsTableTag(page.substr(0, table))) return false;
    layout.tableStart = table;

    CPageCursor at(page);
    at.Seek(table);
    at.Take("<table class=\"TabularReport\"");
    // A table as wide as the page (the observation report's).
    at.Take("width=\"100%\"");
    if (!at.Take(">")) return false;
    if (at.Take("<caption class=\"TabularReport\">")) {
        const size_t end = page.find("</caption>", at.Pos());
        if (end == std::string_view::npos) return false;
        if (!DecodeCell(page.substr(at.Pos(), end - at.Pos()), nullptr, nullptr)) return false;
        layout.captionEnd = end + 10;
        at.Seek(layout.captionEnd);
    }
    layout.headStart = at.Pos();
    if (!at.Take("<thead class=\"TabularReport\">") || !at.Take("<tr class=\"TabularReportHead\">"))
        return false;
    int lines = 1;
    while (!at.Take("</tr>")) {
        ReportPageCell cell;
        if (!at.Take("<td class=\"TabularReportHead\"") || !at.TakeCellTagEnd() ||
            !at.TakeCellContent(cell, lines))
            return false;
        layout.head.push_back(cell);
    }
    if (layout.head.empty() || !at.Take("</thead>") || !at.Take("<tbody class=\"TabularReport\">"))
        return false;

    const size_t columns = layout.head.size();
    // Room for as many cells as the rest of the page could hold, so that a long table's layout is
    // never copied while it grows (what is reserved and not filled is never touched).
    const size_t cellsAtMost = (page.size() - at.Pos()) / kBodyCellTag.size() + 1;
    layout.cells.reserve(cellsAtMost);
    layout.rows.reserve(cellsAtMost / columns + 1);
    while (!at.Take("</tbody>")) {
        at.SkipBlanks();
        ReportPageRow row;
        row.start = static_cast<uint32_t>(at.Pos());
        if (at.Take(kSelectedRowTag))
            row.selected = true;
        else if (!at.Take(kBodyRowTag))
            return false;
        size_t count = 0;
        while (!at.Take("</tr>")) {
            ReportPageCell cell;
            if (!at.Take(kBodyCellTag) || !at.TakeCellTagEnd() || !at.TakeCellContent(cell, lines))
                return false;
            if (++count > columns) return false;
            if (lines > row.lines) row.lines = static_cast<uint16_t>(std::min(lines, 0xFFFF));
            layout.cells.push_back(cell);
        }
        if (count != columns) return false;
        layout.rows.push_back(row);
    }
    if (!at.Take("</table>")) return false;
    layout.tableEnd = at.Pos();
    return at.Take("</body>") && at.Take("</html>") && at.AtEnd();
}

std::vector<size_t> SelectReportRow(std::string& page, ReportPageLayout& layout, int selected) {
    std::vector<size_t> changed;
    for (size_t r = 0; r < layout.rows.size(); ++r)
        if (layout.rows[r].selected != (static_cast<int>(r) == selected)) changed.push_back(r);
    if (changed.empty()) return changed;

    // From the last changed row back, so that the offsets still to be used stay valid; the text
    // is changed where it lies (a long page is not copied).
    for (auto it = changed.rbegin(); it != changed.rend(); ++it) {
        ReportPageRow& row = layout.rows[*it];
        const std::string_view old = row.selected ? kSelectedRowTag : kBodyRowTag;
        const std::string_view now = row.selected ? kBodyRowTag : kSelectedRowTag;
        page.replace(row.start, old.size(), now.data(), now.size());
        row.selected = !row.selected;
    }

    // Everything after a changed row's tag moves by what the tags before it gained or lost.
    const size_t columns = layout.Columns();
    const int64_t step =
        static_cast<int64_t>(kSelectedRowTag.size()) - static_cast<int64_t>(kBodyRowTag.size());
    int64_t shift = 0;
    size_t next = 0;
    for (size_t r = changed.front(); r < layout.rows.size(); ++r) {
        ReportPageRow& row = layout.rows[r];
        row.start = static_cast<uint32_t>(row.start + shift);
        if (next < changed.size() && changed[next] == r) {
            shift += row.selected ? step : -step;
            ++next;
        }
        for (size_t c = 0; c < columns; ++c) {
            ReportPageCell& cell = layout.cells[r * columns + c];
            cell.begin = static_cast<uint32_t>(cell.begin + shift);
            cell.end = static_cast<uint32_t>(cell.end + shift);
        }
    }
    layout.tableEnd = static_cast<size_t>(static_cast<int64_t>(layout.tableEnd) + shift);
    return changed;
}
