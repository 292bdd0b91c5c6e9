// Time scales of the observer: the UT Julian date of the clock, Delta T, and sidereal time,
// against ERFA (eraGmst82) and Meeus (Astronomical Algorithms, 2nd ed., ch. 10 and 12).
#include "DeltaTTable.h"
#include "ObserverDoc.h"
#include "TestClock.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kJdTolerance = 1e-9;             // days, double rounding
constexpr double kDeltaTTableTolerance = 0.005;   // s: table values are exact to 0.01 s
constexpr double kDeltaTFormulaTolerance = 0.01;  // s: the values worked out are rounded to 0.01 s
// Meeus gives sidereal times to 0.0001 s.
constexpr double kMeeusSiderealTolerance = 0.0001 / 3600.0;  // hours
// Meeus 12.4 and the IAU 1982 GMST of ERFA agree to well under a tenth of a millisecond.
constexpr double kGmstTolerance = 1e-4 / 3600.0;  // hours

double YearToJd(double year) {
    return 2451545.0 + (year - 2000.0) * 365.25;
}

// ---- Delta T ----

struct DeltaTCase {
    const char* name;
    double year;
    double seconds;
    double tolerance;
};

class DeltaTTable : public ::testing::TestWithParam<DeltaTCase> {};

TEST_P(DeltaTTable, Value) {
    CObserverDoc observer;
    const DeltaTCase& c = GetParam();
    EXPECT_NEAR(observer.DeltaT(YearToJd(c.year)), c.seconds, c.tolerance) << c.name;
}

// Values worked out by hand from the table of yearly values (exact at the start of each year)
// and from the polynomials beyond the years over which each end of the table joins them:
//   y < 948: 1830 - 405 E + 46.5 E^2 + c; 948..1600: 22.5 t^2 + c;
//   from the table's last year + 100: 31 (T + 1.67)^2 - 21 + c; c = 0.6 - 0.6 T - 2 T^2.
INSTANTIATE_TEST_SUITE_P(
    Values, DeltaTTable,
    ::testing::Values(DeltaTCase{"Y2000", 2000.0, 63.83, kDeltaTTableTolerance},
                      DeltaTCase{"Y2008", 2008.0, 67.50, 1e-12},
                      DeltaTCase{"Y1620", 1620.0, 124.00, kDeltaTTableTolerance},
                      DeltaTCase{"Y1900", 1900.0, -2.72, kDeltaTTableTolerance},
                      DeltaTCase{"Y1870", 1870.0, 1.61, kDeltaTTableTolerance},
                      DeltaTCase{"Y1987", 1987.0, 55.32, kDeltaTTableTolerance},
                      // 22.5 (-8.5)^2 + (0.6 + 6 - 200) = 1432.225
                      DeltaTCase{"Y1000", 1000.0, 1432.2, 0.05},
                      // E = -4.48: 1830 + 1814.4 + 933.2736 + (0.6 + 9 - 450) = 4137.2736
                      DeltaTCase{"Y500", 500.0, 4137.27, kDeltaTFormulaTolerance},
                      // 22.5 (-3.5)^2 + (0.6 + 3 - 50) = 229.225, a century before the table
                      DeltaTCase{"Y1500", 1500.0, 229.23, kDeltaTFormulaTolerance},
                      // 22.5 (-2.7)^2 + (0.6 + 2.52 - 35.28) = 131.865, before the join to 1620
                      DeltaTCase{"Y1580", 1580.0, 131.87, kDeltaTFormulaTolerance},
                      // 22.5 (-2.51)^2 + (0.6 + 2.406 - 32.1602) = 112.598, a year before the join
                      DeltaTCase{"Y1599", 1599.0, 112.60, kDeltaTFormulaTolerance},
                      // 31 (2 + 1.67)^2 - 21 + (0.6 - 1.2 - 8) = 387.9359
                      DeltaTCase{"Y2200", 2200.0, 387.94, kDeltaTFormulaTolerance}),
    [](const auto& info) { return std::string(info.param.name); });

// Measured Delta T = 32.184 s + (TAI - UTC) - (UT1 - UTC): TAI - UTC from ERFA's leap-second
// table (eraDat), UT1 - UTC from the IERS EOP 14 C04 series at 0h UTC on the date.
struct MeasuredCase {
    const char* name;
    int year, month, day;
    double ut1MinusUtc;  // s
    double tolerance;    // s
};

// The table holds the January 1 values to 0.01 s, on a Julian year that starts within a day of
// the calendar's; between them the interpolation follows the daily values to a few hundredths.
constexpr double kMeasuredYearStartTolerance = 0.01;  // s
constexpr double kMeasuredInYearTolerance = 0.1;      // s

