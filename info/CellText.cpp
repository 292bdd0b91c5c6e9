#include "CellText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace {

// Appends `digits` (with its sign, if any) padded to `width`, in one piece.
void AppendPadded(std::string& out, const char* digits, size_t length, int width, bool zeroPad) {
    const size_t wanted = width > 0 ? static_cast<size_t>(width) : 0;
    if (length >= wanted) {
        out.append(digits, length);
        return;
    }
    const size_t fill = wanted - length;
    const bool sign = zeroPad && (digits[0] == '-' || digits[0] == '+');
    char padded[64];
    if (wanted > sizeof padded) {  // wider than any cell
        if (sign) out += digits[0];
        out.append(fill, zeroPad ? '0' : ' ');
        out.append(digits + (sign ? 1 : 0), length - (sign ? 1 : 0));
        return;
    }
    char* p = padded;
    if (sign) *p++ = digits[0];
    std::fill(p, p + fill, zeroPad ? '0' : ' ');
    p += fill;
    std::copy(digits + (sign ? 1 : 0), digits + length, p);
    out.append(padded, wanted);
}

}  // namespace

void AppendInteger(std::string& out, long long value, int width, bool zeroPad) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    AppendPadded(out, digits, static_cast<size_t>(result.ptr - digits), width, zeroPad);
}

void AppendFixed(std::string& out, double value, int precision, int width, bool zeroPad) {
    char digits[512];
    const auto result =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, precision);
    size_t length = 0;
    if (result.ec == std::errc()) {
        length = static_cast<size_t>(result.ptr - digits);
    } else {
        // Beyond the buffer (a value near the largest double with many decimals): printf itself.
        const int n = std::snprintf(digits, sizeof digits, "%.*f", precision, value);
        length = n < 0 ? 0 : std::min(static_cast<size_t>(n), sizeof digits - 1);
    }
    AppendPadded(out, digits, length, width, zeroPad && std::isfinite(value));
}
