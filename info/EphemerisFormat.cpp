/*
 * Turns the cells of a computed ephemeris into page text. WriteEphemerisTable walks the flat cell
 * list one row at a time and hands each cell to FormatEphemerisCell, which picks the form by
 * column id, object kind and body. Clock times and angles pass through Split, which rounds once
 * and carries, so the Append helpers print fields that are already settled. Nothing is kept
 * between calls, but the columns and cells passed in must belong to the same table.
 */
#include "EphemerisFormat.h"

#include "CellText.h"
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

// Indexed by column id, so the order must follow the kEph constants; a text moved here would stand
// over another column's values.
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
    // With 36000 units to the degree, rest counts tenths of a second and runs from 0 to 599.
    int64_t whole = 0, minutes = 0, rest = 0;
};

Sexagesimal Split(double value, int64_t unitsPerWhole) {
    // 1e12 hours or degrees is far beyond any place or time; it keeps the product in range.
    const double capped = std::fmin(std::fabs(value), 1e12);
    // Adding one half and truncating rounds correctly because capped is not negative. The finest
    // scale used, 360000, gives at most 3.6e17, which int64_t holds.
    const auto n = static_cast<int64_t>(capped * static_cast<double>(unitsPerWhole) + 0.5);
    const int64_t perMinute = unitsPerWhole / 60;
    Sexagesimal s;
    s.whole = n / unitsPerWhole;
    const int64_t remainder = n % unitsPerWhole;
    s.minutes = remainder / perMinute;
    s.rest = remainder % perMinute;
    return s;
}

// The cells are built piece by piece in the forms of their printf formats (quoted with each): a
// long ephemeris formats hundreds of thousands of cells.

// "%02d:%02d:%02d": hours rounded to the second.
void AppendClock(std::string& out, double hours) {
    const Sexagesimal s = Split(hours, 3600);
    AppendInteger(out, int(s.whole), 2, true);
    out += ':';
    AppendInteger(out, int(s.minutes), 2, true);
    out += ':';
    AppendInteger(out, int(s.rest), 2, true);
}

// Degrees, minutes and seconds: "%0Nd\u00b0%02d' %02d\"" to the second, "%0Nd\u00b0%02d' %04.1f\""
// to the tenth, the degrees `width` digits wide.
void AppendDegreesMinutesSeconds(std::string& out, double degrees, int width, bool tenths) {
    const Sexagesimal s = Split(degrees, tenths ? 36000 : 3600);
    AppendInteger(out, int(s.whole), width, true);
    out += "\u00b0";
    AppendInteger(out, int(s.minutes), 2, true);
    out += "' ";
    if (tenths)
        AppendFixed(out, s.rest / 10.0, 1, 4, true);
    else
        AppendInteger(out, int(s.rest), 2, true);
    out += '"';
}

// "%c%02d\u00b0%02d' %04.1f\"" with tenths of a second, "%c%02d\u00b0%02d' %02d\"" without.
void AppendSignedAngle(std::string& out, double radians, bool tenths) {
    // The sign comes from the unrounded angle, so -0.2" shown to whole seconds keeps its minus and
    // reads -00°00' 00".
    out += radians >= 0 ? '+' : '-';
    AppendDegreesMinutesSeconds(out, std::fabs(radians) * kRadToDeg, 2, tenths);
}

// "%02dh %02dm %05.2fs" for planets, "%02dh %02dm %04.1fs" for the others.
void AppendRightAscension(std::string& out, double radians, bool planet) {
    const double hours = radians * kRadToHours;
    // Split drops the sign, so the angle has to be 0 or more on entry; pi radians give 12h 00m
    // 00.00s for a planet.
    const Sexagesimal s = Split(hours, planet ? 360000 : 36000);
    AppendInteger(out, int(s.whole), 2, true);
    out += "h ";
    AppendInteger(out, int(s.minutes), 2, true);
    out += "m ";
    if (planet)
        AppendFixed(out, s.rest / 100.0, 2, 5, true);
    else
        AppendFixed(out, s.rest / 10.0, 1, 4, true);
    out += 's';
}

// "%02d %s %1d", or "%02d %s %1dBC" for a year of 0 or below.
void AppendDate(std::string& out, int32_t value) {
    // The value is year, month and day packed in decimal, with one sign for the whole: -440315 is
    // year -44, month 3, day 15. The digits are taken from the magnitude, widened first because
    // the lowest int32_t has no positive counterpart.
    const int64_t magnitude = value < 0 ? -int64_t(value) : int64_t(value);
    int year = static_cast<int>(magnitude / 10000);
    if (value < 0) year = -year;
    const int month = static_cast<int>((magnitude / 100) % 100);
    const int day = static_cast<int>(magnitude % 100);
    AppendInteger(out, day, 2, true);
    out += ' ';
    if (month >= 1 && month <= 12) out += MonthAbbreviationText(month);
    out += ' ';
    // Years count through zero: 0 is printed as 1BC and -44 as 45BC.
    AppendInteger(out, year <= 0 ? 1 - year : year);
    if (year <= 0) out += "BC";
}

