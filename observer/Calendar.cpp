// The static calendar routines of CObserverDoc: Julian dates and calendar dates, leap years,
// month lengths and the day of the week (Meeus, Astronomical Algorithms, ch. 7).
//
// These routines need nothing but the standard library, so the log tools compile this file into
// themselves (target `calendar`) without linking the observer library.
//
// Years are astronomical (0 = 1 BC, -1 = 2 BC). Dates up to 1582-10-04 are in the Julian
// calendar, from 1582-10-15 on in the Gregorian. Meeus's INT is taken as floor: it is the same
// as truncation for the positive values his method was written for, and it keeps the method
// right for Julian dates below zero (years before -4712).
#include "ObserverDoc.h"

#include <cmath>

namespace {
// The first Julian day number counted in the Gregorian calendar (1582-10-15).
constexpr double kFirstGregorianDay = 2299160.0;
// Half a second in days: CalendarDate adds it so that truncation rounds to the nearest second.
constexpr double kHalfSecond = 5.787037037037037e-6;
// CalendarDate refuses dates whose year would not fit the int fields (about +-2.7 million years).
constexpr double kLargestCalendarJD = 1.0e9;
}  // namespace

// Julian date of a calendar date; day carries the time of day as a fraction, and day 0 is the
// last day of the previous month. No range check: any month and day give a value.
double CObserverDoc::JulianDate(int year, int month, double day) {
    const bool gregorian = IsDateGregorian(year, month, day) != 0;
    if (month <= 2) {
        year -= 1;
        month += 12;
    }
    // Gregorian correction with whole-number division of the adjusted (positive) year.
    const int b = gregorian ? 2 - year / 100 + year / 400 : 0;
    return std::floor(365.25 * (year + 4716)) + std::floor(30.6001 * (month + 1)) + day + b - 1524.5;
}

// Splits a Julian date into calendar fields, rounded to the nearest second. A date that is not
// finite, or so far away that its year would not fit an int, gives all fields 0.
void CObserverDoc::CalendarDate(double jd, int& second, int& minute, int& hour, int& day, int& month,
                                int& year) {
    if (!std::isfinite(jd) || std::fabs(jd) > kLargestCalendarJD) {
        second = minute = hour = day = month = year = 0;
        return;
    }
    const double x = jd + 0.5 + kHalfSecond;
    const double z = std::floor(x);
    const double f = x - z;
    double a = z;
    if (z > kFirstGregorianDay) {
        const double alpha = std::floor((z - 1867216.25) / 36524.25);
        a = z + 1 + alpha - std::floor(alpha / 4);
    }
    const double b = a + 1524;
    const double c = std::floor((b - 122.1) / 365.25);
    const double d = std::floor(365.25 * c);
    const double e = std::floor((b - d) / 30.6001);
    const double dayWithFraction = b - d - std::floor(30.6001 * e) + f;

    month = static_cast<int>(e <= 13 ? e - 1 : e - 13);
    year = static_cast<int>(month > 2 ? c - 4716 : c - 4715);
    day = static_cast<int>(std::floor(dayWithFraction));
    const double h = 24.0 * (dayWithFraction - day);
    hour = static_cast<int>(h);
    minute = static_cast<int>(60.0 * (h - hour));
    second = static_cast<int>(60.0 * (60.0 * (h - hour) - minute));
}

// 1 for dates on or after 1582-10-15 (the first Gregorian day), else 0.
int CObserverDoc::IsDateGregorian(int year, int month, double day) {
    if (year > 1582) return 1;
    if (year < 1582) return 0;
    if (month > 10) return 1;
    return (month == 10 && day >= 15.0) ? 1 : 0;
}

// Julian rule up to 1582 (every fourth year, 0 and -4 included), Gregorian after.
int CObserverDoc::IsLeapYear(int year) {
    if (year <= 1582) return year % 4 == 0 ? 1 : 0;
    return ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0) ? 1 : 0;
}

// Days of a month of an astronomical year; 0 for a month outside 1..12. October 1582 keeps its
// 31 numbered days although ten of them (5..14) never happened.
int CObserverDoc::DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return kDays[month - 1] + ((month == 2 && IsLeapYear(year)) ? 1 : 0);
}

// 0 = Sunday .. 6 = Saturday, of the civil day (from midnight, Julian date x.5) containing jd
// (Meeus ch. 7: JD + 1.5 mod 7 at 0h). A date that is not finite gives 0.
int CObserverDoc::DayOfWeek(double jd) {
    if (!std::isfinite(jd) || std::fabs(jd) > kLargestCalendarJD) return 0;
    const double whole = std::floor(jd);
    const double midnight = (jd - whole < 0.5) ? whole - 0.5 : whole + 0.5;
    const long long n = std::llround(midnight + 1.5);
    return static_cast<int>(((n % 7) + 7) % 7);
}
