/*
 * Turns an add-in's command line into text for the chart on screen, then finds where its program
 * ends and its parameters begin. ExpandAddInCommand scans for bracketed placeholders and asks a
 * callback for each value; in the manager that callback leads to ExpandAddInToken, which looks the
 * name up in the placeholder table and has Value format it from the projection, the observer or
 * the magnitude limit. SplitAddInCommand runs afterwards, on the expanded text, so blanks and
 * quotes that come from the expansion count in the split. Nothing is kept between calls.
 */
#include "AddInTokens.h"

#include "Format.h"
#include "MapProjection.h"
#include "ObserverDoc.h"

#include <cctype>
#include <cmath>
#include <numbers>

namespace {

// In the order of the item dialog's list; Value() switches on the same order.
constexpr AddInPlaceholder kPlaceholders[] = {
    {"<rah>", "Map centre RA, hours (J2000.0)"},
    {"<ram>", "Map centre RA, minutes (J2000.0)"},
    {"<ras>", "Map centre RA, seconds (J2000.0)"},
    {"<rahour>", "Map centre RA, decimal hours (J2000.0)"},
    {"<radeg>", "Map centre RA, decimal degrees (J2000.0)"},
    {"<rarad>", "Map centre RA, decimal radians (J2000.0)"},
    {"<decd>", "Map centre dec, degrees (J2000.0)"},
    {"<decm>", "Map centre dec, minutes (J2000.0)"},
    {"<decs>", "Map centre dec, seconds (J2000.0)"},
    {"<decdeg>", "Map centre dec, decimal degrees (J2000.0)"},
    {"<decrad>", "Map centre dec, decimal radians (J2000.0)"},
    {"<fovdeg>", "Map field of view, degrees"},
    {"<fovrad>", "Map field of view, radians"},
    {"<timeyearlmt>", "Observation time, year, LMT"},
    {"<timemonthlmt>", "Observation time, month, LMT"},
    {"<timedaylmt>", "Observation time, day, LMT"},
    {"<timehourlmt>", "Observation time, hour, LMT"},
    {"<timeminlmt>", "Observation time, minute, LMT"},
    {"<timeseclmt>", "Observation time, second, LMT"},
    {"<timeyear>", "Observation time, year, UTC"},
    {"<timemonth>", "Observation time, month, UTC"},
    {"<timeday>", "Observation time, day, UTC"},
    {"<timehour>", "Observation time, hour, UTC"},
    {"<timemin>", "Observation time, minute, UTC"},
    {"<timesec>", "Observation time, second, UTC"},
    {"<timejd>", "Observation time, Julian day number, UTC"},
    {"<timejdtdt>", "Observation time, Julian day number, TDT"},
    {"<latd>", "Observer's latitude, degrees"},
    {"<latm>", "Observer's latitude, minutes"},
    {"<lats>", "Observer's latitude, seconds"},
    {"<latdeg>", "Observer's latitude, decimal degrees"},
    {"<longd>", "Observer's longitude, degrees"},
    {"<longm>", "Observer's longitude, minutes"},
    {"<longs>", "Observer's longitude, seconds"},
    {"<longdeg>", "Observer's longitude, decimal degrees"},
    {"<maglimit>", "Star magnitude limit"},
};

// A token's number is its index in kPlaceholders, so a new placeholder goes at the same position
// in both. The six LMT and the six UTC tokens must also stay consecutive, year to second, because
// Value subtracts the first of the run to pick a part.
enum Token {
    RAH,
    RAM,
    RAS,
    RAHOUR,
    RADEG,
    RARAD,
    DECD,
    DECM,
    DECS,
    DECDEG,
    DECRAD,
    FOVDEG,
    FOVRAD,
    YEARLMT,
    MONTHLMT,
    DAYLMT,
    HOURLMT,
    MINLMT,
    SECLMT,
    YEAR,
    MONTH,
    DAY,
    HOUR,
    MIN,
    SEC,
    JD,
    JDTDT,
    LATD,
    LATM,
    LATS,
    LATDEG,
    LONGD,
    LONGM,
    LONGS,
    LONGDEG,
    MAGLIMIT,
    kTokenCount
};
// This catches a missing entry but not two swapped ones, which would silently print the wrong
// value for a placeholder.
static_assert(std::size(kPlaceholders) == kTokenCount);

constexpr double kPi = std::numbers::pi;
// One unit is a hundredth of an arcsecond: 18900000 units are 52.5 degrees.
constexpr double kUnitsPerDegree = 360000.0;  // the observer's angle unit

// Ignores case, so "<RaH>" matches "<rah>". The lengths are compared first because the loop
// indexes b by the size of a.
bool SameToken(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The sexagesimal parts of an angle or time are taken from the value rounded to the precision its
// seconds are printed with, so the parts always agree with each other (never "29" minutes and
// "60.00" seconds for half a degree that arrived as 0.49999999999999994).
struct Sexagesimal {
    long long whole, minutes;
    double seconds;
};

// Works on the magnitude, so the caller must print the sign itself. secondFractions is the number
// of steps per second: 12.5125 with 100 gives 4504500 units, which are 12 whole (360000 each), 30
// minutes (6000 each) and 4500 units left, or 45.00 seconds.
Sexagesimal Split(double value, double secondFractions) {
    const long long units = std::llround(std::fabs(value) * 3600.0 * secondFractions);
    const long long perWhole = static_cast<long long>(3600.0 * secondFractions);
    const long long perMinute = static_cast<long long>(60.0 * secondFractions);
    return {units / perWhole, units % perWhole / perMinute,
            static_cast<double>(units % perMinute) / secondFractions};
}

// Dereferences both chart pointers before looking at the token, so the caller must have checked
// them even for a token that needs neither.
std::string Value(int token, const AddInChart& chart) {
    const CMapProjection& projection = *chart.projection;
    CObserverDoc& observer = *chart.observer;
    int second = 0, minute = 0, hour = 0, day = 0, month = 0, year = 0;
    int positive = 0, degrees = 0, minutes = 0, seconds = 0;

    // fmod keeps the sign of its argument, so an RA of -1 hour stays -1 here and becomes 23 on the
    // next line.
    double raHours = std::fmod(projection.m_RA2000 * 12.0 / kPi, 24.0);
    if (raHours < 0) raHours += 24.0;
    const double decDegrees = projection.m_Dec2000 * 180.0 / kPi;
    // RA to the thousandth of a second of time, declination to the hundredth of an arcsecond.
    Sexagesimal ra = Split(raHours, 1000.0);
    // Rounding can carry up to a full day: 23.9999999 hours becomes 86400000 thousandths of a
    // second, or 24 whole hours, which must print as 0.
    ra.whole %= 24;
    const Sexagesimal dec = Split(decDegrees, 100.0);

    switch (token) {
        case RAH:
            return StrFormat("%1d", static_cast<int>(ra.whole));
        case RAM:
            return StrFormat("%1d", static_cast<int>(ra.minutes));
        case RAS:
            return StrFormat("%.3lf", ra.seconds);
        case RAHOUR:
            return StrFormat("%.8lf", raHours);
        case RADEG:
            return StrFormat("%.8lf", raHours * 15.0);
        case RARAD:
            return StrFormat("%.8lf", raHours * kPi / 12.0);
        case DECD:
            // The sign comes from the unsplit value, so -0.5 degrees prints "-0" here, with 30 as
            // its minutes.
            return StrFormat("%c%1d", decDegrees < 0 ? '-' : '+', static_cast<int>(dec.whole));
        case DECM:
            return StrFormat("%1d", static_cast<int>(dec.minutes));
        case DECS:
            return StrFormat("%.2lf", dec.seconds);
        case DECDEG:
            return StrFormat("%.8lf", decDegrees);
        case DECRAD:
            return StrFormat("%.8lf", projection.m_Dec2000);
        case FOVDEG:
            // m_Field is half the field of view, in degrees, hence the doubling here and in the
            // radian form.
            return StrFormat("%.5lf", 2.0 * projection.m_Field);
        case FOVRAD:
            return StrFormat("%.7lf", 2.0 * projection.m_Field * kPi / 180.0);
        case YEARLMT:
        case MONTHLMT:
        case DAYLMT:
        case HOURLMT:
        case MINLMT:
        case SECLMT: {
            observer.GetLocalTime(second, minute, hour, day, month, year);
            // The call fills its values seconds first; this array puts them in token order, so
            // HOURLMT - YEARLMT = 3 picks the hour.
            const int parts[] = {year, month, day, hour, minute, second};
            return StrFormat("%1d", parts[token - YEARLMT]);
        }
        case YEAR:
        case MONTH:
        case DAY:
        case HOUR:
        case MIN:
        case SEC: {
            observer.GetUTC(second, minute, hour, day, month, year);
            const int parts[] = {year, month, day, hour, minute, second};
            return StrFormat("%1d", parts[token - YEAR]);
        }
        case JD:
            return StrFormat("%.6lf", observer.JulianDate());
        case JDTDT:
            return StrFormat("%.6lf", observer.JulianDateTDT());
        case LATD:
        case LATM:
        case LATS:
            observer.GetLatitude(positive, degrees, minutes, seconds);
            // The sign is taken from the flag, since a degrees part of 0 could not carry one.
            if (token == LATD) return StrFormat("%c%1d", positive ? '+' : '-', degrees);
            return StrFormat("%1d", token == LATM ? minutes : seconds);
        case LATDEG:
            return StrFormat("%.6lf", observer.m_Latitude / kUnitsPerDegree);
        case LONGD:
        case LONGM:
        case LONGS:
            observer.GetLongitude(positive, degrees, minutes, seconds);
            if (token == LONGD) return StrFormat("%c%1d", positive ? '+' : '-', degrees);
            return StrFormat("%1d", token == LONGM ? minutes : seconds);
        case LONGDEG:
            return StrFormat("%.6lf", observer.m_Longitude / kUnitsPerDegree);
        case MAGLIMIT:
            // The limit is held in hundredths of a magnitude: 650 prints "6.50".
            return StrFormat("%.2lf", chart.starMagLimit / 100.0);
        default:
            return {};
    }
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

// The span views a constant static table, so it stays valid for the whole run.
std::span<const AddInPlaceholder> AddInPlaceholders() {
    return kPlaceholders;
}

// The token includes its angle brackets. An unknown one, or a chart without a projection or
// observer, gives an empty string, so the placeholder vanishes from the command line.
std::string ExpandAddInToken(std::string_view token, const AddInChart& chart) {
    if (!chart.projection || !chart.observer) return {};
    for (int i = 0; i < kTokenCount; ++i)
        if (SameToken(token, kPlaceholders[i].token)) return Value(i, chart);
    return {};
}

// A placeholder runs from a '<' to the next '>', whatever lies between: with RA hour 5, "sky <rah>
// <foo>" becomes "sky 5 ", as the unknown name expands to nothing.
std::string ExpandAddInCommand(std::string_view command,
                               const std::function<std::string(std::string_view token)>& expand) {
    std::string text(command);
    size_t from = 0;
    for (;;) {
        const size_t open = text.find('<', from);
        if (open == std::string::npos) break;
        const size_t close = text.find('>', open + 1);
        if (close == std::string::npos) {
            // A '<' that is not closed drops the rest of the line with it: "prog a<b" becomes
            // "prog a".
            text.erase(open);
            break;
        }
        // The callback gets a view into text, which is valid until the replace below; the result
        // is held in its own string first.
        const std::string value = expand ? expand(std::string_view(text).substr(open, close - open + 1)) : "";
        text.replace(open, close - open + 1, value);
        // On after the value: what a placeholder expands to is never expanded again.
        from = open + value.size();
    }
    return text;
}

// Splits at the first space or tab outside quotes, and leaves the quotes in both parts for the
// caller to remove. With "C:\My Apps\x.exe" -a in quotes as shown, the blank inside the path does
// not split, and the parameters are -a. text must not view program or parameters, as program is
// assigned while text is still being read.
void SplitAddInCommand(std::string_view text, std::string& program, std::string& parameters) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    text = text.substr(begin, end - begin);
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') {
            quoted = !quoted;
        } else if (!quoted && (text[i] == ' ' || text[i] == '\t')) {
            program = std::string(text.substr(0, i));
            // One blank is dropped here; further ones stay at the front of the parameters.
            parameters = std::string(text.substr(i + 1));
            return;
        }
    }
    // No blank outside quotes was found, which includes empty text and a quote left open:
    // everything is the program.
    program = std::string(text);
    parameters.clear();
}
