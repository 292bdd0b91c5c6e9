// The arithmetic of the chart's small calculation tools and of the dialogs that take a calendar
// date: the checks of an entered date, the date conversion tool's Julian date text and calendar
// fields, and the precession tool's computation and result texts.
//
// Years are astronomical (0 = 1 BC) unless a name says otherwise; calendar dates are Gregorian
// from 1582 October 15 and Julian before, as the observer's calendar routines count them.
#pragma once

#include <string>

class CObserverDoc;

// ---- Entered dates ----

// The user's locale's full name of month 1..12 ("February" in the C locale).
std::string MonthFullName(int month);
// The year as an entry shows it: "%1d" for AD, "%1d BC" (the year as entered) for BC.
std::string EnteredYearText(int enteredYear, bool bc);
// The astronomical year of an entered year and era (BC: 1 - year).
int AstronomicalYear(int enteredYear, bool bc);
// "" when the date can be taken; otherwise the message for the user: a day beyond the month's
// last ("There are only %1d days in\n%s %s", the number, the month's full name, the year text),
// or a date before 4713 BC. Day 0 (the last day of the month before) is accepted.
std::string CheckEnteredDate(int enteredYear, bool bc, int month, int day);

// ---- The date conversion tool ----

// 1 January 10000, 0h UT: the first Julian date whose year the year field cannot hold.
inline constexpr double kFirstJulianDateAfter9999 = 5373484.5;

// The Julian date typed into the tool (C locale, blanks around it allowed). False with the
// message: empty or negative ("Please enter a positive Julian Day Number."), not a finite number,
// or on or after 1 January 10000.
bool ParseJulianDateText(const std::string& text, double& jd, std::string& message);
// The Julian date as the tool shows it: up to 15 significant digits.
std::string JulianDateText(double jd);

// The calendar fields of the tool: the year as entered with the era.
struct CalendarFields {
    int hour = 0, minute = 0, second = 0;
    int day = 1, month = 1;  // month 1..12
    int year = 2000;         // 1.. (0 allowed as entered)
    bool bc = false;
};
// The fields of a Julian date, rounded to the second.
CalendarFields CalendarFieldsOf(double jd);
// The Julian date of the fields; false with the message of CheckEnteredDate.
bool JulianDateOfFields(const CalendarFields& fields, double& jd, std::string& message);
// "%lf": the Julian date as the tool writes it after a conversion from the calendar.
std::string ConvertedJulianDateText(double jd);

// ---- The precession tool ----

// Precesses a place (radians) from the equinox of fromJD to that of toJD (TT Julian dates) through
// J2000: one step when either is J2000 (2451545.0), none when both are.
void PrecessBetweenEpochs(CObserverDoc& observer, double fromJD, double toJD, double& ra, double& dec);
// The results as the tool shows them, rounded to the shown precision before they are split:
// "%02dh %02dm %06.3lfs" (a right ascension that rounds to 24h is 00h) and
// "%c%02d°%02d' %05.2lf\"" with '+' for 0 and north.
std::string PrecessedRAText(double ra);
std::string PrecessedDecText(double dec);
