// Files as bytes, for the tests of how settings files are saved, kept and found damaged.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

// The whole of the file at path; empty when it cannot be read.
inline std::string WholeFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// count stray bytes as a damaged disk leaves them: a pseudo-random run fixed by seed (xorshift),
// with a NUL every 50 bytes, so that every run gets the same bytes.
inline std::string StrayBytes(uint32_t seed, size_t count) {
    uint32_t state = seed != 0 ? seed : 2463534242u;
    std::string bytes;
    for (size_t i = 0; i < count; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        bytes += i % 50 == 49 ? '\0' : static_cast<char>(state & 0xFF);
    }
    return bytes;
}

// A settings file damaged on disk: the readable settings given, then 3,000 stray bytes (a fixed
// pseudo-random run, the same in every run).
inline std::string DamagedSettingsText(std::string readable) {
    uint32_t state = 2463534242u;
    for (int i = 0; i < 3000; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        readable += static_cast<char>(state & 0xFF);
    }
    return readable;
}

// A line that is not UTF-8 and opens a quote it never closes: read as it stands, the quote runs
// on over every line after it.
inline const std::string kBrokenQuoteLine = "Comment=\"\xC3\x28 \xFF\xFE seeing 3/5, transparency";

// Where damage goes into a settings text: before the first line, before line `line` (0-based),
// or at the end when the text has fewer lines. The damage is put in as whole lines of its own.
inline std::string WithDamageBeforeLine(const std::string& text, size_t line, const std::string& damage) {
    size_t at = 0;
    for (size_t n = 0; n < line && at < text.size(); ++n) {
        const size_t end = text.find('\n', at);
        at = end == std::string::npos ? text.size() : end + 1;
    }
    std::string out = text.substr(0, at);
    if (!out.empty() && out.back() != '\n') out += '\n';
    return out + damage + '\n' + text.substr(at);
}