// "%02d:%02d:%02d".
void AppendTime(std::string& out, int32_t value) {
    // Hours, minutes and seconds are packed in decimal: 93005 prints as 09:30:05.
    AppendInteger(out, value / 10000, 2, true);
    out += ':';
    AppendInteger(out, (value / 100) % 100, 2, true);
    out += ':';
    AppendInteger(out, value % 100, 2, true);
}

// "%03d\u00b0%02d' %02d\"" to the second, "%03d\u00b0%02d' %04.1f\"" to the tenth.
void AppendLongitude(std::string& out, double degrees, bool tenths) {
    AppendDegreesMinutesSeconds(out, degrees, 3, tenths);
}

}  // namespace

const char* EphemerisColumnHeader(int id) {
    return id >= 0 && id < kEphemerisColumnCount ? kHeaders[id] : "";
}

std::string FormatEphemerisCell(const EphemerisCell& cell, int kind, int body) {
    // True for the whole kBody kind, the Moon included, and false for asteroids and comets.
    const bool planet = kind == CEphemerisTable::kBody;
    const double v = cell.value;
    std::string text;
    // These three columns live in cell.integer. They return before the finite test below, which
    // looks at a field ComputeRows does not fill for them.
    switch (cell.id) {
        case kEphDate:
            AppendDate(text, cell.integer);
            return text;
        case kEphTime:
            AppendTime(text, cell.integer);
            return text;
        case kEphMagnitude:
            // The integer holds hundredths of a magnitude: 120 prints as 1.2.
            AppendFixed(text, cell.integer / 100.0, 1);
            return text;
        default:
            break;
    }
    // Infinities stop here as well as NaN, before any conversion to an integer.
    if (!std::isfinite(v)) return text;
    switch (cell.id) {
        case kEphJulianDate:
            AppendFixed(text, v, 4);
            break;
        case kEphRA:
        case kEphTopoRA:
            AppendRightAscension(text, v, planet);
            break;
        case kEphDec:
        case kEphTopoDec:
            AppendSignedAngle(text, v, planet);
            break;
        case kEphDistance:
            if (!planet) {
                AppendFixed(text, v, 4);
            } else if (body == kBodyMoon) {  // "%1d km"
                // Truncated to whole kilometres, 384400.9 to 384400; the clamp keeps the cast
                // within int.
                AppendInteger(text, static_cast<int>(std::clamp(v, -2e9, 2e9)));
                text += " km";
            } else {
                AppendFixed(text, v, body >= kBodyUranus ? 6 : 7);
            }
            break;
        case kEphRadiusVector:
            // The decimals fall as the body index rises, so this relies on the order of the body
            // constants: 7 up to kBodyMars, 6 up to kBodySaturn, then 5. Asteroids and comets get
            // 4.
            AppendFixed(text, v, !planet ? 4 : body <= kBodyMars ? 7 : body <= kBodySaturn ? 6 : 5);
            break;
        case kEphRise:
        case kEphTransit:
        case kEphSet:
        case kEphCivilBegins:
        case kEphCivilEnds:
        case kEphNauticalBegins:
        case kEphNauticalEnds:
        case kEphAstroBegins:
        case kEphAstroEnds:
            // Negative hours stand for no event and must be caught before Split, which would print
            // their magnitude as a time.
            if (v < 0)
                text = "--:--:--";
            else
                AppendClock(text, v);
            break;
        case kEphElongation:
        case kEphPhaseAngle:
            AppendFixed(text, v, 1);
            break;
        case kEphPhase:
            AppendFixed(text, v, 3);
            break;
        case kEphLightTime:
        case kEphDiameter:
        case kEphPolarDiameter:
        case kEphEquatorDiameter:
            AppendFixed(text, v, 2);
            break;
        case kEphAltitude:
            AppendSignedAngle(text, v, false);
            break;
        case kEphAzimuth:
            // AppendLongitude takes degrees while AppendSignedAngle takes radians, hence the
            // conversion here and not for the altitude.
            AppendLongitude(text, v * kRadToDeg, false);
            break;
        case kEphHelioLongitude:
            AppendLongitude(text, v * kRadToDeg, true);
            break;
        case kEphHelioLatitude:
            AppendSignedAngle(text, v, true);
            break;
        case kEphSiderealTime:
            AppendClock(text, v);
            break;
        case kEphParallax:
            AppendFixed(text, v, 2);
            text += '"';
            break;
        default:
            break;
    }
    return text;
}

void WriteEphemerisTable(CHtmlPage& page, const std::vector<int16_t>& columns,
                         const std::vector<EphemerisCell>& cells, int kind, int body) {
    page.BeginReportTable();
    for (const int16_t id : columns)
        page.HeadCell(EphemerisColumnHeader(id));
    page.EndReportHead();
    // With no columns the division would be by zero and the row loop would never advance.
    if (!columns.empty()) {
        page.ReserveRows(cells.size() / columns.size(), columns.size());
        // Stops at the last complete row: 25 cells under 10 columns give two rows.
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
