// The constellation that contains a position, from the official boundaries (Delporte 1930) as
// tabulated by Roman (1987) for the equinox B1875.0.
#pragma once

#include <string>
#include <vector>

// The 88 full names, by constellation index; the application reads them at start-up.
extern std::vector<std::string> ConstellationNames;

// Right ascension and declination in degrees, referred to the mean equator and equinox of the TT
// Julian date epochJD. Returns the constellation index 0..87 (alphabetical Latin names: 0 Andromeda,
// 19 Cepheus, 83 Ursa Minor, 87 Vulpecula), or -1 when the table has no record for the position or
// an input is not a finite number.
int ConstellationFromPosition(double raDegrees, double decDegrees, double epochJD);
