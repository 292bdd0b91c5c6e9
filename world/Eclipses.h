// Solar and lunar eclipses and the Earth's shadow on the sky chart. The eclipse computations
// belong to the eclipse subsystem; until it is built no eclipse is found: local circumstances
// cannot be computed, no phase occurs and the shadow has nothing to draw.
#pragma once

#include <array>

class CMapProjection;
class CObserverDoc;
class CSolarSystem;

// What an observer sees of a solar eclipse. Times are hours from the elements' epoch.
struct SolarEclipseLocalCircumstances {
    bool visible = false;
    bool total = false;
    bool annular = false;
    double magnitude = 0;
    double moonSunRatio = 0;
    // Maximum, then the first to fourth contacts.
    std::array<double, 5> times{};
    std::array<double, 5> positionAngles{};
    std::array<double, 5> sunAltitudes{};
};

class CSolarEclipse {
public:
    // The polynomial elements of the eclipse nearest to a dynamical-time Julian date.
    void Compute(double jdTT, CObserverDoc& observer, CSolarSystem* solarSystem) { m_Epoch = jdTT; }
    double Epoch() const { return m_Epoch; }
    // False when the local circumstances cannot be computed.
    bool LocalCircumstances(CObserverDoc& observer, SolarEclipseLocalCircumstances& result) const {
        return false;
    }

private:
    double m_Epoch = 0;
};

// A lunar eclipse's magnitudes and the times of its seven phases, in hours from the epoch;
// kNoPhase where a phase does not occur.
struct LunarEclipseCircumstances {
    static constexpr double kNoPhase = 999.0;
    double penumbralMagnitude = 0;
    double umbralMagnitude = 0;
    std::array<double, 7> times{kNoPhase, kNoPhase, kNoPhase, kNoPhase, kNoPhase, kNoPhase, kNoPhase};
    std::array<double, 7> values{};
};

class CLunarEclipse {
public:
    void Compute(double jd, CObserverDoc& observer, CSolarSystem* solarSystem) { m_Epoch = jd; }
    double Epoch() const { return m_Epoch; }
    void Circumstances(CObserverDoc& observer, LunarEclipseCircumstances& result) const {
        result = LunarEclipseCircumstances();
    }

private:
    double m_Epoch = 0;
};

// The Earth's umbra and penumbra on the sky chart (document part).
class CEarthShadow {
public:
    void Compute(CObserverDoc& observer, const CMapProjection& projection, CSolarSystem* solarSystem) {}
    bool HasShadow() const { return false; }
};
