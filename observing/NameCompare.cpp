/*
 * Folds and compares names byte by byte without copying them, stopping at the first difference; on
 * a tie the shorter name sorts first.
 */
#include "NameCompare.h"

#include <algorithm>

unsigned char FoldNameByte(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + ('a' - 'A'));
    // 0xC9 becomes 0xE9; 0xD7 is left out since adding 0x20 would make it the division sign 0xF7.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);
    return c;
}

int CompareNamesNoCase(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const int ca = FoldNameByte(static_cast<unsigned char>(a[i]));
        const int cb = FoldNameByte(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca - cb;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}
