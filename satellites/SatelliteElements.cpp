#include "SatelliteElements.h"

#include "SatelliteConstants.h"
#include "SatelliteMath.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

// Columns read from a TLE (counted from 1, inclusive):
//
//   line 1   3-7    catalogue number                      integer
//   line 1  10-17   international designator              the 8 characters as they stand
//   line 1  19-20   epoch year, two digits                number
//   line 1  21-32   epoch day of year with fraction       number; epoch = year x 1000 + day
//   line 1  54-59   B* mantissa with its sign             number x 1e-5
//   line 1  60-61   B* exponent with its sign             integer e; B* = mantissa x 1e-5 x 10^e
//   line 1  65-68   element set number                    integer
//   line 2   9-16   inclination, degrees
//   line 2  18-25   right ascension of the node, degrees
//   line 2  27-33   eccentricity, implied leading decimal point (x 1e-7)
//   line 2  35-42   argument of perigee, degrees
//   line 2  44-51   mean anomaly, degrees
//   line 2  53-63   mean motion, revolutions per day (x 2 pi / 1440 -> rad/min)
//
// A field is read as a decimal number the way the C library reads one: leading blanks skipped,
// reading stops at the first character that cannot continue the number, nothing readable gives 0.

namespace {

// What reading one field found.
struct FieldValue {
    double value = 0;
    bool readable = false;  // some digits formed a number
    bool clean = false;     // readable, and nothing but blanks follows the number
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The characters of columns first..last (1-based, inclusive); empty past the end of the line.
std::string Columns(const std::string& line, size_t first, size_t last) {
    if (first - 1 >= line.size()) return std::string();
    return line.substr(first - 1, last - first + 1);
}

// Reads a decimal number (sign, digits, optional fraction, optional exponent when `real`) from
// the start of the field after leading blanks. Hexadecimal, infinities and NaN are not numbers.
FieldValue ReadNumber(const std::string& field, bool real) {
    FieldValue out;
    size_t i = 0;
    while (i < field.size() && IsBlank(field[i]))
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
        negative = field[i] == '-';
        ++i;
    }
    const size_t digitsStart = i;
    size_t digits = 0;
    while (i < field.size() && IsDigit(field[i]))
        ++i, ++digits;
    if (real && i < field.size() && field[i] == '.') {
        ++i;
        while (i < field.size() && IsDigit(field[i]))
            ++i, ++digits;
    }
    if (digits == 0) return out;  // nothing readable: 0
    if (real && i < field.size() && (field[i] == 'e' || field[i] == 'E')) {
        size_t j = i + 1;
        if (j < field.size() && (field[j] == '+' || field[j] == '-')) ++j;
        if (j < field.size() && IsDigit(field[j])) {
            while (j < field.size() && IsDigit(field[j]))
                ++j;
            i = j;
        }
    }
    const char* first = field.data() + digitsStart;
    const char* last = field.data() + i;
    double magnitude = 0;
    const auto result = std::from_chars(first, last, magnitude, std::chars_format::general);
    if (result.ec != std::errc() || !std::isfinite(magnitude)) return out;  // out of range
    out.value = negative ? -magnitude : magnitude;
    out.readable = true;
    size_t rest = i;
    while (rest < field.size() && IsBlank(field[rest]))
        ++rest;
    out.clean = rest == field.size();
    return out;
}

std::string TrimRight(const std::string& s) {
    size_t end = s.size();
    while (end > 0 && IsBlank(s[end - 1]))
        --end;
    return s.substr(0, end);
}

// Removes the carriage return of a CR LF line ending, as a text-mode read does.
void StripCarriageReturn(std::string& line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
}

// 10 to the power n for a small integer n (by repeated squaring; the reciprocal for negative n).
double PowerOfTen(int n) {
    double result = 1.0, base = 10.0;
    unsigned k = n < 0 ? static_cast<unsigned>(-static_cast<long>(n)) : static_cast<unsigned>(n);
    while (k != 0) {
        if (k & 1u) result *= base;
        base *= base;
        k >>= 1;
    }
    return n < 0 ? 1.0 / result : result;
}

}  // namespace

double JulianDateOfYear(int year) {
    // Meeus ch. 7 for 0 January of a Gregorian year, in whole-number arithmetic for the day
    // count and the century correction.
    const long y = static_cast<long>(year) - 1;
    const long b = y / 100;
    const long days = static_cast<long>(365.25 * static_cast<double>(y));
    return static_cast<double>(days + 428 + (2 - b + b / 4)) + 1720994.5;
}

