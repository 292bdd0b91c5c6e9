// The observer's state: place and clock accessors, the profile section "Observer", the cache
// discipline, the 32-byte observer block and ObserverInfo.
#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "ClockHolder.h"
#include "ObserverDoc.h"
#include "Profile.h"
#include "TestClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using ObserverState = ObserverTest;

struct Angle {
    int flag, degrees, minutes, seconds;
};

Angle Latitude(const CObserverDoc& o) {
    Angle a{};
    o.GetLatitude(a.flag, a.degrees, a.minutes, a.seconds);
    return a;
}

Angle Longitude(const CObserverDoc& o) {
    Angle a{};
    o.GetLongitude(a.flag, a.degrees, a.minutes, a.seconds);
    return a;
}

// ObserverInfo has padding between its fields: compare field by field.
auto Fields(const ObserverInfo& i) {
    return std::make_tuple(i.second, i.minute, i.hour, i.day, i.month, i.year, i.latitude, i.longitude,
                           i.height, i.timeDifference, i.dst, i.reserved, i.temperature, i.pressure);
}

void ExpectAngle(const Angle& a, int flag, int degrees, int minutes, int seconds) {
    EXPECT_EQ(a.flag, flag);
    EXPECT_EQ(a.degrees, degrees);
    EXPECT_EQ(a.minutes, minutes);
    EXPECT_EQ(a.seconds, seconds);
}

// ---- Place ----

TEST_F(ObserverState, SignComesFromTheFlagNotTheDegrees) {
    CObserverDoc observer;
    // -0 30': stored as -180000 and read back as south, 0 30' 0".
    observer.SetLatitude(0, 0, 30, 0);
    EXPECT_EQ(observer.m_Latitude, -180000);
    ExpectAngle(Latitude(observer), 0, 0, 30, 0);
    EXPECT_FALSE(observer.IsLatitudeNorth());
    // East longitude of less than a degree likewise.
    observer.SetLongitude(0, 0, 0, 5);
    EXPECT_EQ(observer.m_Longitude, -500);
    ExpectAngle(Longitude(observer), 0, 0, 0, 5);
    // Zero is north and west.
    observer.SetLatitude(0.0);
    observer.SetLongitude(0.0);
    EXPECT_EQ(Latitude(observer).flag, 1);
    EXPECT_EQ(Longitude(observer).flag, 1);
    // Decimal degrees round to the nearest 0.01"; hundredths are dropped when split.
    observer.SetLatitude(51.4778);
    EXPECT_EQ(observer.m_Latitude, 18532008);
    ExpectAngle(Latitude(observer), 1, 51, 28, 40);
    observer.SetLongitude(-151.2093);
    EXPECT_EQ(observer.m_Longitude, -54435348);
    ExpectAngle(Longitude(observer), 0, 151, 12, 33);
    // Radians and hours.
    observer.SetLatitude(1, 90, 0, 0);
    EXPECT_NEAR(observer.LatitudeRad(), M_PI / 2, 1e-15);
    observer.SetLongitude(1, 180, 0, 0);
    EXPECT_NEAR(observer.LongitudeHr(), 12.0, 1e-12);
}

TEST_F(ObserverState, WeatherIsStoredInKelvin) {
    CObserverDoc observer;
    observer.SetWeather(-5, 990);
    EXPECT_EQ(observer.m_Temperature, 268);
    EXPECT_EQ(observer.m_Pressure, 990);
    int c, mb;
    observer.GetWeather(c, mb);
    EXPECT_EQ(c, -5);
    EXPECT_EQ(mb, 990);
}

// ---- Profile ----

