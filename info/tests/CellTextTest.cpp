// The cells' number forms against the C library's printf, which they stand in for: edge values
// (halves, negative zero, signs under zero padding, the non-numbers, huge values) and a sweep of
// values over many magnitudes.

#include <gtest/gtest.h>

#include "CellText.h"
#include "EphemerisFormat.h"
#include "EventResults.h"
#include "MoonPhases.h"
#include "ObserverDoc.h"
#include "SolarSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace {

// Each argument travels through C varargs, so its type must match the format exactly: a long long
// needs %lld, and an int field must be cast before it is printed with %d.
std::string Printf(const char* format, auto... args) {
    // Room for the longest text asked for here: the largest double has 309 digits before the
    // point, so "%.7f" writes 317 characters. Longer text would be cut without a message.
    char text[1024];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

std::string Fixed(double value, int precision, int width = 0, bool zeroPad = false) {
    std::string out = "x";  // appended, not replaced
    AppendFixed(out, value, precision, width, zeroPad);
    // Dropping the "x" leaves just the appended text. Had the call overwritten the string, its own
    // first character would go instead and the comparison would fail.
    return out.substr(1);
}

std::string Integer(long long value, int width = 0, bool zeroPad = false) {
    std::string out = "x";
    AppendInteger(out, value, width, zeroPad);
    return out.substr(1);
}

TEST(CellText, IntegersAsPrintfWritesThem) {
    // The smallest long long is the hard case: its magnitude does not fit in a long long, so it
    // cannot simply be negated before its digits are written.
    const long long values[] = {0,
                                1,
                                -1,
                                7,
                                -7,
                                59,
                                99,
                                100,
                                -100,
                                2025,
                                -4712,
                                123456789012345LL,
                                std::numeric_limits<long long>::min(),
                                std::numeric_limits<long long>::max()};
    for (const long long v : values) {
        EXPECT_EQ(Integer(v), Printf("%lld", v)) << v;
        EXPECT_EQ(Integer(v, 1), Printf("%1lld", v)) << v;
        // The sign counts towards the width and comes before the zeros: -7 is "-7" at width 2 and
        // "-07" at width 3. A number longer than the width is written whole, so -4712 keeps its
        // five characters at width 4.
        EXPECT_EQ(Integer(v, 2, true), Printf("%02lld", v)) << v;
        EXPECT_EQ(Integer(v, 3, true), Printf("%03lld", v)) << v;
        EXPECT_EQ(Integer(v, 4), Printf("%4lld", v)) << v;
        EXPECT_EQ(Integer(v, 5), Printf("%5lld", v)) << v;
    }
}

// One number form twice over: as the arguments of AppendFixed and as the printf format that means
// the same. The two halves must be changed together, since nothing else ties them.
struct FixedForm {
    int precision, width;
    bool zeroPad;
    const char* format;
};

const FixedForm kForms[] = {
    {0, 0, false, "%.0f"},  {1, 0, false, "%.1f"},  {2, 0, false, "%.2f"},  {3, 0, false, "%.3f"},
    {4, 0, false, "%.4f"},  {5, 0, false, "%.5f"},  {6, 0, false, "%.6f"},  {7, 0, false, "%.7f"},
    {1, 4, true, "%04.1f"}, {2, 5, true, "%05.2f"}, {1, 6, false, "%6.1f"},
};

// Texts are compared, not numbers, so a NaN can match and -0.0 stays distinct from 0.0. ASSERT_EQ
// leaves only this function: the remaining forms are skipped for the failing value, and the
// caller's loop goes on to the next one.
void ExpectAsPrintf(double v) {
    for (const FixedForm& f : kForms)
        ASSERT_EQ(Fixed(v, f.precision, f.width, f.zeroPad), Printf(f.format, v)) << f.format << " " << v;
}

TEST(CellText, FixedNotationAsPrintfWritesIt) {
    // Halves that binary holds exactly go to the even digit in the default rounding mode: 0.5
    // gives "0", 1.5 and 2.5 both give "2", and 0.125 gives "0.12". The double nearest 0.15 lies
    // just below it, so one decimal gives "0.1". A negative value that rounds to zero keeps its
    // sign: -0.04 becomes "-0.0".
    const double values[] = {0.0,
                             -0.0,
                             0.5,
                             1.5,
                             2.5,
                             -2.5,
                             0.125,
                             0.375,
                             0.05,
                             0.15,
                             0.25,
                             1.0005,
                             9.99995,
                             59.95,
                             59.9999,
                             -0.04,
                             -0.000001,
                             0.99999999,
                             1e-300,
                             12345678.987654321,
                             6.02214076e23,
                             1e300,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             -std::numeric_limits<double>::quiet_NaN()};
    for (const double v : values)
        ExpectAsPrintf(v);
}

TEST(CellText, FixedNotationOverASweepOfValues) {
    // The fixed seed repeats the same engine sequence in each run, so a failure can be reproduced.
    std::mt19937_64 random(20250115);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-8, 12);
    for (int i = 0; i < 20000; ++i)
        ExpectAsPrintf(mantissa(random) * std::pow(10.0, exponent(random)));
    // Values on the decimal grid and just beside it, where rounding decides.
    for (int i = -20000; i <= 20000; ++i) {
        // Steps of 0.001 from -20 to 20. Some of these are exact ties, such as 2.5 at no decimals.
        const double grid = i / 1000.0;
        ExpectAsPrintf(grid);
        // The neighbouring double decides a tie: just above 2.5 must round to "3" and just below
        // it to "2", which a scaling step that loses the last bit would get wrong.
        ExpectAsPrintf(std::nextafter(grid, 1e9));
        ExpectAsPrintf(std::nextafter(grid, -1e9));
        // Steps of 0.05 from -1000 to 1000, so every odd i falls on or next to a half of the first
        // decimal: i = 5 gives 0.25, an exact tie.
        ExpectAsPrintf(i / 20.0);
    }
}

