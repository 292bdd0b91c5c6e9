/*
 * Orders names by splitting each into a first word and a following number. CompareTargetNames
 * compares the numbers when the words match and both numbers are positive, and otherwise falls
 * back to the whole names.
 */
#include "TargetCompare.h"

#include "NameCompare.h"

#include <climits>

namespace {

bool IsSeparator(char c) {
    return c == ' ' || c == '\t';
}

// The first word and the number that starts the rest (-1 without a rest); false without a word.
bool SplitName(std::string_view name, std::string_view& prefix, long long& number) {
    size_t start = 0;
    while (start < name.size() && IsSeparator(name[start]))
        ++start;
    if (start == name.size()) return false;
    size_t end = start;
    while (end < name.size() && !IsSeparator(name[end]))
        ++end;
    prefix = name.substr(start, end - start);
    number = -1;
    if (end == name.size()) return true;
    size_t i = end + 1;
    while (i < name.size() && IsSeparator(name[i]))
        ++i;
    bool negative = false;
    if (i < name.size() && (name[i] == '+' || name[i] == '-')) negative = name[i++] == '-';
    long long value = 0;
    // A number too large for the type stays at LLONG_MAX instead of overflowing. Reading stops at
    // the first non-digit, so "NGC 224A" gives 224 and "Orion Nebula" gives 0.
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i)
        value = value > (LLONG_MAX - 9) / 10 ? LLONG_MAX : value * 10 + (name[i] - '0');
    number = negative ? -value : value;
    return true;
}

}  // namespace

int CompareTargetNames(std::string_view a, std::string_view b) {
    std::string_view prefixA, prefixB;
    long long numberA = 0, numberB = 0;
    const bool wordA = SplitName(a, prefixA, numberA);
    const bool wordB = SplitName(b, prefixB, numberB);
    if (!wordA || !wordB) return wordA == wordB ? 0 : (wordA ? 1 : -1);
    // Whatever follows the digits is not compared here: "NGC 224A" and "NGC 224" count as equal.
    if (numberA > 0 && numberB > 0 && NamesEqualNoCase(prefixA, prefixB))
        return numberA < numberB ? -1 : (numberA > numberB ? 1 : 0);
    const int c = CompareNamesNoCase(a, b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
