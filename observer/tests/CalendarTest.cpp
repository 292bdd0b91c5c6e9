// The static calendar routines: Julian dates, calendar dates, leap years, month lengths and the
// day of the week, against Meeus's worked examples (Astronomical Algorithms, 2nd ed., ch. 7) and
// ERFA's eraCal2jd / eraJd2cal (Gregorian calendar only).
#include "ObserverDoc.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Julian dates are sums of whole days and binary fractions: exact up to double rounding.
constexpr double kJdTolerance = 1e-9;

struct CalendarFields {
    int second, minute, hour, day, month, year;
};

CalendarFields Split(double jd) {
    CalendarFields f{};
    CObserverDoc::CalendarDate(jd, f.second, f.minute, f.hour, f.day, f.month, f.year);
    return f;
}

// ---- Julian date of a calendar date ----

struct JulianDateCase {
    const char* name;
    int year, month;
    double day;
    double jd;  // expected
};

class JulianDateTable : public ::testing::TestWithParam<JulianDateCase> {};

TEST_P(JulianDateTable, MatchesPublishedValue) {
    const JulianDateCase& c = GetParam();
    EXPECT_NEAR(CObserverDoc::JulianDate(c.year, c.month, c.day), c.jd, kJdTolerance) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Meeus, JulianDateTable,
    ::testing::Values(
        // Meeus example 7.a: launch of Sputnik 1, 1957 October 4.81.
        JulianDateCase{"Meeus7a", 1957, 10, 4.81, 2436116.31},
        // Meeus example 7.b: 333 January 27, 12h (Julian calendar).
        JulianDateCase{"Meeus7b", 333, 1, 27.5, 1842713.0},
        // Meeus table 7 examples: J2000.0, 1987 Jan 27.0, 1988 Jun 19.5, 1600 Jan 1, -1000 Jul 12.5,
        // -4712 Jan 1.5 (JD 0).
        JulianDateCase{"J2000", 2000, 1, 1.5, 2451545.0},
        JulianDateCase{"1987Jan27", 1987, 1, 27.0, 2446822.5},
        JulianDateCase{"1988Jun19", 1988, 6, 19.5, 2447332.0},
        JulianDateCase{"1600Jan1", 1600, 1, 1.0, 2305447.5},
        JulianDateCase{"1600Dec31", 1600, 12, 31.0, 2305812.5},
        JulianDateCase{"Minus1000Jul12", -1000, 7, 12.5, 1356001.0},
        JulianDateCase{"Minus4712Jan1", -4712, 1, 1.5, 0.0},
        // The calendar reform: 1582 October 4 (Julian) is followed by October 15 (Gregorian).
        JulianDateCase{"Reform15Oct", 1582, 10, 15.0, 2299160.5},
        JulianDateCase{"Reform4Oct", 1582, 10, 4.0, 2299159.5},
        // Day 0 is the last day of the previous month (Meeus ch. 7).
        JulianDateCase{"DayZero", 2000, 3, 0.0, 2451603.5}),
    [](const auto& info) { return std::string(info.param.name); });

// ERFA's eraCal2jd covers the Gregorian calendar; compare across centuries, leap days and
// month ends.
TEST(JulianDate, MatchesErfaForGregorianDates) {
    const int dates[][3] = {{1582, 10, 15}, {1600, 2, 29}, {1700, 2, 28}, {1700, 3, 1},   {1899, 12, 31},
                            {1900, 2, 28},  {1900, 3, 1},  {2000, 2, 29}, {2000, 12, 31}, {2024, 2, 29},
                            {2100, 3, 1},   {3000, 7, 4},  {9999, 12, 31}};
    for (const auto& d : dates) {
        double mjd0, mjd;
        ASSERT_EQ(eraCal2jd(d[0], d[1], d[2], &mjd0, &mjd), 0);
        EXPECT_NEAR(CObserverDoc::JulianDate(d[0], d[1], d[2]), mjd0 + mjd, kJdTolerance)
            << d[0] << "-" << d[1] << "-" << d[2];
    }
}

// ---- Calendar date of a Julian date ----

