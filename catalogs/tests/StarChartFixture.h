// Synthetic skies for the star chart tests: Tycho-2 stars placed anywhere on the sphere, filed in
// the region of the synthetic region table that holds their catalogue place; an observer at a
// chosen date and a chart projection about a chosen centre.
#pragma once

#include "MapProjection.h"
#include "ObserverDoc.h"
#include "StarTestSupport.h"
#include "Tycho2Catalog.h"

#include <memory>
#include <string>
#include <vector>

// A star to write, in the units of the catalogue (degrees here for convenience).
struct SkyStar {
    double raDeg = 0, decDeg = 0;
    int magnitude = 600;         // x 100
    float pmRA = 0;              // mas of RA per year
    float pmDec = 0;             // mas per year
    float parallax = 0;          // mas
    int16_t radialVelocity = 0;  // km/s x 10
    int16_t colourIndex = -9999;
    uint32_t flags = 0;  // Tycho2Flags beyond TYC3
    int tyc3 = 1;        // 0 for a star keyed by the catalogue itself
};

// The 0-based region index of the synthetic table that holds a J2000 place.
int SyntheticRegionOf(double raDeg, double decDeg);

// Writes rgnbound.dat and the Tycho-2 files for the stars (each star TYC region-n-tyc3, n counting
// within its region from 1) under the data root, and loads the region table. The records in file
// order and the Tycho2Id of each input star (in input order) come back.
struct WrittenSky {
    std::vector<Tycho2Record> records;
    std::vector<Tycho2Id> ids;
};
WrittenSky WriteSky(const std::string& root, const std::vector<SkyStar>& stars);

// An observer at 50 N, 0 E with its clock at the given UT.
std::unique_ptr<CObserverDoc> ObserverAt(int year, int month, int day, int hour = 0);

// A chart centred on a J2000 place (degrees; precessed to the observer's date, the projection
// takes it back), field in degrees, fitted to width x height pixels at 96 dpi.
CMapProjection ChartAt(CObserverDoc& observer, double raDeg, double decDeg, double fieldDeg, int width = 800,
                       int height = 600);

class StarChartTest : public StarDataTest {
protected:
    void SetUp() override;
    void TearDown() override;
};
