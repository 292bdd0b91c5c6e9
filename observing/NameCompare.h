// The one case-insensitive order of object names, used wherever names are sorted, searched or
// compared without regard to case (the observing log's name order, target-list duplicates).
//
// Names are the stored Windows-1252 bytes. Letters fold to lower case byte by byte: ASCII A-Z and
// the Latin-1 capitals 0xC0-0xDE (but the multiplication sign 0xD7); the folded bytes are then
// compared as unsigned values. Sorting and searching must use the same order, or a binary search
// misses names the sort placed elsewhere.
#pragma once

#include <string_view>

// The byte folded to lower case.
unsigned char FoldNameByte(unsigned char c);
// <0, 0 or >0 as a sorts before, equal to or after b without regard to case.
int CompareNamesNoCase(std::string_view a, std::string_view b);
inline bool NamesEqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareNamesNoCase(a, b) == 0;
}
