#include "CursorPositionText.h"

#include "Format.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int64_t kTenthsOfSecondPerDay = 24 * 36000;
constexpr int64_t kHundredthsOfArcsecPerMinute = 6000;
constexpr int64_t kMinutesPerTurn = 360 * 60;

// A count of units in an angle, rounded; what is not a number counts as 0.
int64_t RoundedUnits(double value, double unitsPerRadian) {
    const double units = std::round(value * unitsPerRadian);
    return std::isfinite(units) ? static_cast<int64_t>(units) : 0;
}

}  // namespace

std::string FormatCursorRADec(double ra, double dec) {
    // Tenths of a second of time within one day; 24h comes round to 00h.
    int64_t tenths = RoundedUnits(ra, kTenthsOfSecondPerDay / (2 * kPi)) % kTenthsOfSecondPerDay;
    if (tenths < 0) tenths += kTenthsOfSecondPerDay;
    const int hours = static_cast<int>(tenths / 36000);
    const int minutes = static_cast<int>(tenths / 600 % 60);
    const int secondTenths = static_cast<int>(tenths % 600);

    const int64_t arcsec = RoundedUnits(std::fabs(dec), 180.0 * 3600.0 / kPi);
    const char sign = dec < 0 && arcsec > 0 ? '-' : '+';
    return StrFormat("%02dh %02dm %02d.%1ds  %c%02d\u00b0 %02d' %02d\"", hours, minutes, secondTenths / 10,
                     secondTenths % 10, sign, static_cast<int>(arcsec / 3600),
                     static_cast<int>(arcsec / 60 % 60), static_cast<int>(arcsec % 60));
}

std::string FormatCursorAltAz(double alt, double az) {
    constexpr double kHundredthsPerRadian = 180.0 * 360000.0 / kPi;
    // A point a hundredth of an arcsecond below the horizon is below it, though its minutes are 0.
    const int64_t altHundredths = RoundedUnits(std::fabs(alt), kHundredthsPerRadian);
    const int64_t altMinutes = altHundredths / kHundredthsOfArcsecPerMinute;
    const char sign = alt < 0 && altHundredths > 0 ? '-' : '+';
    int64_t azMinutes = RoundedUnits(az, kHundredthsPerRadian);
    // Whole minutes towards minus infinity, then into one turn.
    azMinutes = (azMinutes >= 0 ? azMinutes : azMinutes - (kHundredthsOfArcsecPerMinute - 1)) /
                kHundredthsOfArcsecPerMinute;
    azMinutes %= kMinutesPerTurn;
    if (azMinutes < 0) azMinutes += kMinutesPerTurn;
    return StrFormat("%c%02d\u00b0%02d'  %03d\u00b0%02d'", sign, static_cast<int>(altMinutes / 60),
                     static_cast<int>(altMinutes % 60), static_cast<int>(azMinutes / 60),
                     static_cast<int>(azMinutes % 60));
}
