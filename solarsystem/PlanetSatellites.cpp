// The satellites of Saturn (TASS 1.7) and Uranus (GUST86) beside their planets: their offsets from
// the planet for the document's time, their magnitudes, and how they are seen beside the planet.

#include <cmath>

#include "Gust86.h"
#include "ObserverDoc.h"
#include "SolarMath.h"
#include "SolarSystem.h"
#include "Tass17.h"
#include "Utility.h"

using namespace solar;

namespace {

// Absolute magnitudes V(1,0), in satellite order.
constexpr double kSaturnSatelliteV10[8] = {3.3, 2.1, 0.6, 0.8, 0.1, -1.28, 4.63, 1.5};
constexpr double kUranusSatelliteV10[5] = {1.45, 2.1, 1.02, 1.23, 3.6};
// The obliquity of the ecliptic J2000 of TASS's frame.
constexpr double kTassObliquity = 0.4090928040284034;
// B1950 to J2000 (row-major, J2000 = M B1950).
constexpr double kB1950ToJ2000[3][3] = {{0.9999256782, -0.0111820611, -0.0048579477},
                                        {0.011182061, 0.9999374784, -0.0000271765},
                                        {0.0048579479, -0.0000271474, 0.9999881997}};

int16_t SatelliteMagnitude(const BodyEphemeris& planet, double v10) {
    const double m = 5 * std::log10(planet.r * planet.distance) + v10;
    if (!std::isfinite(m)) return kNoMagnitude;
    return static_cast<int16_t>(NearestInt(m * 100));
}

void MarkUnavailable(SatelliteRecord& s) {
    s.offset[0] = s.offset[1] = s.offset[2] = kNaN;
    s.visible = 0;
    s.magnitude = kNoMagnitude;
}

}  // namespace

int CSolarSystem::SaturnMoons(CObserverDoc& doc) {
    const BodyEphemeris& saturn = m_Bodies[kBodySaturn];
    double position[kTassSatellites][3], velocity[kTassSatellites][3];
    // Where the satellites were when the light seen from Saturn left them.
    const double jd = doc.JulianDateTDT() - saturn.lightTime / 86400.0;
    if (!TassAllPositions(jd, position, velocity)) {
        for (SatelliteRecord& s : m_SaturnMoons)
            MarkUnavailable(s);
        return 0;
    }
    const double c = std::cos(kTassObliquity), s = std::sin(kTassObliquity);
    for (int i = 0; i < kTassSatellites; ++i) {
        SatelliteRecord& moon = m_SaturnMoons[i];
        const double* p = position[i];
        if (!AllFinite(p)) {
            MarkUnavailable(moon);
            continue;
        }
        // Ecliptic J2000 to the equator J2000.
        moon.offset[0] = p[0];
        moon.offset[1] = p[1] * c - p[2] * s;
        moon.offset[2] = p[2] * c + p[1] * s;
        moon.magnitude = SatelliteMagnitude(saturn, kSaturnSatelliteV10[i]);
    }
    return 1;
}

int CSolarSystem::UranusMoons(CObserverDoc& doc) {
    const BodyEphemeris& uranus = m_Bodies[kBodyUranus];
    UranusSatelliteState state;
    UranusSatelliteTheory(doc.JulianDateTDT() - uranus.lightTime / 86400.0, state);
    for (int i = 0; i < kUranusSatellites; ++i) {
        SatelliteRecord& moon = m_UranusMoons[i];
        const double* p = state.position[i];
        for (int r = 0; r < 3; ++r)
            moon.offset[r] =
                kB1950ToJ2000[r][0] * p[0] + kB1950ToJ2000[r][1] * p[1] + kB1950ToJ2000[r][2] * p[2];
        if (!AllFinite(moon.offset)) {
            MarkUnavailable(moon);
            continue;
        }
        moon.magnitude = SatelliteMagnitude(uranus, kUranusSatelliteV10[i]);
    }
    return 1;
}

int CSolarSystem::GetSatellitePositions(int body, SatelliteView out[], CObserverDoc& doc) {
    SatelliteRecord* moons = nullptr;
    int count = 0;
    if (body == kBodySaturn) {
        if (!SaturnMoons(doc)) return 0;
        moons = m_SaturnMoons;
        count = 8;
    } else if (body == kBodyUranus) {
        if (!UranusMoons(doc)) return 0;
        moons = m_UranusMoons;
        count = 5;
    } else {
        return 0;
    }
    const BodyEphemeris& planet = m_Bodies[body];
    const double a = planet.topoRa, b = planet.topoDec, D = planet.distance;
    for (int i = 0; i < count; ++i) {
        double v[3] = {moons[i].offset[0], moons[i].offset[1], moons[i].offset[2]};
        doc.PrecessXYZ(v, -1);
        const double X = v[0], Y = v[1], Z = v[2];
        const double east = (Y * std::cos(a) - X * std::sin(a)) / D;
        const double north =
            (Z * std::cos(b) - X * std::cos(a) * std::sin(b) - Y * std::sin(a) * std::sin(b)) / D;
        double angle = std::atan2(east, north) * kRadToDeg;
        if (angle < 0) angle += 360.0;
        out[i].positionAngle = angle;
        out[i].separation = std::sqrt(east * east + north * north) * kRadToArcsec;
        out[i].magnitude = moons[i].magnitude;
    }
    return count;
}
