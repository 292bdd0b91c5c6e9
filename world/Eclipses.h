// Solar and lunar eclipses and the Earth's shadow on the sky chart: the eclipse engines
// (SolarEclipse.h, LunarEclipse.h), and the Earth's shadow, whose computation is not built yet
// (it has nothing to draw).
#pragma once

#include "LunarEclipse.h"
#include "SolarEclipse.h"

class CMapProjection;
class CObserverDoc;
class CSolarSystem;

// The Earth's umbra and penumbra on the sky chart (document part).
class CEarthShadow {
public:
    void Compute(CObserverDoc& observer, const CMapProjection& projection, CSolarSystem* solarSystem) {}
    bool HasShadow() const { return false; }
};
