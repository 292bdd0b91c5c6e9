#include "HtmlText.h"

namespace {

// The characters HtmlEscape writes as references.
struct CMarkupTable {
    bool markup[256] = {};
    constexpr CMarkupTable() {
        for (const unsigned char c : {'&', '<', '>', '"', '\''})
            markup[c] = true;
    }
};
constexpr CMarkupTable kMarkup;

}  // namespace

void AppendHtmlEscaped(std::string& out, std::string_view utf8) {
    size_t from = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (!kMarkup.markup[static_cast<unsigned char>(utf8[i])]) continue;
        out.append(utf8, from, i - from);
        switch (utf8[i]) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += "&#39;";
                break;
        }
        from = i + 1;
    }
    out.append(utf8, from, std::string_view::npos);
}

std::string HtmlEscape(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() + utf8.size() / 8);
    AppendHtmlEscaped(out, utf8);
    return out;
}

std::string FileUrl(std::string_view path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out = "file://";
    if (path.empty() || path.front() != '/') out += '/';
    for (const char ch : path) {
        const unsigned char c = static_cast<unsigned char>(ch);
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (keep) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}