TEST(CalendarDate, MeeusExamples) {
    // Meeus example 7.c: JD 2436116.31 is 1957 October 4.81 = 4d 19h 26m 24s.
    CalendarFields f = Split(2436116.31);
    EXPECT_EQ(f.year, 1957);
    EXPECT_EQ(f.month, 10);
    EXPECT_EQ(f.day, 4);
    EXPECT_EQ(f.hour, 19);
    EXPECT_EQ(f.minute, 26);
    EXPECT_EQ(f.second, 24);
    // Meeus ch. 7 exercises: JD 1842713.0 = 333 January 27.5; JD 1507900.13 = -584 May 28.63
    // (28d 15h 07m 12s).
    f = Split(1842713.0);
    EXPECT_EQ(f.year, 333);
    EXPECT_EQ(f.month, 1);
    EXPECT_EQ(f.day, 27);
    EXPECT_EQ(f.hour, 12);
    f = Split(1507900.13);
    EXPECT_EQ(f.year, -584);
    EXPECT_EQ(f.month, 5);
    EXPECT_EQ(f.day, 28);
    EXPECT_EQ(f.hour, 15);
    EXPECT_EQ(f.minute, 7);
    EXPECT_EQ(f.second, 12);
}

TEST(CalendarDate, RoundsToTheNearestSecondAcrossMidnight) {
    // 23:59:59.6 on 2000 January 1 is 00:00:00 on January 2.
    const double jd = CObserverDoc::JulianDate(2000, 1, 1 + (86399.6 / 86400.0));
    const CalendarFields f = Split(jd);
    EXPECT_EQ(f.year, 2000);
    EXPECT_EQ(f.month, 1);
    EXPECT_EQ(f.day, 2);
    EXPECT_EQ(f.hour, 0);
    EXPECT_EQ(f.minute, 0);
    EXPECT_EQ(f.second, 0);
    // 23:59:59.4 stays on the same day.
    const CalendarFields g = Split(CObserverDoc::JulianDate(2000, 1, 1 + (86399.4 / 86400.0)));
    EXPECT_EQ(g.day, 1);
    EXPECT_EQ(g.hour, 23);
    EXPECT_EQ(g.minute, 59);
    EXPECT_EQ(g.second, 59);
}

TEST(CalendarDate, MatchesErfaForGregorianDates) {
    // eraJd2cal gives the Gregorian date and the fraction of the day.
    for (double jd = 2299160.5; jd < 5373484.5; jd += 9876.543) {
        int y, m, d;
        double fd;
        ASSERT_EQ(eraJd2cal(jd, 0.0, &y, &m, &d, &fd), 0);
        const CalendarFields f = Split(jd);
        const double ourFraction = (f.hour * 3600 + f.minute * 60 + f.second) / 86400.0;
        EXPECT_EQ(f.year, y) << "jd " << jd;
        EXPECT_EQ(f.month, m) << "jd " << jd;
        EXPECT_EQ(f.day, d) << "jd " << jd;
        // Our fields are rounded to the nearest second: within half a second of ERFA's fraction.
        EXPECT_NEAR(ourFraction, fd, 0.5 / 86400.0 + 1e-9) << "jd " << jd;
    }
}

// Julian dates below -0.5 (before -4712 January 1, 0h) split correctly and come back: a
// truncating method would put them in the wrong day.
TEST(CalendarDate, RoundTripsAcrossTheWholeRangeIncludingNegativeJulianDates) {
    const int dates[][3] = {{-4712, 1, 1}, {-4713, 12, 31}, {-4712, 2, 29}, {-5000, 3, 1},  {-10000, 6, 15},
                            {-100, 2, 29}, {0, 2, 29},      {1, 1, 1},      {1582, 10, 4},  {1582, 10, 15},
                            {1900, 2, 28}, {2000, 2, 29},   {2400, 12, 31}, {9999, 12, 31}, {12000, 1, 31}};
    for (const auto& d : dates) {
        for (const double fraction : {0.0, 0.25, 0.75}) {
            const double jd = CObserverDoc::JulianDate(d[0], d[1], d[2] + fraction);
            const CalendarFields f = Split(jd);
            EXPECT_EQ(f.year, d[0]) << d[0] << "-" << d[1] << "-" << d[2] << " jd " << jd;
            EXPECT_EQ(f.month, d[1]) << d[0] << "-" << d[1] << "-" << d[2];
            EXPECT_EQ(f.day, d[2]) << d[0] << "-" << d[1] << "-" << d[2];
            EXPECT_EQ(f.hour, static_cast<int>(fraction * 24)) << d[0] << "-" << d[1] << "-" << d[2];
        }
    }
    // Consecutive days below zero stay consecutive.
    CalendarFields previous = Split(-1000.5);
    for (double jd = -999.5; jd < 10.0; jd += 1.0) {
        const CalendarFields f = Split(jd);
        const bool nextDay = f.day == previous.day + 1 || (f.day == 1 && previous.day >= 28);
        EXPECT_TRUE(nextDay) << "jd " << jd;
        previous = f;
    }
    // JD -0.6 is 4713 BC (-4713) December 31, 21:36.
    const CalendarFields f = Split(-0.6);
    EXPECT_EQ(f.year, -4713);
    EXPECT_EQ(f.month, 12);
    EXPECT_EQ(f.day, 31);
    EXPECT_EQ(f.hour, 21);
    EXPECT_EQ(f.minute, 36);
}

