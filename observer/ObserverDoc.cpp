// CObserverDoc: construction, place, clock, weather, the profile section "Observer", the 32-byte
// observer block of the map settings file and ObserverInfo.
#include "ObserverDoc.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "ComputerClock.h"
#include "Format.h"
#include "NutationTable.h"
#include "Profile.h"
#include "Utility.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* kSection = "Observer";

// 1/360000 degree (0.01") to radians and to hours.
constexpr double kUnitToRadians = 4.84813681109536e-8;
constexpr double kUnitToHours = 1.8518518518518518e-7;

// Parts of a stored angle: 1/360000 degree per unit, 6000 per minute, 100 per second.
constexpr int kPerDegree = 360000;
constexpr int kPerMinute = 6000;
constexpr int kPerSecond = 100;

// Splits a stored angle into a sign flag (1 when >= 0) and whole degrees, minutes and seconds of
// its magnitude (hundredths of a second dropped).
void SplitAngle(int32_t value, int& positive, int& degrees, int& minutes, int& seconds) {
    positive = value >= 0 ? 1 : 0;
    long long rest = value >= 0 ? static_cast<long long>(value) : -static_cast<long long>(value);
    degrees = static_cast<int>(rest / kPerDegree);
    rest %= kPerDegree;
    minutes = static_cast<int>(rest / kPerMinute);
    rest %= kPerMinute;
    seconds = static_cast<int>(rest / kPerSecond);
}

int32_t JoinAngle(int positive, int degrees, int minutes, int seconds) {
    const long long magnitude = static_cast<long long>(degrees) * kPerDegree +
                                static_cast<long long>(minutes) * kPerMinute +
                                static_cast<long long>(seconds) * kPerSecond;
    return static_cast<int32_t>(positive ? magnitude : -magnitude);
}

// A profile angle "deg min sec letter". Parts outside their ranges take the given defaults; text
// that does not hold all four fields keeps the whole default angle.
struct ProfileAngle {
    int degrees;
    int minutes;
    int seconds;
    char letter;
};

ProfileAngle ReadProfileAngle(const char* key, const ProfileAngle& fallback, int maxDegrees) {
    const std::string defaultText =
        StrFormat("%d %d %d %c", fallback.degrees, fallback.minutes, fallback.seconds, fallback.letter);
    const std::string text = GetProfileString(kSection, key, defaultText);
    ProfileAngle a = fallback;
    if (std::sscanf(text.c_str(), "%d %d %d %c", &a.degrees, &a.minutes, &a.seconds, &a.letter) != 4)
        return fallback;
    if (a.degrees < 0 || a.degrees > maxDegrees) a.degrees = fallback.degrees;
    if (a.minutes < 0 || a.minutes > 59) a.minutes = fallback.minutes;
    if (a.seconds < 0 || a.seconds > 59) a.seconds = fallback.seconds;
    return a;
}

int ReadProfileRange(const char* key, int fallback, int low, int high) {
    const int v = GetProfileInt(kSection, key, fallback);
    return (v < low || v > high) ? fallback : v;
}

}  // namespace

// ---- Construction ----

CObserverDoc::CObserverDoc() : m_NutationTable(kNutationTable) {
    InvalidateDerivedData();
    LoadDefaults();
}

CObserverDoc::~CObserverDoc() = default;

void CObserverDoc::InvalidateDerivedData() {
    m_JDValid = m_DeltaTValid = m_GMSTValid = m_LMSTValid = m_LASTValid = 0;
    m_NutationValid = m_ObliquityValid = m_PrecessionValid = 0;
}

// ---- Place ----

void CObserverDoc::GetLatitude(int& north, int& degrees, int& minutes, int& seconds) const {
    SplitAngle(m_Latitude, north, degrees, minutes, seconds);
}

void CObserverDoc::GetLongitude(int& west, int& degrees, int& minutes, int& seconds) const {
    SplitAngle(m_Longitude, west, degrees, minutes, seconds);
}

// The sign comes from the flag alone, so -0 30' is stored as -180000.
void CObserverDoc::SetLatitude(int north, int degrees, int minutes, int seconds) {
    m_Latitude = JoinAngle(north, degrees, minutes, seconds);
}

void CObserverDoc::SetLongitude(int west, int degrees, int minutes, int seconds) {
    m_Longitude = JoinAngle(west, degrees, minutes, seconds);
}

void CObserverDoc::SetLatitude(double degrees) {
    m_Latitude = NearestInt(degrees * kPerDegree);
}

void CObserverDoc::SetLongitude(double degrees) {
    m_Longitude = NearestInt(degrees * kPerDegree);
}

