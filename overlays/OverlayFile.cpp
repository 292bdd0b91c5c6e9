#include "OverlayFile.h"

#include <strings.h>
#include <cstdio>
#include <cstring>

namespace {
constexpr size_t kMaxLine = 1023;

std::string Trim(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::string();
    const size_t last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

std::string FileTitle(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}
}  // namespace

bool ReadOverlayTitle(const std::string& path, std::string& title) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    // Lines are read in pieces of at most 1023 characters, as the file format has always been read.
    char buffer[kMaxLine + 1];
    while (std::fgets(buffer, sizeof buffer, file)) {
        std::string line(buffer);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        const size_t start = line.find_first_not_of(" \t");
        const size_t end = start == std::string::npos ? std::string::npos : line.find_first_of(" \t", start);
        const std::string word = start == std::string::npos ? std::string() : line.substr(start, end - start);
        if (::strcasecmp(word.c_str(), "title") == 0)
            title = end == std::string::npos ? std::string() : Trim(line.substr(end));
        else
            title = FileTitle(path);
        break;
    }
    std::fclose(file);
    return true;
}