TEST_F(ObserverState, DefaultsWithoutAProfileSection) {
    HoldComputerClock({2023, 7, 14, 21, 5, 33});
    const CObserverDoc observer;
    ExpectAngle(Latitude(observer), 1, 53, 27, 0);
    ExpectAngle(Longitude(observer), 1, 2, 31, 0);
    EXPECT_EQ(observer.GetHeight(), 10);
    EXPECT_EQ(observer.m_Temperature, 283);
    EXPECT_EQ(observer.m_Pressure, 1013);
    EXPECT_EQ(observer.GetTimeDifference(), 0);
    EXPECT_EQ(observer.IsDST(), 0);
    EXPECT_EQ(observer.m_Reserved, 0);
    // The clock starts at the computer's clock, in the default zone: UT.
    int s, mi, h, d, mo, y;
    observer.GetLocalTime(s, mi, h, d, mo, y);
    EXPECT_EQ(y, 2023);
    EXPECT_EQ(mo, 7);
    EXPECT_EQ(d, 14);
    EXPECT_EQ(h, 21);
    EXPECT_EQ(mi, 5);
    EXPECT_EQ(s, 33);
    EXPECT_EQ(observer.m_JDValid, 0);
}

struct ProfileAngleCase {
    const char* name;
    const char* latitude;
    const char* longitude;
    Angle expectedLatitude;
    Angle expectedLongitude;
};

class ProfileAngles : public ObserverTest, public ::testing::WithParamInterface<ProfileAngleCase> {};

TEST_P(ProfileAngles, LoadWithRangeChecks) {
    const ProfileAngleCase& c = GetParam();
    WriteProfileString("Observer", "Latitude", c.latitude);
    WriteProfileString("Observer", "Longitude", c.longitude);
    const CObserverDoc observer;
    const Angle& la = c.expectedLatitude;
    const Angle& lo = c.expectedLongitude;
    ExpectAngle(Latitude(observer), la.flag, la.degrees, la.minutes, la.seconds);
    ExpectAngle(Longitude(observer), lo.flag, lo.degrees, lo.minutes, lo.seconds);
}

