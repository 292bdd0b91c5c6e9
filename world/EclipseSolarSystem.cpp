// The eclipse engines on the document's solar system: the Sun and the Moon from
// CSolarSystem::ComputeBody, apparent places of date.
#include "EclipseBodies.h"
#include "LunarEclipse.h"
#include "SolarEclipse.h"
#include "SolarSystem.h"

// The returned function holds references, so doc and ss must outlive it. A call computes both
// bodies' records afresh at jd, which makes it the costly path when many instants are sampled.
EclipseEphemeris SolarSystemEclipseEphemeris(CObserverDoc& doc, CSolarSystem& ss) {
    return [&doc, &ss](double jd, EclipseBodyPlaces& p) {
        BodyEphemeris sun, moon;
        ss.ComputeBody(doc, kBodySun, jd, 0, sun);
        ss.ComputeBody(doc, kBodyMoon, jd, 0, moon);
        p.sunRa = sun.ra;
        p.sunDec = sun.dec;
        p.sunDistanceAu = sun.distance;
        p.sunParallax = sun.parallax;
        p.sunSemiDiameter = sun.equatorialSD;
        p.moonRa = moon.ra;
        p.moonDec = moon.dec;
        p.moonParallax = moon.parallax;
        p.moonSemiDiameter = moon.equatorialSD;
        return EclipseBodyPlacesFinite(p);
    };
}

// Gets the places for one instant and hands them to the overload that works from places alone.
BesselianElements CSolarEclipse::BesselianElementsAt(CObserverDoc& doc, CSolarSystem& ss, double jd) {
    EclipseBodyPlaces places;
    SolarSystemEclipseEphemeris(doc, ss)(jd, places);
    return BesselianElementsAt(doc, places, jd);
}

// The engine receives the function rather than places, so it can sample the times it needs. The
// temporary lives until the call returns.
void CSolarEclipse::ComputeElements(CObserverDoc& doc, CSolarSystem& ss, double jd) {
    ComputeElements(doc, SolarSystemEclipseEphemeris(doc, ss), jd);
}

bool CLunarEclipse::ShadowElementsAt(CObserverDoc& doc, CSolarSystem& ss, double jd,
                                     LunarShadowSample& sample, bool keepSemiDiameter) {
    EclipseBodyPlaces places;
    // Places that are not finite end the call here, with sample left as the caller passed it.
    if (!SolarSystemEclipseEphemeris(doc, ss)(jd, places)) return false;
    return ShadowElementsAt(doc, places, jd, sample, keepSemiDiameter);
}

void CLunarEclipse::ComputeElements(CObserverDoc& doc, CSolarSystem& ss, double jd) {
    ComputeElements(doc, SolarSystemEclipseEphemeris(doc, ss), jd);
}
