// Ephemeris tables: rows against JPL DE405 reduced with ERFA (EphemerisReference.inc, made by
// make_ephemeris_reference.py) in each time base, the sidereal time against ERFA, the Date, Time
// and Julian date columns against Meeus's worked examples and eraJd2cal, the profile, the item
// files and the first-use start date.

#include <gtest/gtest.h>

#include <erfa.h>

#include "AsteroidCatalog.h"
#include "CometCatalog.h"
#include "EphemerisTable.h"
#include "InfoTestSupport.h"
#include "Profile.h"
#include "SolarSystem.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numeric>

using namespace infotest;

namespace {

#include "../../solarsystem/tests/ApparentReference.inc"
#include "EphemerisReference.inc"

// The landed accuracy of the places against DE405 + ERFA.
constexpr double kPlanetArcsec = 0.05;
constexpr double kMoonArcsec = 1.0;
constexpr double kDistanceRelative = 1e-7;
constexpr double kMoonDistanceKm = 5.0;
// Light times relative as distances, and the Moon's taken geocentrically (its distance over c),
// some 0.1 ms from the barycentric iteration of the reference.
constexpr double kLightTimeMinutes = 4e-6;
// Heliocentric places of the theories against DE405 of date (mean ecliptic of IAU 1976 and 1980).
constexpr double kHelioArcsec = 0.1;
constexpr double kLstSeconds = 0.01;

enum Ref {
    kBase,
    kZone,
    kYear,
    kMonth,
    kDay,
    kHour,
    kMinute,
    kSecond,
    kSite,
    kBody,
    kTT,
    kRA,
    kDec,
    kRA2000,
    kDec2000,
    kDistance,
    kLight,
    kTopoRA,
    kTopoDec,
    kAlt,
    kAz,
    kHelioLon,
    kHelioLat
};

std::vector<int16_t> AllColumns() {
    std::vector<int16_t> ids(kEphemerisColumnCount);
    std::iota(ids.begin(), ids.end(), int16_t(0));
    return ids;
}

class EphemerisRows : public ::testing::Test {
protected:
    static void SetUpTestSuite() { UseShippedData(); }

    // A table of `entries` rows from the start fields in a time base, every column.
    void Compute(CEphemerisTable& table, int base, int year, int month, int day, int hour, int minute,
                 int second, int entries = 1, bool j2000 = false) {
        table.ObjectKind = CEphemerisTable::kBody;
        table.Base = base;
        table.StartYear = year, table.StartMonth = month, table.StartDay = day;
        table.StartHour = hour, table.StartMinute = minute, table.StartSecond = second;
        table.Entries = entries;
        table.EpochJ2000 = j2000;
        if (table.Columns.empty()) table.Columns = AllColumns();
        ASSERT_TRUE(table.ComputeRows(doc, ss, comets, asteroids));
        ASSERT_EQ(table.RowCount(), entries);
    }
    static const EphemerisCell& Cell(const CEphemerisTable& table, int row, int id) {
        for (size_t c = 0; c < table.Columns.size(); ++c)
            if (table.Columns[c] == id) return table.Cells[row * table.Columns.size() + c];
        ADD_FAILURE() << "no column " << id;
        return table.Cells.front();
    }

