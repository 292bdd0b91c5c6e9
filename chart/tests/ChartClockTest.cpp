// The chart's clock: time steps over month ends, leap days, negative steps, sidereal days, the
// calendar reform and the ends of the observer's year range; and the tick rule of real time and
// animation on a driven 32-bit tick count.
#include "ChartTime.h"
#include "ObserverDoc.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// How a failed expectation shows a date (found by argument-dependent lookup: the type is global).
std::ostream& operator<<(std::ostream& out, const LocalDateTime& t) {
    return out << t.year << "-" << t.month << "-" << t.day << " " << t.hour << ":" << t.minute << ":"
               << t.second;
}

namespace {

// The observer's clock at a local date and time in a zone `zoneMinutes` ahead of UT.
struct Clock {
    LocalDateTime local;
    int zoneMinutes = 0;
};

struct StepCase {
    std::string name;
    Clock from;
    int unit, direction, count;
    LocalDateTime expected;
};

void PrintTo(const StepCase& c, std::ostream* out) {
    *out << c.name;
}

class StepTimeCases : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepTimeCases, LandsOnTheExpectedLocalTime) {
    const StepCase& c = GetParam();
    CObserverDoc observer;
    observer.SetTimeDifference(c.from.zoneMinutes);
    observer.SetDST(0);
    const LocalDateTime& t = c.from.local;
    observer.SetTime(t.second, t.minute, t.hour, t.day, t.month, t.year);
    const LocalDateTime got =
        StepLocalTime(observer.JulianDate(), observer.TimeDifference(), c.unit, c.direction, c.count);
    EXPECT_EQ(got, c.expected) << "from " << t;
}

