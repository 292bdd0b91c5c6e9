// Solar and lunar eclipses and the Earth's shadow on the sky chart: the eclipse engines
// (SolarEclipse.h, LunarEclipse.h) and the shadow's document part.
#pragma once

#include "LunarEclipse.h"
#include "SolarEclipse.h"

#include <cstdint>

class CMapProjection;
class CObserverDoc;
class CSolarSystem;

// Where the Earth's shadow falls at the Moon's distance, on the chart's plane.
struct EarthShadowGeometry {
    uint8_t inField = 0;
    double x = 0, y = 0;             // the shadow's centre on the chart's plane
    double penumbra = 0, umbra = 0;  // radii, degrees
};

// The Earth's umbra and penumbra on the sky chart (document part): the antisolar point seen from
// the observer at the Moon's distance, with the lunar engine's shadow rule (the Moon's parallax
// x 0.99834 for the Earth's flattening, radii x 1.02 for its atmosphere).
class CEarthShadow {
public:
    // From the solar system's computed Sun and Moon at the observer's time. Not in the field when
    // the centre lies beyond the chart's covering radius or more than about 95 degrees away.
    void Compute(CObserverDoc& observer, const CMapProjection& projection, CSolarSystem* solarSystem);
    bool HasShadow() const { return m_Geometry.inField != 0; }
    const EarthShadowGeometry& Geometry() const { return m_Geometry; }
    // A geometry given outright (pictures and tests).
    void SetGeometry(const EarthShadowGeometry& geometry) { m_Geometry = geometry; }

    // The shadow's centre of date (right ascension, declination, radians) for the observer, from
    // the Sun's apparent place, the Moon's horizontal parallax (arcseconds) and the local apparent
    // sidereal time (hours).
    static void ShadowCentre(CObserverDoc& observer, double sunRa, double sunDec, double moonParallax,
                             double last, double& ra, double& dec);

private:
    EarthShadowGeometry m_Geometry;
};
