// Times of the Moon's principal phases (Meeus ch. 47 of the 1st edition, ch. 49 of the 2nd):
// Meeus's worked examples, a century against astronomy-engine (reference table made by
// data/solarsystem/make_event_reference.js), the lunation a month opens on, and the phase text.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "MoonPhases.h"
#include "ObserverDoc.h"
#include "ObserverStrings.h"
#include "SolarTestSupport.h"

using namespace solartest;

namespace {

#include "MoonPhaseReference.inc"

// Meeus prints the examples to 1e-5 day; his 2nd edition's mean-phase constants differ from the
// 1st edition's used here by up to 1.3e-5 day at these dates.
constexpr double kMeeusPrintedDays = 3e-5;
// Meeus gives his periodic terms as good to a few seconds against ELP 2000-82 (largest about
// 17 s); astronomy-engine's phases come from its own lunar series, good to a few seconds more.
constexpr double kCenturySeconds = 25.0;

// Example 49.a: the new moon of 1977 February, k = -283, JDE 2443192.65118.
// Example 49.b: the first last quarter of 2044 January, k = 544.75, JDE 2467636.49186.
TEST(MoonPhases, MeeusWorkedExamples) {
    EXPECT_NEAR(MoonPhaseTime(-283, kNewMoon), 2443192.65118, kMeeusPrintedDays);
    EXPECT_NEAR(MoonPhaseTime(544.75, kLastQuarter), 2467636.49186, kMeeusPrintedDays);
    // k = 0 is the new moon of 2000 January 6 (mean JDE 2451550.09765, 18:14 UT).
    EXPECT_NEAR(MoonPhaseTime(0, kNewMoon), 2451550.26, 0.01);
    EXPECT_TRUE(std::isnan(MoonPhaseTime(0, 4)));
    EXPECT_TRUE(std::isnan(MoonPhaseTime(NAN, kNewMoon)));
}

TEST(MoonPhases, CenturyAgainstAstronomyEngine) {
    double worst = 0, worstJd = 0;
    for (const auto& row : kMoonQuarterReference) {
        const int quarter = static_cast<int>(row[0]);
        const double jd = row[1];
        const double k = std::round((jd - 2451550.09765) / 29.530588853 - quarter / 4.0) + quarter / 4.0;
        const double mine = MoonPhaseTime(k, quarter);
        const double seconds = std::fabs(mine - jd) * 86400;
        EXPECT_LT(seconds, kCenturySeconds) << "quarter " << quarter << " at " << jd;
        if (seconds > worst) {
            worst = seconds;
            worstJd = jd;
        }
    }
    std::printf("%zu phases 1950-2050 vs astronomy-engine: worst %.1f s (JDE %.5f)\n",
                std::size(kMoonQuarterReference), worst, worstJd);
}

// The lunation number counts down through 2000 like any other date: floor, not truncation.
TEST(MoonPhases, LunationNumberIsTheFloor) {
    EXPECT_EQ(LunationNumber(2451545.0), 0);
    EXPECT_EQ(LunationNumber(2451545.0 + 29.6), 1);
    EXPECT_EQ(LunationNumber(2451545.0 - 1.0), -1);  // truncation would give 0
    EXPECT_EQ(LunationNumber(2443175.5), -284);      // 1977 Jan 31: -283.2 truncated is -283
    double times[4];
    LunationPhases(-283, times);
    EXPECT_DOUBLE_EQ(times[kNewMoon], MoonPhaseTime(-283, kNewMoon));
    EXPECT_DOUBLE_EQ(times[kFirstQuarter], MoonPhaseTime(-282.75, kFirstQuarter));
    EXPECT_DOUBLE_EQ(times[kFullMoon], MoonPhaseTime(-282.5, kFullMoon));
    EXPECT_DOUBLE_EQ(times[kLastQuarter], MoonPhaseTime(-282.25, kLastQuarter));
}

// Set on a month shows the lunation whose last quarter is the first at or after day 0 of the
// month, before 2000, after it and before the era. For 1977 February (day 0 = January 31) that is
// lunation -284, whose last quarter fell on February 10; from a truncated lunation number the
// search would start at -283 and skip it.
TEST(MoonPhases, MonthOpensOnTheFirstLunationNotYetEnded) {
    auto expected = [](double jd) {
        int k = LunationNumber(jd) - 3;
        double t[4];
        for (;; ++k) {
            LunationPhases(k, t);
            if (t[kLastQuarter] >= jd) return k;
        }
    };
    const int years[] = {-9, 0, 1, 1582, 1899, 1977, 1999, 2000, 2001, 2044, 2100, 7999};
    for (int year : years) {
        for (int month = 1; month <= 12; ++month) {
            const double jd = CObserverDoc::JulianDate(year, month, 0);
            EXPECT_EQ(FirstLunationEndingAfter(LunationNumber(jd), jd), expected(jd)) << year << '-' << month;
        }
    }
    const double feb1977 = CObserverDoc::JulianDate(1977, 2, 0);
    EXPECT_EQ(FirstLunationEndingAfter(LunationNumber(feb1977), feb1977), -284);
}

// The phase text: UT to the minute (Delta T taken off, half a minute added before the split), the
// year of an era before 1 AD shown with the era text.
TEST(MoonPhases, PhaseTextRoundsToTheMinute) {
    RegisterObserverStrings();
    CObserverDoc doc;
    // 2024 Feb 1 23:59:40 UT rounds to 00:00 on Feb 2.
    const double ut = CObserverDoc::JulianDate(2024, 2, 1 + (23 * 3600 + 59 * 60 + 40) / 86400.0);
    double jde = ut + doc.DeltaT(ut) / 86400.0;
    jde = ut + doc.DeltaT(jde) / 86400.0;
    EXPECT_EQ(FormatMoonPhaseTime(jde, doc), "00:00  02-Feb-2024");
    // 12:34:29 stays 12:34; 12:34:31 becomes 12:35.
    const double noon = CObserverDoc::JulianDate(2024, 2, 1);
    EXPECT_EQ(
        FormatMoonPhaseTime(noon + (12 * 3600 + 34 * 60 + 29) / 86400.0 + doc.DeltaT(noon) / 86400.0, doc),
        "12:34  01-Feb-2024");
    EXPECT_EQ(
        FormatMoonPhaseTime(noon + (12 * 3600 + 34 * 60 + 31) / 86400.0 + doc.DeltaT(noon) / 86400.0, doc),
        "12:35  01-Feb-2024");
    // 10 BC is the astronomical year -9.
    const double bc = CObserverDoc::JulianDate(-9, 3, 15.5);
    EXPECT_EQ(FormatMoonPhaseTime(bc + doc.DeltaT(bc) / 86400.0, doc), "12:00  15-Mar-10BC");
    EXPECT_EQ(FormatMoonPhaseTime(NAN, doc), "");
}

}  // namespace
