// The asteroids of a chart document: the element catalogue, the selection of asteroids and their
// places in the chart's field. Reading the elements and computing the places belong to the
// asteroid subsystem; until it is built no asteroid is selected or placed.
//
// Profile section "Asteroids" (shared with the asteroid layer): CatalogType (0 the program's own
// catalogue, 1 astorb.dat, 2 mpcorb.dat), SelectionMethod (1), LevelLow (0), LevelHigh (4),
// NumberLimit (100), ALow (0) and AHigh (9900) in hundredths of an AU, Catalog (the own
// catalogue's file; empty: asteroid.cat in the user's data folder).
#pragma once

#include <cstdint>
#include <string>

class CMapProjection;
class CObserverDoc;
class CSolarSystem;

class CAsteroidCatalog {
public:
    CAsteroidCatalog();
    void SaveSettings() const;

    void Clear() { ListCurrent = PositionsComputed = 0; }
    int CollectVisible(CObserverDoc& observer, CSolarSystem* solarSystem, const CMapProjection& projection,
                       int timeValid) {
        return 1;
    }
    int FindByName(const std::string& name) const { return -1; }
    // Makes entry `index` of the selected list the working orbit.
    void LoadOrbit(int index) {}
    // The working orbit's place at jdTT (radians, apparent of date unless toJ2000) and its
    // magnitude x 100, which is also returned (9999 when there is no working orbit).
    int ApparentPosition(CObserverDoc& observer, CSolarSystem* solarSystem, double jdTT, double& ra,
                         double& dec, int16_t& magnitude, int toJ2000, int fixedHorizon) {
        magnitude = 9999;
        return magnitude;
    }

    uint8_t ListCurrent = 0;
    uint8_t PositionsComputed = 0;
    int32_t CatalogType = 0;
    int32_t SelectionMethod = 1;
    int16_t LevelLow = 0, LevelHigh = 4;
    int32_t NumberLimit = 100;
    double ALow = 0.0, AHigh = 99.0;  // AU
    std::string Catalog;
};
