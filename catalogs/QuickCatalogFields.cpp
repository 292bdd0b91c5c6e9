#include "QuickCatalogFields.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Half a hundredth of a second, in hours or degrees.
constexpr double kHalfHundredth = 1.388888888888889e-6;

// value (hours or degrees) -> whole units, whole minutes and seconds cut to hundredths.
void Sexagesimal(double value, int& whole, int& minutes, double& seconds) {
    whole = static_cast<int>(value);
    double rest = value - whole;
    minutes = static_cast<int>(rest * 60.0);
    rest -= minutes / 60.0;
    seconds = std::trunc(rest * 360000.0) / 100.0;
}

// Rounded half away from zero and held in the field's range (the dialog lets through only values
// well inside it; the fields of an entry read from a file may hold anything).
template <class T>
T Rounded(double value) {
    constexpr double low = std::numeric_limits<T>::min(), high = std::numeric_limits<T>::max();
    if (!(value > low)) return std::numeric_limits<T>::min();
    if (!(value < high)) return std::numeric_limits<T>::max();
    return static_cast<T>(std::round(value));
}

}  // namespace

QuickCatalogEntryFields FieldsFromEntry(const QuickCatalogEntry& entry) {
    QuickCatalogEntryFields f;
    f.Name = entry.Name;
    f.Notes = entry.Notes;
    f.Epoch = entry.Epoch;
    f.Type = entry.Type;
    f.Symbol = entry.Symbol;
    double hours = entry.RA / 3600.0 / 15.0 / 100.0 + kHalfHundredth;
    if (hours >= 24.0) hours -= 24.0;
    Sexagesimal(hours, f.RAHours, f.RAMinutes, f.RASeconds);
    const double degrees = std::abs(static_cast<double>(entry.Dec)) / 3600.0 / 100.0 + kHalfHundredth;
    Sexagesimal(degrees, f.DecDegrees, f.DecMinutes, f.DecSeconds);
    f.South = entry.Dec < 0 ? 1 : 0;
    f.SizeKnown = entry.MajorSize != 0 || entry.MinorSize != 0;
    f.MajorSize = f.SizeKnown ? entry.MajorSize / 60.0 : 0.0;
    f.MinorSize = f.SizeKnown ? entry.MinorSize / 60.0 : 0.0;
    f.MagnitudeKnown = entry.Magnitude != 9999;
    f.Magnitude = f.MagnitudeKnown ? entry.Magnitude / 100.0 : 0.0;
    f.PositionAngleKnown = entry.PositionAngle >= 0;
    f.PositionAngle = f.PositionAngleKnown ? entry.PositionAngle : 0;
    return f;
}

QuickCatalogEntry EntryFromFields(const QuickCatalogEntryFields& f, uint8_t show) {
    QuickCatalogEntry e;
    e.Show = show;
    e.Name = f.Name;
    e.Notes = f.Notes;
    e.Epoch = f.Epoch;
    e.Type = static_cast<int16_t>(f.Type);
    e.Symbol = static_cast<int16_t>(f.Symbol);
    // Seconds of time x 1500 = hundredths of an arcsecond.
    e.RA = Rounded<int32_t>((f.RAHours * 3600.0 + f.RAMinutes * 60.0 + f.RASeconds) * 1500.0);
    const double dec = (f.DecDegrees * 3600.0 + f.DecMinutes * 60.0 + f.DecSeconds) * 100.0;
    e.Dec = Rounded<int32_t>(f.South ? -dec : dec);
    e.Magnitude = f.MagnitudeKnown ? Rounded<int16_t>(f.Magnitude * 100.0) : int16_t{9999};
    e.MajorSize = f.SizeKnown ? Rounded<int32_t>(f.MajorSize * 60.0) : 0;
    e.MinorSize = f.SizeKnown ? Rounded<int32_t>(f.MinorSize * 60.0) : 0;
    e.PositionAngle = f.PositionAngleKnown ? Rounded<int16_t>(f.PositionAngle) : int16_t{-1};
    return e;
}
