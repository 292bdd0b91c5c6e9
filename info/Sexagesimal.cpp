/*
 * Both splitters turn the absolute value into one 64-bit count of units of the last printed digit
 * and take the fields from it by division and remainder, so a carry reaches the higher fields by
 * itself. The rule matters only where that count is formed.
 */
#include "Sexagesimal.h"

#include <cmath>
#include <cstdint>

namespace {

// The product is exact for the 0..6 that ClampDecimals lets through.
double PowerOfTen(int decimals) {
    double p = 1;
    for (int i = 0; i < decimals; ++i)
        p *= 10;
    return p;
}

// 10.1 h is 36359.99999... s in binary: a truncation must not lose the whole second to that.
constexpr double kTruncateGuard = 1e-6;

int ClampDecimals(int decimals) {
    return decimals < 0 ? 0 : (decimals > 6 ? 6 : decimals);
}

}  // namespace

Sexagesimal SplitSexagesimal(double value, int decimals, SexagesimalRule rule) {
    Sexagesimal out;
    // A NaN or an infinity gives zero fields, since converting it to an integer is undefined.
    if (!std::isfinite(value)) return out;
    decimals = ClampDecimals(decimals);
    // Kept apart because -0.5 has Whole 0, which cannot carry a sign.
    out.Negative = value < 0;
    const double a = std::fabs(value);
    const double scale = PowerOfTen(decimals);
    // Work in whole units of the last printed digit, so the carry is exact.
    const double units = a * 3600.0 * scale;
    // 59.96 s at one decimal is 599.6 units: rounding gives 600, so 1 min 0.0 s; truncation gives
    // 599, so 59.9 s.
    const int64_t total =
        static_cast<int64_t>(rule == SexagesimalRule::RoundThenSplit ? std::floor(units + 0.5)
                                                                     : std::floor(units + kTruncateGuard));
    const int64_t perMinute = static_cast<int64_t>(60 * scale);
    const int64_t perWhole = 60 * perMinute;
    out.Whole = static_cast<int>(total / perWhole);
    out.Minutes = static_cast<int>((total % perWhole) / perMinute);
    out.Seconds = static_cast<double>(total % perMinute) / scale;
    return out;
}

SexagesimalMinutes SplitDegreesMinutes(double value, int decimals, SexagesimalRule rule) {
    SexagesimalMinutes out;
    if (!std::isfinite(value)) return out;
    decimals = ClampDecimals(decimals);
    out.Negative = value < 0;
    const double scale = PowerOfTen(decimals);
    const double units = std::fabs(value) * 60.0 * scale;
    // 12.9999 degrees at 0 decimals is 779.994 units: rounded 780, so 13 and 0; truncated 779, so
    // 12 and 59.
    const int64_t total =
        static_cast<int64_t>(rule == SexagesimalRule::RoundThenSplit ? std::floor(units + 0.5)
                                                                     : std::floor(units + kTruncateGuard));
    const int64_t perWhole = static_cast<int64_t>(60 * scale);
    out.Whole = static_cast<int>(total / perWhole);
    out.Minutes = static_cast<double>(total % perWhole) / scale;
    return out;
}
