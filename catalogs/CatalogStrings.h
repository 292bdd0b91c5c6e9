// The catalogues' own designation tables, compiled in: the 24 Greek letter names and the 334
// letter names of variable stars in the GCVS naming sequence. The constellation abbreviations
// and genitives (string resources 2144 + index and 224 + index) are the chart core's
// (ChartCoreStrings.h).
#pragma once

#include "ChartCoreStrings.h"

#include <array>
#include <span>
#include <string>

constexpr int kGreekLetterCount = 24;
constexpr int kStarLetterCount = 334;

// The constellation whose abbreviation, or else whose genitive, equals the text without regard
// to case; -1 when none does.
int FindConstellation(const std::string& text);

// "alpha" .. "omega" by Bayer letter index 0..23.
extern const std::array<const char*, kGreekLetterCount> GreekLetterNames;
// "R", "S" .. "Z", "RR" .. "ZZ", "AA" .. "QZ": the GCVS number code of a letter name is its
// position here plus one (R = 1, RR = 10, QZ = 334).
extern const std::array<const char*, kStarLetterCount> StarLetterTable;
