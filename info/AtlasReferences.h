// The charts of four printed star atlases on which a position lies: the Herald-Bobroff
// AstroAtlas (its C series), the Millennium Star Atlas, Sky Atlas 2000.0 and Uranometria 2000.0.
// Each atlas divides the sky of the equinox J2000.0 into declination bands cut into equal ranges
// of right ascension; the numbers follow from those fixed zone tables.
#pragma once

#include <string>

class CHtmlPage;

// The Herald-Bobroff C series chart, 1..94 (ra, dec in degrees, J2000).
int HeraldBobroffChart(double raDeg, double decDeg);
// The Millennium Star Atlas pair and volume: "Charts 123-124 (Vol I)", or near a pole the text
// naming the polar pair of each volume. chart receives the first chart of the pair (1..1547;
// the volume I pair near the poles).
std::string MillenniumChartText(double raDeg, double decDeg, int* chart = nullptr);
// Sky Atlas 2000.0, 1..26.
int SkyAtlasChart(double raDeg, double decDeg);
// Uranometria 2000.0, 1..473; volume 1, 2, or 3 for the charts printed in both volumes.
int UranometriaChart(double raDeg, double decDeg, int& volume);

// Rigorous precession of a mean place between two equinoxes (Julian dates), with the IAU 1976
// angles zeta, z and theta (Meeus, Astronomical Algorithms, ch. 21). Degrees in and out; the
// right ascension comes back in 0..360.
void PrecessMeanPlace(double& raDeg, double& decDeg, double fromJD, double toJD);

// The atlas section of an information page: one row per atlas for a position given for the
// equinox of equinoxJD (precessed to J2000.0 first unless that is J2000.0 exactly). A position
// that is not a finite number writes nothing.
void WriteAtlasReferences(double raDeg, double decDeg, double equinoxJD, CHtmlPage& page);
