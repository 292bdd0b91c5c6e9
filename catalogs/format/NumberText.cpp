#include "NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsBlankText(std::string_view text) {
    for (char c : text)
        if (!IsWhiteSpace(c)) return false;
    return true;
}

std::string_view TrimTrailingWhiteSpace(std::string_view text) {
    while (!text.empty() && IsWhiteSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Skips leading white space and an optional sign; returns the position after them.
size_t SkipSpaceAndSign(std::string_view text, bool& negative) {
    size_t i = 0;
    while (i < text.size() && IsWhiteSpace(text[i]))
        ++i;
    negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    return i;
}

}  // namespace

int32_t IntegerValue(std::string_view text) {
    bool negative = false;
    size_t i = SkipSpaceAndSign(text, negative);
    int64_t value = 0;
    constexpr int64_t kLimit = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > kLimit) value = kLimit;  // saturate; more digits cannot bring it back
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max()) value = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

double DecimalValue(std::string_view text) {
    bool negative = false;
    const size_t start = SkipSpaceAndSign(text, negative);
    size_t i = start;
    size_t digits = 0;
    while (i < text.size() && IsDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0) return 0.0;
    // The exponent belongs to the number only when at least one digit follows "e" and its sign.
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            negativeExponent = text[j] == '-';
            ++j;
        }
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j]))
                ++j;
            i = j;
        } else {
            negativeExponent = false;
        }
    }
    double value = 0.0;
    const auto [end, ec] =
        std::from_chars(text.data() + start, text.data() + i, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range)
        value = negativeExponent ? 0.0 : std::numeric_limits<double>::infinity();
    else if (ec != std::errc())
        value = 0.0;
    return negative ? -value : value;
}

double RoundHalfAway(double x) {
    return x >= 0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5);
}

bool FitsInt16(double x) {
    if (!std::isfinite(x)) return false;
    const double t = std::trunc(x);
    return t >= std::numeric_limits<int16_t>::min() && t <= std::numeric_limits<int16_t>::max();
}