class DeltaTMeasured : public ::testing::TestWithParam<MeasuredCase> {};

TEST_P(DeltaTMeasured, AgreesWithIersValues) {
    const MeasuredCase& c = GetParam();
    double taiMinusUtc = 0;
    ASSERT_GE(eraDat(c.year, c.month, c.day, 0.0, &taiMinusUtc), 0) << c.name;
    CObserverDoc observer;
    const double jd = CObserverDoc::JulianDate(c.year, c.month, c.day);
    EXPECT_NEAR(observer.DeltaT(jd), 32.184 + taiMinusUtc - c.ut1MinusUtc, c.tolerance) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Iers, DeltaTMeasured,
    ::testing::Values(MeasuredCase{"Y2010", 2010, 1, 1, 0.1140330, kMeasuredYearStartTolerance},   // 66.07 s
                      MeasuredCase{"Y2017", 2017, 1, 1, 0.5912977, kMeasuredYearStartTolerance},   // 68.59 s
                      MeasuredCase{"Y2020", 2020, 1, 1, -0.1771222, kMeasuredYearStartTolerance},  // 69.36 s
                      MeasuredCase{"Y2022", 2022, 1, 1, -0.1105197, kMeasuredYearStartTolerance},  // 69.29 s
                      MeasuredCase{"Mid2011", 2011, 7, 1, -0.2908780, kMeasuredInYearTolerance},   // 66.47 s
                      MeasuredCase{"LeapSecond2012", 2012, 7, 1, 0.4132316, kMeasuredInYearTolerance},
                      MeasuredCase{"Spring2013", 2013, 4, 1, 0.1581798, kMeasuredInYearTolerance},
                      MeasuredCase{"LeapSecond2015", 2015, 7, 1, 0.3233730, kMeasuredInYearTolerance},
                      MeasuredCase{"Spring2016", 2016, 4, 1, -0.0824550, kMeasuredInYearTolerance},
                      MeasuredCase{"Mid2019", 2019, 7, 1, -0.1741775, kMeasuredInYearTolerance},
                      MeasuredCase{"Mid2021", 2021, 7, 1, -0.1674255, kMeasuredInYearTolerance},
                      // Past the table's last value: the join starts at its rate.
                      MeasuredCase{"Autumn2022", 2022, 10, 1, -0.0049041, kMeasuredInYearTolerance}),
    [](const auto& info) { return std::string(info.param.name); });

// Largest change of Delta T from one day to the next over a span of years, in seconds.
double LargestDailyStep(CObserverDoc& observer, double fromYear, double toYear) {
    double largest = 0;
    double previous = observer.DeltaT(YearToJd(fromYear));
    for (double jd = YearToJd(fromYear) + 1; jd <= YearToJd(toYear); jd += 1) {
        const double now = observer.DeltaT(jd);
        largest = std::max(largest, std::fabs(now - previous));
        previous = now;
    }
    return largest;
}

// A day's step of Delta T above these is a jump. Since 2000 Delta T changes by at most about
// 1 s a year (0.003 s a day); the table itself falls 5 s a year (0.0137 s a day) from 1620, and
// the twenty years' join before it, which ends on that rate, changes no faster.
constexpr double kDailyStepLimitModern = 0.01;  // s
constexpr double kDailyStepLimit1620 = 0.015;   // s

TEST(DeltaT, NoJumpAcrossTheEndsOfTheTable) {
    CObserverDoc observer;
    const double lastYear = kDeltaTFirstYear + kDeltaTCount - 1;
    // The century before the table, with the twenty years where it meets 22.5 t^2 + c, and the
    // table's first years.
    EXPECT_LT(LargestDailyStep(observer, kDeltaTFirstYear - 110.0, kDeltaTFirstYear + 10.0),
              kDailyStepLimit1620);
    // The last extrapolated and the measured years, and the century after them up to the parabola.
    EXPECT_LT(LargestDailyStep(observer, 2000.0, lastYear + 110.0), kDailyStepLimitModern);
}

// Delta T's rate just before and just after a year, s per year, from one-day differences.
void RatesAround(CObserverDoc& observer, double year, double& before, double& after) {
    const double jd = YearToJd(year);
    const double dayInYears = 1 / 365.25;
    before = (observer.DeltaT(jd) - observer.DeltaT(jd - 1)) / dayInYears;
    after = (observer.DeltaT(jd + 1) - observer.DeltaT(jd)) / dayInYears;
}

// A continuous rate changes by about Delta T's second derivative (under 1.5 s per year^2 at
// the table's ends and in the joins) times a day, 0.004 s/year; a kink of 0.1 s/year would be a
// fault.
constexpr double kRateContinuityTolerance = 0.02;  // s per year