    CObserverDoc doc;
    CSolarSystem ss;
    CCometCatalog comets;
    CAsteroidCatalog asteroids;
};

TEST_F(EphemerisRows, PlacesAgreeWithDe405InEveryTimeBase) {
    double worst[2] = {0, 0};  // planets, Moon
    for (const auto& r : kEphemerisReference) {
        const int body = static_cast<int>(r[kBody]);
        const double* site = kApparentSites[static_cast<int>(r[kSite])];
        SetSite(doc, site[0], site[1], site[2], static_cast<int>(r[kZone]));
        CEphemerisTable table, j2000;
        table.ObjectIndex = j2000.ObjectIndex = body;
        const int fields[6] = {int(r[kYear]), int(r[kMonth]),  int(r[kDay]),
                               int(r[kHour]), int(r[kMinute]), int(r[kSecond])};
        Compute(table, int(r[kBase]), fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
        Compute(j2000, int(r[kBase]), fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], 1,
                true);
        const std::string where = "body " + std::to_string(body) + " at TT " + std::to_string(r[kTT]);
        const double goal = body == kBodyMoon ? kMoonArcsec : kPlanetArcsec;
        const auto v = [&](const CEphemerisTable& t, int id) { return Cell(t, 0, id).value; };

        const double geo = SeparationArcsec(v(table, kEphRA), v(table, kEphDec), r[kRA], r[kDec]);
        const double topo =
            SeparationArcsec(v(table, kEphTopoRA), v(table, kEphTopoDec), r[kTopoRA], r[kTopoDec]);
        const double ofJ2000 = SeparationArcsec(v(j2000, kEphRA), v(j2000, kEphDec), r[kRA2000], r[kDec2000]);
        EXPECT_LT(geo, goal) << where;
        EXPECT_LT(topo, goal) << where;
        EXPECT_LT(ofJ2000, goal) << where;
        worst[body == kBodyMoon] = std::max({worst[body == kBodyMoon], geo, topo, ofJ2000});
        if (body == kBodyMoon)
            EXPECT_NEAR(v(table, kEphDistance), r[kDistance], kMoonDistanceKm) << where;
        else
            EXPECT_NEAR(v(table, kEphDistance) / r[kDistance], 1.0, kDistanceRelative) << where;
        EXPECT_NEAR(v(table, kEphLightTime), r[kLight], r[kLight] * kDistanceRelative + kLightTimeMinutes)
            << where;

        // The altitude is refracted by the observer's rule; the reference's is the true one.
        const double trueAlt = r[kAlt];
        if (trueAlt > 5 * kDeg) {
            EXPECT_NEAR(v(table, kEphAltitude), trueAlt + doc.Refraction(trueAlt), goal / kArcsecPerRad)
                << where;
            EXPECT_NEAR(std::remainder(v(table, kEphAzimuth) - r[kAz], 2 * kPi) * std::cos(trueAlt), 0.0,
                        goal / kArcsecPerRad)
                << where;
        }
        if (body != kBodyMoon && body != kBodySun) {
            EXPECT_NEAR(std::remainder(v(table, kEphHelioLongitude) - r[kHelioLon], 2 * kPi) * kArcsecPerRad,
                        0.0, kHelioArcsec)
                << where;
            EXPECT_NEAR((v(table, kEphHelioLatitude) - r[kHelioLat]) * kArcsecPerRad, 0.0, kHelioArcsec)
                << where;
        }
    }
    std::printf("ephemeris rows vs DE405 + ERFA: planets %.3f\", Moon %.3f\"\n", worst[0], worst[1]);
}

// One instant written in the three time bases gives one row, and the base really moves the row: the
// same fields taken as dynamical time instead of UT put the Moon about half an arcsecond per second
// of Delta T away.
TEST_F(EphemerisRows, SameInstantInEachTimeBaseGivesTheSameRow) {
    SetSite(doc, 52.5, 13.4, 40, -120);  // local time two hours ahead of UT
    CEphemerisTable local, ut, tdt;
    local.ObjectIndex = ut.ObjectIndex = tdt.ObjectIndex = kBodyMoon;
    Compute(local, CEphemerisTable::kLMT, 2024, 3, 1, 0, 30, 0);  // = 29 February 22:30 UT
    Compute(ut, CEphemerisTable::kUT, 2024, 2, 29, 22, 30, 0);
    // Equal but for the rounding of the two Julian dates.
    for (int id = kEphRA; id < kEphemerisColumnCount; ++id) {
        const double a = Cell(local, 0, id).value, b = Cell(ut, 0, id).value;
        EXPECT_NEAR(a, b, 1e-11 * std::max(1.0, std::fabs(b))) << id;
    }
    EXPECT_EQ(Cell(local, 0, kEphMagnitude).integer, Cell(ut, 0, kEphMagnitude).integer);
    EXPECT_EQ(Cell(local, 0, kEphDate).integer, 20240301);
    EXPECT_EQ(Cell(ut, 0, kEphDate).integer, 20240229);
    EXPECT_EQ(Cell(local, 0, kEphTime).integer, 3000);
    EXPECT_NEAR(Cell(local, 0, kEphJulianDate).value - Cell(ut, 0, kEphJulianDate).value, 2.0 / 24, 1e-9);

    Compute(tdt, CEphemerisTable::kTDT, 2024, 2, 29, 22, 30, 0);
    const double slip = SeparationArcsec(Cell(ut, 0, kEphRA).value, Cell(ut, 0, kEphDec).value,
                                         Cell(tdt, 0, kEphRA).value, Cell(tdt, 0, kEphDec).value);
    const double deltaT = doc.DeltaT(Cell(ut, 0, kEphJulianDate).value);
    EXPECT_GT(slip, 0.3 * deltaT) << "Delta T " << deltaT << " s";
    EXPECT_LT(slip, 0.8 * deltaT);
}

// The local sidereal time of each row against ERFA: GMST (IAU 1982) of the row's UT plus the
// equation of the equinoxes (IAU 1994) and the east longitude.
TEST_F(EphemerisRows, SiderealTimeAgreesWithErfa) {
    SetSite(doc, -33.9, 18.4, 10, 0);
    CEphemerisTable table;
    table.Columns = {kEphJulianDate, kEphSiderealTime};
    table.IntervalDays = 397, table.IntervalHours = 5, table.IntervalMinutes = 17;
    Compute(table, CEphemerisTable::kUT, 1950, 6, 1, 3, 0, 0, 100);
    for (int row = 0; row < table.RowCount(); ++row) {
        const double ut = Cell(table, row, kEphJulianDate).value;
        const double tt = ut + doc.DeltaT(ut) / 86400.0;
        const double last = eraAnp(eraGmst82(ut, 0) + eraEqeq94(tt, 0) + 18.4 * kDeg) * 12 / kPi;
        EXPECT_NEAR(std::remainder(Cell(table, row, kEphSiderealTime).value - last, 24.0) * 3600, 0.0,
                    kLstSeconds)
            << row;
    }
}

struct CalendarCase {
    const char* name;
    int year, month, day, hour, minute;  // astronomical year
    double jd;                           // of the start, UT
    int32_t nextDate;                    // the Date column one day later
};

// Julian-calendar and BC dates from Meeus (Astronomical Algorithms, ch. 7: examples 7.a and 7.b and
// the table of Julian days), the calendar reform, and the years either side of 1 BC / AD 1.
TEST_F(EphemerisRows, DateTimeAndJulianDateColumns) {
    const CalendarCase cases[] = {
        {"Meeus 7.a", 1957, 10, 4, 19, 26, 2436116.3097222222, 19571005},
        {"Meeus 7.b", 333, 1, 27, 12, 0, 1842713.0, 3330128},
        {"Meeus ch. 7 table, -1000 July 12.5", -1000, 7, 12, 12, 0, 1356001.0, -10000713},
        {"Meeus ch. 7 table, -1000 February 29.0 (leap)", -1000, 2, 29, 0, 0, 1355866.5, -10000301},
        {"Meeus ch. 7 table, JD 0", -4712, 1, 1, 12, 0, 0.0, -47120102},
        {"1 BC, 31 December", 0, 12, 31, 0, 0, 1721422.5, 10101},
        {"1 BC, 29 February (leap)", 0, 2, 29, 0, 0, 1721116.5, 301},
        {"calendar reform", 1582, 10, 4, 0, 0, 2299159.5, 15821015},
    };
    for (const auto& c : cases) {
        CEphemerisTable table;
        table.Columns = {kEphDate, kEphTime, kEphJulianDate};
        Compute(table, CEphemerisTable::kUT, c.year, c.month, c.day, c.hour, c.minute, 0, 2);
        const int32_t date =
            c.year < 0 ? c.year * 10000 - c.month * 100 - c.day : c.year * 10000 + c.month * 100 + c.day;
        EXPECT_EQ(Cell(table, 0, kEphDate).integer, date) << c.name;
        EXPECT_EQ(Cell(table, 0, kEphTime).integer, c.hour * 10000 + c.minute * 100) << c.name;
        EXPECT_NEAR(Cell(table, 0, kEphJulianDate).value, c.jd, 1e-8) << c.name;
        EXPECT_EQ(Cell(table, 1, kEphDate).integer, c.nextDate) << c.name;
    }
    // Gregorian dates against eraJd2cal, a row every 1000.25 days from 1600.
    CEphemerisTable table;
    table.Columns = {kEphDate, kEphTime, kEphJulianDate};
    table.IntervalDays = 1000, table.IntervalHours = 6;
    Compute(table, CEphemerisTable::kUT, 1600, 3, 1, 0, 0, 0, 200);
    for (int row = 0; row < table.RowCount(); ++row) {
        int y, m, d;
        double fd;
        ASSERT_EQ(eraJd2cal(Cell(table, row, kEphJulianDate).value, 0, &y, &m, &d, &fd), 0);
        EXPECT_EQ(Cell(table, row, kEphDate).integer, y * 10000 + m * 100 + d) << row;
        EXPECT_EQ(Cell(table, row, kEphTime).integer, (row % 4) * 60000) << row;
    }
}

// The interval's fields make the step: the last of 9999 rows seven seconds apart is on its second;
// one entry gives one row, at the start.
TEST_F(EphemerisRows, RowsStayOnTheirTimes) {
    CEphemerisTable table;
    table.Columns = {kEphTime};
    table.IntervalDays = 0, table.IntervalSeconds = 7;
    Compute(table, CEphemerisTable::kTDT, 2100, 1, 1, 0, 0, 0, 9999);
    const int last = 9998 * 7;
    EXPECT_EQ(Cell(table, 9998, kEphTime).integer,
              (last / 3600) * 10000 + (last / 60 % 60) * 100 + last % 60);

    Compute(table, CEphemerisTable::kTDT, 2100, 1, 1, 5, 6, 7, 1);
    EXPECT_EQ(table.Cells.size(), 1u);
    EXPECT_EQ(table.Cells[0].integer, 50607);
}

// In local time the rise, set and twilight cells belong to the local day of the row, whatever the
// zone: a row at 0:00 local time far east of Greenwich gives the Sun's events of that local date.
TEST_F(EphemerisRows, EventsBelongToTheLocalDayOfTheRow) {
    SetSite(doc, -36.85, 174.76, 0, -780);  // 13 hours ahead of UT
    doc.SetTime(0, 0, 0, 15, 1, 2025);
    double rise, set, transit;
    ss.GetRiseTransitSet(doc, kBodySun, rise, set, transit);
    double morning[3], evening[3];
    ss.TwilightTimes(doc.JulianDate(), doc, morning, evening);
    CEphemerisTable table;
    table.ObjectIndex = kBodySun;
    table.Columns = {kEphRise, kEphTransit, kEphSet, kEphCivilBegins, kEphAstroEnds};
    Compute(table, CEphemerisTable::kLMT, 2025, 1, 15, 0, 0, 0);
    ASSERT_GT(rise, 0);
    EXPECT_NEAR(Cell(table, 0, kEphRise).value, rise, 1e-9);
    EXPECT_NEAR(Cell(table, 0, kEphTransit).value, transit, 1e-9);
    EXPECT_NEAR(Cell(table, 0, kEphSet).value, set, 1e-9);
    EXPECT_NEAR(Cell(table, 0, kEphCivilBegins).value, morning[0], 1e-9);
    EXPECT_NEAR(Cell(table, 0, kEphAstroEnds).value, evening[2], 1e-9);
}

// ---- Settings, item files, first use ----

class EphemerisSettings : public ::testing::Test {
protected:
    void SetUp() override {
        folder = GetUserDataFolder();
        std::filesystem::remove(folder + "default.eph");
        AppProfile().DeleteSection("Ephemeris");
    }
    std::string folder;
};

TEST_F(EphemerisSettings, ItemFileBytesAndReading) {
    std::string path;
    ASSERT_TRUE(EphemerisItemFilePath("Date and magnitude", path));
    EXPECT_EQ(path, folder + "Date and magnitude.eph");
    ASSERT_TRUE(WriteEphemerisItemFile(path, {kEphDate, kEphTime, kEphMagnitude}));
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, std::string("\x00\x00\x01\x00\x0A\x00", 6));

