// Shared helpers of the theory tests: the shipped data files, angles between vectors, and the
// reference tables made from DE405 and the full ELP 2000-82B series.
#pragma once

#include <cmath>
#include <string>

#include "PlanetaryTheories.h"
#include "TestEnvironment.h"
#include "Utility.h"

namespace theorytest {

constexpr double kArcsecPerRad = 206264.80624709636;
constexpr double kAuKm = 149597870.691;  // DE405

// Points the data root at the files the project ships (data/root) and loads both theories.
inline void UseShippedData() {
    UnloadEphem96();
    UnloadVSOP87();
    StoreDataRoot((SourceRoot() + "/data/root").c_str());
    LoadVSOP87();
    LoadEphem96();
}

inline double Norm(const double v[3]) {
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

inline double Distance(const double a[3], const double b[3]) {
    const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return Norm(d);
}

// Angle between two vectors, arcseconds (atan2 of cross and dot: exact at small angles).
inline double AngleArcsec(const double a[3], const double b[3]) {
    const double c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    return std::atan2(Norm(c), dot) * kArcsecPerRad;
}

}  // namespace theorytest
