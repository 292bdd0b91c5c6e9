// Numbers read from the fixed-column text of a user's catalogue and from symbol drawing texts.
//
// The conversions are those of the C library's atoi and atof in the "C" locale, written out so
// that neither the user's locale (a decimal comma) nor the library's extensions (hexadecimal,
// "inf", "nan") change what a catalogue line means:
// - an integer value skips leading white space, takes an optional sign and the decimal digits up
//   to the first other character ("12.7" gives 12);
// - a decimal value skips leading white space, takes an optional sign, digits with an optional
//   decimal point and an optional exponent, and stops at the first character that does not fit.
// Text without a number gives 0 in both.
#pragma once

#include <cstdint>
#include <string_view>

// White space as the "C" locale has it: blank, tab, line feed, vertical tab, form feed, return.
bool IsWhiteSpace(char c);
// True for a text that is empty or holds only white space.
bool IsBlankText(std::string_view text);
// The text without its trailing white space.
std::string_view TrimTrailingWhiteSpace(std::string_view text);

// Integer value; values beyond the int32 range saturate.
int32_t IntegerValue(std::string_view text);
// Decimal value; a value too large for a double gives +/- infinity, one too small 0.
double DecimalValue(std::string_view text);

// x + 0.5 truncated toward zero for x >= 0, x - 0.5 truncated toward zero otherwise. The result
// is returned as a double so that the caller can check the range of the integer it stores.
double RoundHalfAway(double x);
// True when x is finite and its integer part fits a 16-bit signed field.
bool FitsInt16(double x);
