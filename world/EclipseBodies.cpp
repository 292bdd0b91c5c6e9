/*
 * Rejects a set of places as soon as one of its nine numbers is NaN or infinite.
 */
#include "EclipseBodies.h"

#include <cmath>

bool EclipseBodyPlacesFinite(const EclipseBodyPlaces& p) {
    for (const double v : {p.sunRa, p.sunDec, p.sunDistanceAu, p.sunParallax, p.sunSemiDiameter, p.moonRa,
                           p.moonDec, p.moonParallax, p.moonSemiDiameter})
        if (!std::isfinite(v)) return false;
    return true;
}
