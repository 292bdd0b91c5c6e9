// The IAU 1980 series of nutation, terms 2..106 in the theory's own order (Seidelmann 1982),
// compiled into the observer library. Term 1 (Omega alone) is built into NutationTerms.
//
// Record layout, nine int16 each:
//   [0..4] multipliers of M' (Moon's mean anomaly), M (Sun's mean anomaly), F (Moon's argument
//          of latitude), D (Moon's mean elongation), Omega (Moon's ascending node);
//          |M'| <= 3, |M| <= 2, |F| <= 4, |D| <= 4, |Omega| <= 2
//   [5]    coefficient of sin(argument) in longitude, 0.0001"
//   [6]    its rate, 0.00001" per Julian century
//   [7]    coefficient of cos(argument) in obliquity, 0.0001"
//   [8]    its rate, 0.00001" per Julian century
#pragma once

#include <cstdint>

inline constexpr int kNutationRecords = 105;
inline constexpr int kNutationFields = 9;

extern const int16_t kNutationTable[kNutationRecords * kNutationFields];
