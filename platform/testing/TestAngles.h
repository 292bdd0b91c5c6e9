// Pi and one degree in radians, as the tests write their angles. One definition for every test
// file, so that files compiled together in one unity batch do not each bring their own.
#pragma once

#include <numbers>

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kDeg = std::numbers::pi / 180;