double CObserverDoc::LatitudeRad() const {
    return m_Latitude * kUnitToRadians;
}

double CObserverDoc::LongitudeHr() const {
    return m_Longitude * kUnitToHours;
}

bool CObserverDoc::IsLatitudeNorth() const {
    return m_Latitude >= 0;
}

short CObserverDoc::GetHeight() const {
    return m_Height;
}

void CObserverDoc::SetHeight(short metres) {
    m_Height = metres;
}

// ---- Clock ----

void CObserverDoc::GetLocalTime(int& second, int& minute, int& hour, int& day, int& month, int& year) const {
    second = m_Second;
    minute = m_Minute;
    hour = m_Hour;
    day = m_Day;
    month = m_Month;
    year = m_Year;
}

void CObserverDoc::SetTime(int second, int minute, int hour, int day, int month, int year) {
    m_Second = static_cast<int16_t>(second);
    m_Minute = static_cast<int16_t>(minute);
    m_Hour = static_cast<int16_t>(hour);
    m_Day = static_cast<int16_t>(day);
    m_Month = static_cast<int16_t>(month);
    m_Year = static_cast<int16_t>(year);
    InvalidateDerivedData();
}

// The computer's clock counts UTC; the observer's clock shows it in the observer's own zone and
// daylight saving (local = UT - TimeDifferenceMin), so that the chart's UT is the true UT wherever
// the computer's own zone is set.
void CObserverDoc::TimeIsNow() {
    const ClockDateTime t = ComputerClockAt(-TimeDifferenceMin());
    SetTime(t.second, t.minute, t.hour, t.day, t.month, t.year);
}

int CObserverDoc::GetTimeDifference() const {
    return m_TimeDifference;
}

void CObserverDoc::SetTimeDifference(int minutes) {
    m_TimeDifference = static_cast<int16_t>(minutes);
}

int CObserverDoc::IsDST() const {
    return m_DST;
}

void CObserverDoc::SetDST(int dst) {
    m_DST = dst;
}

// UT = local time + TimeDifferenceMin(): the zone offset taken off, and with daylight saving
// (the clock an hour ahead of zone time) one more hour.
int CObserverDoc::TimeDifferenceMin() const {
    return -m_TimeDifference - (m_DST == 1 ? 60 : 0);
}

double CObserverDoc::TimeDifference() const {
    return TimeDifferenceMin() / 1440.0;
}

void CObserverDoc::GetUTC(int& second, int& minute, int& hour, int& day, int& month, int& year) {
    CalendarDate(JulianDate(), second, minute, hour, day, month, year);
}

// ---- Weather ----

void CObserverDoc::GetWeather(int& celsius, int& millibar) const {
    celsius = m_Temperature - 273;
    millibar = m_Pressure;
}

void CObserverDoc::SetWeather(int celsius, int millibar) {
    m_Temperature = static_cast<int16_t>(celsius + 273);
    m_Pressure = static_cast<int16_t>(millibar);
}

// ---- Profile ----

// Reads the place, zone and weather from the profile section "Observer" (out-of-range values
// take their defaults) and sets the clock to the computer's time in that zone.
void CObserverDoc::LoadDefaults() {
    const ProfileAngle lat = ReadProfileAngle("Latitude", {53, 27, 0, 'N'}, 90);
    const ProfileAngle lon = ReadProfileAngle("Longitude", {2, 31, 0, 'W'}, 180);
    m_Height = static_cast<int16_t>(GetProfileInt(kSection, "Altitude", 10));
    m_Temperature = static_cast<int16_t>(ReadProfileRange("Temperature", 283, 173, 373));
    m_Pressure = static_cast<int16_t>(ReadProfileRange("Pressure", 1013, 500, 1500));
    m_TimeDifference = static_cast<int16_t>(GetProfileInt(kSection, "TimeZone", 0));
    m_DST = GetProfileInt(kSection, "DST", 0);

    const int south = (lat.letter == 's' || lat.letter == 'S');
    const int east = (lon.letter == 'e' || lon.letter == 'E');
    SetLatitude(!south, lat.degrees, lat.minutes, lat.seconds);
    SetLongitude(!east, lon.degrees, lon.minutes, lon.seconds);
    TimeIsNow();
}

