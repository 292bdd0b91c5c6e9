// Two-line element files: the column parser, the derived epoch date and period, the file reader
// and the marking of sets that the model cannot propagate.

#include "SatelliteElements.h"
#include "TestAngles.h"
#include "TestEnvironment.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr double kAngleTol = 1e-12;  // rad: degrees x constant, exact to rounding
constexpr double kJdTol = 1e-9;      // day

// The Spacetrack Report No. 3 test sets (near-Earth 88888, deep-space 11801) and a set of the
// ISS with a designator and a negative B*.
const char* const k88888[] = {"TEST SAT SGP 001",
                              "1 88888U          80275.98708465  .00073094  13844-3  66816-4 0    8",
                              "2 88888  72.8435 115.9689 0086731  52.6988 110.5714 16.05824518  105"};
const char* const k11801[] = {"TEST SAT SDP 001",
                              "1 11801U          80230.29629788  .01431103  00000-0  14311-1       8",
                              "2 11801  46.7916 230.4354 7318036  47.4722  10.4117  2.28537848     6"};
const char* const kIss[] = {"ISS (ZARYA)",
                            "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927",
                            "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537"};

// Line 2 in the standard layout from its values.
std::string Line2(double inclDeg, double nodeDeg, int ecc7, double argpDeg, double meanAnomDeg,
                  double revPerDay) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "2 00001 %8.4f %8.4f %07d %8.4f %8.4f %11.8f    10", inclDeg, nodeDeg,
                  ecc7, argpDeg, meanAnomDeg, revPerDay);
    return buf;
}

// Line 1 with an epoch and a B* field (columns 54-61) as given.
std::string Line1(const std::string& epoch14, const std::string& bstar8) {
    return "1 00001U 00001A   " + epoch14 + "  .00000000  00000-0 " + bstar8 + " 0  9991";
}

std::string WriteFile(const std::string& name, const std::string& text) {
    const std::string path = MakeScratchFolder("tle") + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::string Group(const char* const set[3]) {
    return std::string(set[0]) + "\n" + set[1] + "\n" + set[2] + "\n";
}

}  // namespace

TEST(TleParse, ReadsEveryColumnOfTheReportSets) {
    // Expected values: the element sets as printed in Spacetrack Report No. 3, section 13.
    const SatelliteElements s = ParseTle(k88888[0], k88888[1], k88888[2]);
    EXPECT_TRUE(s.usable);
    EXPECT_EQ(s.name, "TEST SAT SGP 001");
    EXPECT_EQ(s.catalogNumber, 88888);
    EXPECT_STREQ(s.intlDesignator, "        ");
    EXPECT_EQ(s.elementSetNumber, 8);
    EXPECT_NEAR(s.epoch, 80275.98708465, 1e-8);
    EXPECT_NEAR(s.bstar, 0.66816e-4, 1e-18);
    EXPECT_NEAR(s.inclination, 72.8435 * kDeg, kAngleTol);
    EXPECT_NEAR(s.ascendingNode, 115.9689 * kDeg, kAngleTol);
    EXPECT_NEAR(s.eccentricity, 0.0086731, 1e-15);
    EXPECT_NEAR(s.argPerigee, 52.6988 * kDeg, kAngleTol);
    EXPECT_NEAR(s.meanAnomaly, 110.5714 * kDeg, kAngleTol);
    // The file's mean motion, not the Brouwer one.
    EXPECT_NEAR(s.meanMotion, 16.05824518 * 6.283185307179586 / 1440.0, 1e-15);

    const SatelliteElements d = ParseTle(k11801[0], k11801[1], k11801[2]);
    EXPECT_TRUE(d.usable);
    EXPECT_EQ(d.catalogNumber, 11801);
    EXPECT_NEAR(d.bstar, 0.14311e-1, 1e-15);
    EXPECT_NEAR(d.eccentricity, 0.7318036, 1e-15);
    EXPECT_EQ(d.elementSetNumber, 0);  // columns 65-68 are blank

    const SatelliteElements iss = ParseTle(kIss[0], kIss[1], kIss[2]);
    EXPECT_STREQ(iss.intlDesignator, "98067A  ");
    EXPECT_EQ(iss.elementSetNumber, 292);
    EXPECT_NEAR(iss.bstar, -0.11606e-4, 1e-18);
}