// Years over which the table joins the medieval parabola before it and the long-term parabola
// after it.
constexpr double kEarlyJoinYears = 20.0;
constexpr double kLateJoinYears = 100.0;

TEST(DeltaT, RateIsContinuousWhereTheTableAndTheFormulasJoin) {
    CObserverDoc observer;
    const double lastYear = kDeltaTFirstYear + kDeltaTCount - 1;
    const double joins[] = {kDeltaTFirstYear - kEarlyJoinYears, kDeltaTFirstYear, lastYear,
                            lastYear + kLateJoinYears};
    for (const double year : joins) {
        double before, after;
        RatesAround(observer, year, before, after);
        EXPECT_NEAR(before, after, kRateContinuityTolerance) << year;
    }
}

// Espenak and Meeus's polynomials for Delta T (Five Millennium Canon of Solar Eclipses: -1999 to
// +3000, NASA/TP-2006-214141, 2006), fitted to the values Morrison and Stephenson
// (2004) drew from historical eclipses, for 500-1600 and 1600-1700, in seconds.
double EspenakMeeusDeltaT(double y) {
    if (y < 1600.0) {
        const double u = (y - 1000.0) / 100.0;
        return 1574.2 - 556.01 * u + 71.23472 * std::pow(u, 2) + 0.319781 * std::pow(u, 3) -
               0.8503463 * std::pow(u, 4) - 0.005050998 * std::pow(u, 5) + 0.0083572073 * std::pow(u, 6);
    }
    const double t = y - 1600.0;
    return 120.0 - 0.9808 * t - 0.01532 * t * t + t * t * t / 7129.0;
}

// Delta T before 1620 is uncertain by some 20 s. The medieval parabola stays within 10 s of the
// reconstruction up to 1600 and the join reaches 19 s by 1610. In the last decade the table's
// first value lies 29 s above it (124 s against 95 s) and the join, ending on the table's fall
// of 5 s a year, first rises 12 s above that value (136 s in 1617 against 102 s). A join over a
// century strays 80 s (210 s in the 1580s against 130 s).
constexpr double kReconstructionTolerance = 30.0;            // s, 1560-1610
constexpr double kReconstructionTableStartTolerance = 40.0;  // s, 1610-1620

TEST(DeltaT, StaysNearHistoricalReconstructionsBeforeTheTable) {
    CObserverDoc observer;
    struct Span {
        double from, to, tolerance;
    };
    const Span spans[] = {{1560.0, 1610.0, kReconstructionTolerance},
                          {1610.0, kDeltaTFirstYear, kReconstructionTableStartTolerance}};
    for (const Span& span : spans) {
        double worst = 0, worstYear = span.from;
        for (double jd = YearToJd(span.from); jd <= YearToJd(span.to); jd += 1) {
            const double year = 2000.0 + (jd - 2451545.0) / 365.25;
            const double off = std::fabs(observer.DeltaT(jd) - EspenakMeeusDeltaT(year));
            if (off > worst) {
                worst = off;
                worstYear = year;
            }
        }
        EXPECT_LT(worst, span.tolerance) << span.from << "-" << span.to << ", worst in " << worstYear;
    }
}

TEST(DeltaT, InterpolatesSmoothlyInsideTheTable) {
    CObserverDoc observer;
    // Bessel's interpolation passes through every yearly value and stays continuous across each
    // year boundary.
    const double yearly[] = {1650.0, 1700.0, 1800.0, 1861.0, 1950.0, 1999.0, 2007.0, 2009.0, 2016.0, 2021.0};
    for (const double y : yearly) {
        const double before = observer.DeltaT(YearToJd(y) - 1e-6);
        const double at = observer.DeltaT(YearToJd(y));
        EXPECT_NEAR(before, at, 1e-4) << y;
    }
    // Mid-year: between the neighbouring yearly values when they are monotonic.
    const double mid = observer.DeltaT(YearToJd(1985.5));
    EXPECT_GT(mid, 54.34);
    EXPECT_LT(mid, 54.87);
}

TEST(DeltaT, NonFiniteDateGivesNaN) {
    CObserverDoc observer;
    EXPECT_TRUE(std::isnan(observer.DeltaT(NAN)));
    EXPECT_TRUE(std::isnan(observer.DeltaT(INFINITY)));
}

// ---- Sidereal time ----

TEST(SiderealTime, MatchesErfaGmst82) {
    CObserverDoc observer;
    for (double jd = 2415020.0; jd < 2488070.0; jd += 1234.5678) {
        const double erfaHours = eraGmst82(jd, 0.0) * 12.0 / M_PI;
        double diff = observer.GMST(jd) - erfaHours;
        if (diff > 12) diff -= 24;
        if (diff < -12) diff += 24;
        EXPECT_NEAR(diff, 0.0, kGmstTolerance) << "jd " << jd;
    }
}

