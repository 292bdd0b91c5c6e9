/*
 * Turns the rows of the target-list report into cell text and puts them in order, both chosen by
 * the same item number. The cell function switches on the item and formats one field, giving an
 * empty string where the row holds no value. The comparison switches on the same numbers but works
 * mostly on the raw fields, since formatted numbers would not sort by size. An item added to one
 * switch therefore needs its case in the other. Nothing is kept between calls.
 */
#include "TargetReport.h"

#include "Codec.h"
#include "Constellation.h"
#include "Format.h"
#include "ObjectTypes.h"
#include "TargetCompare.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr double kRadToDeg = 57.295779513082320877;

std::string TimeText(double v) {
    if (!(v > -100) || !std::isfinite(v) || v > 1e6) return std::string();
    const int h = static_cast<int>(v);
    const double f = v - h;
    const int m = static_cast<int>(60 * f);
    const int s = static_cast<int>((f - m / 60.0) * 3600);
    return StrFormat("%02dh %02dm %02ds", h, m, s);
}

// A time for sorting: a missing one after every real one.
double TimeKey(double v) {
    // NaN is mapped too, because it compares false with everything and would leave the sort
    // without a consistent order.
    return v < 0 || !std::isfinite(v) ? 9999.0 : v;
}

template <typename T>
int Three(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

std::string ConstellationText(int index) {
    if (index < 0 || index >= static_cast<int>(ConstellationNames.size())) return std::string();
    // The names file is Windows-1252 ("Bo\xf6tes"); the report's cells are UTF-8.
    return Cp1252ToUtf8(ConstellationNames[static_cast<size_t>(index)]);
}

}  // namespace

int TargetDateKey(bool observed, int day, int month, int year) {
    return observed ? year * 10000 + month * 100 + day : 0;
}

std::string TargetDateText(bool observed, int day, int month, int year, const MonthNames& months) {
    if (!observed) return std::string();
    // A month outside 1 to 12 leaves the name blank instead of indexing past the array.
    const std::string month3 =
        month >= 1 && month <= 12 ? months[static_cast<size_t>(month - 1)] : std::string();
    return StrFormat("%02d %s %1d", day, month3.c_str(), year);
}

std::string TargetReportCell(int item, const TargetReportRow& row, const MonthNames& months, int rowNumber,
                             int columnNumber) {
    switch (item) {
        case 0:
            return Cp1252ToUtf8(row.Name);
        case 1:
            return ObjectTypeName(row.Type);
        case 2:
            return TargetDateText(row.Observed, row.Day, row.Month, row.Year, months);
        case 3: {
            if (!std::isfinite(row.RA)) return std::string();
            const double hours = row.RA * kRadToDeg / 15.0;
            // Tenths of a second of time, within the day (23h59m59.97s is 00h 00m 00.0s).
            long long t = std::llround(std::floor(hours * 36000 + 0.5));
            // In C++ the remainder takes the sign of the dividend, so a day is added and the
            // remainder taken again. An RA of -0.1 h is -3600 tenths, becomes 860400 and prints as
            // 23h 54m 00.0s.
            t = ((t % 864000) + 864000) % 864000;
            return StrFormat("%02lldh %02lldm %04.1lfs", t / 36000, (t % 36000) / 600,
                             ((t % 36000) % 600) / 10.0);
        }
        case 4: {
            if (!std::isfinite(row.Dec)) return std::string();
            double degrees = row.Dec * kRadToDeg;
            // The sign is taken before the absolute value, as the degree field alone would lose
            // it: -0.5 degrees prints as -00 degrees 30' 00". Rounding to whole arcseconds before
            // the split lets a carry reach minutes and degrees, so 60 never shows.
            const char* sign = degrees >= 0 ? "+" : "-";
            degrees = std::fabs(degrees);
            const long s = static_cast<long>(degrees * 3600 + 0.5);
            return StrFormat("%s%02ld\u00b0%02ld' %02ld\"", sign, s / 3600, (s % 3600) / 60, s % 60);
        }
        case 5:
            if (row.Magnitude == 9999 || row.Magnitude == 7990) return std::string();
            return StrFormat("%.1lf", row.Magnitude / 100.0);
        case 6: {
            // The first size alone picks the unit for both, so 90 by 30 arcseconds reads
            // 1.5'x0.5'. A zero second size means a single figure is shown.
            const int m = row.Size1, n = row.Size2;
            if (m <= 0) return std::string();
            if (n != 0)
                return m >= 60 ? StrFormat("%.1lf'x%.1lf'", m / 60.0, n / 60.0)
                               : StrFormat("%1d\"x%1d\"", m, n);
            return m >= 60 ? StrFormat("%.1lf'", m / 60.0) : StrFormat("%1d\"", m);
        }
        case 7:
            if (row.SurfaceBrightness == 9999) return std::string();
            return StrFormat("%.1lf", row.SurfaceBrightness / 100.0);
        case 8:
            return TimeText(row.Rise);
        case 9:
            return TimeText(row.Transit);
        case 10:
            return TimeText(row.Set);
        case 11:
            return ConstellationText(row.Constellation);
        default:
            return StrFormat("(row %d, column %d)", rowNumber + 1, columnNumber + 1);
    }
}

int CompareTargetReportRows(int item, const TargetReportRow& a, const TargetReportRow& b) {
    switch (item) {
        case 0:
            return CompareTargetNames(a.Name, b.Name);
        case 1: {
            const int c = std::string(ObjectTypeName(a.Type)).compare(ObjectTypeName(b.Type));
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        case 2:
            // The arguments are swapped to put the latest date first; unobserved targets have key
            // 0 and so follow those with a date.
            return Three(TargetDateKey(b.Observed, b.Day, b.Month, b.Year),
                         TargetDateKey(a.Observed, a.Day, a.Month, a.Year));
        case 3:
            return Three(a.RA, b.RA);
        case 4:
            return Three(b.Dec, a.Dec);
        case 5:
            return Three(a.Magnitude, b.Magnitude);
        case 6:
            // The larger extent of each object counts, whichever field holds it, and the swap puts
            // the largest first.
            return Three(std::max(b.Size1, b.Size2), std::max(a.Size1, a.Size2));
        case 7:
            return Three(a.SurfaceBrightness, b.SurfaceBrightness);
        case 8:
            return Three(TimeKey(a.Rise), TimeKey(b.Rise));
        case 9:
            return Three(TimeKey(a.Transit), TimeKey(b.Transit));
        case 10:
            return Three(TimeKey(a.Set), TimeKey(b.Set));
        case 11: {
            // Names are compared, not indexes, so the column sorts by what it shows; a row without
            // a constellation has empty text and comes first.
            const int c = ConstellationText(a.Constellation).compare(ConstellationText(b.Constellation));
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        default:
            return 0;
    }
}
