#include "TableFile.h"

#include "BinaryReader.h"
#include "Utility.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace {

// The date format and a date text were held in 128-byte buffers.
constexpr size_t kMaxDateLength = 127;
constexpr int kFirstYear = -4712;
constexpr int kLastYear = 9999;
const char* const kMonthNames[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

char Upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// Whether the line starts with the keyword, without regard to case.
bool StartsWithNoCase(std::string_view line, std::string_view keyword) {
    if (line.size() < keyword.size()) return false;
    for (size_t i = 0; i < keyword.size(); ++i)
        if (Upper(line[i]) != Upper(keyword[i])) return false;
    return true;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && StartsWithNoCase(a, b);
}

std::string_view SkipBlanks(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    return text.substr(i);
}

// A decimal integer (optionally signed) at the start of the text; advances past it. False when
// there is none or it does not fit an int.
bool TakeInt(std::string_view& text, int& value) {
    text = SkipBlanks(text);
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') ++first;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end == first) return false;
    text = text.substr(static_cast<size_t>(end - text.data()));
    return true;
}

// A text and a blank; an empty text is a paragraph break, which takes the place of the blank
// that ended the text before it.
void AppendParagraphText(std::string& target, std::string_view value) {
    if (value.empty()) {
        if (!target.empty() && target.back() == ' ') target.pop_back();
        target += "\r\n\r\n";
    } else {
        target.append(value);
        target += ' ';
    }
}

// Reads a whole text file as bytes; false when it cannot be read.
bool ReadText(const std::string& path, std::string& text) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// A field's characters: "digits and blanks" as a number (blanks skipped); false for anything else.
bool DigitsAndBlanks(std::string_view field, int& value) {
    value = 0;
    for (const char c : field) {
        if (IsBlank(c)) continue;
        if (!IsDigit(c)) return false;
        if (value > 100000) return false;  // no field of a date is that long
        value = value * 10 + (c - '0');
    }
    return true;
}

// The year: blanks, an optional sign and at least one digit, blanks.
bool YearField(std::string_view field, int& value) {
    size_t first = 0, last = field.size();
    while (first < last && IsBlank(field[first]))
        ++first;
    while (last > first && IsBlank(field[last - 1]))
        --last;
    std::string_view core = field.substr(first, last - first);
    bool negative = false;
    if (!core.empty() && (core[0] == '+' || core[0] == '-')) {
        negative = core[0] == '-';
        core.remove_prefix(1);
    }
    if (core.empty() || core.size() > 6) return false;
    int n = 0;
    for (const char c : core) {
        if (!IsDigit(c)) return false;
        n = n * 10 + (c - '0');
    }
    value = negative ? -n : n;
    return value >= kFirstYear && value <= kLastYear;
}

}  // namespace

std::vector<std::string> SplitTableLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        const bool last = end == std::string_view::npos;
        if (last) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        if (last) break;
        start = end + 1;
    }
    return lines;
}

size_t ParseTableHeader(const std::vector<std::string>& lines, TableDefinition& table) {
    table = TableDefinition{};
    size_t i = 1;
    for (; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (EqualsNoCase(line, "END")) return i + 1;
        if (!line.empty() && line[0] == ';') continue;
        if (StartsWithNoCase(line, "TITLE")) {
            const std::string_view value = SkipBlanks(line.substr(5));
            if (!value.empty()) table.title = value;
        } else if (StartsWithNoCase(line, "COLUMN")) {
            std::string_view rest = line.substr(6);
            int start = 0, width = 0;
            if (!TakeInt(rest, start) || !TakeInt(rest, width)) continue;
            const std::string_view name = SkipBlanks(rest);
            if (start > 0 && width > 0 && !name.empty())
                table.columns.push_back({start - 1, width, std::string(name), std::string()});
        } else if (StartsWithNoCase(line, "COLHELP")) {
            if (!table.columns.empty())
                AppendParagraphText(table.columns.back().help, SkipBlanks(line.substr(7)));
        } else if (StartsWithNoCase(line, "DATE")) {
            std::string_view rest = line.substr(4);
            int position = 0;
            if (!TakeInt(rest, position) || position <= 0) continue;
            table.hasDate = true;
            table.datePosition = position - 1;
            table.dateFormat = SkipBlanks(rest);
        } else if (StartsWithNoCase(line, "TIMEBASE")) {
            const std::string_view value = SkipBlanks(line.substr(8));
            if (StartsWithNoCase(value, "UT"))
                table.timeBase = kTableUT;
            else if (StartsWithNoCase(value, "TDT"))
                table.timeBase = kTableTDT;
            else if (StartsWithNoCase(value, "LMT"))
                table.timeBase = kTableLMT;
        } else if (StartsWithNoCase(line, "SOURCE")) {
            AppendParagraphText(table.source, SkipBlanks(line.substr(6)));
        } else if (StartsWithNoCase(line, "FILENAME")) {
            table.fileName = SkipBlanks(line.substr(8));
        } else if (StartsWithNoCase(line, "OBJECT")) {
            table.object = SkipBlanks(line.substr(6));
        } else if (StartsWithNoCase(line, "FIELD")) {
            const std::string_view value = SkipBlanks(line.substr(5));
            double field = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), field);
            if (error == std::errc() && std::isfinite(field) && field > 0) table.field = field;
        }
    }
    return i;
}

