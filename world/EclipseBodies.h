// The Sun and the Moon as the eclipse engines need them, and where they come from.
//
// The engines read the bodies through an EclipseEphemeris: a function that fills the apparent
// geocentric places of date at a Julian date in dynamical time. The program's own is
// SolarSystemEclipseEphemeris (CSolarSystem::ComputeBody of the Sun and the Moon); tests hand in
// places from elsewhere.
#pragma once

#include <functional>

class CObserverDoc;
class CSolarSystem;

struct EclipseBodyPlaces {
    double sunRa = 0, sunDec = 0;    // apparent geocentric, true equator and equinox of date, rad
    double sunDistanceAu = 0;        // AU
    double sunParallax = 0;          // equatorial horizontal parallax, arcseconds
    double sunSemiDiameter = 0;      // arcseconds
    double moonRa = 0, moonDec = 0;  // apparent geocentric, of date, rad
    double moonParallax = 0;         // equatorial horizontal parallax, arcseconds
    double moonSemiDiameter = 0;     // arcseconds
};

// Fills the places at jd (TT); false when they cannot be had.
using EclipseEphemeris = std::function<bool(double jd, EclipseBodyPlaces& places)>;

// True when every field is a finite number.
bool EclipseBodyPlacesFinite(const EclipseBodyPlaces& places);

// The Sun (BodyIndex 3) and the Moon (0) of the solar system, apparent places of date. The
// function keeps references to doc and ss: it must not outlive them.
EclipseEphemeris SolarSystemEclipseEphemeris(CObserverDoc& doc, CSolarSystem& ss);
