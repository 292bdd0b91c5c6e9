#include "IniText.h"

#include "Codec.h"

#include <algorithm>
#include <optional>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsLineEnd(char c) {
    return c == '\n' || c == '\r';
}

// The blanks QByteArray::trimmed takes off a section name.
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

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) {
                   return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
               };
               return lower(x) == lower(y);
           });
}

// A section or key name as the settings class reads it: "%XX" and "%UXXXX" give the character of
// that code (in UTF-8, as the file's other text), "\" the "/" between a group and its contents; a
// "%" without its digits stays itself.
std::string Unescaped(std::string_view name) {
    std::string out;
    for (size_t i = 0; i < name.size();) {
        const char c = name[i];
        if (c == '\\') {
            out += '/';
            ++i;
            continue;
        }
        if (c != '%' || i + 1 == name.size()) {
            out += c;
            ++i;
            continue;
        }
        const bool wide = name[i + 1] == 'U';
        const size_t first = i + (wide ? 2 : 1);
        const size_t digits = wide ? 4 : 2;
        unsigned code = 0;
        bool ok = first + digits <= name.size();
        for (size_t k = 0; ok && k < digits; ++k) {
            const int d = HexDigit(name[first + k]);
            ok = d >= 0;
            code = code * 16 + static_cast<unsigned>(std::max(d, 0));
        }
        if (!ok) {
            out += '%';
            ++i;
            continue;
        }
        AppendUtf8(out, code);
        i = first + digits;
    }
    return out;
}

// One line of the file as the settings class reads it, with every byte it takes in the file:
// from the start of its first line in the file through the line end of its last (a value may run
// over several lines).
struct IniRecord {
    enum Kind { Blank, Comment, Section, Value, Other };
    Kind kind = Blank;
    size_t begin = 0;
    size_t end = 0;
    // Section and Value: the line without the blanks before it and without a comment after it.
    std::string_view content;
    size_t equals = 0;  // Value: where the first "=" outside quotes stands in content
};

// The bytes after a line's content: a comment, then the line end ("\r\n", "\n" or "\r").
size_t PastLineEnd(std::string_view file, size_t i) {
    const size_t n = file.size();
    while (i < n && !IsLineEnd(file[i]))
        ++i;
    if (i < n && file[i] == '\r' && i + 1 < n && file[i + 1] == '\n') return i + 2;
    return i < n ? i + 1 : n;
}

// The file's lines, covering it from `start` to its end without a gap.
std::vector<IniRecord> Records(std::string_view file, size_t start) {
    std::vector<IniRecord> records;
    const size_t n = file.size();
    for (size_t p = start; p < n;) {
        IniRecord r;
        r.begin = p;
        size_t q = p;
        while (q < n && IsBlank(file[q]))
            ++q;
        if (q >= n || IsLineEnd(file[q])) {
            r.kind = IniRecord::Blank;
            r.end = PastLineEnd(file, q);
        } else if (file[q] == ';') {
            r.kind = IniRecord::Comment;
            r.end = PastLineEnd(file, q);
        } else {
            std::optional<size_t> equals;
            bool inQuotes = false;
            size_t i = q;
            while (i < n) {
                const char c = file[i];
                if (IsLineEnd(c) && !inQuotes) break;
                if (c == ';' && !inQuotes) break;
                if (c == '\\') {
                    // The next byte is taken as it is; a line break there goes on with the next
                    // line ("\r\n" and "\n\r" both count as one).
                    if (i + 2 < n && ((file[i + 1] == '\n' && file[i + 2] == '\r') ||
                                      (file[i + 1] == '\r' && file[i + 2] == '\n')))
                        ++i;
                    i += 2;
                    continue;
                }
                if (c == '"') inQuotes = !inQuotes;
                if (c == '=' && !inQuotes && !equals) equals = i - q;
                ++i;
            }
            i = std::min(i, n);
            r.content = file.substr(q, i - q);
            r.end = PastLineEnd(file, i);
            if (r.content.front() == '[') {
                r.kind = IniRecord::Section;
            } else if (equals) {
                r.kind = IniRecord::Value;
                r.equals = *equals;
            } else {
                r.kind = IniRecord::Other;
            }
        }
        records.push_back(r);
        p = r.end;
    }
    return records;
}