// Expected values are calendar arithmetic done by hand (Gregorian calendar from 1582-10-15, Julian
// before, astronomical year numbering), with one mean sidereal day of 86164.091 s (23 h 56 m
// 4.091 s; IERS Conventions give 86164.0905 s).
const StepCase kStepCases[] = {
    // Month ends.
    {"January31PlusOneMonthIsFebruary28",
     {{0, 0, 12, 31, 1, 2001}},
     kTimeUnitMonths,
     1,
     1,
     {0, 0, 12, 28, 2, 2001}},
    {"January31PlusOneMonthInALeapYearIsFebruary29",
     {{0, 0, 12, 31, 1, 2000}},
     kTimeUnitMonths,
     1,
     1,
     {0, 0, 12, 29, 2, 2000}},
    {"MarchMinus13MonthsIsFebruaryOfTheYearBefore",
     {{0, 0, 12, 15, 3, 2000}},
     kTimeUnitMonths,
     -1,
     13,
     {0, 0, 12, 15, 2, 1999}},
    {"DecemberPlusOneMonthIsJanuary",
     {{5, 4, 3, 31, 12, 1999}},
     kTimeUnitMonths,
     1,
     1,
     {5, 4, 3, 31, 1, 2000}},
    {"JanuaryMinusOneMonthIsDecember",
     {{0, 0, 0, 10, 1, 2000}},
     kTimeUnitMonths,
     -1,
     1,
     {0, 0, 0, 10, 12, 1999}},
    {"MinusTwelveMonthsIsTheSameMonth",
     {{0, 0, 0, 10, 12, 2000}},
     kTimeUnitMonths,
     -1,
     12,
     {0, 0, 0, 10, 12, 1999}},
    {"PlusTwentyFiveMonths", {{0, 0, 0, 30, 11, 2000}}, kTimeUnitMonths, 1, 25, {0, 0, 0, 30, 12, 2002}},
    // Years keep the day valid.
    {"February29PlusOneYearIsFebruary28",
     {{0, 0, 6, 29, 2, 2000}},
     kTimeUnitYears,
     1,
     1,
     {0, 0, 6, 28, 2, 2001}},
    {"February29PlusFourYearsStaysFebruary29",
     {{0, 0, 6, 29, 2, 2000}},
     kTimeUnitYears,
     1,
     4,
     {0, 0, 6, 29, 2, 2004}},
    {"MinusOneYearAcrossYearZero", {{0, 0, 6, 1, 7, 1}}, kTimeUnitYears, -1, 1, {0, 0, 6, 1, 7, 0}},
    // Clock units land on whole seconds, not one short.
    {"OneHourFromTenOClockIsElevenExactly",
     {{0, 0, 10, 1, 6, 2010}},
     kTimeUnitHours,
     1,
     1,
     {0, 0, 11, 1, 6, 2010}},
    {"OneHourBackFromTenOClockIsNineExactly",
     {{0, 0, 10, 1, 6, 2010}},
     kTimeUnitHours,
     -1,
     1,
     {0, 0, 9, 1, 6, 2010}},
    {"OneSecondForward", {{59, 59, 23, 31, 12, 1999}}, kTimeUnitSeconds, 1, 1, {0, 0, 0, 1, 1, 2000}},
    {"NinetyMinutesBack", {{0, 30, 0, 1, 1, 2000}}, kTimeUnitMinutes, -1, 90, {0, 0, 23, 31, 12, 1999}},
    {"OneDayBackFromMarch1InALeapYear",
     {{0, 0, 20, 1, 3, 2000}},
     kTimeUnitDays,
     -1,
     1,
     {0, 0, 20, 29, 2, 2000}},
    {"ADayStepInAZoneAheadOfUT", {{0, 30, 0, 1, 1, 2000}, 60}, kTimeUnitDays, 1, 1, {0, 30, 0, 2, 1, 2000}},
    {"ADayStepInAZoneBehindUT",
     {{0, 30, 23, 31, 12, 1999}, -300},
     kTimeUnitDays,
     1,
     1,
     {0, 30, 23, 1, 1, 2000}},
    // The calendar reform: 4 October 1582 (Julian) is followed by 15 October 1582 (Gregorian).
    {"TheDayAfter4October1582Is15October",
     {{0, 0, 12, 4, 10, 1582}},
     kTimeUnitDays,
     1,
     1,
     {0, 0, 12, 15, 10, 1582}},
    // Sidereal days: 23 h 56 m 4.091 s each.
    {"OneSiderealDay", {{0, 0, 0, 1, 1, 2000}}, kTimeUnitSiderealDays, 1, 1, {4, 56, 23, 1, 1, 2000}},
    {"OneSiderealDayBack", {{4, 56, 23, 1, 1, 2000}}, kTimeUnitSiderealDays, -1, 1, {0, 0, 0, 1, 1, 2000}},
    // 10 x 86164.091 s = 9 d 23 h 20 m 40.91 s, shown to the nearest second.
    {"TenSiderealDays", {{0, 0, 0, 1, 1, 2000}}, kTimeUnitSiderealDays, 1, 10, {41, 20, 23, 10, 1, 2000}},
    // The ends of the observer's range.
    {"BackBeyondMinus4712LandsOnItsFirstMoment",
     {{0, 0, 12, 5, 1, -4712}},
     kTimeUnitDays,
     -1,
     10,
     {0, 0, 0, 1, 1, -4712}},
    {"YearsBackBeyondMinus4712", {{0, 0, 12, 5, 6, -4700}}, kTimeUnitYears, -1, 100, {0, 0, 0, 1, 1, -4712}},
    {"MonthsBackBeyondMinus4712", {{0, 0, 12, 5, 6, -4712}}, kTimeUnitMonths, -1, 6, {0, 0, 0, 1, 1, -4712}},
    {"AStepWithinMinus4712StaysThere",
     {{0, 0, 12, 5, 6, -4712}},
     kTimeUnitMonths,
     -1,
     5,
     {0, 0, 12, 5, 1, -4712}},
    {"YearsBeyond9999StopAtItsLastSecond",
     {{0, 0, 12, 5, 6, 9990}},
     kTimeUnitYears,
     1,
     100,
     {59, 59, 23, 31, 12, 9999}},
    {"DaysBeyond9999StopAtItsLastSecond",
     {{0, 0, 12, 30, 12, 9999}},
     kTimeUnitDays,
     1,
     2,
     {59, 59, 23, 31, 12, 9999}},
    {"TenThousandYearsDoNotWrapTheYear",
     {{0, 0, 12, 5, 6, 2000}},
     kTimeUnitYears,
     1,
     10000,
     {59, 59, 23, 31, 12, 9999}},
};

INSTANTIATE_TEST_SUITE_P(Steps, StepTimeCases, ::testing::ValuesIn(kStepCases),
                         [](const ::testing::TestParamInfo<StepCase>& info) { return info.param.name; });

// ---- The tick rule ----

constexpr uint32_t kStart = 1000000;

// Ticks every `tickMs` from `from` to `to` (inclusive); returns the tick times that acted.
std::vector<uint32_t> Drive(int mode, uint32_t from, uint32_t to, uint32_t tickMs, uint32_t& next,
                            uint32_t& previous, int period, int interval, ClockTickAction expected) {
    std::vector<uint32_t> acted;
    for (uint32_t now = from; now <= to; now += tickMs) {
        const ClockTickAction action = ClockTick(mode, now, next, previous, period, interval);
        if (action == ClockTickAction::None) continue;
        EXPECT_EQ(action, expected);
        acted.push_back(now);
    }
    return acted;
}

