#include "QuickCatalogFields.h"

#include <cmath>
#include <cstdlib>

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

int32_t Rounded(double value) {
    return static_cast<int32_t>(std::lround(value));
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
    e.RA = Rounded((f.RAHours * 3600.0 + f.RAMinutes * 60.0 + f.RASeconds) * 1500.0);
    e.Dec = Rounded((f.DecDegrees * 3600.0 + f.DecMinutes * 60.0 + f.DecSeconds) * 100.0);
    if (f.South) e.Dec = -e.Dec;
    e.Magnitude = f.MagnitudeKnown ? static_cast<int16_t>(Rounded(f.Magnitude * 100.0)) : int16_t{9999};
    e.MajorSize = f.SizeKnown ? Rounded(f.MajorSize * 60.0) : 0;
    e.MinorSize = f.SizeKnown ? Rounded(f.MinorSize * 60.0) : 0;
    e.PositionAngle = f.PositionAngleKnown ? static_cast<int16_t>(f.PositionAngle) : int16_t{-1};
    return e;
}