TEST(CalendarDate, NonFiniteDateGivesZeroFields) {
    for (const double jd : {NAN, INFINITY, -INFINITY}) {
        const CalendarFields f = Split(jd);
        EXPECT_EQ(f.year, 0);
        EXPECT_EQ(f.month, 0);
        EXPECT_EQ(f.day, 0);
    }
}

// ---- Leap years, month lengths, calendar switch ----

TEST(Calendar, LeapYearsAndMonthLengths) {
    // Julian rule up to 1582 (0 and -4 are leap years), Gregorian after.
    struct {
        int year, leap;
    } const years[] = {{-5, 0},   {-4, 1},   {-1, 0},   {0, 1},    {4, 1},    {100, 1},  {1500, 1},
                       {1580, 1}, {1582, 0}, {1600, 1}, {1700, 0}, {1900, 0}, {2000, 1}, {2023, 0}};
    for (const auto& y : years) {
        EXPECT_EQ(CObserverDoc::IsLeapYear(y.year), y.leap) << y.year;
        EXPECT_EQ(CObserverDoc::DaysInMonth(y.year, 2), 28 + y.leap) << y.year;
    }
    const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(CObserverDoc::DaysInMonth(2023, m), days[m - 1]) << m;
    EXPECT_EQ(CObserverDoc::DaysInMonth(1582, 10), 31);
    // A month outside 1..12 has no days (and reads no table entry).
    EXPECT_EQ(CObserverDoc::DaysInMonth(2000, 0), 0);
    EXPECT_EQ(CObserverDoc::DaysInMonth(2000, 13), 0);
}

TEST(Calendar, GregorianFromFifteenOctober1582) {
    EXPECT_EQ(CObserverDoc::IsDateGregorian(1582, 10, 15.0), 1);
    EXPECT_EQ(CObserverDoc::IsDateGregorian(1582, 10, 14.99), 0);
    EXPECT_EQ(CObserverDoc::IsDateGregorian(1582, 11, 1.0), 1);
    EXPECT_EQ(CObserverDoc::IsDateGregorian(1582, 9, 30.0), 0);
    EXPECT_EQ(CObserverDoc::IsDateGregorian(1583, 1, 1.0), 1);
    EXPECT_EQ(CObserverDoc::IsDateGregorian(1581, 12, 31.0), 0);
}

TEST(Calendar, DayOfWeek) {
    // Meeus example 7.e: 1954 June 30 was a Wednesday (3).
    EXPECT_EQ(CObserverDoc::DayOfWeek(2434923.5), 3);
    // J2000.0 (2000 January 1, 12h) was a Saturday; any instant of that civil day gives 6.
    EXPECT_EQ(CObserverDoc::DayOfWeek(2451545.0), 6);
    EXPECT_EQ(CObserverDoc::DayOfWeek(2451544.5), 6);
    EXPECT_EQ(CObserverDoc::DayOfWeek(2451545.49), 6);
    EXPECT_EQ(CObserverDoc::DayOfWeek(2451545.5), 0);
    // 1582 October 4 (Thursday) was followed by October 15 (Friday).
    EXPECT_EQ(CObserverDoc::DayOfWeek(CObserverDoc::JulianDate(1582, 10, 4.0)), 4);
    EXPECT_EQ(CObserverDoc::DayOfWeek(CObserverDoc::JulianDate(1582, 10, 15.0)), 5);
    // Below JD 0 the week goes on: seven consecutive days give 0..6 once each.
    int seen = 0;
    for (int k = 0; k < 7; ++k) {
        const int dow = CObserverDoc::DayOfWeek(-100.5 + k);
        ASSERT_GE(dow, 0);
        ASSERT_LE(dow, 6);
        EXPECT_EQ(dow, (CObserverDoc::DayOfWeek(-100.5) + k) % 7);
        seen |= 1 << dow;
    }
    EXPECT_EQ(seen, 0x7f);
    // JD 0.0 (-4712 January 1, 12h) was a Monday: JD + 1.5 mod 7 at 0h.
    EXPECT_EQ(CObserverDoc::DayOfWeek(0.0), 1);
    EXPECT_EQ(CObserverDoc::DayOfWeek(-0.6), 0);
}

}  // namespace
