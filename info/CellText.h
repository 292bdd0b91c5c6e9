// The few printf forms the report cells use, appended to a text without a format parser: a long
// report or ephemeris formats hundreds of thousands of cells, and parsing the format string is
// most of what each one costs. Each gives exactly what snprintf gives in the C locale.
#pragma once

#include <string>

// "%*lld" or, with zeroPad, "%0*lld": a decimal integer of at least `width` characters, blanks
// before it or zeros after its sign.
void AppendInteger(std::string& out, long long value, int width = 0, bool zeroPad = false);

// "%*.*f" or, with zeroPad, "%0*.*f": fixed notation with `precision` decimals (rounded as
// printf rounds the exact binary value), at least `width` characters; "nan", "inf" and their
// signed forms are padded with blanks only.
void AppendFixed(std::string& out, double value, int precision, int width = 0, bool zeroPad = false);