INSTANTIATE_TEST_SUITE_P(
    Observer, ProfileAngles,
    ::testing::Values(
        ProfileAngleCase{"Plain", "40 45 30 N", "73 59 10 W", {1, 40, 45, 30}, {1, 73, 59, 10}},
        ProfileAngleCase{"SouthEastLowerCase", "33 52 8 s", "151 12 33 e", {0, 33, 52, 8}, {0, 151, 12, 33}},
        // Any other letter means north / west.
        ProfileAngleCase{"OtherLetters", "10 0 0 X", "20 0 0 Q", {1, 10, 0, 0}, {1, 20, 0, 0}},
        // Parts out of range take their own defaults: 200 10 0 E -> 2 10' 0" E; 12 75 30 W -> 12 31' 30" W.
        ProfileAngleCase{
            "LongitudeDegreesOutOfRange", "53 27 0 N", "200 10 0 E", {1, 53, 27, 0}, {0, 2, 10, 0}},
        ProfileAngleCase{
            "LongitudeMinutesOutOfRange", "53 27 0 N", "12 75 30 W", {1, 53, 27, 0}, {1, 12, 31, 30}},
        ProfileAngleCase{"LatitudeParts", "95 60 -1 S", "2 31 60 W", {0, 53, 27, 0}, {1, 2, 31, 0}},
        // Text that does not hold four fields keeps the whole default angle.
        ProfileAngleCase{"ThreeFields", "40 45 30", "73 59", {1, 53, 27, 0}, {1, 2, 31, 0}},
        ProfileAngleCase{"NotNumbers", "north", "", {1, 53, 27, 0}, {1, 2, 31, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObserverState, WeatherOutOfRangeTakesDefaults) {
    WriteProfileInt("Observer", "Temperature", 100);
    WriteProfileInt("Observer", "Pressure", 1600);
    WriteProfileInt("Observer", "Altitude", -20);
    WriteProfileInt("Observer", "TimeZone", -300);
    WriteProfileInt("Observer", "DST", 1);
    CObserverDoc observer;
    EXPECT_EQ(observer.m_Temperature, 283);
    EXPECT_EQ(observer.m_Pressure, 1013);
    EXPECT_EQ(observer.GetHeight(), -20);
    EXPECT_EQ(observer.GetTimeDifference(), -300);
    EXPECT_EQ(observer.IsDST(), 1);
    // The range ends are accepted.
    WriteProfileInt("Observer", "Temperature", 173);
    WriteProfileInt("Observer", "Pressure", 1500);
    CObserverDoc ends;
    EXPECT_EQ(ends.m_Temperature, 173);
    EXPECT_EQ(ends.m_Pressure, 1500);
}

TEST_F(ObserverState, SaveDefaultsWritesTheProfileForm) {
    CObserverDoc observer;
    observer.SetLatitude(0, 0, 30, 0);  // 0 30' S: the sign survives the text form
    observer.SetLongitude(0, 151, 12, 33);
    observer.m_Longitude -= 48;  // hundredths of a second are dropped
    observer.SetHeight(58);
    observer.SetTimeDifference(600);
    observer.SetDST(1);
    observer.SetWeather(25, 1002);
    observer.SaveDefaults();
    EXPECT_EQ(GetProfileString("Observer", "Latitude"), "0 30 0 S");
    EXPECT_EQ(GetProfileString("Observer", "Longitude"), "151 12 33 E");
    EXPECT_EQ(GetProfileInt("Observer", "Altitude", 0), 58);
    EXPECT_EQ(GetProfileInt("Observer", "TimeZone", 0), 600);
    EXPECT_EQ(GetProfileInt("Observer", "DST", 0), 1);
    EXPECT_EQ(GetProfileInt("Observer", "Temperature", 0), 298);
    EXPECT_EQ(GetProfileInt("Observer", "Pressure", 0), 1002);
    const CObserverDoc loaded;
    EXPECT_EQ(loaded.m_Latitude, -180000);
    ExpectAngle(Longitude(loaded), 0, 151, 12, 33);
    EXPECT_EQ(loaded.m_Temperature, 298);
    EXPECT_EQ(loaded.IsDST(), 1);
}

// ---- Cache discipline ----

TEST_F(ObserverState, PlainSettersKeepTheCacheSetTimeClearsIt) {
    CObserverDoc observer;
    observer.SetTime(0, 0, 22, 1, 3, 2020);
    const double lastBefore = observer.LAST();
    const double jdBefore = observer.JulianDate();
    double v[3] = {1, 0, 0};
    observer.PrecessXYZ(v, -1);
    observer.NutateXYZ(v);
    observer.MeanObliquity();
    for (const int16_t flag : {observer.m_JDValid, observer.m_DeltaTValid, observer.m_GMSTValid,
                               observer.m_LMSTValid, observer.m_LASTValid, observer.m_NutationValid,
                               observer.m_ObliquityValid, observer.m_PrecessionValid})
        EXPECT_EQ(flag, 1);

    // Place, zone, DST and weather setters only store: the old sidereal time and date stay.
    observer.SetLongitude(1, 90, 0, 0);
    observer.SetLatitude(0, 10, 0, 0);
    observer.SetTimeDifference(120);
    observer.SetDST(1);
    observer.SetWeather(0, 900);
    observer.SetHeight(500);
    EXPECT_EQ(observer.LAST(), lastBefore);
    EXPECT_EQ(observer.JulianDate(), jdBefore);
    EXPECT_EQ(observer.m_LASTValid, 1);

    // SetTime clears all eight flags; the new place and zone then count.
    observer.SetTime(0, 0, 22, 1, 3, 2020);
    for (const int16_t flag : {observer.m_JDValid, observer.m_DeltaTValid, observer.m_GMSTValid,
                               observer.m_LMSTValid, observer.m_LASTValid, observer.m_NutationValid,
                               observer.m_ObliquityValid, observer.m_PrecessionValid})
        EXPECT_EQ(flag, 0);
    EXPECT_NEAR(observer.JulianDate(), jdBefore - 3.0 / 24.0, 1e-9);
    double expected = observer.LMST();
    EXPECT_NEAR(expected, std::fmod(observer.GMST() - 6.0 + 24.0, 24.0), 1e-12);
    EXPECT_NE(observer.LAST(), lastBefore);
}

TEST_F(ObserverState, TimeIsNowReadsTheSettableClock) {
    CObserverDoc observer;
    observer.JulianDate();
    HoldComputerClock({1999, 12, 31, 23, 59, 58});
    observer.TimeIsNow();
    EXPECT_EQ(observer.m_JDValid, 0);
    int s, mi, h, d, mo, y;
    observer.GetLocalTime(s, mi, h, d, mo, y);
    EXPECT_EQ(y, 1999);
    EXPECT_EQ(mo, 12);
    EXPECT_EQ(d, 31);
    EXPECT_EQ(h, 23);
    EXPECT_EQ(mi, 59);
    EXPECT_EQ(s, 58);
    // Without a test clock the computer's clock is used.
    ReleaseComputerClock();
    observer.TimeIsNow();
    observer.GetLocalTime(s, mi, h, d, mo, y);
    EXPECT_GE(y, 2024);
    EXPECT_GE(mo, 1);
    EXPECT_LE(mo, 12);
}

// "Now" on a computer whose own time zone is not the observer's: the observer's clock shows the
// computer's UTC in the observer's zone and daylight saving, so its UT is the computer's UTC to the
// second. The observer comes from the profile, as a new chart's does (its clock is set to now as
// it is made), and is set to now once more after the computer's clock moved on.
struct NowCase {
    const char* name;
    const char* computerZone;  // the process's TZ, as a POSIX rule
    int observerZone;          // "Observer"/"TimeZone", minutes east of UT
    int observerDst;           // "Observer"/"DST"
    ClockDateTime utc;         // the computer's clock
    ClockDateTime local;       // the observer's local civil time at that moment
};

void PrintTo(const NowCase& c, std::ostream* os) {
    *os << c.name;
}

class ObserverNow : public ObserverTest, public ::testing::WithParamInterface<NowCase> {};

ClockDateTime LocalClockOf(const CObserverDoc& o) {
    ClockDateTime t;
    o.GetLocalTime(t.second, t.minute, t.hour, t.day, t.month, t.year);
    return t;
}

ClockDateTime UtcOf(CObserverDoc& o) {
    ClockDateTime t;
    o.GetUTC(t.second, t.minute, t.hour, t.day, t.month, t.year);
    return t;
}

TEST_P(ObserverNow, IsTheComputersUTCInTheObserversZone) {
    const NowCase& c = GetParam();
    const CProcessTimeZone zone(c.computerZone);
    WriteProfileInt("Observer", "TimeZone", c.observerZone);
    WriteProfileInt("Observer", "DST", c.observerDst);
    HoldComputerClock(c.utc);
    CObserverDoc observer;
    EXPECT_EQ(LocalClockOf(observer), c.local) << "a new observer";
    EXPECT_EQ(UtcOf(observer), c.utc) << "a new observer";

    // An hour and a second later, set to now again.
    const std::time_t later = UtcMomentOf(c.utc) + 3601;
    SetComputerClock([later] { return later; });
    observer.TimeIsNow();
    EXPECT_EQ(UtcOf(observer), UtcDateTimeOf(later)) << "set to now";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ObserverNow,
    ::testing::Values(
        // A laptop left on UTC, the profile at Madrid (one hour east, summer time): two hours ahead.
        NowCase{"utc_computer_madrid_observer",
                "UTC0",
                60,
                1,
                {2026, 6, 21, 21, 30, 15},
                {2026, 6, 21, 23, 30, 15}},
        // A computer in New York, the default site (zone 0, no daylight saving): the computer's
        // evening is the site's next morning.
        NowCase{"new_york_computer_default_site",
                "EST5EDT,M3.2.0,M11.1.0",
                0,
                0,
                {2026, 1, 15, 3, 4, 5},
                {2026, 1, 15, 3, 4, 5}},
        // New York planning for London in summer.
        NowCase{"new_york_computer_london_summer",
                "EST5EDT,M3.2.0,M11.1.0",
                0,
                1,
                {2026, 7, 1, 12, 0, 0},
                {2026, 7, 1, 13, 0, 0}},
        // A computer east of the date line (14 hours ahead, already 2 March) and an observer west of
        // it (11 hours behind): the observer is still on the last day of February.
        NowCase{"east_of_the_date_line_computer_west_observer",
                "<+14>-14",
                -660,
                0,
                {2026, 3, 1, 10, 0, 0},
                {2026, 2, 28, 23, 0, 0}},
        // Where the computer's zone and the observer's agree, the observer shows the computer's
        // own local time.
        NowCase{"zones_agree",
                "EST5EDT,M3.2.0,M11.1.0",
                -300,
                0,
                {2026, 1, 15, 23, 30, 0},
                {2026, 1, 15, 18, 30, 0}}),
    [](const ::testing::TestParamInfo<NowCase>& info) { return std::string(info.param.name); });

TEST_F(ObserverState, AssignmentCopiesStateAndCaches) {
    CObserverDoc a;
    a.SetTime(0, 0, 6, 1, 1, 2001);
    a.LAST();
    a.m_Reserved = 77;
    CObserverDoc b;
    b = a;
    EXPECT_EQ(b.m_LASTValid, 1);
    EXPECT_EQ(b.m_LAST, a.m_LAST);
    EXPECT_EQ(b.m_Reserved, 77);
    EXPECT_EQ(b.m_NutationTable, a.m_NutationTable);
}

// ---- Observer block and ObserverInfo ----

TEST_F(ObserverState, FileBlockLayoutAndRoundTrip) {
    CObserverDoc observer;
    observer.SetTime(7, 8, 9, 10, 11, -44);
    observer.m_Latitude = -12345678;
    observer.m_Longitude = 0x01020304;
    observer.SetHeight(-30);
    observer.SetTimeDifference(-570);
    observer.SetDST(1);
    observer.m_Reserved = -2;
    observer.m_Temperature = 300;
    observer.m_Pressure = 1001;
    CBinaryWriter writer;
    writer.WriteU8(0xAA);  // the block is written at the current position
    observer.FileSave(writer);
    ASSERT_EQ(writer.Size(), 33u);
    const std::vector<uint8_t>& b = writer.Bytes();
    const auto i16 = [&](size_t offset) {
        return static_cast<int16_t>(b[1 + offset] | (b[2 + offset] << 8));
    };
    const auto i32 = [&](size_t offset) {
        return static_cast<int32_t>(b[1 + offset] | (b[2 + offset] << 8) | (b[3 + offset] << 16) |
                                    (static_cast<uint32_t>(b[4 + offset]) << 24));
    };
    EXPECT_EQ(i16(0), 7);
    EXPECT_EQ(i16(2), 8);
    EXPECT_EQ(i16(4), 9);
    EXPECT_EQ(i16(6), 10);
    EXPECT_EQ(i16(8), 11);
    EXPECT_EQ(i16(10), -44);
    EXPECT_EQ(i32(12), -12345678);
    EXPECT_EQ(i32(16), 0x01020304);
    EXPECT_EQ(i16(20), -30);
    EXPECT_EQ(i16(22), -570);
    EXPECT_EQ(i16(24), 1);
    EXPECT_EQ(i16(26), -2);
    EXPECT_EQ(i16(28), 300);
    EXPECT_EQ(i16(30), 1001);

    CObserverDoc loaded;
    loaded.JulianDate();
    loaded.LAST();
    CBinaryReader reader(b.data(), b.size());
    reader.Skip(1);
    loaded.FileLoad(reader);
    EXPECT_EQ(reader.Tell(), 33u);
    ObserverInfo x, y;
    observer.StoreObserverInfo(x);
    loaded.StoreObserverInfo(y);
    EXPECT_EQ(Fields(x), Fields(y));
    EXPECT_EQ(loaded.IsDST(), 1);
    EXPECT_EQ(loaded.m_Reserved, -2);
    EXPECT_EQ(loaded.m_JDValid, 0);
    EXPECT_EQ(loaded.m_LASTValid, 0);
    EXPECT_NEAR(loaded.JulianDate(), observer.JulianDate(), 1e-9);
}

TEST_F(ObserverState, FileBlockDstIsSixteenBitsSignExtended) {
    CObserverDoc observer;
    observer.SetDST(0x10001);  // only the low 16 bits are stored
    CBinaryWriter writer;
    observer.FileSave(writer);
    CObserverDoc loaded;
    CBinaryReader reader(writer.Bytes().data(), writer.Size());
    loaded.FileLoad(reader);
    EXPECT_EQ(loaded.IsDST(), 1);
    observer.SetDST(-1);
    CBinaryWriter w2;
    observer.FileSave(w2);
    CBinaryReader r2(w2.Bytes().data(), w2.Size());
    loaded.FileLoad(r2);
    EXPECT_EQ(loaded.IsDST(), -1);
}

TEST_F(ObserverState, ShortFileBlockThrowsAndChangesNothing) {
    CObserverDoc observer;
    observer.SetTime(1, 2, 3, 4, 5, 2006);
    observer.JulianDate();
    ObserverInfo before;
    observer.StoreObserverInfo(before);
    const std::vector<uint8_t> bytes(31, 0x11);
    CBinaryReader reader(bytes.data(), bytes.size());
    EXPECT_THROW(observer.FileLoad(reader), CFileFormatError);
    ObserverInfo after;
    observer.StoreObserverInfo(after);
    EXPECT_EQ(Fields(before), Fields(after));
    EXPECT_EQ(observer.m_JDValid, 1);
    EXPECT_EQ(reader.Tell(), 0u);
}

TEST_F(ObserverState, FileBlockOutsideItsRangesIsRefusedAndChangesNothing) {
    // A temperature of 0 K once made every refraction 0/0, and with it the chart's centre NaN.
    struct Case {
        const char* what;
        size_t offset;  // of the field in the block
        int32_t value;
        bool wide;  // an int32 field
    };
    const Case cases[] = {
        {"temperature 0 K", 28, 0, false},
        {"temperature 374 K", 28, 374, false},
        {"second 60", 0, 60, false},
        {"minute -1", 2, -1, false},
        {"hour 24", 4, 24, false},
        {"day 32", 6, 32, false},
        {"month 0", 8, 0, false},
        {"month 13", 8, 13, false},
        {"latitude 90.0001", 12, 32400036, true},
        {"longitude -180.0001", 16, -64800036, true},
    };
    CObserverDoc source;
    source.SetTime(1, 2, 3, 4, 5, 2006);
    CBinaryWriter good;
    source.FileSave(good);
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good.Bytes();
        for (size_t i = 0; i < (c.wide ? 4u : 2u); ++i)
            bytes[c.offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(c.value) >> (8 * i));
        CObserverDoc observer;
        observer.SetTime(7, 8, 9, 10, 11, 1999);
        ObserverInfo before;
        observer.StoreObserverInfo(before);
        CBinaryReader reader(bytes.data(), bytes.size());
        EXPECT_THROW(observer.FileLoad(reader), CFileFormatError) << c.what;
        ObserverInfo after;
        observer.StoreObserverInfo(after);
        EXPECT_EQ(Fields(before), Fields(after)) << c.what;
    }
    // The edges of each range are kept.
    CObserverDoc edges;
    edges.SetTime(59, 59, 23, 31, 12, -44);
    edges.SetLatitude(-90.0);
    edges.SetLongitude(180.0);
    edges.SetWeather(-100, 0);
    CBinaryWriter writer;
    edges.FileSave(writer);
    CObserverDoc loaded;
    CBinaryReader reader(writer.Bytes().data(), writer.Size());
    loaded.FileLoad(reader);
    ObserverInfo x, y;
    edges.StoreObserverInfo(x);
    loaded.StoreObserverInfo(y);
    EXPECT_EQ(Fields(x), Fields(y));
}

TEST_F(ObserverState, ObserverInfoRoundTripInvalidates) {
    CObserverDoc a;
    a.SetTime(59, 58, 23, 31, 12, 1999);
    a.SetLatitude(-33.8688);
    a.SetLongitude(-151.2093);
    a.SetHeight(58);
    a.SetTimeDifference(600);
    a.SetDST(1);
    a.m_Reserved = 1234;
    a.SetWeather(30, 1020);
    ObserverInfo info;
    a.StoreObserverInfo(info);
    EXPECT_EQ(info.second, 59);
    EXPECT_EQ(info.year, 1999);
    EXPECT_EQ(info.latitude, a.m_Latitude);
    EXPECT_EQ(info.reserved, 1234);
    EXPECT_EQ(info.temperature, 303);
    CObserverDoc b;
    b.LAST();
    b.LoadObserverInfo(info);
    EXPECT_EQ(b.m_LASTValid, 0);
    EXPECT_EQ(b.m_JDValid, 0);
    ObserverInfo back;
    b.StoreObserverInfo(back);
    EXPECT_EQ(Fields(info), Fields(back));
}

}  // namespace