TEST(TleParse, EpochJulianDates) {
    // Day 1.5 of 2000 is J2000.0 (JD 2451545.0, Meeus ch. 7); the two-digit year pivots at 57.
    EXPECT_NEAR(EpochJulianDate(1.5), 2451545.0, kJdTol);
    EXPECT_NEAR(JulianDateOfYear(2000), 2451543.5, kJdTol);  // 0 h UT, 31 December 1999
    double djm0 = 0, djm = 0;
    ASSERT_EQ(eraCal2jd(2056, 1, 1, &djm0, &djm), 0);
    EXPECT_NEAR(EpochJulianDate(56001.0), djm0 + djm, kJdTol);  // 56 -> 2056
    ASSERT_EQ(eraCal2jd(1957, 1, 1, &djm0, &djm), 0);
    EXPECT_NEAR(EpochJulianDate(57001.0), djm0 + djm, kJdTol);  // 57 -> 1957
    // Day 0.0 of every year the two-digit epoch can name, against ERFA's Gregorian calendar.
    for (int year = 1957; year <= 2056; ++year) {
        ASSERT_EQ(eraCal2jd(year, 1, 1, &djm0, &djm), 0);
        EXPECT_NEAR(JulianDateOfYear(year), djm0 + djm - 1.0, kJdTol) << year;
    }
    // The epoch of the SGP4 test set: 1980 day 275.98708465 (2 October 1980, 23:41:24 UT).
    ASSERT_EQ(eraCal2jd(1980, 10, 1, &djm0, &djm), 0);
    const SatelliteElements s = ParseTle(k88888[0], k88888[1], k88888[2]);
    EXPECT_NEAR(s.epochJD, djm0 + djm + 0.98708465, kJdTol);
}

TEST(TleParse, BstarColumns) {
    struct Case {
        const char* field;  // columns 54-61
        double bstar;
    };
    const Case cases[] = {
        {" 12345-3", 0.12345e-3}, {"-11606-4", -0.11606e-4}, {" 00000-0", 0.0}, {" 00000+0", 0.0},
        {" 66816-4", 0.66816e-4}, {"+12345+1", 1.2345},      {"        ", 0.0},  // a blank drag term reads as
                                                                                 // no drag
    };
    for (const Case& c : cases) {
        const SatelliteElements s =
            ParseTle("B", Line1("00001.50000000", c.field), Line2(51.6, 10, 5, 20, 30, 15.5));
        EXPECT_NEAR(s.bstar, c.bstar, 1e-15) << c.field;
        EXPECT_TRUE(s.usable) << c.field;
    }
}

TEST(TleParse, NameLineRule) {
    // After trailing blanks are removed, a name of exactly 37 characters keeps its first 14.
    const std::string name36(36, 'A'), name37 = "ABCDEFGHIJKLMN" + std::string(23, 'x'), name38(38, 'C');
    EXPECT_EQ(ParseTle(name36 + "   \r", kIss[1], kIss[2]).name, name36);
    EXPECT_EQ(ParseTle(name37 + "  ", kIss[1], kIss[2]).name, "ABCDEFGHIJKLMN");
    EXPECT_EQ(ParseTle(name38, kIss[1], kIss[2]).name, name38);
}

TEST(TleParse, ChecksumsAndLineNumbersAreIgnored) {
    std::string l1 = kIss[1], l2 = kIss[2];
    l1.back() = '0';  // wrong checksum
    l2.back() = '1';
    l1[0] = '7';
    const SatelliteElements a = ParseTle("ISS", kIss[1], kIss[2]);
    const SatelliteElements b = ParseTle("ISS", l1, l2);
    EXPECT_TRUE(b.usable);
    EXPECT_EQ(a.epochJD, b.epochJD);
    EXPECT_EQ(a.meanMotion, b.meanMotion);
}

TEST(TleParse, PeriodFromTheBrouwerMeanMotion) {
    // The Brouwer (un-Kozai'd) mean motion is slightly smaller than the file's: 16.0 rev/day at
    // 51.6 degrees, e = 0.0005 gives 90.0106 minutes (1440 / 16 = 90.00 with the file's value),
    // a geostationary 1.0027 rev/day at 0.05 degree, e = 0.0001 gives 1436.1758 minutes
    // (python3-sgp4 2.15, sgp4init with WGS-72: 2 pi / no_unkozai). The k2 of WGS-72 rounded
    // there to 5.41308e-4 moves these by under 1e-6 minute.
    constexpr double kPeriodTolMin = 1e-5;
    const SatelliteElements leo = ParseTle("L", kIss[1], Line2(51.6, 0, 5000, 0, 0, 16.0));
    EXPECT_NEAR(leo.period, 90.01057865737542, kPeriodTolMin);
    const SatelliteElements geo = ParseTle("G", kIss[1], Line2(0.05, 0, 1000, 0, 0, 1.0027));
    EXPECT_NEAR(geo.period, 1436.1758329924548, kPeriodTolMin);
}

