#include "SkyLighting.h"

#include "ColourTables.h"
#include "SphericalMath.h"

namespace {
double DegreesToRadians(int degrees) {
    return static_cast<double>(degrees) * sphere::kPi / 180.0;
}
}  // namespace

int SkyBackgroundIndex(const SkyLightingSettings& s, double sunAltitude, double moonAltitude,
                       double moonFraction, uint8_t& daylight) {
    daylight = 0;
    if (!s.VaryLighting) return kSkyNight;
    if (sunAltitude > DegreesToRadians(-s.LowerTwilight)) {
        daylight = 1;
        return kSkyDay;
    }
    if (sunAltitude >= DegreesToRadians(-s.UpperTwilight)) return kSkyTwilight;
    if (s.Moonlight && moonAltitude >= DegreesToRadians(s.MinMoonAlt) &&
        moonFraction >= s.MinMoonPhase / 100.0)
        return kSkyTwilight;
    return kSkyNight;
}

int VaryLightingForLevel(int levelLow, int levelHigh, int level) {
    return (levelLow >= 0 && level >= levelLow && level <= levelHigh) ? 1 : 0;
}
