// The calculation tools: precession against ERFA (eraPmat76) and Meeus's example 21.b, the result
// texts, the date conversion against Meeus's examples 7.a and 7.b and its refusals, and the
// day-and-night chart's bands.

#include <gtest/gtest.h>

#include <erfa.h>

#include "AstroHelpers.h"
#include "CalculationTools.h"
#include "DayNightBands.h"
#include "InfoTestSupport.h"

#include <cmath>
#include <string>

using namespace infotest;

namespace {

// Radians in one hour of right ascension: 24 hours make 2 pi, so an hour is pi / 12.
constexpr double kHourRad = kPi / 12;
// Largest separation on the sky, in arcseconds, at which a precessed place still counts as equal
// to the reference. It matches the last digit of the declination text, 0.01".
constexpr double kToolArcsec = 0.01;

// Angles are in radians. The result is a unit vector, so a precession matrix can be applied to it.
void ToVector(double ra, double dec, double v[3]) {
    eraS2c(ra, dec, v);
}

// B1950.0 to J2000.0 in one step. The tool's Besselian epoch (JD 2433282.4235, Lieske 1979) is
// 0.00004 day later than ERFA's eraEpb2jd(1950.0); over that time precession moves a place by
// some 1e-5", far inside the tolerance.
TEST(Precession, BesselianToJulianAgreesWithErfa) {
    CObserverDoc doc;
    double from = 0, to = 0;
    ASSERT_TRUE(EpochTextToJD("B1950.0", from));
    ASSERT_TRUE(EpochTextToJD("J2000.0", to));
    // ERFA splits a Julian Date in two parts to keep precision; eraPmat76 below takes the same
    // pair, so they are not added up here.
    double djm0, djm;
    eraEpb2jd(1950.0, &djm0, &djm);
    double rp[3][3];
    eraPmat76(djm0, djm, rp);  // J2000 to the mean equator and equinox of B1950
    const double places[][2] = {
        {0, 0}, {12 * kHourRad, 60 * kDeg}, {6 * kHourRad, -45 * kDeg}, {23.9 * kHourRad, 89 * kDeg}};
    for (const auto& p : places) {
        double ra = p[0], dec = p[1];
        PrecessBetweenEpochs(doc, from, to, ra, dec);
        double v[3], w[3];
        ToVector(p[0], p[1], v);
        // A rotation matrix's transpose is its inverse, so this takes the B1950 vector back to
        // J2000 without building a second matrix.
        eraTrxp(rp, v, w);
        double era, edec;
        eraC2s(w, &era, &edec);
        // eraC2s gives a right ascension between -pi and pi; eraAnp brings it into 0 to 2 pi.
        // Comparing the separation rather than the coordinates keeps the place at declination 89
        // fair, where a tiny shift on the sky is a large change in right ascension.
        EXPECT_LT(SeparationArcsec(ra, dec, eraAnp(era), edec), kToolArcsec) << p[0] << " " << p[1];
        // The same single step as precessing from B1950 to J2000 directly.
        double ra1 = p[0], dec1 = p[1];
        PrecessRADecAt(from, doc, ra1, dec1, +1);
        EXPECT_DOUBLE_EQ(ra, ra1);
        EXPECT_DOUBLE_EQ(dec, dec1);
    }
    // Equal epochs must leave the place exactly as it was, hence EXPECT_EQ and not a tolerance.
    double ra = 1.234, dec = -0.5;
    PrecessBetweenEpochs(doc, to, to, ra, dec);
    EXPECT_EQ(ra, 1.234);
    EXPECT_EQ(dec, -0.5);
}

// Meeus, Astronomical Algorithms, example 21.b: theta Persei, its J2000.0 place moved by proper
// motion to 2028 November 13.19 TD (JD 2462088.69), precessed to that date.
TEST(Precession, MeeusExample21b) {
    CObserverDoc doc;
    double ra = (2 + 44 / 60.0 + 12.975 / 3600) * kHourRad;
    double dec = (49 + 13 / 60.0 + 39.90 / 3600) * kDeg;
    // The date as a Julian year: 10543.69 days after J2000 are 28.86705 years, so 2028.86705.
    const double epoch = 2000 + (2462088.69 - 2451545.0) / 365.25;
    double from = 0, to = 0;
    ASSERT_TRUE(EpochTextToJD("J2000.0", from));
    std::string epochText = "J";
    epochText += std::to_string(epoch);
    ASSERT_TRUE(EpochTextToJD(epochText.c_str(), to));
    // std::to_string keeps six decimals. A step in the last one is about 0.0004 day, but this
    // epoch lies so near a six-decimal value that the text loses only about 0.00001 day.
    ASSERT_NEAR(to, 2462088.69, 1e-4);
    // Takes the date itself, not the parsed one, so the rounding of the epoch text stays out of
    // the comparison.
    PrecessBetweenEpochs(doc, from, 2462088.69, ra, dec);
    const double meeusRa = (2 + 46 / 60.0 + 11.331 / 3600) * kHourRad;
    const double meeusDec = (49 + 20 / 60.0 + 54.54 / 3600) * kDeg;
    EXPECT_LT(SeparationArcsec(ra, dec, meeusRa, meeusDec), kToolArcsec);
    EXPECT_EQ(PrecessedRAText(ra), "02h 46m 11.331s");
    EXPECT_EQ(PrecessedDecText(dec), "+49\u00b020' 54.54\"");
}

// The results are rounded to what they show before they are split: never "60.000s" or 60".
TEST(Precession, ResultTexts) {
    EXPECT_EQ(PrecessedRAText((1 + 59 / 60.0 + 59.9996 / 3600) * kHourRad), "02h 00m 00.000s");
    // The carry runs through seconds, minutes and hours, and 24h must wrap to 00h.
    EXPECT_EQ(PrecessedRAText((23 + 59 / 60.0 + 59.9999 / 3600) * kHourRad), "00h 00m 00.000s");
    EXPECT_EQ(PrecessedDecText((10 + 59 / 60.0 + 59.996 / 3600) * kDeg), "+11\u00b000' 00.00\"");
    // The whole degrees are 0 here, so the sign has to come from the angle and not from the degree
    // number.
    EXPECT_EQ(PrecessedDecText(-(30 / 60.0) * kDeg), "-00\u00b030' 00.00\"");
    EXPECT_EQ(PrecessedDecText(0), "+00\u00b000' 00.00\"");
}

// The fields are listed as hour, minute, second, day, month, year, BC. Years BC are positive
// numbers with the flag set.
struct ToCalendarCase {
    const char* name;
    double jd;
    CalendarFields fields;
};

// Meeus, Astronomical Algorithms, ch. 7: examples 7.a (1957 October 4.81) and 7.b (333 January
// 27 at noon), and JD 0, noon of 1 January 4713 BC.
TEST(DateConversion, JulianDateToCalendar) {
    // A Julian day starts at noon, so a fraction of .5 is midnight: in 2436116.31 the .31 is 0.81
    // of a civil day, 19:26:24. The last two rows are consecutive days, 31 December 1 BC and 1
    // January AD 1, as there is no year 0.
    const ToCalendarCase cases[] = {
        {"Meeus 7.a", 2436116.31, {19, 26, 24, 4, 10, 1957, false}},
        {"Meeus 7.b", 1842713.0, {12, 0, 0, 27, 1, 333, false}},
        {"JD 0", 0.0, {12, 0, 0, 1, 1, 4713, true}},
        {"1 BC", 1721422.5, {0, 0, 0, 31, 12, 1, true}},
        {"AD 1", 1721423.5, {0, 0, 0, 1, 1, 1, false}},
    };
    for (const auto& c : cases) {
        const CalendarFields f = CalendarFieldsOf(c.jd);
        EXPECT_EQ(f.year, c.fields.year) << c.name;
        EXPECT_EQ(f.bc, c.fields.bc) << c.name;
        EXPECT_EQ(f.month, c.fields.month) << c.name;
        EXPECT_EQ(f.day, c.fields.day) << c.name;
        EXPECT_EQ(f.hour, c.fields.hour) << c.name;
        EXPECT_EQ(f.minute, c.fields.minute) << c.name;
        EXPECT_EQ(f.second, c.fields.second) << c.name;
        // And back.
        double jd = -1;
        std::string message;
        ASSERT_TRUE(JulianDateOfFields(f, jd, message)) << c.name << message;
        // The fields hold whole seconds, so the way back may differ by up to half a second.
        EXPECT_NEAR(jd, c.jd, 0.5 / 86400) << c.name;
    }
}

// A null message marks a date that must be accepted, and then jd is compared; otherwise the
// message is, and jd is ignored.
struct ToJulianCase {
    const char* name;
    CalendarFields fields;
    double jd;            // when accepted
    const char* message;  // when refused
};

TEST(DateConversion, CalendarToJulianDate) {
    // Day 0 of March 2025 is 28 February. 1 BC counts as year 0 in the leap-year rule, so its
    // February has 29 days: the 29th is accepted and the 30th refused.
    const ToJulianCase cases[] = {
        {"Meeus 7.a", {19, 26, 24, 4, 10, 1957, false}, 2436116.31, nullptr},
        {"day 0 is the last day of the month before", {0, 0, 0, 0, 3, 2025, false}, 2460734.5, nullptr},
        {"29 February 1 BC", {0, 0, 0, 29, 2, 1, true}, 1721116.5, nullptr},
        {"1 January 4713 BC", {12, 0, 0, 1, 1, 4713, true}, 0.0, nullptr},
        {"31 February", {0, 0, 0, 31, 2, 2025, false}, 0, "There are only 28 days in\nFebruary 2025"},
        {"30 February 1 BC", {0, 0, 0, 30, 2, 1, true}, 0, "There are only 29 days in\nFebruary 1 BC"},
        {"4714 BC", {0, 0, 0, 1, 1, 4714, true}, 0, "Please enter a date on or after Jan 1st, 4713 BC"},
    };
    for (const auto& c : cases) {
        double jd = -1;
        std::string message;
        const bool ok = JulianDateOfFields(c.fields, jd, message);
        EXPECT_EQ(ok, c.message == nullptr) << c.name;
        if (c.message)
            EXPECT_EQ(message, c.message) << c.name;
        else
            EXPECT_NEAR(jd, c.jd, 1e-6) << c.name;
    }
    EXPECT_EQ(ConvertedJulianDateText(2436116.31), "2436116.310000");
}

TEST(DateConversion, JulianDateTexts) {
    const char* const positive = "Please enter a positive Julian Day Number.";
    struct Case {
        const char* text;
        double jd;
        const char* message;
    };
    // Blank text gets the same message as a negative number, while 0 is accepted. 1e400 is too
    // large for a double. 5373484.499999 is below the limit but under 0.1 second short of it, so
    // its nearest whole second is already 1 January 10000.
    const Case cases[] = {
        {"2451545.0", 2451545.0, nullptr},
        {" 0 ", 0.0, nullptr},
        {"5373484.49", 5373484.49, nullptr},
        {"", 0, positive},
        {"   ", 0, positive},
        {"-1", 0, positive},
        {"abc", 0, "Please enter a Julian Day Number such as 2451545.0."},
        {"nan", 0, "Please enter a Julian Day Number such as 2451545.0."},
        {"inf", 0, "Please enter a Julian Day Number such as 2451545.0."},
        {"1e400", 0, "Please enter a Julian Day Number such as 2451545.0."},
        {"2451545x", 0, "Please enter a Julian Day Number such as 2451545.0."},
        {"5373484.5", 0, "Please enter a Julian Day Number before 5373484.5\n(1 January 10000)."},
        {"5373484.499999", 0, "Please enter a Julian Day Number before 5373484.5\n(1 January 10000)."},
    };
    for (const auto& c : cases) {
        // No accepted number is negative, so a -7 still there after a refusal shows that the
        // output was left untouched.
        double jd = -7;
        std::string message;
        const bool ok = ParseJulianDateText(c.text, jd, message);
        EXPECT_EQ(ok, c.message == nullptr) << '"' << c.text << '"';
        if (c.message) {
            EXPECT_EQ(message, c.message) << c.text;
            EXPECT_EQ(jd, -7) << c.text;
        } else {
            EXPECT_EQ(jd, c.jd) << c.text;
        }
    }
    EXPECT_EQ(JulianDateText(2451545.123456789), "2451545.12345679");  // 15 significant digits
}

// ---- The day-and-night chart's bands ----

struct BandCase {
    const char* name;
    // Times are hours of the day, from 0 to 24.
    DayNightChartData data;
    // Expected intervals as from, to and band: 0 is day, 1 civil, 2 nautical and 3 astronomical
    // twilight, 4 darkness.
    std::vector<DayNightInterval> bands;
};

// Each pair holds the morning time, then the evening time. The chart data instead keeps one array
// per half of the day, ordered from astronomical to civil, so the pairs are taken apart here.
DayNightChartData Day(double rise, double transit, double set, double civil[2], double nautical[2],
                      double astro[2], int up = 0) {
    DayNightChartData d;
    d.rise = rise, d.transit = transit, d.set = set;
    d.morning[0] = astro[0], d.morning[1] = nautical[0], d.morning[2] = civil[0];
    d.evening[0] = astro[1], d.evening[1] = nautical[1], d.evening[2] = civil[1];
    d.sunNeverSets = up;
    return d;
}

TEST(DayNightBands, Walks) {
    // Marks a twilight limit that the sun does not cross on that day.
    double none[2] = {kNoEvent, kNoEvent};
    double c1[2] = {6.5, 17.5}, n1[2] = {6.0, 18.0}, a1[2] = {5.5, 18.5};
    double c2[2] = {3.2, 21.8}, n2[2] = {2.0, 23.0};
    double c3[2] = {10.0, 14.0}, n3[2] = {8.0, 16.0}, a3[2] = {6.0, 18.0};
    // The evening's astronomical twilight ends at 0.67, after midnight. Darkness then runs from
    // 0.67 to 4.5, and the day both begins and ends in band 3.
    double c4[2] = {7.3, 23.2}, n4[2] = {6.3, 23.9}, a4[2] = {4.5, 0.67};
    // The walk splits at transit even where the band stays the same, so a polar day gives two
    // intervals; without a transit it splits at 12. The first two cases differ just in the
    // sunNeverSets flag, which decides between full day and full darkness when there are no
    // events.
    const BandCase cases[] = {
        {"polar day", Day(kNoEvent, 12, kNoEvent, none, none, none, 1), {{0, 12, 0}, {12, 24, 0}}},
        {"polar night without twilight",
         Day(kNoEvent, 12, kNoEvent, none, none, none),
         {{0, 12, 4}, {12, 24, 4}}},
        {"ordinary night",
         Day(7, 12, 17, c1, n1, a1),
         {{0, 5.5, 4},
          {5.5, 6, 3},
          {6, 6.5, 2},
          {6.5, 7, 1},
          {7, 12, 0},
          {12, 17, 0},
          {17, 17.5, 1},
          {17.5, 18, 2},
          {18, 18.5, 3},
          {18.5, 24, 4}}},
        {"summer night without astronomical darkness",
         Day(4, 12.5, 21, c2, n2, none),
         {{0, 2, 3},
          {2, 3.2, 2},
          {3.2, 4, 1},
          {4, 12.5, 0},
          {12.5, 21, 0},
          {21, 21.8, 1},
          {21.8, 23, 2},
          {23, 24, 3}}},
        {"polar twilight: no sunrise",
         Day(kNoEvent, 12, kNoEvent, c3, n3, a3),
         {{0, 6, 4}, {6, 8, 3}, {8, 10, 2}, {10, 12, 1}, {12, 14, 1}, {14, 16, 2}, {16, 18, 3}, {18, 24, 4}}},
        {"darkness after midnight",
         Day(8, 15.25, 22.5, c4, n4, a4),
         {{0, 0.67, 3},
          {0.67, 4.5, 4},
          {4.5, 6.3, 3},
          {6.3, 7.3, 2},
          {7.3, 8, 1},
          {8, 15.25, 0},
          {15.25, 22.5, 0},
          {22.5, 23.2, 1},
          {23.2, 23.9, 2},
          {23.9, 24, 3}}},
        {"no transit: from noon",
         Day(kNoEvent, kNoEvent, kNoEvent, none, none, none, 1),
         {{0, 12, 0}, {12, 24, 0}}},
    };
    for (const auto& c : cases) {
        const std::vector<DayNightInterval> bands = WalkDayNightBands(c.data);
        // Stops the test on a different count, since the loop indexes both lists together.
        ASSERT_EQ(bands.size(), c.bands.size()) << c.name;
        for (size_t i = 0; i < bands.size(); ++i) {
            EXPECT_DOUBLE_EQ(bands[i].from, c.bands[i].from) << c.name << " " << i;
            EXPECT_DOUBLE_EQ(bands[i].to, c.bands[i].to) << c.name << " " << i;
            EXPECT_EQ(bands[i].band, c.bands[i].band) << c.name << " " << i;
        }
    }
}

}  // namespace