TEST(ClockTick, AnimationStepsOnTheFirstTickAtOrAfterEachDeadline) {
    // Set into animation at kStart with a 10 s interval; ticks every second.
    uint32_t next = kStart + 10000, previous = kStart;
    const auto acted = Drive(kTimeModeForward, kStart + 1000, kStart + 30000, 1000, next, previous, 300, 10,
                             ClockTickAction::StepForward);
    EXPECT_EQ(acted, (std::vector<uint32_t>{kStart + 10000, kStart + 20000, kStart + 30000}));
    EXPECT_EQ(previous, kStart + 30000);
    EXPECT_EQ(next, kStart + 40000);
}

TEST(ClockTick, AfterAMinuteBusyAnimationMakesOneStep) {
    uint32_t next = kStart + 10000, previous = kStart;
    // No tick reached the chart from kStart to kStart + 70 s (it was computing); then ticks resume.
    const auto acted = Drive(kTimeModeBackward, kStart + 70000, kStart + 79000, 1000, next, previous, 300, 10,
                             ClockTickAction::StepBack);
    EXPECT_EQ(acted, (std::vector<uint32_t>{kStart + 70000}));
    EXPECT_EQ(next, kStart + 80000);
}

TEST(ClockTick, RealTimeKeepsToTheGridOfItsFirstDeadline) {
    uint32_t next = kStart + 300000, previous = kStart;
    // Ticks every 1.7 s: each update comes on the first tick after a multiple of 300 s.
    const auto acted = Drive(kTimeModeRealTime, kStart + 1700, kStart + 905000, 1700, next, previous, 300, 10,
                             ClockTickAction::SetTimeToNow);
    ASSERT_EQ(acted.size(), 3u);
    for (size_t i = 0; i < acted.size(); ++i) {
        const uint32_t grid = kStart + 300000 * static_cast<uint32_t>(i + 1);
        EXPECT_GE(acted[i], grid);
        EXPECT_LT(acted[i], grid + 1700);
    }
    EXPECT_EQ(previous, kStart + 900000);
    EXPECT_EQ(next, kStart + 1200000) << "the next deadline follows the grid, not the late tick";
}

TEST(ClockTick, FixedTimeDoesNothing) {
    uint32_t next = kStart, previous = 7;
    EXPECT_EQ(ClockTick(kTimeModeFixed, kStart + 5000, next, previous, 300, 10), ClockTickAction::None);
    EXPECT_EQ(ClockTick(9, kStart + 5000, next, previous, 300, 10), ClockTickAction::None);
    EXPECT_EQ(next, kStart);
    EXPECT_EQ(previous, 7u);
}

TEST(ClockTick, DeadlinesAcrossTheWrapOfTheTickCount) {
    const struct {
        uint32_t now, deadline;
        bool reached;
    } cases[] = {
        {1000, 1000, true},                 // exactly at the deadline
        {999, 1000, false},                 // just before
        {0x00000100u, 0xFFFFFF00u, true},   // the count wrapped after the deadline was set
        {0xFFFFFE00u, 0xFFFFFF00u, false},  // just before a deadline near the top
        {0xFFFFFF00u, 0x00000100u, false},  // a deadline set across the wrap, not yet reached
        {0x00000200u, 0x00000100u, true},   // ... and reached after the wrap
        {2000001000u, 1000u, false},        // 2,000,000,000 ms behind: taken for the future
        {2000000999u, 1000u, true},         // just under that distance: late, still reached
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClockDeadlineReached(c.now, c.deadline), c.reached) << c.now << " " << c.deadline;

    // An animation deadline set just before the wrap is met just after it.
    uint32_t next = 0xFFFFF000u, previous = 0;
    EXPECT_EQ(ClockTick(kTimeModeForward, 0x00000010u, next, previous, 300, 10),
              ClockTickAction::StepForward);
    EXPECT_EQ(next, 0x00000010u + 10000u);
    EXPECT_EQ(previous, 0xFFFFF000u);
}

TEST(ClockTick, ToolbarNumberStaysWithin1And999) {
    EXPECT_EQ(ClampToolbarTimeNumber(1000), 999);
    EXPECT_EQ(ClampToolbarTimeNumber(5000), 999);
    EXPECT_EQ(ClampToolbarTimeNumber(999), 999);
    EXPECT_EQ(ClampToolbarTimeNumber(0), 1);
    EXPECT_EQ(ClampToolbarTimeNumber(-4), 1);
    EXPECT_EQ(ClampToolbarTimeNumber(17), 17);
}

}  // namespace