    // Ids outside 0..31 are skipped; an odd last byte is no id.
    const uint8_t mixed[] = {0x1F, 0x00, 0x20, 0x00, 0xFF, 0xFF, 0x03, 0x00, 0x07};
    EXPECT_EQ(ParseEphemerisItems(mixed, sizeof mixed), (std::vector<int16_t>{31, 3}));
    std::vector<int16_t> ids{99};
    EXPECT_FALSE(ReadEphemerisItemFile(folder + "missing.eph", ids));
    EXPECT_EQ(ids, std::vector<int16_t>{99});

    // The file was replaced whole: nothing else is left in the folder.
    const auto names = ListEphemerisItemFiles();
    EXPECT_EQ(names, std::vector<std::string>{"Date and magnitude"});
    std::filesystem::remove(path);
}

TEST_F(EphemerisSettings, NamesThatCouldLeaveTheDataFolderAreRefused) {
    std::string path;
    for (const char* name : {"", "   ", "../evil", "a/b", "a\\b", ".hidden", " .x"})
        EXPECT_FALSE(EphemerisItemFilePath(name, path)) << '"' << name << '"';
    EXPECT_TRUE(EphemerisItemFilePath("Planets, 2025 (all)", path));
}

TEST_F(EphemerisSettings, ProfileAndDefaultSelection) {
    {
        CEphemerisTable table;  // nothing stored: the defaults, no columns
        EXPECT_EQ(table.IntervalDays, 1);
        EXPECT_EQ(table.Entries, 10);
        EXPECT_EQ(table.Base, CEphemerisTable::kLMT);
        EXPECT_FALSE(table.EpochJ2000);
        EXPECT_TRUE(table.Columns.empty());
        table.IntervalDays = 0, table.IntervalHours = 2, table.IntervalMinutes = 3, table.IntervalSeconds = 4;
        table.Entries = 250, table.Base = CEphemerisTable::kTDT, table.EpochJ2000 = true;
        table.SaveSettings();
    }
    ASSERT_TRUE(WriteEphemerisItemFile(folder + "default.eph", {kEphAltitude, kEphAzimuth}));
    CEphemerisTable table;
    EXPECT_EQ(table.IntervalDays, 0);
    EXPECT_EQ(table.IntervalHours, 2);
    EXPECT_EQ(table.IntervalMinutes, 3);
    EXPECT_EQ(table.IntervalSeconds, 4);
    EXPECT_EQ(table.Entries, 250);
    EXPECT_EQ(table.Base, CEphemerisTable::kTDT);
    EXPECT_TRUE(table.EpochJ2000);
    EXPECT_EQ(table.Columns, (std::vector<int16_t>{kEphAltitude, kEphAzimuth}));

    // Epoch is J2000 only for exactly 1; values no dialog could give fall back to the defaults.
    WriteProfileInt("Ephemeris", "Epoch", 2);
    WriteProfileInt("Ephemeris", "Entries", 2000000000);
    WriteProfileInt("Ephemeris", "IntervalDay", -5);
    WriteProfileInt("Ephemeris", "TimeBase", 7);
    CEphemerisTable odd;
    EXPECT_FALSE(odd.EpochJ2000);
    EXPECT_EQ(odd.Entries, 10);
    EXPECT_EQ(odd.IntervalDays, 0);
    EXPECT_EQ(odd.Base, CEphemerisTable::kLMT);
}

