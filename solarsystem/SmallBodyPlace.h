// The reduction that asteroids and comets share: light time, annual aberration, precession and
// nutation to the apparent place of date (Meeus, Astronomical Algorithms, ch. 33), the topocentric
// place, the angles at the Sun and the Earth, the two magnitude systems and the in-field list.
//
// Positions are heliocentric equatorial J2000 (AU); places radians; times Julian dates TT.
#pragma once

#include "Magnitudes.h"
#include "SkyPlane.h"
#include "SmallBodyElements.h"

#include <cmath>
#include <cstdint>
#include <vector>

class CMapProjection;
class CObserverDoc;
class CSolarSystem;
struct BodyEphemeris;

namespace smallbody {

// At most this many light-time passes; the iteration has settled when the distance changed by
// less than kLightTimeSettledAu (the first pass compares with 0, so at least two are made).
inline constexpr int kLightTimePasses = 10;
inline constexpr double kLightTimeSettledAu = 1e-6;
inline constexpr double kLightAuPerDay = 173.1446327;
// The altitude of an asteroid's or comet's centre at rise and set (degrees), the planets' value.
inline constexpr double kHorizonDeg = -0.5667;

// The result of the light-time iteration.
struct LightTimePlace {
    double geo[3] = {0, 0, 0};  // geocentric vector of the last pass: the astrometric place
    double r = 0;               // heliocentric distance of the last pass
    double firstDelta = 0;      // geocentric distance of the first pass (the geometric distance)
    double delta = 0;           // of the last pass
    double tau = 0;             // light time of the last pass, days
};

// The light-time iteration for a body whose heliocentric place at a date is given by
// helio(jd, position[3], r) -> bool: its place at jd - tau seen from the Earth at jd. False when
// a place is missing or the iteration has not settled after kLightTimePasses passes.
template <typename Helio>
bool SolveLightTime(Helio helio, double jd, const double earth[3], LightTimePlace& out) {
    double tau = 0, previous = 0;
    for (int pass = 0; pass < kLightTimePasses; ++pass) {
        double position[3];
        double r = 0;
        if (!helio(jd - tau, position, r)) return false;
        for (int k = 0; k < 3; ++k)
            out.geo[k] = position[k] - earth[k];
        const double delta =
            std::sqrt(out.geo[0] * out.geo[0] + out.geo[1] * out.geo[1] + out.geo[2] * out.geo[2]);
        if (!std::isfinite(delta)) return false;
        if (pass == 0) out.firstDelta = delta;
        out.r = r;
        out.delta = delta;
        out.tau = tau;
        if (std::fabs(delta - previous) < kLightTimeSettledAu) return true;
        previous = delta;
        tau = delta / kLightAuPerDay;
    }
    return false;
}

// The Earth's heliocentric J2000 place at jdTT; false without a solar system, for a date that is
// not finite or when the Earth's place is missing.
bool EarthPlaceAt(CObserverDoc& observer, CSolarSystem* solarSystem, double jdTT, double earth[3]);

// The light-time place of a body seen from the Earth at jdTT (helio as for SolveLightTime), with
// the Earth's place used.
template <typename Helio>
bool EarthLightTimePlace(CObserverDoc& observer, CSolarSystem* solarSystem, double jdTT, Helio helio,
                         double earth[3], LightTimePlace& lt) {
    return EarthPlaceAt(observer, solarSystem, jdTT, earth) && SolveLightTime(helio, jdTT, earth, lt);
}

// An ephemeris record with no place and no magnitude.
void ClearSmallBodyEphemeris(BodyEphemeris& rec);
// The ephemeris record of an asteroid or comet from its light-time place: the apparent place of
// date (J2000 with toJ2000), distances, light time, parallax, phase, elongation, the magnitude
// given, then the solar system's topocentric and horizon steps. Heliocentric longitude, latitude
// and semi-diameters are 0: a small body has none the tables show.
void FillSmallBodyEphemeris(CObserverDoc& observer, CSolarSystem* solarSystem, const LightTimePlace& lt,
                            const double earth[3], double jdTT, int toJ2000, int16_t magnitude,
                            BodyEphemeris& rec);

// The apparent place of date of a geocentric J2000 vector: annual aberration with the Earth's
// velocity of jd, precession from J2000 and nutation. With observerTime the observer's cached
// matrices of its own clock serve (jd must be its JulianDateTDT), otherwise those of jd.
void ApparentFromGeocentric(CObserverDoc& observer, CSolarSystem* solarSystem, const double geo[3], double jd,
                            bool observerTime, double& ra, double& dec);
// The direction vector of the same (before splitting into ra, dec), for callers that go on.
void ApparentDirection(CObserverDoc& observer, CSolarSystem* solarSystem, const double geo[3], double jd,
                       bool observerTime, double u[3]);

// The place seen from the observer: theta the local apparent sidereal time (radians), rho sin phi'
// and rho cos phi' in Earth radii, delta in AU (the parallax is 8.794" at 1 AU).
void TopocentricPlace(double theta, double rhoSinPhi, double rhoCosPhi, double ra, double dec, double delta,
                      double& topoRa, double& topoDec);

// The same from the place's unit vector of date, for many places at one time: the hour angle's
// sine and cosine come from the vector and the sidereal time's, so no angle is formed but the
// results; `topo` receives the topocentric unit vector of date.
struct TopocentricFrame {
    explicit TopocentricFrame(CObserverDoc& observer);
    double theta = 0, sinTheta = 0, cosTheta = 1;
    double rhoSinPhi = 0, rhoCosPhi = 1;
};
void TopocentricOfDirection(const TopocentricFrame& frame, const double u[3], double delta, double& topoRa,
                            double& topoDec, double topo[3]);

// The unit vectors of date of a place (the apparent and the topocentric direction), kept beside
// the place list for the steps that follow on the same time.
struct PlaceDirections {
    double apparent[3] = {0, 0, 0};
    double topocentric[3] = {0, 0, 0};
};

// Angle Sun-body-Earth and Sun-Earth-body from the three distances (AU); cosines clamped.
double PhaseAngle(double r, double delta, double R);
double Elongation(double r, double delta, double R);
// Horizontal parallax in arcseconds at delta AU.
double ParallaxArcsec(double delta);

// A magnitude as stored: NearestInt(m x 100); kNoMagnitude when m is not a finite number.
int16_t StoredMagnitude(double m);
// The IAU H-G system (asteroids): m = H + 5 log10(r delta) - 2.5 log10((1 - G) Phi1 + G Phi2).
int16_t AsteroidMagnitude(double H, double G, double r, double delta, double phaseAngle);
// Comets: m = H + 5 log10 delta + 2.5 K log10 r.
int16_t CometMagnitude(double H, double K, double r, double delta);

// The in-field list of a set of topocentric places of date: each precessed to J2000 (the
// observer's matrix of its clock) and put on the chart's plane when it lies within the covering
// radius; outside it, or without a place, the entry is x = y = 0 and not inside.
class CInFieldCollector {
public:
    CInFieldCollector(CObserverDoc& observer, const CMapProjection& projection);
    void Entry(double topoRa, double topoDec, InFieldEntry& entry) const;
    // The same from the topocentric unit vector of date.
    void EntryOfDirection(const double topo[3], InFieldEntry& entry) const;

private:
    CObserverDoc& m_Observer;
    CSkyPlane m_Plane;
    double m_CosCover = 1;
};

// With the places' directions when there is one per place (places without one are left out).
template <typename Place>
void CollectInField(CObserverDoc& observer, const CMapProjection& projection,
                    const std::vector<Place>& places, const std::vector<PlaceDirections>& directions,
                    std::vector<InFieldEntry>& inField) {
    const CInFieldCollector collector(observer, projection);
    inField.assign(places.size(), InFieldEntry{});
    const bool vectors = directions.size() == places.size();
    for (size_t i = 0; i < places.size(); ++i) {
        if (!std::isfinite(places[i].topoRa)) continue;
        if (vectors)
            collector.EntryOfDirection(directions[i].topocentric, inField[i]);
        else
            collector.Entry(places[i].topoRa, places[i].topoDec, inField[i]);
    }
}

}  // namespace smallbody
