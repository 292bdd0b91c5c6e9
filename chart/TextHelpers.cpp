#include "TextHelpers.h"

#include "Codec.h"
#include "Format.h"
#include "ObserverDoc.h"
#include "StringTable.h"
#include "TempFile.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include <stdlib.h>
#include <unistd.h>

namespace {

// The user locale's names and time format, through strftime.
std::string LocaleTime(const char* format, const std::tm& tm) {
    char buffer[128];
    const size_t n = std::strftime(buffer, sizeof buffer, format, &tm);
    return std::string(buffer, n);
}

std::string MonthAbbreviation(int month) {
    std::tm tm{};
    tm.tm_mon = (month >= 1 && month <= 12) ? month - 1 : 0;
    return LocaleTime("%b", tm);
}

std::string DayName(int dayIndex) {
    std::tm tm{};
    tm.tm_wday = (dayIndex >= 0 && dayIndex <= 6) ? dayIndex : 0;
    return LocaleTime("%A", tm);
}

std::string ClockTime(int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return LocaleTime("%X", tm);
}

constexpr double kHalfSecond = 0.5 / 86400.0;  // days, as CObserverDoc::CalendarDate rounds

// Astronomical years: 0 is 1 BC, -1 is 2 BC.
struct ShownYear {
    int year;
    const char* blank;
    const char* era;
};
ShownYear ShowYear(int year) {
    if (year <= 0) return {1 - year, " ", "BC"};
    return {year, "", ""};
}

std::string DateAndTime(int day, int month, int year, const std::string& time) {
    const ShownYear y = ShowYear(year);
    return StrFormat("%02d %s %1d%s%s %s", day, MonthAbbreviation(month).c_str(), y.year, y.blank, y.era,
                     time.c_str());
}

constexpr const char* kGreekLetters[24] = {"alpha", "beta",    "gamma",   "delta", "epsilon", "zeta",
                                           "eta",   "theta",   "iota",    "kappa", "lambda",  "mu",
                                           "nu",    "xi",      "omicron", "pi",    "rho",     "sigma",
                                           "tau",   "upsilon", "phi",     "chi",   "psi",     "omega"};

// The letter designations of variable stars in their order (Argelander's scheme): R .. Z, then
// RR .. RZ, SS .. SZ, .. ZZ, then AA .. AZ, BB .. BZ, .. QQ .. QZ, J never used: 334 names.
std::string VariableLetters(int code) {
    static const std::string letters = "ABCDEFGHIKLMNOPQRSTUVWXYZ";  // no J
    const int r = static_cast<int>(letters.find('R'));
    int n = code - 1;
    if (n < 9) return std::string(1, letters[r + n]);
    n -= 9;
    // Two letters, first from R on, then first from A to Q: the second letter never precedes
    // the first.
    for (int pass = 0; pass < 2; ++pass) {
        const int firstFrom = pass == 0 ? r : 0;
        const int firstTo = pass == 0 ? static_cast<int>(letters.size()) : r;
        for (int first = firstFrom; first < firstTo; ++first) {
            const int count = static_cast<int>(letters.size()) - first;
            if (n < count) return std::string{letters[first], letters[first + n]};
            n -= count;
        }
    }
    return std::string();
}

// Character classes of the C locale, whatever locale the application runs in: names are
// Windows-1252 bytes, and a byte above 127 is never a letter, a digit or white space here.
bool IsAsciiSpace(unsigned char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsAsciiAlnum(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
char AsciiUpper(char ch) {
    return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
}

// The Bayer letter (0..23) of a Greek code point, -1 for any other: the small letters (the final
// sigma with them), the capitals, the variant forms of beta, theta, phi, pi, kappa, rho and
// epsilon, and the micro sign, which keyboards give for mu. `capital` tells a capital letter.
int GreekLetterOfCodePoint(char32_t c, bool& capital) {
    capital = false;
    if (c >= 0x03B1 && c <= 0x03C9) return static_cast<int>(c - 0x03B1) - (c > 0x03C2 ? 1 : 0);
    if (c >= 0x0391 && c <= 0x03A9 && c != 0x03A2) {
        capital = true;
        return static_cast<int>(c - 0x0391) - (c > 0x03A2 ? 1 : 0);
    }
    switch (c) {
        case 0x00B5:
            return 11;  // micro sign: mu
        case 0x03D0:
            return 1;  // beta
        case 0x03D1:
            return 7;  // theta
        case 0x03D5:
            return 20;  // phi
        case 0x03D6:
            return 15;  // pi
        case 0x03F0:
            return 9;  // kappa
        case 0x03F1:
            return 16;  // rho
        case 0x03F5:
            return 4;  // epsilon
        default:
            return -1;
    }
}

// The digit of a superscript digit code point, -1 for any other.
int SuperscriptDigit(char32_t c) {
    switch (c) {
        case 0x00B9:
            return 1;
        case 0x00B2:
            return 2;
        case 0x00B3:
            return 3;
        case 0x2070:
            return 0;
        default:
            return c >= 0x2074 && c <= 0x2079 ? static_cast<int>(c - 0x2070) : -1;
    }
}

}  // namespace

void FormatLocalDateTime(CObserverDoc& doc, std::string& out) {
    int second = 0, minute = 0, hour = 0, day = 1, month = 1, year = 2000;
    doc.GetLocalTime(second, minute, hour, day, month, year);
    out = DateAndTime(day, month, year, ClockTime(hour, minute, second));
}

void FormatUTCDateTime(CObserverDoc& doc, std::string& out) {
    int second = 0, minute = 0, hour = 0, day = 1, month = 1, year = 2000;
    doc.GetUTC(second, minute, hour, day, month, year);
    out = DateAndTime(day, month, year, StrFormat("%02d:%02d:%02d", hour, minute, second));
}

void FormatJulianDateTime(double jd, std::string& out) {
    if (!std::isfinite(jd)) {
        out.clear();
        return;
    }
    int second = 0, minute = 0, hour = 0, day = 1, month = 1, year = 2000;
    CObserverDoc::CalendarDate(jd, second, minute, hour, day, month, year);
    out = DateAndTime(day, month, year, ClockTime(hour, minute, second));
}

void FormatJulianDate(double jd, std::string& out) {
    if (!std::isfinite(jd)) {
        out.clear();
        return;
    }
    int second = 0, minute = 0, hour = 0, day = 1, month = 1, year = 2000;
    CObserverDoc::CalendarDate(jd, second, minute, hour, day, month, year);
    const ShownYear y = ShowYear(year);
    // The calendar date is rounded to the nearest second; the day name must follow the same
    // rounding, or the last half second of a day would show the next date under this day's name.
    const double rounded = jd + kHalfSecond;
    out = StrFormat("%s %02d %s %1d%s%s", DayName(DayOfWeekIndex(rounded)).c_str(), day,
                    MonthAbbreviation(month).c_str(), y.year, y.blank, y.era);
}

int DayOfWeekIndex(double jd) {
    if (!std::isfinite(jd)) return 0;
    // The preceding midnight, as CObserverDoc::DayOfWeek takes it; JD 0.5 + 7k was a Monday.
    const double whole = std::trunc(jd);
    const double midnight = (jd - whole < 0.5) ? whole - 0.5 : whole + 0.5;
    const long long n = static_cast<long long>(std::trunc(midnight + 1.5));
    return static_cast<int>(((n % 7) + 7) % 7);
}

double LocalMidnightJD(double jd, CObserverDoc& doc) {
    const double difference = doc.TimeDifference();
    const double x = jd - difference;
    const double n = std::trunc(x);
    const double midnight = (x - n >= 0.5) ? n + 0.5 : n - 0.5;
    return midnight + difference;
}

void FormatVariableStarName(int constellation, char superscript, int designation, std::string& out) {
    out.clear();
    if (designation >= 1 && designation <= 334) {
        out = VariableLetters(designation) + " ";
    } else if (designation >= 335 && designation <= 8999) {
        out = StrFormat("V%1d ", designation);
    } else if (designation >= 9001 && designation <= 9024) {
        out = std::string(kGreekLetters[designation - 9001]) + " ";
        if (superscript != ' ' && superscript != '\0') {
            out += superscript;
            out += ' ';
        }
    } else if (designation >= 9101 && designation <= 9126) {
        out = StrFormat("%c ", designation - 9004);
    } else if (designation >= 9201 && designation <= 9226) {
        out = StrFormat("%c ", designation - 9136);
    }
    if (constellation >= 1 && constellation <= 88) out += LoadResString(223 + constellation);
}

int GreekLetterOfWord(std::string_view word) {
    std::string lower(word);
    for (char& ch : lower)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    const size_t letters = lower.size();
    if (letters == 0) return -1;
    for (int g = 0; g < 24; ++g) {
        const std::string_view name = kGreekLetters[g];
        // Fewer than three letters must be a whole name; from three on the start of the name
        // (or the name, and what follows it, when the word is longer).
        const size_t n = std::min(letters, name.size());
        if (letters < 3 ? lower == name : lower.compare(0, n, name.substr(0, n)) == 0) return g;
    }
    // The forms of SIMBAD's designations ("alf Cen", "tet01 Ori", "ksi UMa").
    if (lower == "alf") return 0;
    if (lower == "tet") return 7;
    if (lower == "ksi") return 13;
    return -1;
}

std::string TypedObjectName(std::string_view utf8) {
    std::string spelt;
    spelt.reserve(utf8.size() + 8);
    for (size_t i = 0; i < utf8.size();) {
        // (a byte that begins no whole character is left for the Windows-1252 conversion to judge)
        char32_t c = 0;
        size_t length = 1;
        if (ReadUtf8At(utf8, i, c, length) != Utf8Read::Whole) c = 0;
        bool capital = false;
        const int letter = GreekLetterOfCodePoint(c, capital);
        const int digit = SuperscriptDigit(c);
        if (letter >= 0) {
            std::string name = kGreekLetters[letter];
            if (capital)
                for (char& ch : name)
                    ch = AsciiUpper(ch);
            spelt += name;
        } else if (digit >= 0) {
            spelt += static_cast<char>('0' + digit);
        } else {
            spelt.append(utf8.substr(i, length));
        }
        i += length;
    }
    return Utf8ToCp1252(spelt);
}

void MakeFileNameKey(std::string& out, const std::string& name, bool whole) {
    std::string key;
    key.reserve(name.size());
    for (const char ch : name) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (IsAsciiSpace(c)) continue;
        key += (IsAsciiAlnum(c) || c == '-') ? ch : '_';
    }
    if (!whole && key.size() > 8) key.erase(0, key.size() - 8);
    out = key;
}

void MakeSearchKey(std::string& text) {
    std::string key;
    key.reserve(text.size());
    for (const char ch : text) {
        if (ch == ' ' || ch == '\n' || ch == '\r') continue;
        key += AsciiUpper(ch);
    }
    text = key;
}

std::string SearchKeyOf(std::string text) {
    MakeSearchKey(text);
    return text;
}

bool IsBlankString(const std::string& text) {
    for (const char ch : text)
        if (!IsAsciiSpace(static_cast<unsigned char>(ch))) return false;
    return true;
}

bool MakeTempFileName(const char* prefix, std::string& path) {
    // mkstemp replaces exactly the six X that end the template, so a prefix that itself ends in
    // 'X' stays whole; the file is created exclusively with mode 0600.
    std::string name = TempFolder() + "/" + (prefix != nullptr ? prefix : "") + "XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        path.clear();
        return false;
    }
    ::close(fd);
    path = name;
    return true;
}

int TargetSymbolIndex(int objectType) {
    switch (objectType) {
        case 6:
            return 1;
        case 7:
            return 2;
        case 1:
            return 3;
        case 4:
            return 4;
        case 3:
            return 5;
        case 5:
            return 6;
        case 10:
            return 7;
        case 11:
            return 8;
        case 8:
        case 103:
        case 104:
            return 9;
        case 12:
            return 10;
        default:
            return 0;
    }
}
