// Reading the text of element files (not part of the public interface): lines of at most 255
// characters without their line end, and numbers scanned from a line the way "%hd %lf ..." scans
// them, in the C locale whatever the user's; and the steps the two catalogues' own text files
// share: a file of record lines read whole with its summary, and written whole.
#pragma once

#include "BinaryWriter.h"
#include "ElementFiles.h"

#include <charconv>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace elementtext {

inline constexpr size_t kMaxLineLength = 255;

// Calls fn(line) for every line of the bytes (without "\n" or "\r\n", cut to 255 characters)
// until fn returns false.
template <typename Fn>
void ForEachLine(std::span<const uint8_t> bytes, Fn fn) {
    const char* p = reinterpret_cast<const char*>(bytes.data());
    const char* end = p + bytes.size();
    while (p < end) {
        const char* eol = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        const char* stop = eol ? eol : end;
        std::string_view line(p, static_cast<size_t>(stop - p));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > kMaxLineLength) line = line.substr(0, kMaxLineLength);
        if (!fn(line)) return;
        p = eol ? eol + 1 : end;
    }
}

// The text without its trailing blanks (and, for fields cut out of fixed columns, leading ones).
inline std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\0'))
        s.remove_suffix(1);
    return s;
}
inline std::string_view Trim(std::string_view s) {
    s = TrimRight(s);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    return s;
}

// The columns [from, from + count) of a line, as much of them as it has.
inline std::string_view Columns(std::string_view line, size_t from, size_t count) {
    if (from >= line.size()) return {};
    return line.substr(from, count);
}

// Numbers one after another, separated by white space, as sscanf reads them: each conversion skips
// blanks, takes the longest number it can and leaves the rest for the next.
class CFieldScanner {
public:
    explicit CFieldScanner(std::string_view text) : m_p(text.data()), m_end(text.data() + text.size()) {}

    bool Int16(int16_t& value) {
        long v = 0;
        if (!Integer(v) || v < INT16_MIN || v > INT16_MAX) return false;
        value = static_cast<int16_t>(v);
        return true;
    }
    bool Integer(long& value) {
        SkipBlanks();
        const char* p = SkipPlus();
        auto [next, ec] = std::from_chars(p, m_end, value);
        if (ec != std::errc()) return false;
        m_p = next;
        return true;
    }
    bool Double(double& value) {
        SkipBlanks();
        const char* p = SkipPlus();
        auto [next, ec] = std::from_chars(p, m_end, value);
        if (ec != std::errc()) return false;
        m_p = next;
        return true;
    }
    // One character, blanks included ("%c").
    bool Char(char& c) {
        if (m_p >= m_end) return false;
        c = *m_p++;
        return true;
    }

private:
    void SkipBlanks() {
        while (m_p < m_end &&
               (*m_p == ' ' || *m_p == '\t' || *m_p == '\r' || *m_p == '\n' || *m_p == '\f' || *m_p == '\v'))
            ++m_p;
    }
    // A leading '+' as sscanf takes it, when a digit or point follows.
    const char* SkipPlus() const {
        if (m_p + 1 < m_end && *m_p == '+' && ((m_p[1] >= '0' && m_p[1] <= '9') || m_p[1] == '.'))
            return m_p + 1;
        return m_p;
    }

    const char* m_p;
    const char* m_end;
};

// A whole fixed-column field as one number ("atoi"/"atof" of the field, but the field must hold
// one): leading and trailing blanks allowed, nothing else after the number.
inline bool FieldInteger(std::string_view field, long& value) {
    field = Trim(field);
    if (field.empty()) return false;
    if (field.front() == '+') field.remove_prefix(1);
    auto [next, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    return ec == std::errc() && next == field.data() + field.size();
}
inline bool FieldDouble(std::string_view field, double& value) {
    field = Trim(field);
    if (field.empty()) return false;
    if (field.front() == '+') field.remove_prefix(1);
    auto [next, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    return ec == std::errc() && next == field.data() + field.size();
}

// The lines of a catalogue of record lines (asteroid.cat, comet.cat): every line but ';' comments
// and blank ones is given to parse(line, record); a record it reads is counted and handed to
// take(record), which says whether to read on. The lines of each kind are counted in counts.
template <typename Record, typename Parse, typename Take>
void TakeRecordLines(std::span<const uint8_t> bytes, ElementFileSummary& counts, Parse parse, Take take) {
    ForEachLine(bytes, [&](std::string_view line) {
        if (!line.empty() && line.front() == ';') {
            ++counts.comments;
            return true;
        }
        if (Trim(line).empty()) {
            ++counts.blank;
            return true;
        }
        Record record;
        if (!parse(line, record)) {
            ++counts.foreign;
            return true;
        }
        ++counts.records;
        return take(record);
    });
}

// The same for the catalogue at path; records is emptied first. The catalogue is read from the
// file that holds it this run: a new file beside path when the user's changes went there earlier
// in the run (ReadUserList); the summary's load names the file read. False when the file was not
// read (the summary's load says why).
template <typename Record, typename Parse, typename Take>
bool ReadRecordLines(const std::string& path, std::vector<Record>& records, ElementFileSummary* summary,
                     Parse parse, Take take) {
    records.clear();
    ElementFileSummary counts;
    std::vector<uint8_t> bytes;
    counts.load = ReadUserList(path, bytes);
    if (!counts.load.Read()) {
        if (summary) *summary = counts;
        return false;
    }
    TakeRecordLines<Record>(bytes, counts, parse, take);
    if (summary) *summary = counts;
    return true;
}

// Writes every record as the line format(record) gives, atomically; false with a reason when it
// failed (the file is then as it was). error says too, after a save, whether the system could not
// confirm it.
template <typename Record, typename Format>
bool WriteRecordLines(const std::string& path, const std::vector<Record>& records, size_t lineLength,
                      Format format, FileSaveError* error) {
    std::string text;
    text.reserve(records.size() * lineLength);
    for (const Record& r : records)
        text += format(r);
    return SaveFileAtomically(path, std::string_view(text), error);
}

}  // namespace elementtext