// ---- The report cells, against their printf formats ----

constexpr double kRadToHours = 3.819718634205488;
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kArcsecPerRad = 206264.80624709636;

// The rest is counted in the smallest unit, not in seconds: with tenths of a second it runs from 0
// to 599. Minutes stay within 0 to 59, while the whole part has no upper limit of 24 or 360. The
// sign is not kept.
struct Fields {
    long long whole, minutes, rest;
};

// Rounded once to the smallest unit shown, then split.
Fields Split(double value, long long units) {
    // The cap keeps the product inside a long long, at most 3.6e17 with the largest unit count
    // used here, and fmin also turns a NaN into the cap. Adding 0.5 before the cast rounds halves
    // up.
    const auto n =
        static_cast<long long>(std::fmin(std::fabs(value), 1e12) * static_cast<double>(units) + 0.5);
    // Splitting after rounding lets the carry run through all fields: 12h 59m 59.97s in tenths is
    // 467999.7, rounds to 468000 and splits into 13h 00m 00.0s, never 60.0 seconds. The unit count
    // must be a multiple of 60.
    return {n / units, (n % units) / (units / 60), (n % units) % (units / 60)};
}

// Hours are neither wrapped nor signed: 23.99999 rounds to 86400 seconds and reads "24:00:00", and
// a negative time shows its magnitude.
std::string Clock(double hours) {
    const Fields f = Split(hours, 3600);
    return Printf("%02d:%02d:%02d", int(f.whole), int(f.minutes), int(f.rest));
}

std::string Angle(double radians, bool tenths) {
    // The sign is taken before rounding and printed apart from the degrees, because -0°30' has
    // whole degrees of 0 that cannot carry it. Negative zero compares as >= 0 and gets a plus.
    const char sign = radians >= 0 ? '+' : '-';
    const double degrees = std::fabs(radians) * kRadToDeg;
    if (tenths) {
        const Fields f = Split(degrees, 36000);
        return Printf("%c%02d\u00b0%02d' %04.1f\"", sign, int(f.whole), int(f.minutes), f.rest / 10.0);
    }
    const Fields f = Split(degrees, 3600);
    return Printf("%c%02d\u00b0%02d' %02d\"", sign, int(f.whole), int(f.minutes), int(f.rest));
}

