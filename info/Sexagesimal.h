// Hours or degrees split into whole units, minutes and seconds for the information pages.
//
// Two rules, and every row of a page names the one it follows:
//   RoundThenSplit  the value is first rounded to the printed precision of its last field, then
//                   split with carry, so a field never shows 60 (59.96 s at one decimal becomes
//                   the next minute, 0.0 s);
//   Truncate        each field is the whole part of what remains (rise and set times, catalogue
//                   declinations): 23.999999 h is 23h 59m 59s.
// The sign is taken apart first; the fields are of the absolute value.
#pragma once

enum class SexagesimalRule { RoundThenSplit, Truncate };

struct Sexagesimal {
    bool Negative = false;
    int Whole = 0;       // hours or degrees
    int Minutes = 0;     // 0..59
    double Seconds = 0;  // 0 <= s < 60, a multiple of 10^-decimals
};

// value in hours or degrees; decimals: the seconds' printed decimals (0..6).
Sexagesimal SplitSexagesimal(double value, int decimals, SexagesimalRule rule);

// Degrees and minutes only (no seconds field), the minutes with `decimals` decimals.
struct SexagesimalMinutes {
    bool Negative = false;
    int Whole = 0;
    double Minutes = 0;  // 0 <= m < 60
};
SexagesimalMinutes SplitDegreesMinutes(double value, int decimals, SexagesimalRule rule);
