// A short summary of a named object: where it is, how bright and how large, and when it rises,
// transits and sets. The caller sets Name and Type (and may keep four words of its own in
// CallerWords, which no lookup writes); the summary lookups of the object-name resolver fill the
// rest and leave the record untouched when the object is not found.
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct ObjectSummary {
    std::string Name;     // Windows-1252; files keep at most 31 characters of it
    int16_t Type = 9999;  // ObjectType
    std::array<int16_t, 4> CallerWords{};
    double RA = 0;                                   // apparent right ascension of date, radians
    double Dec = 0;                                  // radians
    int16_t Constellation = -1;                      // 0..87, -1 none
    int16_t Magnitude = 9999;                        // x 100; 9999 unknown
    int32_t MajorSize = 0;                           // arcseconds; 0 unknown
    int32_t MinorSize = 0;                           // arcseconds; 0 unknown
    int16_t SurfaceBrightness = 9999;                // x 100 magnitudes per square arcminute; 9999 none
    double Rise = -999, Transit = -999, Set = -999;  // hours of the local day, -999 no event
};
