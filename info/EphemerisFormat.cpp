#include "EphemerisFormat.h"

#include "Format.h"
#include "HtmlPage.h"
#include "MoonPhases.h"
#include "SolarSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

constexpr double kRadToHours = 12.0 / std::numbers::pi;
constexpr double kRadToDeg = 57.29577951308232;

const char* const kHeaders[kEphemerisColumnCount] = {
    "Date",       "Time",      "JD",         "Geo R.A.",   "Geo Dec",   "Distance",     "R (AU)",
    "Rise",       "Transit",   "Set",        "Mag",        "El \u00b0", "Ph Ang\u00b0", "Phase",
    "Light (m)",  "Diam \"",   "Pol Diam\"", "Equ Diam\"", "Top R.A.",  "Top Dec",      "Alt",
    "Az",         "Hel Long",  "Hel Lat",    "LST",        "Civ Twi B", "Civ Twi E",    "Naut Twi B",
    "Naut Twi E", "Ast Twi B", "Ast Twi E",  "H.P.",
};

// A non-negative value in hours or degrees rounded to 1/unitsPerWhole of one and split into the
// whole part, the minutes and what remains in units.
struct Sexagesimal {
    int64_t whole = 0, minutes = 0, rest = 0;
};

Sexagesimal Split(double value, int64_t unitsPerWhole) {
    // 1e12 hours or degrees is far beyond any place or time; it keeps the product in range.
    const double capped = std::fmin(std::fabs(value), 1e12);
    const auto n = static_cast<int64_t>(capped * static_cast<double>(unitsPerWhole) + 0.5);
    const int64_t perMinute = unitsPerWhole / 60;
    Sexagesimal s;
    s.whole = n / unitsPerWhole;
    const int64_t remainder = n % unitsPerWhole;
    s.minutes = remainder / perMinute;
    s.rest = remainder % perMinute;
    return s;
}

// Hours rounded to the second as "%02d:%02d:%02d".
std::string ClockText(double hours) {
    const Sexagesimal s = Split(hours, 3600);
    return StrFormat("%02d:%02d:%02d", int(s.whole), int(s.minutes), int(s.rest));
}

// Sign, degrees, minutes and seconds to 0.1" (tenths) or to the whole second.
std::string SignedAngleText(double radians, bool tenths) {
    const char sign = radians >= 0 ? '+' : '-';
    const double degrees = std::fabs(radians) * kRadToDeg;
    if (tenths) {
        const Sexagesimal s = Split(degrees, 36000);
        return StrFormat("%c%02d\u00b0%02d' %04.1f\"", sign, int(s.whole), int(s.minutes), s.rest / 10.0);
    }
    const Sexagesimal s = Split(degrees, 3600);
    return StrFormat("%c%02d\u00b0%02d' %02d\"", sign, int(s.whole), int(s.minutes), int(s.rest));
}

std::string RightAscensionText(double radians, bool planet) {
    const double hours = radians * kRadToHours;
    if (planet) {
        const Sexagesimal s = Split(hours, 360000);
        return StrFormat("%02dh %02dm %05.2fs", int(s.whole), int(s.minutes), s.rest / 100.0);
    }
    const Sexagesimal s = Split(hours, 36000);
    return StrFormat("%02dh %02dm %04.1fs", int(s.whole), int(s.minutes), s.rest / 10.0);
}

std::string DateText(int32_t value) {
    const int64_t magnitude = value < 0 ? -int64_t(value) : int64_t(value);
    int year = static_cast<int>(magnitude / 10000);
    if (value < 0) year = -year;
    const int month = static_cast<int>((magnitude / 100) % 100);
    const int day = static_cast<int>(magnitude % 100);
    const std::string monthName = month >= 1 && month <= 12 ? MonthAbbreviationText(month) : std::string();
    if (year <= 0) return StrFormat("%02d %s %1dBC", day, monthName.c_str(), 1 - year);
    return StrFormat("%02d %s %1d", day, monthName.c_str(), year);
}

