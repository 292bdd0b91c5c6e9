// The asteroids of a chart document: the orbital elements of the selected asteroids, read from one
// of three element files (the program's own catalogue, astorb.dat or mpcorb.dat; ElementFiles.h),
// their places for the observer's time, and the list of those in the chart's field that the
// asteroid layer draws. Single asteroids are served through one working orbit: LoadOrbit copies an
// element into it, and the place, ephemeris and rise/set calls use it. The machinery is the one
// the comets share (SmallBodyCatalog.h); what is the asteroids' own is their files and selection.
//
// The element list is read again at every full computation, so a changed file takes effect at the
// next change of time.
//
// Profile section "Asteroids" (shared with the asteroid layer): CatalogType (0 the program's own
// catalogue, 1 astorb.dat, 2 mpcorb.dat), SelectionMethod (1), LevelLow (0), LevelHigh (4),
// NumberLimit (100), ALow (0) and AHigh (9900) in hundredths of an AU, Catalog (the own
// catalogue's file; empty: asteroid.cat in the user's data folder, first copied from the shipped
// one when the user has none).
//
// A place that cannot be computed (elements without an orbit, the Earth's place missing, a light
// time that does not settle, a direction that is not a finite number) has magnitude 9999 and NaN
// coordinates, and is never on the chart.
#pragma once

#include "SmallBodyCatalog.h"

#include <cstdint>
#include <string>

class CAsteroidCatalog : public CSmallBodyCatalog<AsteroidKind> {
public:
    CAsteroidCatalog();
    void SaveSettings() const;

    // The file of the own catalogue: Catalog, or the default per-user file when it is empty.
    std::string OwnCatalogPath() const;
    // Empties the element list and reads the selected records of the file of CatalogType; a file
    // that cannot be opened leaves it empty, silently.
    void Load();

    // ---- State (besides the shared SelectionMethod, LevelLow, LevelHigh and Catalog) ----
    int32_t CatalogType = 0;
    int32_t NumberLimit = 100;
    double ALow = 0.0, AHigh = 99.0;  // AU

private:
    void ReadElements(CObserverDoc& observer) override;
};
