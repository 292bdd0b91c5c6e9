#include "DeepSkyFiles.h"

#include <algorithm>

int DeepSkyZoneOf(int32_t ra, int32_t dec) {
    // Whole arcseconds, truncated toward zero, as SelectZones converts its window.
    const int32_t decArcsec = dec / 100;
    const int32_t raArcsec = ra / 100;
    int band = 8 - decArcsec / 36000 + (decArcsec < 0 ? 1 : 0);
    band = std::clamp(band, 0, 17);
    const int hour = std::clamp(raArcsec / 54000, 0, 23);
    return 24 * band + hour;
}