void ParseTableText(std::string_view text, TableDefinition& table) {
    std::vector<std::string> lines = SplitTableLines(text);
    const size_t first = ParseTableHeader(lines, table);
    if (first < lines.size())
        table.rows.assign(std::make_move_iterator(lines.begin() + static_cast<std::ptrdiff_t>(first)),
                          std::make_move_iterator(lines.end()));
}

bool ResolveTableRowsFile(const std::string& tablePath, const std::string& name, std::string& path,
                          bool& refused) {
    path.clear();
    refused = false;
    std::string relative = name.size() > 1 && name[0] == '!' ? name.substr(1) : name;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    // No part may lead out of the folder it is looked up in.
    bool outside = relative.empty() || relative[0] == '/' || relative.find('\0') != std::string::npos ||
                   (relative.size() > 1 && relative[1] == ':');
    for (size_t start = 0; !outside && start <= relative.size();) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        if (relative.compare(start, end - start, "..") == 0) outside = true;
        start = end + 1;
    }
    if (outside) {
        refused = true;
        return false;
    }
    if (name.size() > 1 && name[0] == '!') return LocateDataFile(relative.c_str(), path);
    path = FolderOf(tablePath) + "/" + relative;
    return true;
}

bool ReadTableFile(const std::string& path, TableDefinition& table) {
    table = TableDefinition{};
    std::string text;
    if (!ReadText(path, text)) return false;
    ParseTableText(text, table);
    if (table.fileName.empty()) return true;
    table.rows.clear();
    std::string rowsPath, rowsText;
    bool refused = false;
    if (!ResolveTableRowsFile(path, table.fileName, rowsPath, refused)) {
        if (refused) table.refusedRowsFile = table.fileName;
        return true;
    }
    if (ReadText(rowsPath, rowsText)) table.rows = SplitTableLines(rowsText);
    return true;
}

bool TableTitleFromText(std::string_view text, std::string& title) {
    const std::vector<std::string> lines = SplitTableLines(text);
    if (lines.empty() || !StartsWithNoCase(lines[0], "TABLE")) return false;
    TableDefinition table;
    ParseTableHeader(lines, table);
    if (table.title.empty()) return false;
    title = table.title;
    return true;
}

bool ReadTableTitle(const std::string& path, std::string& title) {
    std::string text;
    return ReadText(path, text) && TableTitleFromText(text, title);
}

std::string TableCell(const std::string& row, const TableColumn& column) {
    if (column.start < 0 || column.width <= 0 || static_cast<size_t>(column.start) >= row.size())
        return std::string();
    std::string cell = row.substr(static_cast<size_t>(column.start), static_cast<size_t>(column.width));
    while (!cell.empty() && std::isspace(static_cast<unsigned char>(cell.back())))
        cell.pop_back();
    return cell;
}

bool MatchTableDate(const std::string& format, const std::string& text, TableDate& date) {
    if (format.size() > kMaxDateLength || text.size() > kMaxDateLength) return false;
    TableDate result;
    size_t i = 0;
    while (i < format.size()) {
        const char letter = format[i];
        size_t end = i;
        while (end < format.size() && format[end] == letter)
            ++end;
        if (letter != 'Y' && letter != 'M' && letter != 'D' && letter != 'h' && letter != 'm' &&
            letter != 's') {
            i = end;
            continue;
        }
        // The text's characters at the run's positions; beyond the text's end, blanks.
        std::string field(end - i, ' ');
        for (size_t k = i; k < end && k < text.size(); ++k)
            field[k - i] = text[k];
        switch (letter) {
            case 'Y':
                if (!YearField(field, result.year)) return false;
                break;
            case 'M':
                if (field.size() == 2) {
                    if (!DigitsAndBlanks(field, result.month) || result.month < 1 || result.month > 12)
                        return false;
                } else if (field.size() == 3) {
                    const auto* name = std::find_if(std::begin(kMonthNames), std::end(kMonthNames),
                                                    [&](const char* m) { return EqualsNoCase(field, m); });
                    if (name == std::end(kMonthNames)) return false;
                    result.month = static_cast<int>(name - std::begin(kMonthNames)) + 1;
                } else {
                    return false;
                }
                break;
            case 'D':
                if (!DigitsAndBlanks(field, result.day) || result.day > 31) return false;
                break;
            case 'h':
                if (!DigitsAndBlanks(field, result.hour) || result.hour > 23) return false;
                break;
            case 'm':
                if (!DigitsAndBlanks(field, result.minute) || result.minute > 59) return false;
                break;
            default:
                if (!DigitsAndBlanks(field, result.second) || result.second > 59) return false;
                break;
        }
        i = end;
    }
    date = result;
    return true;
}

std::string TablesFolder() {
    std::string path;
    GetDataFileName("Tables", path);
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return path;
}

std::vector<TableIndexEntry> ListTables() {
    namespace fs = std::filesystem;
    std::vector<TableIndexEntry> entries;
    std::error_code error;
    for (fs::directory_iterator it(TablesFolder(), error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        const std::string file = it->path().filename().string();
        if (file.size() <= 4 || !EqualsNoCase(std::string_view(file).substr(file.size() - 4), ".tbl"))
            continue;
        std::string title;
        if (ReadTableTitle(it->path().string(), title)) entries.push_back({title, it->path().string()});
    }
    std::sort(entries.begin(), entries.end(), [](const TableIndexEntry& a, const TableIndexEntry& b) {
        return a.title != b.title ? a.title < b.title : a.path < b.path;
    });
    return entries;
}