TEST(SiderealTime, MeeusExamples12aAnd12b) {
    CObserverDoc observer;
    // Meeus example 12.a: 1987 April 10, 0h UT: mean sidereal time 13h 10m 46.3668s.
    EXPECT_NEAR(observer.GMST(2446895.5), 13 + 10 / 60.0 + 46.3668 / 3600.0, kMeeusSiderealTolerance);
    // ... and apparent sidereal time 13h 10m 46.1351s (nutation -3.788", obliquity 23 26' 36.85").
    // GAST takes dynamical time, so hand it 0h UT + Delta T.
    const double jdTT = 2446895.5 + observer.DeltaT(2446895.5) / 86400.0;
    EXPECT_NEAR(observer.GAST(jdTT), 13 + 10 / 60.0 + 46.1351 / 3600.0, kMeeusSiderealTolerance);
    // Meeus example 12.b: 1987 April 10, 19h 21m 00s UT: mean sidereal time 8h 34m 57.0896s.
    EXPECT_NEAR(observer.GMST(2446895.5 + (19 + 21 / 60.0) / 24.0), 8 + 34 / 60.0 + 57.0896 / 3600.0,
                kMeeusSiderealTolerance);
}

// ---- The clock ----

using ObserverClock = ObserverTest;

TEST_F(ObserverClock, JulianDateOfTheClockIsUT) {
    CObserverDoc observer;
    // Local 12:00:00 in a zone one hour ahead of UT, with daylight saving: 10:00:00 UT.
    observer.SetTimeDifference(60);
    observer.SetDST(1);
    observer.SetTime(0, 0, 12, 15, 6, 2021);
    EXPECT_EQ(observer.TimeDifferenceMin(), -120);
    EXPECT_NEAR(observer.TimeDifference(), -120.0 / 1440.0, 1e-15);
    EXPECT_NEAR(observer.JulianDate(), CObserverDoc::JulianDate(2021, 6, 15 + 10.0 / 24.0), kJdTolerance);
    int s, mi, h, d, mo, y;
    observer.GetUTC(s, mi, h, d, mo, y);
    EXPECT_EQ(h, 10);
    EXPECT_EQ(mi, 0);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(d, 15);
    // DST flags other than 1 mean "no daylight saving".
    observer.SetDST(2);
    EXPECT_EQ(observer.TimeDifferenceMin(), -60);
    // A zone west of Greenwich: local 20:00 at -300 minutes is 01:00 UT of the next day.
    observer.SetDST(0);
    observer.SetTimeDifference(-300);
    observer.SetTime(0, 0, 20, 31, 12, 1999);
    observer.GetUTC(s, mi, h, d, mo, y);
    EXPECT_EQ(y, 2000);
    EXPECT_EQ(mo, 1);
    EXPECT_EQ(d, 1);
    EXPECT_EQ(h, 1);
    // TT = UT + Delta T.
    EXPECT_NEAR(observer.JulianDateTDT(), observer.JulianDate() + observer.DeltaT() / 86400.0, kJdTolerance);
}

TEST_F(ObserverClock, LocalSiderealTimes) {
    CObserverDoc observer;
    observer.SetTime(0, 0, 0, 10, 4, 1987);
    const double gmst = observer.GMST();
    EXPECT_NEAR(gmst, observer.GMST(observer.JulianDate()), 1e-12);
    // A place 180 degrees west: LMST = GMST - 12 h, wrapped (GMST 5 h gives 17 h).
    observer.SetLongitude(180.0);
    observer.SetTime(0, 0, 0, 10, 4, 1987);
    double expected = gmst - 12.0;
    if (expected < 0) expected += 24.0;
    EXPECT_NEAR(observer.LMST(), expected, 1e-12);
    // LAST = LMST + equation of the equinoxes (dpsi cos eps, -0.2317 s on 1987 April 10, Meeus 12.a).
    EXPECT_NEAR(observer.LAST() - observer.LMST(), -0.2317 / 3600.0, 0.0005 / 3600.0);
    // LAST(jd TT) gives the same for the clock's TT date.
    EXPECT_NEAR(observer.LAST(observer.JulianDateTDT()), observer.LAST(), 1e-9);
    // GAST less the longitude is LAST.
    double last = observer.GAST(observer.JulianDateTDT()) - observer.LongitudeHr();
    if (last < 0) last += 24.0;
    EXPECT_NEAR(last, observer.LAST(), 1e-9);
}

}  // namespace
