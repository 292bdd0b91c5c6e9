// The ephemeris display's texts: every column's format as a case table, with the rounding edge
// cases, and a two-row page with every column against a golden page written by hand
// (golden/ephemeris_page.htm).

#include <gtest/gtest.h>

#include "EphemerisFormat.h"
#include "HtmlPage.h"
#include "SolarSystem.h"
#include "TestAngles.h"
#include "TestEnvironment.h"

#include <cmath>
#include <fstream>
#include <numbers>
#include <numeric>
#include <sstream>

namespace {

constexpr double kHour = std::numbers::pi / 12;  // radians per hour

// Adds the parts without regard to sign, so all three are expected to be positive. Seconds may
// carry more decimals than the column shows, to test the rounding.
double Hms(double h, double m, double s) {
    return (h + m / 60 + s / 3600) * kHour;
}
double Dms(double d, double m, double s) {
    // The sign comes from the degrees alone, and minutes and seconds are given as positive.
    // Testing the sign bit lets -0.0 stand for an angle between 0 and -1 degree: Dms(-0.0, 30, 0)
    // is minus 30 minutes, where a plain d < 0 would make it positive.
    const double sign = d < 0 || std::signbit(d) ? -1 : 1;
    return sign * (std::fabs(d) + m / 60 + s / 3600) * kDeg;
}

constexpr int kPlanet = CEphemerisTable::kBody, kAsteroid = CEphemerisTable::kAsteroid,
              kComet = CEphemerisTable::kComet;

// A column reads either the value or the integer: date, time and magnitude (in hundredths) use the
// integer, the rest the value. Each case leaves the unused one at 0. The body counts for planets
// only and is 0 for asteroids and comets.
struct FormatCase {
    int kind, body, id;
    double value;
    int32_t integer;
    const char* text;
};

TEST(EphemerisFormat, EveryColumn) {
    // Many inputs lie just under a carry. A planet's 23h 59m 59.996s is rounded to hundredths
    // first and so becomes 24h 00m 00.00s, whereas 59.97 seconds in a column with tenths is enough
    // to raise the minute. The -999 cases stand for an event that does not occur.
    const FormatCase cases[] = {
        {kPlanet, kBodyMars, kEphDate, 0, 20250203, "03 Feb 2025"},
        {kPlanet, kBodyMars, kEphDate, 0, 10101, "01 Jan 1"},   // AD 1: the year alone
        {kPlanet, kBodyMars, kEphDate, 0, 1231, "31 Dec 1BC"},  // year 0 is 1 BC
        {kPlanet, kBodyMars, kEphDate, 0, -10000713, "13 Jul 1001BC"},
        {kPlanet, kBodyMars, kEphTime, 0, 50607, "05:06:07"},
        {kPlanet, kBodyMars, kEphJulianDate, 2451545.0, 0, "2451545.0000"},
        {kPlanet, kBodyMars, kEphRA, Hms(1, 2, 3.456), 0, "01h 02m 03.46s"},
        {kPlanet, kBodyMars, kEphRA, Hms(23, 59, 59.996), 0, "24h 00m 00.00s"},  // not taken mod 24
        {kAsteroid, 0, kEphRA, Hms(1, 2, 3.456), 0, "01h 02m 03.5s"},
        {kComet, 0, kEphTopoRA, Hms(12, 59, 59.97), 0, "13h 00m 00.0s"},
        {kPlanet, kBodyMars, kEphDec, Dms(10, 59, 59.97), 0, "+11\u00b000' 00.0\""},
        {kPlanet, kBodyMars, kEphDec, Dms(-0.0, 30, 0), 0, "-00\u00b030' 00.0\""},
        {kPlanet, kBodyMars, kEphTopoDec, 0.0, 0, "+00\u00b000' 00.0\""},
        {kAsteroid, 0, kEphDec, Dms(-5, 29, 59.6), 0, "-05\u00b030' 00\""},
        {kPlanet, kBodyMoon, kEphDistance, 384400.9, 0, "384400 km"},
        {kPlanet, kBodyMercury, kEphDistance, 0.123456789, 0, "0.1234568"},
        {kPlanet, kBodySaturn, kEphDistance, 9.123456789, 0, "9.1234568"},
        {kPlanet, kBodyNeptune, kEphDistance, 29.123456789, 0, "29.123457"},
        {kAsteroid, 0, kEphDistance, 1.23456789, 0, "1.2346"},
        {kPlanet, kBodyMars, kEphRadiusVector, 1.38123456, 0, "1.3812346"},
        {kPlanet, kBodyJupiter, kEphRadiusVector, 5.123456789, 0, "5.123457"},
        {kPlanet, kBodyPluto, kEphRadiusVector, 39.123456789, 0, "39.12346"},
        {kComet, 0, kEphRadiusVector, 0.987654, 0, "0.9877"},
        {kPlanet, kBodyMars, kEphRise, -999, 0, "--:--:--"},
        {kPlanet, kBodyMars, kEphTransit, 6.5, 0, "06:30:00"},
        {kPlanet, kBodyMars, kEphSet, 23.99999, 0, "24:00:00"},
        {kPlanet, kBodyMars, kEphMagnitude, 0, -123, "-1.2"},
        {kPlanet, kBodyMars, kEphElongation, 45.26, 0, "45.3"},
        {kPlanet, kBodyMars, kEphPhaseAngle, 12.34, 0, "12.3"},
        {kPlanet, kBodyMars, kEphPhase, 0.5, 0, "0.500"},
        {kPlanet, kBodyMars, kEphLightTime, 8.3167, 0, "8.32"},
        {kPlanet, kBodyMars, kEphDiameter, 1.234, 0, "1.23"},
        {kPlanet, kBodyMars, kEphPolarDiameter, 17.5, 0, "17.50"},
        {kPlanet, kBodyMars, kEphEquatorDiameter, 17.6, 0, "17.60"},
        {kPlanet, kBodyMars, kEphAltitude, Dms(45, 30, 15.4), 0, "+45\u00b030' 15\""},  // whole seconds
        {kPlanet, kBodyMars, kEphAzimuth, Dms(359, 59, 59.6), 0, "360\u00b000' 00\""},
        {kPlanet, kBodyMars, kEphHelioLongitude, Dms(123, 45, 6.78), 0, "123\u00b045' 06.8\""},
        {kComet, 0, kEphHelioLatitude, Dms(-1, 2, 3.04), 0, "-01\u00b002' 03.0\""},  // tenths for every kind
        {kPlanet, kBodyMars, kEphSiderealTime, 23.5, 0, "23:30:00"},
        {kPlanet, kBodyMars, kEphCivilBegins, 4.25, 0, "04:15:00"},
        {kPlanet, kBodyMars, kEphCivilEnds, -999, 0, "--:--:--"},
        {kPlanet, kBodyMars, kEphNauticalBegins, 3.999999, 0, "04:00:00"},
        {kPlanet, kBodyMars, kEphNauticalEnds, 21.0, 0, "21:00:00"},
        {kPlanet, kBodyMars, kEphAstroBegins, -999, 0, "--:--:--"},
        {kPlanet, kBodyMars, kEphAstroEnds, 22.75, 0, "22:45:00"},
        {kPlanet, kBodyMoon, kEphParallax, 3600.123, 0, "3600.12\""},
        {kPlanet, kBodyMars, kEphRA, std::nan(""), 0, ""},  // no theory for the date
    };
    for (const auto& c : cases) {
        // A fresh cell for each case, so nothing is left over from the one before.
        EphemerisCell cell;
        cell.id = static_cast<int16_t>(c.id);
        cell.value = c.value;
        cell.integer = c.integer;
        EXPECT_EQ(FormatEphemerisCell(cell, c.kind, c.body), c.text)
            << "column " << c.id << " kind " << c.kind;
    }
    // Ids run without gaps from 0, and each needs a header text of its own; a new column without
    // one fails here.
    for (int id = 0; id < kEphemerisColumnCount; ++id)
        EXPECT_STRNE(EphemerisColumnHeader(id), "") << id;
    // The first id past the end, as there are 32 columns: it must give an empty string, not a null
    // pointer.
    EXPECT_STREQ(EphemerisColumnHeader(32), "");
}

std::string ReadGolden(const std::string& name) {
    // Binary mode keeps the line endings as they are in the file, since the page is compared byte
    // for byte.
    std::ifstream in(SourceRoot() + "/info/tests/golden/" + name, std::ios::binary);
    // ASSERT_TRUE cannot be used in a function that returns a value. After a failed open the text
    // returned is empty, so the page comparison fails as well.
    EXPECT_TRUE(in.good()) << name;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(EphemerisFormat, TwoRowPageWithEveryColumn) {
    std::vector<int16_t> columns(kEphemerisColumnCount);
    // Fills in 0, 1, 2 and so on, so a column's position equals its id. The rows below depend on
    // this.
    std::iota(columns.begin(), columns.end(), int16_t(0));
    // Each row is indexed by column id, so a new or moved column means shifting the figures in
    // both rows. Packed dates and times fit exactly in a double. The second row holds the edge
    // cases: 229 is 29 February of year 0, written as 1BC, the right ascension carries to 24h,
    // 23.9999 hours rounds to 24:00:00, and a set time of 0.0 must not turn into dashes.
    const double rows[2][kEphemerisColumnCount] = {
        {20250203,
         0,
         2460709.5,
         Hms(6, 30, 12.34),
         Dms(25, 10, 20.5),
         0.75,
         1.5,
         5.25,
         12.5,
         -999,
         -123,
         120.0,
         30.5,
         0.9,
         6.25,
         12.5,
         12.4,
         12.5,
         Hms(6, 30, 13),
         Dms(25, 10, 0),
         Dms(45, 30, 15),
         Dms(180, 0, 30),
         Dms(123, 45, 6.7),
         Dms(-1, 30, 0),
         18.75,
         4.5,
         19.5,
         4.0,
         20.0,
         -999,
         -999,
         10.5},
        {229,
         235959,
         1721116.5,
         Hms(23, 59, 59.996),
         Dms(-10, 59, 59.97),
         2.5,
         1.666,
         -999,
         23.9999,
         0.0,
         0,
         0.0,
         0.0,
         1.0,
         0.0,
         0.0,
         0.0,
         0.0,
         0.0,
         0.0,
         Dms(-0.0, 30, 0),
         0.0,
         0.0,
         0.0,
         0.0,
         -999,
         -999,
         -999,
         -999,
         -999,
         -999,
         0.0},
    };
    std::vector<EphemerisCell> cells;
    // Cells are laid out row by row in the order of the columns, 64 in all, with nothing between
    // the rows; the length of the column list is what tells where a row ends.
    for (const auto& row : rows)
        for (int id = 0; id < kEphemerisColumnCount; ++id) {
            EphemerisCell cell;
            cell.id = static_cast<int16_t>(id);
            // The same three columns that the formatter reads from the integer. Put in the value
            // instead, their figures would be ignored.
            if (id == kEphDate || id == kEphTime || id == kEphMagnitude)
                cell.integer = static_cast<int32_t>(row[id]);
            else
                cell.value = row[id];
            cells.push_back(cell);
        }
    CHtmlPage page("/opt/corvex/normal.css");
    page.Heading(1, "Ephemeris of Mars");
    WriteEphemerisTable(page, columns, cells, CEphemerisTable::kBody, kBodyMars);
    // The whole page is compared, so a change to the markup, a column header or a cell format also
    // needs the golden page changed.
    EXPECT_EQ(page.Finish(), ReadGolden("ephemeris_page.htm"));
}

}  // namespace