// The first options of a table start at 0:00 of the observer's local date; later ones keep the
// last start. An asteroid or comet that no place list holds opens no window.
TEST_F(EphemerisSettings, FirstUseStartsAtTheObserversDate) {
    CObserverDoc doc;
    doc.SetTime(41, 17, 21, 9, 6, 1988);
    CSolarSystem ss;
    CCometCatalog comets;
    CAsteroidCatalog asteroids;
    CEphemerisTable table;
    int windows = 0;
    table.OptionsWindow = [&](CEphemerisTable& t) {
        ++windows;
        EXPECT_EQ(t.Title, "Ephemeris of Mars");
        EXPECT_EQ(t.StartYear, 1988);
        EXPECT_EQ(t.StartMonth, 6);
        EXPECT_EQ(t.StartDay, 9);
        EXPECT_EQ(t.StartHour, 0);
        EXPECT_EQ(t.StartMinute, 0);
        t.StartDay = 12;
        return false;
    };
    RegisterSolarSystemStrings();
    table.Generate(CEphemerisTable::kBody, kBodyMars, doc, ss, comets, asteroids);
    EXPECT_EQ(windows, 1);
    doc.SetTime(0, 0, 0, 1, 1, 2020);
    table.OptionsWindow = [&](CEphemerisTable& t) {
        ++windows;
        EXPECT_EQ(t.StartDay, 12);
        EXPECT_EQ(t.StartYear, 1988);
        return false;
    };
    table.Generate(CEphemerisTable::kBody, kBodyMars, doc, ss, comets, asteroids);
    table.Generate(CEphemerisTable::kAsteroid, 0, doc, ss, comets, asteroids);
    table.Generate(CEphemerisTable::kComet, 0, doc, ss, comets, asteroids);
    EXPECT_EQ(windows, 2);
}

}  // namespace
