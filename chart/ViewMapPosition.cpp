#include "ViewMapPosition.h"

#include "AstroHelpers.h"
#include "SphericalMath.h"

#include <cmath>

namespace {
constexpr double kJ2000 = 2451545.0;

// Whole units, minutes and seconds of a value (truncated).
void Split(double value, int& units, int& minutes, int& seconds) {
    units = static_cast<int>(value);
    const double m = (value - units) * 60.0;
    minutes = static_cast<int>(m);
    seconds = static_cast<int>((m - minutes) * 60.0);
}
}  // namespace

ViewMapData FillViewMapData(double ra, double dec, double halfField, const std::string& epochText,
                            int newWindow) {
    ViewMapData d;
    double hours = ra * 12.0 / sphere::kPi + 0.5 / 3600.0;
    if (hours >= 24.0) hours -= 24.0;
    if (hours < 0) hours = 0;
    Split(hours, d.RAHours, d.RAMinutes, d.RASeconds);
    const double degrees = dec / sphere::kDegToRad;
    d.South = degrees < 0 ? 1 : 0;
    Split(std::fabs(degrees) + 0.5 / 3600.0, d.DecDegrees, d.DecMinutes, d.DecSeconds);
    d.EpochChoice = 0;
    d.EpochText = epochText;
    d.Field = 2.0 * halfField;
    d.NewWindow = newWindow;
    return d;
}

bool IsEpochText(const std::string& text) {
    double jd = 0;
    return EpochTextToJD(text.c_str(), jd);
}

bool ReadViewMapData(const ViewMapData& data, CObserverDoc& observer, double& ra, double& dec,
                     double& halfField) {
    double jd = kJ2000;
    if (data.EpochChoice == 1 && !EpochTextToJD(data.EpochText.c_str(), jd)) return false;
    double a = (data.RAHours + data.RAMinutes / 60.0 + data.RASeconds / 3600.0) * sphere::kPi / 12.0;
    double d = (data.DecDegrees + data.DecMinutes / 60.0 + data.DecSeconds / 3600.0) * sphere::kDegToRad;
    if (data.South) d = -d;
    if (data.EpochChoice == 1) {
        if (jd != kJ2000) PrecessRADecAt(jd, observer, a, d, +1);
        PrecessRADec(observer, a, d, -1);
    }
    ra = a;
    dec = d;
    halfField = data.Field / 2.0;
    return true;
}
