// The catalogues' own designation tables, compiled in: the 88 constellation abbreviations and
// Latin genitives (string resources 2144 + index and 224 + index, index 0..87 in the alphabetical
// order of the Latin names: 0 Andromeda, 19 Cepheus, 83 Ursa Minor, 87 Vulpecula), the 24 Greek
// letter names and the 334 letter names of variable stars in the GCVS naming sequence.
#pragma once

#include "StringTable.h"

#include <array>
#include <span>
#include <string>

constexpr int kConstellationCount = 88;
constexpr int kGenitiveStringBase = 224;
constexpr int kAbbreviationStringBase = 2144;
constexpr int kGreekLetterCount = 24;
constexpr int kStarLetterCount = 334;

// The catalogues' string table (sorted by id), for AddStringTable at start-up.
std::span<const StringResource> CatalogStringTable();

// "And" .. "Vul" for index 0..87; empty text outside.
const char* ConstellationAbbreviation(int index);
// "Andromedae" .. "Vulpeculae" for index 0..87; empty text outside.
const char* ConstellationGenitive(int index);
// The constellation whose abbreviation, or else whose genitive, equals the text without regard
// to case; -1 when none does.
int FindConstellation(const std::string& text);

// "alpha" .. "omega" by Bayer letter index 0..23.
extern const std::array<const char*, kGreekLetterCount> GreekLetterNames;
// "R", "S" .. "Z", "RR" .. "ZZ", "AA" .. "QZ": the GCVS number code of a letter name is its
// position here plus one (R = 1, RR = 10, QZ = 334).
extern const std::array<const char*, kStarLetterCount> StarLetterTable;
