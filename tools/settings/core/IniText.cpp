#include "IniText.h"

#include <optional>

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A section or key name with its "%XX" escapes undone.
std::string Unescaped(std::string_view name) {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '%' && i + 2 < name.size() && HexDigit(name[i + 1]) >= 0 &&
            HexDigit(name[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(name[i + 1]) * 16 + HexDigit(name[i + 2]));
            i += 2;
        } else {
            out += name[i];
        }
    }
    return out;
}

// One logical line of the file: its content (without a trailing comment) and where its first "="
// stands in it, if anywhere.
struct IniLine {
    std::string_view content;
    std::optional<size_t> equals;
};

// The line that starts at or after pos; pos moves past it. None at the end of the file.
std::optional<IniLine> NextLine(std::string_view file, size_t& pos) {
    const size_t n = file.size();
    for (;;) {
        while (pos < n && IsSpace(file[pos]))
            ++pos;
        if (pos >= n) return std::nullopt;
        if (file[pos] != ';') break;
        while (pos < n && file[pos] != '\n' && file[pos] != '\r')  // a comment line
            ++pos;
    }
    const size_t start = pos;
    IniLine line;
    bool inQuotes = false;
    size_t i = start;
    for (; i < n; ++i) {
        const char c = file[i];
        if (c == '\n' || c == '\r') {
            if (!inQuotes) break;
        } else if (c == '\\') {
            // The next byte is taken as it is; a line break there goes on with the next line.
            if (i + 2 < n && ((file[i + 1] == '\n' && file[i + 2] == '\r') ||
                              (file[i + 1] == '\r' && file[i + 2] == '\n')))
                ++i;
            ++i;
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == '=') {
            if (!line.equals) line.equals = i - start;
        } else if (c == ';' && !inQuotes) {
            break;
        }
    }
    if (i > n) i = n;
    line.content = file.substr(start, i - start);
    pos = i;
    // A comment runs to the end of its line.
    if (pos < n && file[pos] == ';')
        while (pos < n && file[pos] != '\n' && file[pos] != '\r')
            ++pos;
    return line;
}

bool HasCommaOutsideQuotes(std::string_view value) {
    bool inQuotes = false;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\')
            ++i;
        else if (value[i] == '"')
            inQuotes = !inQuotes;
        else if (value[i] == ',' && !inQuotes)
            return true;
    }
    return false;
}

}  // namespace

bool IniListValueAsWritten(std::string_view file, std::string_view section, std::string_view key,
                           std::string& text) {
    std::optional<std::string_view> last;
    bool inSection = false;
    size_t pos = 0;
    while (const std::optional<IniLine> line = NextLine(file, pos)) {
        const std::string_view content = line->content;
        if (content.front() == '[') {
            const size_t close = content.find(']');
            const std::string_view name =
                close == std::string_view::npos ? content.substr(1) : content.substr(1, close - 1);
            inSection = Unescaped(Trimmed(name)) == section;
            continue;
        }
        if (!inSection || !line->equals) continue;
        if (Unescaped(Trimmed(content.substr(0, *line->equals))) != key) continue;
        last = Trimmed(content.substr(*line->equals + 1));
    }
    if (!last || !HasCommaOutsideQuotes(*last)) return false;
    text.assign(last->data(), last->size());
    return true;
}
