#include "WindowPlacement.h"

#include "Profile.h"

#include <cctype>
#include <climits>
#include <cstdio>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// An optionally signed decimal integer at text[i]; advances i past it.
bool ReadInt(std::string_view text, size_t& i, int& value) {
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long n = 0;
    const size_t start = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        n = n * 10 + (text[i] - '0');
        if (n > static_cast<long long>(INT_MAX) + 1) return false;
        ++i;
    }
    if (i == start) return false;
    if (negative) n = -n;
    if (n < INT_MIN || n > INT_MAX) return false;
    value = static_cast<int>(n);
    return true;
}

}  // namespace

std::string FormatWindowPos(const WindowRect& rect) {
    char text[64];
    std::snprintf(text, sizeof text, "%1d %1d %1d %1d", rect.left, rect.top, rect.right, rect.bottom);
    return text;
}

bool ParseWindowPos(std::string_view text, WindowRect& rect) {
    int v[4];
    size_t i = 0;
    for (int k = 0; k < 4; ++k) {
        const size_t before = i;
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        // Numbers must be separated by blanks: "1 2 3-4" is not four numbers.
        if (k > 0 && i == before) return false;
        if (!ReadInt(text, i, v[k])) return false;
    }
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    if (i != text.size()) return false;
    if (v[2] <= v[0] || v[3] <= v[1]) return false;
    rect = {v[0], v[1], v[2], v[3]};
    return true;
}

bool ReadWindowPos(const std::string& key, WindowRect& rect) {
    return ParseWindowPos(GetProfileString(kWindowPosSection, key), rect);
}

bool WriteWindowPos(const std::string& key, const WindowRect& rect) {
    return WriteProfileString(kWindowPosSection, key, FormatWindowPos(rect));
}