void CObserverDoc::SaveDefaults() const {
    int west, lonDeg, lonMin, lonSec, north, latDeg, latMin, latSec;
    GetLongitude(west, lonDeg, lonMin, lonSec);
    GetLatitude(north, latDeg, latMin, latSec);
    WriteProfileString(kSection, "Longitude",
                       StrFormat("%1d %1d %1d %c", lonDeg, lonMin, lonSec, west ? 'W' : 'E'));
    WriteProfileString(kSection, "Latitude",
                       StrFormat("%1d %1d %1d %c", latDeg, latMin, latSec, north ? 'N' : 'S'));
    WriteProfileInt(kSection, "Altitude", m_Height);
    WriteProfileInt(kSection, "TimeZone", m_TimeDifference);
    WriteProfileInt(kSection, "DST", m_DST);
    WriteProfileInt(kSection, "Temperature", m_Temperature);
    WriteProfileInt(kSection, "Pressure", m_Pressure);
}

// ---- Observer block of the map settings file ----
//
// 32 bytes, little-endian, no magic and no version:
//   0 int16 second       2 int16 minute     4 int16 hour       6 int16 day
//   8 int16 month       10 int16 year (astronomical)
//  12 int32 latitude, 1/360000 degree, north positive
//  16 int32 longitude, 1/360000 degree, west positive
//  20 int16 height, m   22 int16 time difference, minutes east of UT
//  24 int16 DST flag (low 16 bits of m_DST; read back sign-extended)
//  26 int16 reserved (carried unchanged)
//  28 int16 temperature, K                  30 int16 pressure, mbar

namespace {
constexpr size_t kFileBlockSize = 32;
}

void CObserverDoc::FileSave(CBinaryWriter& file) const {
    file.WriteI16(m_Second);
    file.WriteI16(m_Minute);
    file.WriteI16(m_Hour);
    file.WriteI16(m_Day);
    file.WriteI16(m_Month);
    file.WriteI16(m_Year);
    file.WriteI32(m_Latitude);
    file.WriteI32(m_Longitude);
    file.WriteI16(m_Height);
    file.WriteI16(m_TimeDifference);
    file.WriteI16(static_cast<int16_t>(m_DST));
    file.WriteI16(m_Reserved);
    file.WriteI16(m_Temperature);
    file.WriteI16(m_Pressure);
}

// The whole block is checked before any field is taken, so a short block throws
// CFileFormatError and leaves the observer as it was.
void CObserverDoc::FileLoad(CBinaryReader& file) {
    file.Require(kFileBlockSize);
    ObserverInfo info;
    info.second = file.ReadI16();
    info.minute = file.ReadI16();
    info.hour = file.ReadI16();
    info.day = file.ReadI16();
    info.month = file.ReadI16();
    info.year = file.ReadI16();
    info.latitude = file.ReadI32();
    info.longitude = file.ReadI32();
    info.height = file.ReadI16();
    info.timeDifference = file.ReadI16();
    info.dst = file.ReadI16();
    info.reserved = file.ReadI16();
    info.temperature = file.ReadI16();
    info.pressure = file.ReadI16();
    // A block the program could not have written is damaged: a clock outside the calendar's
    // fields, a place off the globe, or a temperature the refraction cannot divide by (kelvin,
    // the range the location dialog and the profile accept).
    const auto within = [](int value, int low, int high) { return value >= low && value <= high; };
    if (!within(info.second, 0, 59) || !within(info.minute, 0, 59) || !within(info.hour, 0, 23) ||
        !within(info.day, 0, 31) || !within(info.month, 1, 12) ||
        !within(info.latitude, -90 * 360000, 90 * 360000) ||
        !within(info.longitude, -180 * 360000, 180 * 360000) || !within(info.temperature, 173, 373))
        throw CFileFormatError("an observer block out of range");
    LoadObserverInfo(info);
}

// ---- ObserverInfo ----

void CObserverDoc::StoreObserverInfo(ObserverInfo& info) const {
    info.second = m_Second;
    info.minute = m_Minute;
    info.hour = m_Hour;
    info.day = m_Day;
    info.month = m_Month;
    info.year = m_Year;
    info.latitude = m_Latitude;
    info.longitude = m_Longitude;
    info.height = m_Height;
    info.timeDifference = m_TimeDifference;
    info.dst = m_DST;
    info.reserved = m_Reserved;
    info.temperature = m_Temperature;
    info.pressure = m_Pressure;
}

void CObserverDoc::LoadObserverInfo(const ObserverInfo& info) {
    m_Second = info.second;
    m_Minute = info.minute;
    m_Hour = info.hour;
    m_Day = info.day;
    m_Month = info.month;
    m_Year = info.year;
    m_Latitude = info.latitude;
    m_Longitude = info.longitude;
    m_Height = info.height;
    m_TimeDifference = info.timeDifference;
    m_DST = info.dst;
    m_Reserved = info.reserved;
    m_Temperature = info.temperature;
    m_Pressure = info.pressure;
    InvalidateDerivedData();
}
