// The sky background rule: on screen the chart's background follows the real sky, the day colour
// while the Sun is up, the twilight colour in twilight or under a bright high Moon, the night
// colour otherwise. The rule also says whether it is day, which the catalogue layers are told when
// they draw.
#pragma once

#include <cstdint>

// The chart's lighting settings (profile section "AreaMap", map settings file from version 5).
struct SkyLightingSettings {
    int VaryLighting = 1;           // apply the rule (else always the night colour)
    int16_t LowerTwilight = 6;      // degrees below the horizon: a Sun above -LowerTwilight is day
    int16_t UpperTwilight = 18;     // degrees: a Sun from -UpperTwilight to -LowerTwilight is twilight
    int Moonlight = 1;              // a bright Moon can give the twilight colour
    int16_t MinMoonAlt = 10;        // degrees, the lowest Moon for moonlight
    int16_t MinMoonPhase = 25;      // percent, the smallest illuminated fraction for moonlight
    int16_t LightingLevelLow = 0;   // view levels (0-based) at which VaryLighting is switched on
    int16_t LightingLevelHigh = 2;  // (-1 in the low level: never)
};

// Which of the three sky colours (kSkyNight, kSkyTwilight, kSkyDay of ColourTables.h) fills the
// background, with daylight set to 1 for the day colour and 0 otherwise.
//   sunAltitude, moonAltitude  radians, as the solar system prepared them for the chart
//   moonFraction               the Moon's illuminated fraction, 0..1
// A Sun exactly at -LowerTwilight is twilight, exactly at -UpperTwilight still twilight. An
// altitude that is not a number (no ephemeris) never counts as above a limit.
int SkyBackgroundIndex(const SkyLightingSettings& settings, double sunAltitude, double moonAltitude,
                       double moonFraction, uint8_t& daylight);

// Whether the rule applies at a view level: the level lies in the lighting level range and the
// range's low end is not -1.
int VaryLightingForLevel(int levelLow, int levelHigh, int level);
