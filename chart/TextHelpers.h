// Short texts the chart, its reports and lists show: dates and times, variable-star names, the keys
// under which pictures and searches file an object's name; and a few small lookups that go with them.
//
// Display texts are UTF-8. Month and day names are the user's locale's (the C library's LC_TIME,
// which the application sets from the environment), as is the format of a clock time.
#pragma once

#include <string>
#include <string_view>

class CObserverDoc;

// ---- Dates and times ----

// "%02d %s %1d%s%s %s": day, abbreviated month name, year, then " BC" for years 0 and below (the
// year then shown as 1 - year), then the observer's local clock time in the locale's time format.
void FormatLocalDateTime(CObserverDoc& doc, std::string& out);
// "%02d %s %1d%s%s %02d:%02d:%02d": the same for the observer's UT, time as hh:mm:ss.
void FormatUTCDateTime(CObserverDoc& doc, std::string& out);
// As FormatLocalDateTime for the calendar date and time of a Julian date (rounded to the second).
void FormatJulianDateTime(double jd, std::string& out);
// "%s %02d %s %1d%s%s": day name, day, abbreviated month name, year and BC part.
void FormatJulianDate(double jd, std::string& out);

// The day of the week of the midnight that precedes jd, 0 = Sunday .. 6 = Saturday.
int DayOfWeekIndex(double jd);
// The Julian date (UT) of the local midnight that begins the observer's local date at UT jd.
double LocalMidnightJD(double jd, CObserverDoc& doc);

// ---- Names ----

// A variable star's name: its designation and a blank, then the constellation's Latin genitive
// (string 223 + constellation, constellations counted from 1). Designations: 1..334 the letters
// R .. Z, RR .. ZZ, AA .. QZ (no J); 335..8999 V335 ...; 9001..9024 a Greek letter written out,
// then the superscript and a blank when the superscript is not blank; 9101..9126 a..z;
// 9201..9226 A..Z. Any other designation writes only the genitive.
void FormatVariableStarName(int constellation, char superscript, int designation, std::string& out);

// The Bayer letter (0 alpha .. 23 omega) that a word of letters spells, without regard to case:
// the letter's name, or from three letters on the start of it ("alp", "alph", "the"); the three
// letters that other catalogues write for alpha, theta and xi ("alf", "tet", "ksi"). A word of
// fewer than three letters must be a whole name ("mu", "nu", "xi", "pi"). -1 for any other word.
int GreekLetterOfWord(std::string_view word);
// The name of an object as the user typed or pasted it (UTF-8), in the program's spelling and in
// Windows-1252: every Greek letter written out ("α Cen" -> "alpha Cen", "θ1 Ori" -> "theta1 Ori";
// a capital letter in capitals, the final sigma, the letter variants and the micro sign alike) and
// superscript digits as digits ("θ¹ Ori" -> "theta1 Ori"). Windows-1252 holds no Greek letter, so
// every box where a name is typed converts it here rather than losing the letter to '?'; what else
// Windows-1252 cannot hold still becomes '?'.
std::string TypedObjectName(std::string_view utf8);

// The key that names an object's picture or background image: the name without white space, every
// character but a letter, a digit or '-' made '_'; unless `whole`, only the last 8 characters of a
// longer result ("NGC 7000" -> "NGC7000", "Barnard's Star" -> "rd_sStar").
void MakeFileNameKey(std::string& out, const std::string& name, bool whole);
// Upper-cases the text in place and removes blanks and line ends.
void MakeSearchKey(std::string& text);
// The text as MakeSearchKey makes it, for comparing two names.
std::string SearchKeyOf(std::string text);
// True when the text is empty or only white space.
bool IsBlankString(const std::string& text);
// Creates a new, empty, uniquely named file in the system's temporary folder whose name begins with
// the prefix (three letters by custom) and returns its path; false (path empty) when it could not.
bool MakeTempFileName(const char* prefix, std::string& path);

// ---- Symbols ----

// The symbol of an object type on the chart and in lists: 6 -> 1 bright nebula, 7 -> 2 dark
// nebula, 1 -> 3 galaxy, 4 -> 4 globular cluster, 3 -> 5 open cluster, 5 -> 6 planetary nebula,
// 10 -> 7 quasar, 11 -> 8 radio source, 8, 103, 104 -> 9 star, 12 -> 10 X-ray source, else 0.
int TargetSymbolIndex(int objectType);
// The same mapping under the name the catalogue layers use.
inline int ObjectSymbolGroup(int objectType) {
    return TargetSymbolIndex(objectType);
}
