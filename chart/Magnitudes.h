// Magnitudes in files and records are 16-bit integers in hundredths of a magnitude; this value
// stands for "no magnitude" in every catalogue, record and display list.
#pragma once

#include <cstdint>

inline constexpr int16_t kNoMagnitude = 9999;
