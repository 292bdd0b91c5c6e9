/*
 * Checks, converts and formats the values of the date and precession tools. Entered years carry an
 * era, and AstronomicalYear maps them to the continuous count that CObserverDoc's calendar
 * routines take; CalendarFieldsOf maps back. CheckEnteredDate guards JulianDateOfFields, and the
 * parsing and conversion functions set their output only on success, otherwise leaving a message.
 * Result texts are rounded as whole units before being split, so that no field shows 60.
 */
#include "CalculationTools.h"

#include "AstroHelpers.h"
#include "Format.h"
#include "ObserverDoc.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <numbers>

namespace {

constexpr double kJ2000 = 2451545.0;
// Jan 1st, 4713 BC.
constexpr int kFirstYear = -4712;
constexpr double kRadToHours = 12.0 / std::numbers::pi;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;

}  // namespace

std::string MonthFullName(int month) {
    if (month < 1 || month > 12) return std::string();
    std::tm tm{};
    // Only the month affects %B; the remaining fields just make a valid date.
    tm.tm_mon = month - 1;
    tm.tm_mday = 1;
    tm.tm_year = 100;
    char text[64];
    const size_t n = std::strftime(text, sizeof text, "%B", &tm);
    return std::string(text, n);
}

std::string EnteredYearText(int enteredYear, bool bc) {
    return bc ? StrFormat("%1d BC", enteredYear) : StrFormat("%1d", enteredYear);
}

int AstronomicalYear(int enteredYear, bool bc) {
    // 1 BC becomes 0 and 4713 BC becomes -4712, the earliest year accepted.
    return bc ? 1 - enteredYear : enteredYear;
}

std::string CheckEnteredDate(int enteredYear, bool bc, int month, int day) {
    const int year = AstronomicalYear(enteredYear, bc);
    const int days = CObserverDoc::DaysInMonth(year, month);
    if (day > days)
        return StrFormat("There are only %1d days in\n%s %s", days, MonthFullName(month).c_str(),
                         EnteredYearText(enteredYear, bc).c_str());
    if (year < kFirstYear) return "Please enter a date on or after Jan 1st, 4713 BC";
    return std::string();
}

bool ParseJulianDateText(const std::string& text, double& jd, std::string& message) {
    size_t first = 0, last = text.size();
    while (first < last && (text[first] == ' ' || text[first] == '\t'))
        ++first;
    while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t'))
        --last;
    double value = 0;
    const char* begin = text.data() + first;
    const char* end = text.data() + last;
    // from_chars accepts neither leading blanks nor a plus sign, so both are stepped over by hand.
    if (begin != end && *begin == '+') ++begin;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (first == last || (error == std::errc() && stop == end && value < 0)) {
        message = "Please enter a positive Julian Day Number.";
        return false;
    }
    // Catches trailing characters, a lone plus sign and numbers out of range; isfinite is needed
    // because from_chars also reads "inf" and "nan".
    if (error != std::errc() || stop != end || !std::isfinite(value)) {
        message = "Please enter a Julian Day Number such as 2451545.0.";
        return false;
    }
    // Rounded to the second, a date just short of the year 10000 would show it.
    if (value + 0.5 / 86400.0 >= kFirstJulianDateAfter9999) {
        message = "Please enter a Julian Day Number before 5373484.5\n(1 January 10000).";
        return false;
    }
    jd = value;
    return true;
}

std::string JulianDateText(double jd) {
    return StrFormat("%.15g", jd);
}

CalendarFields CalendarFieldsOf(double jd) {
    CalendarFields f;
    int year = 0;
    CObserverDoc::CalendarDate(jd, f.second, f.minute, f.hour, f.day, f.month, year);
    // Year 0 is shown as 1 BC and -4712 as 4713 BC, the inverse of AstronomicalYear.
    f.bc = year <= 0;
    f.year = f.bc ? 1 - year : year;
    return f;
}

bool JulianDateOfFields(const CalendarFields& f, double& jd, std::string& message) {
    message = CheckEnteredDate(f.year, f.bc, f.month, f.day);
    if (!message.empty()) return false;
    // The time travels as a fraction of the day: 18:00:00 on day 1 is passed as 1.75.
    jd = CObserverDoc::JulianDate(AstronomicalYear(f.year, f.bc), f.month,
                                  f.day + (f.hour + f.minute / 60.0 + f.second / 3600.0) / 24.0);
    return true;
}

std::string ConvertedJulianDateText(double jd) {
    // Six decimals resolve about 0.09 seconds.
    return StrFormat("%lf", jd);
}

void PrecessBetweenEpochs(CObserverDoc& observer, double fromJD, double toJD, double& ra, double& dec) {
    // This leg must come first, since the second one starts from J2000 coordinates; both change ra
    // and dec in place.
    if (fromJD != kJ2000) PrecessRADecAt(fromJD, observer, ra, dec, +1);
    if (toJD != kJ2000) PrecessRADecAt(toJD, observer, ra, dec, -1);
}

std::string PrecessedRAText(double ra) {
    constexpr int64_t kUnits = 3600000;  // thousandths of a second per hour
    auto n = static_cast<int64_t>(std::fabs(ra) * kRadToHours * kUnits + 0.5);
    // 23h 59m 59.9996s rounds up to 86400000 units, a full day, and wraps to 00h 00m 00.000s.
    n %= 24 * kUnits;
    return StrFormat("%02dh %02dm %06.3lfs", int(n / kUnits), int(n % kUnits / 60000), n % 60000 / 1000.0);
}

std::string PrecessedDecText(double dec) {
    constexpr int64_t kUnits = 360000;  // hundredths of an arcsecond per degree
    // The limit keeps the product within int64_t and the degrees within int. The sign is taken
    // from dec itself, so a small southern value that rounds to zero keeps its minus.
    const auto n = static_cast<int64_t>(std::fmin(std::fabs(dec) * kRadToDeg, 1e9) * kUnits + 0.5);
    return StrFormat("%c%02d\u00b0%02d' %05.2lf\"", dec >= 0 ? '+' : '-', int(n / kUnits),
                     int(n % kUnits / 6000), n % 6000 / 100.0);
}
