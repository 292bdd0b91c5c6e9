#include "PrintStatusText.h"

#include "Format.h"
#include "ObserverDoc.h"
#include "SphericalMath.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

namespace {

// The user locale's abbreviated month name (1..12).
std::string MonthAbbreviation(int month) {
    std::tm tm{};
    tm.tm_mon = (month >= 1 && month <= 12) ? month - 1 : 0;
    char buffer[64];
    const size_t n = std::strftime(buffer, sizeof buffer, "%b", &tm);
    return std::string(buffer, n);
}

std::string FirstLetter(const std::string& text) {
    return text.empty() ? std::string() : text.substr(0, 1);
}

}  // namespace

std::string FormatPrintClock(const std::string& label, int hour, int minute, int second, int day, int month,
                             int year, const std::string& bc) {
    const bool beforeOne = year < 1;
    const int shown = beforeOne ? 1 - year : year;
    const std::string suffix = beforeOne ? " " + bc : std::string();
    return StrFormat("%s: %02d:%02d:%02d %1d-%s-%1d%s", label.c_str(), hour, minute, second, day,
                     MonthAbbreviation(month).c_str(), shown, suffix.c_str());
}

std::string FormatPrintSidereal(const std::string& label, double hours) {
    const int seconds = std::isfinite(hours) ? static_cast<int>(hours * 3600.0) : 0;
    return StrFormat("%s: %02d:%02d:%02d", label.c_str(), seconds / 3600, (seconds / 60) % 60, seconds % 60);
}

std::string FormatPrintAngle(int32_t value, const std::string& positive, const std::string& negative) {
    // 1/360000 degree: whole degrees, minutes (6000) and seconds (100), truncated.
    const int64_t a = std::llabs(static_cast<int64_t>(value));
    return StrFormat("%d\u00b0%02d'%02d\"%s", static_cast<int>(a / 360000),
                     static_cast<int>(a % 360000 / 6000), static_cast<int>(a % 6000 / 100),
                     FirstLetter(value >= 0 ? positive : negative).c_str());
}

std::string FormatPrintCentre(const std::string& format, double ra, double dec, double halfFieldDeg) {
    if (!std::isfinite(ra) || !std::isfinite(dec)) ra = dec = 0;
    int raSeconds = static_cast<int>(std::fmod(ra / sphere::kTwoPi * 86400.0 + 0.5, 86400.0));
    if (raSeconds < 0) raSeconds += 86400;
    const double decDeg = std::fabs(dec) / sphere::kDegToRad + 0.5 / 3600.0;
    const int degrees = static_cast<int>(decDeg);
    const int minutes = static_cast<int>((decDeg - degrees) * 60.0);
    return StrFormat(format.c_str(), raSeconds / 3600, (raSeconds / 60) % 60, raSeconds % 60,
                     dec < 0 ? '-' : '+', degrees, minutes, 2.0 * halfFieldDeg);
}

PrintStatusLines MakePrintStatusLines(CObserverDoc& observer, double ra, double dec, double halfFieldDeg,
                                      const PrintStatusLabels& labels) {
    PrintStatusLines out;
    int second = 0, minute = 0, hour = 0, day = 0, month = 0, year = 0;
    observer.GetLocalTime(second, minute, hour, day, month, year);
    out.localTime = FormatPrintClock(labels.localTime, hour, minute, second, day, month, year, labels.bc);
    observer.GetUTC(second, minute, hour, day, month, year);
    out.universalTime =
        FormatPrintClock(labels.universalTime, hour, minute, second, day, month, year, labels.bc);
    out.siderealTime = FormatPrintSidereal(labels.siderealTime, observer.LAST());
    out.location = labels.location + ": " +
                   FormatPrintAngle(observer.m_Latitude, labels.north, labels.south) + "  " +
                   FormatPrintAngle(observer.m_Longitude, labels.west, labels.east);
    out.centre = FormatPrintCentre(labels.centreFormat, ra, dec, halfFieldDeg);
    out.julianDate = StrFormat("%s: %.4lf", labels.julianDate.c_str(), observer.JulianDate());
    return out;
}
