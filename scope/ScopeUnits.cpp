#include "ScopeUnits.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// x reduced to [0, period).
double Wrap(double x, double period) {
    double r = std::fmod(x, period);
    if (r < 0) r += period;
    // fmod of a tiny negative value can round up to the period itself.
    return r >= period ? 0.0 : r;
}

}  // namespace

double RadiansToHours(double raRad) {
    if (!std::isfinite(raRad)) return kNaN;
    return Wrap(raRad * 12.0 / kPi, 24.0);
}

double HoursToDegrees(double raHours) {
    if (!std::isfinite(raHours)) return kNaN;
    return Wrap(raHours * 15.0, 360.0);
}

double RadiansToDegrees(double angleRad) {
    if (!std::isfinite(angleRad)) return kNaN;
    return angleRad * 180.0 / kPi;
}

double WestLongitudeToIndi(double lonWestDeg) {
    if (!std::isfinite(lonWestDeg)) return kNaN;
    return Wrap(-lonWestDeg, 360.0);
}

double IndiLongitudeToWest(double lonEastDeg) {
    if (!std::isfinite(lonEastDeg)) return kNaN;
    // East in [0, 360) -> west in (-180, 180]: the date line is 180 west.
    const double east = Wrap(lonEastDeg, 360.0);
    return east < 180.0 ? 0.0 - east : 360.0 - east;
}

double TimeDifferenceToUtcOffset(int timeDifferenceMin) {
    return -timeDifferenceMin / 60.0;
}

double ComputerUtcOffset(std::time_t t) {
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0.0;
    return local.tm_gmtoff / 3600.0;
}

std::string FormatIndiUtc(std::time_t t) {
    std::tm utc{};
    if (!gmtime_r(&t, &utc)) return std::string();
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    return text;
}

std::string FormatIndiUtcOffset(double offsetHours) {
    if (!std::isfinite(offsetHours)) return std::string();
    // Hundredths of an hour, written digit by digit so that no locale can change the point.
    const long hundredths = std::lround(std::fabs(offsetHours) * 100.0);
    char text[32];
    std::snprintf(text, sizeof text, "%s%ld.%02ld", offsetHours < 0 && hundredths != 0 ? "-" : "",
                  hundredths / 100, hundredths % 100);
    return text;
}

double JulianDateFromPosix(double seconds) {
    if (!std::isfinite(seconds)) return kNaN;
    // 1970-01-01 0h UT is JD 2440587.5.
    return 2440587.5 + seconds / 86400.0;
}

double GreenwichMeanSiderealTime(double jdUT) {
    if (!std::isfinite(jdUT)) return kNaN;
    // Meeus eq. 12.4, with the whole turns per day taken out before they cost precision:
    // 360.98564736629 d = 360 d + 0.98564736629 d, and 360 d is whole turns for whole days.
    const double d = jdUT - 2451545.0;
    const double t = d / 36525.0;
    const double dayFraction = d - std::floor(d);
    const double degrees =
        280.46061837 + 360.0 * dayFraction + 0.98564736629 * d + 0.000387933 * t * t - t * t * t / 38710000.0;
    return Wrap(degrees, 360.0) * kPi / 180.0;
}

double AltitudeOfDate(double raRad, double decRad, double latDeg, double lonWestDeg, double jdUT) {
    if (!std::isfinite(raRad) || !std::isfinite(decRad) || !std::isfinite(latDeg) ||
        !std::isfinite(lonWestDeg) || !std::isfinite(jdUT))
        return kNaN;
    const double phi = latDeg * kPi / 180.0;
    // Local sidereal time: Greenwich's less the west longitude.
    const double lst = GreenwichMeanSiderealTime(jdUT) - lonWestDeg * kPi / 180.0;
    const double hourAngle = lst - raRad;
    const double sinAlt =
        std::sin(phi) * std::sin(decRad) + std::cos(phi) * std::cos(decRad) * std::cos(hourAngle);
    return std::asin(std::fmax(-1.0, std::fmin(1.0, sinAlt)));
}
