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
