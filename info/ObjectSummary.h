// A short summary of a named object, as the observing log takes it: where it is and how bright.
// Filled by the chart's lookups of stars, deep-sky and catalogue objects, bodies, comets and
// asteroids.
#pragma once

#include <cstdint>
#include <string>

struct ObjectSummary {
    std::string Name;      // Windows-1252
    int16_t Type = 9999;   // ObjectType
    double RA = 0;         // radians, of date
    double Dec = 0;        // radians
    int Magnitude = 9999;  // x 100; 9999 unknown
};
