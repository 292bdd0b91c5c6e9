// Where an information or report window stands: the normal-position rectangle kept under the
// profile section "WindowPos", one key per window class, written "%1d %1d %1d %1d" (left, top,
// right, bottom) when the window closes and read back when it opens.
#pragma once

#include <string>
#include <string_view>

struct WindowRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

inline constexpr const char* kWindowPosSection = "WindowPos";

// "%1d %1d %1d %1d".
std::string FormatWindowPos(const WindowRect& rect);
// Exactly four integers separated by blanks (blanks around them allowed), with right > left and
// bottom > top; false for anything else (empty, three or five numbers, letters, fractions,
// numbers beyond the int range), and the rectangle is then left unchanged.
bool ParseWindowPos(std::string_view text, WindowRect& rect);

// The stored rectangle of a window class; false when the key is missing or not a rectangle.
bool ReadWindowPos(const std::string& key, WindowRect& rect);
bool WriteWindowPos(const std::string& key, const WindowRect& rect);