std::string TimeText(int32_t value) {
    return StrFormat("%02d:%02d:%02d", value / 10000, (value / 100) % 100, value % 100);
}

}  // namespace

const char* EphemerisColumnHeader(int id) {
    return id >= 0 && id < kEphemerisColumnCount ? kHeaders[id] : "";
}

std::string FormatEphemerisCell(const EphemerisCell& cell, int kind, int body) {
    const bool planet = kind == CEphemerisTable::kBody;
    const double v = cell.value;
    switch (cell.id) {
        case kEphDate:
            return DateText(cell.integer);
        case kEphTime:
            return TimeText(cell.integer);
        case kEphMagnitude:
            return StrFormat("%.1lf", cell.integer / 100.0);
        default:
            break;
    }
    if (!std::isfinite(v)) return std::string();
    switch (cell.id) {
        case kEphJulianDate:
            return StrFormat("%.4lf", v);
        case kEphRA:
        case kEphTopoRA:
            return RightAscensionText(v, planet);
        case kEphDec:
        case kEphTopoDec:
            return SignedAngleText(v, planet);
        case kEphDistance:
            if (!planet) return StrFormat("%.4lf", v);
            if (body == kBodyMoon) return StrFormat("%1d km", static_cast<int>(std::clamp(v, -2e9, 2e9)));
            return StrFormat(body >= kBodyUranus ? "%.6lf" : "%.7lf", v);
        case kEphRadiusVector:
            if (!planet) return StrFormat("%.4lf", v);
            if (body <= kBodyMars) return StrFormat("%.7lf", v);
            return StrFormat(body <= kBodySaturn ? "%.6lf" : "%.5lf", v);
        case kEphRise:
        case kEphTransit:
        case kEphSet:
        case kEphCivilBegins:
        case kEphCivilEnds:
        case kEphNauticalBegins:
        case kEphNauticalEnds:
        case kEphAstroBegins:
        case kEphAstroEnds:
            return v < 0 ? std::string("--:--:--") : ClockText(v);
        case kEphElongation:
        case kEphPhaseAngle:
            return StrFormat("%.1lf", v);
        case kEphPhase:
            return StrFormat("%.3lf", v);
        case kEphLightTime:
        case kEphDiameter:
        case kEphPolarDiameter:
        case kEphEquatorDiameter:
            return StrFormat("%.2lf", v);
        case kEphAltitude:
            return SignedAngleText(v, false);
        case kEphAzimuth: {
            const Sexagesimal s = Split(v * kRadToDeg, 3600);
            return StrFormat("%03d\u00b0%02d' %02d\"", int(s.whole), int(s.minutes), int(s.rest));
        }
        case kEphHelioLongitude: {
            const Sexagesimal s = Split(v * kRadToDeg, 36000);
            return StrFormat("%03d\u00b0%02d' %04.1f\"", int(s.whole), int(s.minutes), s.rest / 10.0);
        }
        case kEphHelioLatitude:
            return SignedAngleText(v, true);
        case kEphSiderealTime:
            return ClockText(v);
        case kEphParallax:
            return StrFormat("%.2lf\"", v);
        default:
            return std::string();
    }
}

void WriteEphemerisTable(CHtmlPage& page, const std::vector<int16_t>& columns,
                         const std::vector<EphemerisCell>& cells, int kind, int body) {
    page.BeginReportTable();
    for (const int16_t id : columns)
        page.HeadCell(EphemerisColumnHeader(id));
    page.EndReportHead();
    if (!columns.empty()) {
        for (size_t first = 0; first + columns.size() <= cells.size(); first += columns.size()) {
            page.BeginBodyRow(false);
            for (size_t c = 0; c < columns.size(); ++c)
                page.BodyCell(FormatEphemerisCell(cells[first + c], kind, body));
            page.Html("\n");
            page.EndRow();
        }
    }
    page.EndReportTable();
}
