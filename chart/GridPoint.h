// The point records of the coordinate grids (the sky chart's four grids and the world map's
// latitude and longitude grid): one array of plane points per line set or label set, and its
// pixel copy.
//
// For a line point the code is the pen operation (kPenMove, kPenDraw). For a label point it is
// kind << 16 | (value & 0xFFFF): the label's kind above, its value (a signed 16-bit number) below.
#pragma once

#include <cstdint>

inline constexpr int32_t kPenMove = 0;
inline constexpr int32_t kPenDraw = 1;

struct GridPlanePoint {
    int32_t code = 0;
    double x = 0;  // plane coordinates
    double y = 0;
};

struct GridScreenPoint {
    int32_t code = 0;
    double x = 0;  // plane coordinates, kept for a new pixel position after a scroll or zoom
    double y = 0;
    int32_t px = 0;  // device pixel
    int32_t py = 0;
};

inline constexpr int32_t GridLabelCode(int kind, int value) {
    return static_cast<int32_t>(static_cast<uint32_t>(kind) << 16 | (static_cast<uint32_t>(value) & 0xFFFFu));
}
inline constexpr int GridLabelKind(int32_t code) {
    return static_cast<int>(static_cast<uint32_t>(code) >> 16);
}
inline constexpr int GridLabelValue(int32_t code) {
    return static_cast<int16_t>(static_cast<uint32_t>(code) & 0xFFFFu);
}