// Where the text starts: after a UTF-8 byte-order mark, which the settings class passes over.
size_t TextStart(std::string_view file) {
    return file.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
}

// The group a section heading opens: "" for the values outside every section.
std::string SectionGroup(const IniRecord& r) {
    const std::string_view content = r.content;
    const size_t close = content.find(']');
    const std::string_view name =
        Trimmed(close == std::string_view::npos ? content.substr(1) : content.substr(1, close - 1));
    if (EqualNoCase(name, "general")) return std::string();
    if (EqualNoCase(name, "%general")) return std::string(name.substr(1));
    return Unescaped(name);
}

// The full name of a value ("Stars/MagLimit") in the group that holds its line.
std::string ValuePath(const std::string& group, const IniRecord& r) {
    std::string_view key = r.content.substr(0, r.equals);
    while (!key.empty() && IsBlank(key.back()))
        key.remove_suffix(1);
    const std::string name = Unescaped(key);
    return group.empty() ? name : group + "/" + name;
}

}  // namespace

bool IniListValueAsWritten(std::string_view file, std::string_view section, std::string_view key,
                           std::string& text) {
    const std::string wanted = std::string(section) + "/" + std::string(key);
    std::optional<std::string_view> last;
    std::string group;
    for (const IniRecord& r : Records(file, TextStart(file))) {
        if (r.kind == IniRecord::Section) group = SectionGroup(r);
        if (r.kind != IniRecord::Value || ValuePath(group, r) != wanted) continue;
        last = Trimmed(r.content.substr(r.equals + 1));
    }
    if (!last) return false;
    bool inQuotes = false, comma = false;
    for (size_t i = 0; i < last->size() && !comma; ++i) {
        const char c = (*last)[i];
        if (c == '\\')
            ++i;
        else if (c == '"')
            inQuotes = !inQuotes;
        else if (c == ',' && !inQuotes)
            comma = true;
    }
    if (!comma) return false;
    text.assign(last->data(), last->size());
    return true;
}

std::string IniTextWithout(std::string_view file, const std::vector<std::string>& sections,
                           const std::vector<std::pair<std::string, std::string>>& values) {
    std::vector<std::string> removed(sections.begin(), sections.end());
    for (const auto& [section, key] : values)
        removed.push_back(section + "/" + key);
    // A name goes with everything under it, as the settings class removes a group whole.
    auto isRemoved = [&removed](const std::string& path) {
        return std::any_of(removed.begin(), removed.end(), [&path](const std::string& r) {
            return !r.empty() && path.compare(0, r.size(), r) == 0 &&
                   (path.size() == r.size() || path[r.size()] == '/');
        });
    };

    const size_t start = TextStart(file);
    const std::vector<IniRecord> records = Records(file, start);
    std::vector<bool> keep(records.size(), true);
    std::string group;
    for (size_t i = 0; i < records.size();) {
        const IniRecord& r = records[i];
        if (r.kind != IniRecord::Section) {
            if (r.kind == IniRecord::Value && isRemoved(ValuePath(group, r))) keep[i] = false;
            ++i;
            continue;
        }
        group = SectionGroup(r);
        size_t next = i + 1;  // the next heading, or the end
        while (next < records.size() && records[next].kind != IniRecord::Section)
            ++next;
        if (!group.empty() && isRemoved(group)) {
            size_t last = i;  // the part's last value (or other line the settings class reads)
            for (size_t k = i + 1; k < next; ++k)
                if (records[k].kind == IniRecord::Value || records[k].kind == IniRecord::Other) last = k;
            while (last + 1 < next && records[last + 1].kind == IniRecord::Blank)
                ++last;
            std::fill(keep.begin() + static_cast<std::ptrdiff_t>(i),
                      keep.begin() + static_cast<std::ptrdiff_t>(last + 1), false);
            i = next;
            continue;
        }
        ++i;
    }

    std::string out(file.substr(0, start));
    for (size_t i = 0; i < records.size(); ++i)
        if (keep[i]) out.append(file.substr(records[i].begin, records[i].end - records[i].begin));
    return out;
}
