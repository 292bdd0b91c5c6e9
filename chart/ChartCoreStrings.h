// The numbered strings that the chart core and the catalogues look up: the constellation
// genitives (224 + index) and abbreviations (2144 + index), index 0..87 in the alphabetical order
// of the Latin names (0 Andromeda, 19 Cepheus, 83 Ursa Minor, 87 Vulpecula). Programs add the
// table at start-up, tests in their fixtures.
#pragma once

#include "StringTable.h"

#include <span>

constexpr int kConstellationCount = 88;
constexpr int kGenitiveStringBase = 224;
constexpr int kAbbreviationStringBase = 2144;

std::span<const StringResource> ChartCoreStringTable();
// "And" .. "Vul" for index 0..87; empty text outside.
const char* ConstellationAbbreviation(int index);
// "Andromedae" .. "Vulpeculae" for index 0..87; empty text outside.
const char* ConstellationGenitive(int index);
