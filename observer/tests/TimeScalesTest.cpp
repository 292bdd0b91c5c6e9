// Time scales of the observer: the UT Julian date of the clock, Delta T, and sidereal time,
// against ERFA (eraGmst82) and Meeus (Astronomical Algorithms, 2nd ed., ch. 10 and 12).
#include "ObserverDoc.h"
#include "TestClock.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kJdTolerance = 1e-9;             // days, double rounding
constexpr double kDeltaTTableTolerance = 0.005;   // s: table values are exact to 0.01 s
constexpr double kDeltaTFormulaTolerance = 0.01;  // s: the published values are rounded to 0.01 s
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

// Values worked out by hand from the table of yearly values (1620..2008, exact at the start of
// each year) and from the polynomials outside it:
//   y > 2008: 31 (T + 1.67)^2 - 21 + c; y < 948: 1830 - 405 E + 46.5 E^2 + c;
//   948..1620: 22.5 t^2 + c; c = 0.6 - 0.6 T - 2 T^2.
INSTANTIATE_TEST_SUITE_P(
    Values, DeltaTTable,
    ::testing::Values(DeltaTCase{"Y2000", 2000.0, 63.83, kDeltaTTableTolerance},
                      DeltaTCase{"Y2008", 2008.0, 67.50, 1e-12},
                      DeltaTCase{"Y1620", 1620.0, 124.00, kDeltaTTableTolerance},
                      DeltaTCase{"Y1900", 1900.0, -2.72, kDeltaTTableTolerance},
                      DeltaTCase{"Y1870", 1870.0, 1.61, kDeltaTTableTolerance},
                      DeltaTCase{"Y1987", 1987.0, 55.32, kDeltaTTableTolerance},
                      // 31 (0.1 + 1.67)^2 - 21 + (0.6 - 0.06 - 0.02) = 76.6399
                      DeltaTCase{"Y2010", 2010.0, 76.64, kDeltaTFormulaTolerance},
                      // 22.5 (-8.5)^2 + (0.6 + 6 - 200) = 1432.225
                      DeltaTCase{"Y1000", 1000.0, 1432.2, 0.05},
                      // E = -4.48: 1830 + 1814.4 + 933.2736 + (0.6 + 9 - 450) = 4137.2736
                      DeltaTCase{"Y500", 500.0, 4137.27, kDeltaTFormulaTolerance},
                      // Just before 1620: 22.5 (-2.3)^2 + (0.6 + 2.28 - 28.88) = 93.025
                      DeltaTCase{"Before1620", 1620.0 - 1e-7, 93.03, kDeltaTFormulaTolerance},
                      // Just after 2008: 31 (0.08 + 1.67)^2 - 21 + (0.6 - 0.048 - 0.0128) = 74.477
                      DeltaTCase{"After2008", 2008.0 + 1e-7, 74.48, kDeltaTFormulaTolerance}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DeltaT, JumpsAtTheTableEndsAndInterpolatesSmoothlyInside) {
    CObserverDoc observer;
    // The pieces are not blended: 124.00 - 93.03 = 30.97 s at 1620, 74.48 - 67.50 = 6.98 s at 2008.
    const double jump1620 = observer.DeltaT(YearToJd(1620.0)) - observer.DeltaT(YearToJd(1620.0) - 1e-6);
    const double jump2008 = observer.DeltaT(YearToJd(2008.0) + 1e-6) - observer.DeltaT(YearToJd(2008.0));
    EXPECT_NEAR(jump1620, 30.97, kDeltaTFormulaTolerance);
    EXPECT_NEAR(jump2008, 6.98, kDeltaTFormulaTolerance);
    // Inside the table Bessel's interpolation passes through every yearly value and stays
    // continuous across each year boundary.
    const double yearly[] = {1650.0, 1700.0, 1800.0, 1861.0, 1950.0, 1999.0, 2007.0};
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
