// The page of the information window of the Sun, the Moon and the planets: the body's local
// (topocentric) place with rise, transit and set, its atlas charts, the geocentric and heliocentric
// places, the physical ephemeris with each body's own rows, its fixed physical constants and, for
// Jupiter, Saturn and Uranus, their main satellites.
#pragma once

#include "InfoPageParts.h"
#include "SolarSystem.h"

#include <string>

class CHtmlPage;

// The fixed physical constants of a body (BodyIndex order), texts as shown.
struct BodyConstants {
    double Mass;                  // 10^24 kg
    const char* Radius;           // mean equatorial radius, km
    const char* LargestDiameter;  // arcseconds
    const char* LeastDistance;    // AU
    const char* Flattening;
    double RotationDays;  // negative: retrograde
    const char* Density;  // g/cm^3
    const char* Albedo;
};
const BodyConstants& PhysicalConstants(int body);

// "%1dd %1dh %1dm %1ds" of a rotation period in days, with " (retrograde)" when it is negative.
std::string FormatRotationPeriod(double days);

// Writes the heading and body. dateText: the observer's local date and time (UTF-8); julianDate
// the observer's (UT).
void WritePlanetInfoPage(CHtmlPage& page, const PlanetInfo& info, const std::string& dateText,
                         double julianDate, const InfoPageInputs& in);
