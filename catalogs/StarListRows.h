// The rows that the star layer fills for the lists of the stars visible on the chart (all stars,
// double stars, variable stars) and for the tooltip of a variable star. Each row names its star by
// its StarObjectId (StarCatalog.h). Texts are Windows-1252; the designation holds at most 31
// characters, the variability type at most 9.
#pragma once

#include <cstdint>
#include <string>

struct StarListRow {
    std::string Designation;
    int32_t ObjectId = 0;
    int64_t Tycho2Id = 0;       // 0 when not a Tycho-2 star or named as a variable
    uint8_t Constellation = 0;  // 0..87
    uint8_t HasBayer = 0;
    uint8_t BayerLetter = 0;  // 0..23
    uint8_t Flamsteed = 255;  // 255 = none
    uint8_t Double = 0;
    uint8_t Variable = 0;
    float Magnitude = 0;
};

struct DoubleStarListRow {
    std::string Designation;
    int32_t ObjectId = 0;
    int64_t Tycho2Id = 0;
    uint8_t Constellation = 0;
    uint8_t HasBayer = 0;
    uint8_t BayerLetter = 0;
    uint8_t Flamsteed = 255;
    float Magnitude = 0;
};

// Also the row of the variable-star list.
struct VariableStarSummary {
    std::string Designation;
    int32_t ObjectId = 0;
    uint8_t Constellation = 0;  // of the GCVS designation, 1..88
    uint8_t HasBayer = 0;
    uint8_t BayerLetter = 0;
    uint8_t BayerSuperscript = 0;
    std::string VariabilityType;  // empty when unknown
    uint8_t Flamsteed = 255;      // 255 = none
    float MaxMagnitude = 9999;    // 9999 = unknown
    float MinMagnitude = 9999;    // 9999 = unknown
};

inline constexpr size_t kListDesignationLength = 31;
inline constexpr float kUnknownMagnitude = 9999;
