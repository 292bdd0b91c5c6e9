// Date texts and local midnight, in the C locale the tests run in (abbreviated month names "Jan",
// day names "Saturday", times "%H:%M:%S").
#include "ObserverFixture.h"
#include "TextHelpers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {
constexpr double kSecond = 1.0 / 86400;
constexpr double kMicrosecondDay = 1e-6 * kSecond;  // Julian dates equal to rounding

double JD(int year, int month, int day, int hour, int minute, double second) {
    return CObserverDoc::JulianDate(year, month, day + (hour * 3600 + minute * 60 + second) / 86400.0);
}
}  // namespace

TEST(DateText, RunsInTheCLocale) {
    ASSERT_STREQ(std::setlocale(LC_TIME, nullptr), "C");
}

struct JulianText {
    const char* name;
    double jd;
    const char* dateTime;
    const char* date;
};
class JulianTexts : public ::testing::TestWithParam<JulianText> {};
TEST_P(JulianTexts, ShowTheCalendarDateRoundedToTheSecond) {
    std::string text;
    FormatJulianDateTime(GetParam().jd, text);
    EXPECT_EQ(text, GetParam().dateTime) << GetParam().name;
    FormatJulianDate(GetParam().jd, text);
    EXPECT_EQ(text, GetParam().date) << GetParam().name;
}
INSTANTIATE_TEST_SUITE_P(
    Table, JulianTexts,
    ::testing::Values(
        JulianText{"J2000.0", 2451545.0, "01 Jan 2000 12:00:00", "Saturday 01 Jan 2000"},
        // 59.5 s rounds up into the next minute, hour, day, month and year, and the day name with it.
        JulianText{"59.5 s before midnight", JD(1999, 12, 31, 23, 59, 59.5) + kMicrosecondDay,
                   "01 Jan 2000 00:00:00", "Saturday 01 Jan 2000"},
        JulianText{"59.4 s", JD(1999, 12, 31, 23, 59, 59.4), "31 Dec 1999 23:59:59", "Friday 31 Dec 1999"},
        JulianText{"59.5 s mid-day", JD(2024, 2, 29, 10, 14, 59.5) + kMicrosecondDay, "29 Feb 2024 10:15:00",
                   "Thursday 29 Feb 2024"},
        // Astronomical year 0 is 1 BC, -584 is 585 BC (Julian calendar).
        JulianText{"1 BC", JD(0, 1, 1, 12, 0, 0), "01 Jan 1 BC 12:00:00", "Thursday 01 Jan 1 BC"},
        JulianText{"585 BC", JD(-584, 5, 28, 18, 30, 0), "28 May 585 BC 18:30:00", "Wednesday 28 May 585 BC"},
        JulianText{"AD 1", JD(1, 1, 1, 0, 0, 0), "01 Jan 1 00:00:00", "Saturday 01 Jan 1"}));

TEST(DateText, DayNamesAgreeWithTheObserversDayOfWeek) {
    for (double jd = 1000000.3; jd < 2600000; jd += 12345.67)
        EXPECT_EQ(DayOfWeekIndex(jd), CObserverDoc::DayOfWeek(jd)) << jd;
}

TEST(DateText, LocalAndUniversalTimeOfTheObserver) {
    ObserverSetting s;
    s.timeDifferenceMin = 60;  // one hour ahead of UT
    s.year = 2024, s.month = 1, s.day = 2, s.hour = 0, s.minute = 4, s.second = 5;
    auto doc = MakeObserver(s);
    std::string text;
    FormatLocalDateTime(*doc, text);
    EXPECT_EQ(text, "02 Jan 2024 00:04:05");
    FormatUTCDateTime(*doc, text);
    EXPECT_EQ(text, "01 Jan 2024 23:04:05");
}

TEST(DateText, LocalMidnightBeginsTheLocalDate) {
    ObserverSetting s;
    s.timeDifferenceMin = 600;  // ten hours ahead: local = UT + 10 h
    auto east = MakeObserver(s);
    // 06:00 UT on 2 Jan is 16:00 local on 2 Jan: local midnight 2 Jan 00:00 = 1 Jan 14:00 UT.
    EXPECT_NEAR(LocalMidnightJD(JD(2024, 1, 2, 6, 0, 0), *east), JD(2024, 1, 1, 14, 0, 0), kMicrosecondDay);
    // 15:00 UT on 2 Jan is 01:00 local on 3 Jan.
    EXPECT_NEAR(LocalMidnightJD(JD(2024, 1, 2, 15, 0, 0), *east), JD(2024, 1, 2, 14, 0, 0), kMicrosecondDay);

    s.timeDifferenceMin = -300;  // five hours behind
    auto west = MakeObserver(s);
    // 03:00 UT on 2 Jan is 22:00 local on 1 Jan: local midnight 1 Jan = 1 Jan 05:00 UT.
    EXPECT_NEAR(LocalMidnightJD(JD(2024, 1, 2, 3, 0, 0), *west), JD(2024, 1, 1, 5, 0, 0), kMicrosecondDay);
}