// The ephemeris display's cell formats, one printf format per column, kind and body.
std::string EphemerisReference(const EphemerisCell& cell, int kind, int body) {
    const bool planet = kind == CEphemerisTable::kBody;
    const double v = cell.value;
    if (cell.id == kEphDate) {
        // A date is packed as year, month and day digits under one sign. Taking the magnitude
        // first keeps month and day positive: -10000713 gives year -1000, month 7, day 13.
        const long long magnitude = std::llabs(static_cast<long long>(cell.integer));
        const int year = static_cast<int>(cell.integer < 0 ? -(magnitude / 10000) : magnitude / 10000);
        const int month = static_cast<int>((magnitude / 100) % 100), day = static_cast<int>(magnitude % 100);
        const std::string name = month >= 1 && month <= 12 ? MonthAbbreviationText(month) : std::string();
        // Years are counted with a year 0, which is 1 BC, so -1000 is written as 1001BC.
        return year <= 0 ? Printf("%02d %s %1dBC", day, name.c_str(), 1 - year)
                         : Printf("%02d %s %1d", day, name.c_str(), year);
    }
    if (cell.id == kEphTime)
        return Printf("%02d:%02d:%02d", cell.integer / 10000, (cell.integer / 100) % 100, cell.integer % 100);
    if (cell.id == kEphMagnitude) return Printf("%.1lf", cell.integer / 100.0);
    // Date, time and magnitude are read from the integer and have returned by now, so a value that
    // is not finite blanks only the other columns.
    if (!std::isfinite(v)) return "";
    switch (cell.id) {
        case kEphJulianDate:
            return Printf("%.4lf", v);
        case kEphRA:
        case kEphTopoRA: {
            // Hundredths of a second for the planets, tenths for the other kinds. The division
            // below restores the decimals without rounding a second time.
            const Fields f = Split(v * kRadToHours, planet ? 360000 : 36000);
            return planet ? Printf("%02dh %02dm %05.2fs", int(f.whole), int(f.minutes), f.rest / 100.0)
                          : Printf("%02dh %02dm %04.1fs", int(f.whole), int(f.minutes), f.rest / 10.0);
        }
        case kEphDec:
        case kEphTopoDec:
            return Angle(v, planet);
        case kEphDistance:
            if (!planet) return Printf("%.4lf", v);
            // The clamp keeps the cast within an int, and the cast cuts the fraction: 384400.9 is
            // written as 384400 km.
            if (body == kBodyMoon) return Printf("%1d km", static_cast<int>(std::clamp(v, -2e9, 2e9)));
            return Printf(body >= kBodyUranus ? "%.6lf" : "%.7lf", v);
        case kEphRadiusVector:
            if (!planet) return Printf("%.4lf", v);
            // The decimals fall with distance from the Sun, which relies on the body constants
            // being in that order.
            return Printf(body <= kBodyMars ? "%.7lf" : body <= kBodySaturn ? "%.6lf" : "%.5lf", v);
        case kEphElongation:
        case kEphPhaseAngle:
            return Printf("%.1lf", v);
        case kEphPhase:
            return Printf("%.3lf", v);
        case kEphLightTime:
        case kEphDiameter:
        case kEphPolarDiameter:
        case kEphEquatorDiameter:
            return Printf("%.2lf", v);
        case kEphAltitude:
            return Angle(v, false);
        case kEphAzimuth: {
            const Fields f = Split(v * kRadToDeg, 3600);
            return Printf("%03d\u00b0%02d' %02d\"", int(f.whole), int(f.minutes), int(f.rest));
        }
        case kEphHelioLongitude: {
            const Fields f = Split(v * kRadToDeg, 36000);
            return Printf("%03d\u00b0%02d' %04.1f\"", int(f.whole), int(f.minutes), f.rest / 10.0);
        }
        case kEphHelioLatitude:
            return Angle(v, true);
        case kEphSiderealTime:
            return Clock(v);
        case kEphParallax:
            return Printf("%.2lf\"", v);
        default:  // rise, transit, set and twilight
            // Any negative time means that the event does not happen; 0 is a real time and reads
            // "00:00:00".
            return v < 0 ? "--:--:--" : Clock(v);
    }
}

