// What the view-map dialog shows and takes: a chart centre as hours, minutes and seconds of right
// ascension and degrees, minutes and seconds of declination with a hemisphere, in the equinox of
// date or of a typed Besselian or Julian epoch, and the full chart height in degrees.
#pragma once

#include <string>

class CObserverDoc;

struct ViewMapData {
    int RAHours = 0, RAMinutes = 0, RASeconds = 0;
    int DecDegrees = 0, DecMinutes = 0, DecSeconds = 0;
    int South = 0;        // 1 for a southern declination
    int EpochChoice = 0;  // 0 equinox of date, 1 the typed epoch, -1 none chosen
    std::string EpochText = "J2000.0";
    double Field = 90.0;  // degrees, the full chart height
    int NewWindow = 0;    // open the result in a new chart window
    int NewWindowAllowed = 1;
};

// The full chart heights the dialog accepts.
inline constexpr double kViewMapMinField = 0.001;
inline constexpr double kViewMapMaxField = 200.0;

// The dialog's fields for a centre of date (radians) and a half height (degrees): the right
// ascension in hours plus half a second and the declination's magnitude plus half an arcsecond,
// each split into whole units (truncated); the equinox of date chosen; the epoch text and the
// new-window choice kept from the last use. A right ascension that rounds up to 24 h shows as 0 h.
ViewMapData FillViewMapData(double ra, double dec, double halfField, const std::string& epochText,
                            int newWindow);

// The centre of date (radians) and the half height (degrees) that the dialog's fields give. With
// the typed epoch chosen, the position is precessed from that epoch to J2000 (unless the epoch is
// J2000.0 itself) and then to the equinox of the observer's date. False when the epoch is chosen
// but its text is not an epoch (see IsEpochText); nothing is written then.
bool ReadViewMapData(const ViewMapData& data, CObserverDoc& observer, double& ra, double& dec,
                     double& halfField);

// "B1950.0", "J2000.0": longer than one character, beginning with 'B' or 'J', the rest a number.
bool IsEpochText(const std::string& text);