double EpochJulianDate(double epoch) {
    // Two-digit years only: outside them (NaN included) the epoch names no date.
    if (!(epoch >= 0.0 && epoch < 100000.0)) return std::numeric_limits<double>::quiet_NaN();
    const int yy = static_cast<int>(epoch / 1000.0);
    const double day = epoch - 1000.0 * yy;
    const int year = yy > 56 ? 1900 + yy : 2000 + yy;
    return JulianDateOfYear(year) + day;
}

SatelliteElements ParseTle(const std::string& nameLine, const std::string& line1, const std::string& line2) {
    SatelliteElements sat;
    sat.name = TrimRight(nameLine);
    if (sat.name.size() == 37) sat.name.resize(14);

    bool parsed = true;  // every field the model needs held a clean number
    auto real = [&](const std::string& line, size_t first, size_t last, bool required) {
        const FieldValue f = ReadNumber(Columns(line, first, last), true);
        if (required ? !f.clean : (f.readable && !f.clean)) parsed = false;
        return f.value;
    };
    auto integer = [&](const std::string& line, size_t first, size_t last, bool required) {
        const FieldValue f = ReadNumber(Columns(line, first, last), false);
        if (required ? !f.clean : (f.readable && !f.clean)) parsed = false;
        return static_cast<int>(f.value);  // at most two digits and a sign here
    };

    // Line 1. The catalogue and element set numbers are labels only and never make a set unusable.
    {
        const FieldValue f = ReadNumber(Columns(line1, 3, 7), false);
        sat.catalogNumber = static_cast<int32_t>(f.value);
    }
    const std::string designator = Columns(line1, 10, 17);
    std::memcpy(sat.intlDesignator, designator.data(), designator.size());
    sat.intlDesignator[designator.size()] = '\0';
    // The epoch must be one the format can write: a two-digit year and a day of the year (with
    // fraction) below 367; "1E300" reads as a number but is no day. Outside, the field counts as
    // unreadable (0).
    double year = real(line1, 19, 20, true);
    double day = real(line1, 21, 32, true);
    if (!(year >= 0.0 && year < 100.0)) {
        year = 0.0;
        parsed = false;
    }
    if (!(day >= 0.0 && day < 367.0)) {
        day = 0.0;
        parsed = false;
    }
    sat.epoch = year * 1000.0 + day;
    // A blank B* reads as no drag; a B* that holds something else than a number does not parse.
    const double mantissa = real(line1, 54, 59, false) * 1e-5;
    const int exponent = integer(line1, 60, 61, false);
    sat.bstar = mantissa * PowerOfTen(exponent);
    {
        const FieldValue f = ReadNumber(Columns(line1, 65, 68), false);
        sat.elementSetNumber = static_cast<int32_t>(f.value);
    }

    // Line 2.
    sat.inclination = real(line2, 9, 16, true) * SatDegToRad;
    sat.ascendingNode = real(line2, 18, 25, true) * SatDegToRad;
    sat.eccentricity = real(line2, 27, 33, true) * 1e-7;
    sat.argPerigee = real(line2, 35, 42, true) * SatDegToRad;
    sat.meanAnomaly = real(line2, 44, 51, true) * SatDegToRad;
    sat.meanMotion = real(line2, 53, 63, true) * SatTwoPi / 1440.0;

    sat.epochJD = EpochJulianDate(sat.epoch);

    // Period from the Brouwer (un-Kozai'd) mean motion.
    double a0 = 0, d0 = 0;
    const double n = sat.meanMotion;
    const double e = sat.eccentricity;
    const double period = SatTwoPi / SatBrouwerMeanMotion(n, e, sat.inclination, a0, d0);

    sat.usable = parsed && n > 0.0 && e >= 0.0 && e < 1.0 && std::isfinite(period) && period > 0.0;
    sat.period = sat.usable ? period : 0.0;
    return sat;
}

bool ReadTleFile(const std::string& path, std::vector<SatelliteElements>& satellites,
                 std::vector<std::string>* nameLines) {
    std::ifstream file(path, std::ios::in | std::ios::binary);
    if (!file) return false;
    satellites.clear();
    if (nameLines) nameLines->clear();
    std::string name, line1, line2;
    while (std::getline(file, name)) {
        name = TrimRight(name);
        if (name.empty()) break;  // a blank line ends the file
        if (!std::getline(file, line1)) break;
        if (!std::getline(file, line2)) break;
        StripCarriageReturn(line1);
        StripCarriageReturn(line2);
        satellites.push_back(ParseTle(name, line1, line2));
        if (nameLines) nameLines->push_back(name);
    }
    return true;
}
