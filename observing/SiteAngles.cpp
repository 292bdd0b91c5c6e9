#include "SiteAngles.h"

#include <cmath>

SiteAngleParts SplitSiteAngle(double value) {
    SiteAngleParts parts;
    if (!std::isfinite(value)) return parts;
    parts.negative = value < 0;
    // Whole seconds fit an int for any angle a site can have; a stored value beyond that is shown
    // at the bound, and the editor's range check then asks for a valid one.
    const double v = std::fmin(std::fabs(value), 1.0e6) + 0.5 / 3600.0;
    parts.degrees = static_cast<int>(v);
    const double rest = v - parts.degrees;
    parts.minutes = static_cast<int>(rest * 60.0);
    parts.seconds = static_cast<int>((rest - parts.minutes / 60.0) * 3600.0);
    // Rounding in the last bit must not show 60.
    if (parts.minutes > 59) parts.minutes = 59;
    if (parts.seconds > 59) parts.seconds = 59;
    if (parts.seconds < 0) parts.seconds = 0;
    return parts;
}

double JoinSiteAngle(const SiteAngleParts& parts) {
    const double value = parts.degrees + parts.minutes / 60.0 + parts.seconds / 3600.0;
    return parts.negative ? -value : value;
}
