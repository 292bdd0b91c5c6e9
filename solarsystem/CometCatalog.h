// The comets of a chart document: the element catalogue, the selection of comets and their places
// in the chart's field. Reading the elements and computing the comets' places belong to the comet
// subsystem; until it is built no comet is selected or placed.
//
// Profile section "Comets" (shared with the comet layer): SelectionInterval (180 days),
// SelectionMethod (1: comets within SelectionInterval days of perihelion; 0: flagged comets),
// LevelLow (0), LevelHigh (4), Catalog (the element file; empty: comet.cat in the user's data
// folder). The settings also travel in the comet layer's block of the map settings file.
#pragma once

#include <cstdint>
#include <string>

class CMapProjection;
class CObserverDoc;
class CSolarSystem;

class CCometCatalog {
public:
    // The longest catalogue path the map settings file carries, without terminator.
    static constexpr int kMaxPathLength = 259;

    CCometCatalog();
    void SaveSettings() const;

    // Empties the selected comets and their places and clears both flags.
    void Clear() { ListCurrent = PositionsComputed = 0; }
    // Computes the selected comets' places for the time when needed and lists those in the field; 1.
    int CollectVisible(CObserverDoc& observer, CSolarSystem* solarSystem, const CMapProjection& projection,
                       int timeValid) {
        return 1;
    }
    // Index of the selected comet of that name (without regard to case); -1.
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
    int32_t SelectionMethod = 1;
    int32_t SelectionInterval = 180;  // days
    int16_t LevelLow = 0, LevelHigh = 4;
    std::string Catalog;  // the file's path as the file system spells it
};