TEST(CellText, EphemerisCellsAsTheirPrintfFormatsWriteThem) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> angle(-7.0, 7.0), hours(-1.0, 25.0), any(-1e3, 1e6);
    std::uniform_int_distribution<int> year(-4712, 9999), month(1, 12), day(1, 31), clock(0, 235959);
    for (int i = 0; i < 4000; ++i) {
        for (int id = 0; id < kEphemerisColumnCount; ++id) {
            EphemerisCell cell;
            cell.id = static_cast<int16_t>(id);
            const int y = year(random);
            // For a negative year the month and day are subtracted, so that the digits stay in
            // place: 2 January -4712 is -47120102. Year 0 takes the first branch.
            cell.integer = id == kEphDate   ? (y >= 0 ? y * 10000 + month(random) * 100 + day(random)
                                                      : y * 10000 - month(random) * 100 - day(random))
                           : id == kEphTime ? clock(random)
                                            : static_cast<int32_t>(any(random));
            // The columns that hold times get -1 to 25 hours, which reaches both the dashes and
            // times past 24h. Every third round gives the others values far outside a normal
            // angle.
            cell.value = (id >= kEphRise && id <= kEphSet) || id >= kEphSiderealTime ? hours(random)
                         : i % 3 == 0                                                ? any(random)
                                                                                     : angle(random);
            // One full round with a NaN checks the empty text in each column that reads the value.
            if (i == 7) cell.value = std::numeric_limits<double>::quiet_NaN();
            // The reference looks at the body only for kBody, so the other kinds also check that
            // the body makes no difference to them.
            for (const int kind : {0, 1, 2})
                for (const int body : {kBodyMoon, kBodyMars, kBodySaturn, kBodyNeptune})
                    ASSERT_EQ(FormatEphemerisCell(cell, kind, body), EphemerisReference(cell, kind, body))
                        << "column " << id << " value " << cell.value << " kind " << kind;
        }
    }
}

// The event results' cell formats.
std::string EventReference(int kind, const AstroEvent& e, CObserverDoc& observer, bool forFile) {
    // The degree sign is one byte in the text for a file, as in Latin-1, and two bytes of UTF-8
    // otherwise.
    const char* degree = forFile ? "\xb0" : "\xc2\xb0";
    switch (kind) {
        case kEventColDate: {
            // To the nearest minute, as the Moon phases window gives a phase.
            const double ut = e.JD - observer.DeltaT(e.JD) / 86400.0 + 30.0 / 86400;
            int second, minute, hour, day, month, year;
            // The half minute is added before the calendar split and the seconds are then left
            // out, so 23:59:40 becomes 00:00 on the next day, with month and year carried too.
            CObserverDoc::CalendarDate(ut, second, minute, hour, day, month, year);
            const std::string name = forFile ? EnglishMonthAbbreviation(month) : MonthAbbreviationText(month);
            return Printf("%5d %s %02d %02d:%02d", year, name.c_str(), day, hour, minute);
        }
        case kEventColSeparation: {
            const long long s = std::llround(e.separation * kArcsecPerRad);
            return Printf("%2lld%s%02lld' %02lld\"", s / 3600, degree, (s / 60) % 60, s % 60);
        }
        case kEventColDistanceAU:
            return Printf("%.4lf", e.distance);
        case kEventColDistanceKm:
            return Printf("%.0lf", e.distance);
        case kEventColDescription:
            return e.description;
        case kEventColElongation:
            return Printf("%.1lf%s", e.elongation * kRadToDeg, degree);
        default: {
            // Here the sign follows the rounded seconds, unlike in Angle: -0.3" rounds to 0 and
            // gets a plus. The form without seconds cuts them off, so 5°29'59" reads 05°29'.
            const long long s = std::llround(e.declination * kArcsecPerRad), a = std::llabs(s);
            const char sign = s >= 0 ? '+' : '-';
            return kind == kEventColDec
                       ? Printf("%c%02lld%s%02lld'", sign, a / 3600, degree, (a / 60) % 60)
                       : Printf("%c%02lld%s%02lld' %02lld\"", sign, a / 3600, degree, (a / 60) % 60, a % 60);
        }
    }
}

TEST(CellText, EventCellsAsTheirPrintfFormatsWriteThem) {
    CObserverDoc observer;
    std::mt19937_64 random(11);
    // The dates run from the start of the Julian day count, in year -4712, to the end of year
    // 9999.
    std::uniform_real_distribution<double> jd(0.0, 5373484.5), angle(-3.2, 3.2), distance(-1.0, 4e5);
    for (int i = 0; i < 20000; ++i) {
        AstroEvent e;
        e.JD = jd(random);
        e.separation = angle(random);
        e.distance = distance(random);
        e.elongation = angle(random);
        // Halved to reach just past 90 degrees on either side.
        e.declination = angle(random) / 2;
        e.description = i % 2 ? "Inferior" : "";
        for (int kind = 0; kind < kEventColumnKinds; ++kind)
            for (const bool forFile : {false, true})
                ASSERT_EQ(EventCellText(kind, e, observer, forFile),
                          EventReference(kind, e, observer, forFile))
                    << "kind " << kind << " event " << i;
    }
}

}  // namespace