TEST(TleParse, SetsTheModelCannotUseAreMarked) {
    // Each of these is kept with its readable fields, but never reaches the propagator: its period
    // is 0 so that no caller loops on an infinite period.
    struct Case {
        const char* what;
        std::string line1, line2;
    };
    const std::string good1 = kIss[1];
    const Case cases[] = {
        {"mean motion 0", good1, Line2(51.6, 0, 5, 0, 0, 0.0)},
        {"eccentricity 1", good1, "2 25544  51.6416 247.4627 1e7     130.5360 325.0288 15.72125391563537"},
        {"negative eccentricity", good1,
         "2 25544  51.6416 247.4627 -000100 130.5360 325.0288 15.72125391563537"},
        {"eccentricity not a number", good1,
         "2 25544  51.6416 247.4627 ******* 130.5360 325.0288 15.72125391563537"},
        {"inclination not a number", good1,
         "2 25544  51.6x16 247.4627 0006703 130.5360 325.0288 15.72125391563537"},
        {"blank mean anomaly", good1,
         "2 25544  51.6416 247.4627 0006703 130.5360          15.72125391563537"},
        {"short line 2", good1, "2 25544  51.6416 247.4627 0006703 130.5360 325.0288"},
        {"epoch day garbage", "1 25544U 98067A   08264.5178ABCD -.00002182  00000-0 -11606-4 0  2927",
         kIss[2]},
        {"B* garbage", "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -116X6-4 0  2927", kIss[2]},
        // Numbers, but no epoch of the format: the day once reached an int conversion.
        {"epoch day 1E300", Line1("081E300       ", " 12345-3"), kIss[2]},
        {"epoch day 367", Line1("08367.00000000", " 12345-3"), kIss[2]},
        {"negative epoch day", Line1("08-12.5000000 ", " 12345-3"), kIss[2]},
        {"negative epoch year", Line1("-1264.51782528", " 12345-3"), kIss[2]},
        {"empty lines", "", ""},
    };
    for (const Case& c : cases) {
        const SatelliteElements s = ParseTle("X", c.line1, c.line2);
        EXPECT_FALSE(s.usable) << c.what;
        EXPECT_EQ(s.period, 0.0) << c.what;
        EXPECT_TRUE(s.epoch >= 0.0 && s.epoch < 100000.0) << c.what;
    }
    // The last day of a leap year is still an epoch.
    EXPECT_TRUE(ParseTle("L", Line1("08366.99999999", " 12345-3"), kIss[2]).usable);
    // An epoch no two-digit year can name has no date.
    EXPECT_TRUE(std::isnan(EpochJulianDate(1e300)));
    EXPECT_TRUE(std::isnan(EpochJulianDate(-0.5)));
    // A circular orbit is a valid set.
    EXPECT_TRUE(ParseTle("C", kIss[1], Line2(51.6, 0, 0, 0, 0, 15.5)).usable);
}

TEST(TleFile, ReadsGroupsOfThreeLines) {
    const std::string path = WriteFile("three.tle", Group(k88888) + Group(k11801) + Group(kIss));
    std::vector<SatelliteElements> sats;
    std::vector<std::string> names;
    ASSERT_TRUE(ReadTleFile(path, sats, &names));
    ASSERT_EQ(sats.size(), 3u);
    EXPECT_EQ(sats[0].catalogNumber, 88888);
    EXPECT_EQ(sats[1].catalogNumber, 11801);
    EXPECT_EQ(sats[2].name, "ISS (ZARYA)");
    EXPECT_EQ(names[2], "ISS (ZARYA)");
}

TEST(TleFile, IncompleteLastGroupIsDropped) {
    std::vector<SatelliteElements> sats;
    ASSERT_TRUE(ReadTleFile(WriteFile("a.tle", Group(k88888) + "NAME ONLY\n"), sats));
    EXPECT_EQ(sats.size(), 1u);
    ASSERT_TRUE(ReadTleFile(WriteFile("b.tle", Group(k88888) + "NAME\n" + k11801[1]), sats));
    EXPECT_EQ(sats.size(), 1u);
}

TEST(TleFile, BlankNameLineEndsTheFile) {
    std::vector<SatelliteElements> sats;
    ASSERT_TRUE(ReadTleFile(
        WriteFile("blank.tle", Group(k88888) + Group(k11801) + Group(kIss) + "\n" + Group(kIss)), sats));
    EXPECT_EQ(sats.size(), 3u);
    ASSERT_TRUE(ReadTleFile(WriteFile("spaces.tle", Group(k88888) + " \t  \n" + Group(k11801)), sats));
    EXPECT_EQ(sats.size(), 1u);
}

TEST(TleFile, CrLfLinesReadLikeTextMode) {
    std::string text;
    for (const char* const* set : {k88888, kIss})
        for (int i = 0; i < 3; ++i)
            text += std::string(set[i]) + "\r\n";
    std::vector<SatelliteElements> sats;
    std::vector<std::string> names;
    ASSERT_TRUE(ReadTleFile(WriteFile("crlf.tle", text), sats, &names));
    ASSERT_EQ(sats.size(), 2u);
    EXPECT_EQ(names[1], "ISS (ZARYA)");
    EXPECT_TRUE(sats[1].usable);
    EXPECT_EQ(sats[1].elementSetNumber, 292);
}

TEST(TleFile, UnreadableFileKeepsThePreviousSatellites) {
    std::vector<SatelliteElements> sats(2);
    sats[0].name = "kept";
    EXPECT_FALSE(ReadTleFile(MakeScratchFolder("missing") + "/none.tle", sats));
    ASSERT_EQ(sats.size(), 2u);
    EXPECT_EQ(sats[0].name, "kept");
}
