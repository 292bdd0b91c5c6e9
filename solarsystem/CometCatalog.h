// The comets of a chart document: the orbital elements of the selected comets of comet.cat
// (ElementFiles.h), their places for the observer's time on elliptic, parabolic and hyperbolic
// orbits, and the list of those in the chart's field that the comet layer draws. Single comets are
// served through one working orbit (LoadOrbit), as for the asteroids.
//
// A comet whose position cannot be solved has no place: it is left out of the place list, so a
// place index is not always an element index (a place keeps its element's index). The single-comet
// calls report such a comet unavailable: magnitude 9999 and NaN coordinates; nothing of an earlier
// comet or time is reused.
//
// Profile section "Comets" (shared with the comet layer): SelectionInterval (180 days),
// SelectionMethod (1: comets within SelectionInterval days of perihelion; 0: flagged comets),
// LevelLow (0), LevelHigh (4), Catalog (the element file; empty: comet.cat in the user's data
// folder, first copied from the shipped one when the user has none). The settings also travel in
// the comet layer's block of the map settings file.
#pragma once

#include "SmallBodyElements.h"
#include "SmallBodyPlace.h"

#include <cstdint>
#include <string>
#include <vector>

class CMapProjection;
class CObserverDoc;
class CSolarSystem;
struct BodyEphemeris;

class CCometCatalog {
public:
    // The longest catalogue path the map settings file carries, without terminator.
    static constexpr int kMaxPathLength = 259;

    CCometCatalog();
    ~CCometCatalog();
    void SaveSettings() const;

    // Catalog, or the default per-user file when it is empty.
    std::string CatalogPath() const;
    // Empties the element list and reads the selected comets of the catalogue for the observer's
    // time; a file that cannot be opened leaves it empty, silently.
    void ReadCatalogFile(CObserverDoc& observer);
    // Empties the place and in-field lists and clears both flags.
    void Clear();

    // ReadCatalogFile, then a place for every comet whose position can be solved. Returns 1.
    int ComputePositions(CObserverDoc& observer, CSolarSystem* solarSystem);
    void ComputeTopocentric(CObserverDoc& observer);
    // As the asteroid catalogue's. Returns 1.
    int CollectVisible(CObserverDoc& observer, CSolarSystem* solarSystem, const CMapProjection& projection,
                       int sameTime);
    // The place of that name (without regard to case); -1.
    int FindByName(const std::string& name) const;

    // Makes element `index` the working orbit (an index out of range leaves none).
    void LoadOrbit(int index);
    // The working orbit's place at jdTT and its magnitude x 100 (also returned); 9999 and NaN when
    // its position cannot be solved.
    int ApparentPosition(CObserverDoc& observer, CSolarSystem* solarSystem, double jdTT, double& ra,
                         double& dec, int16_t& magnitude, int toJ2000, int fixedHorizon);
    bool ComputeEphemeris(CObserverDoc& observer, CSolarSystem* solarSystem, int elementIndex, double jdTT,
                          int toJ2000, BodyEphemeris& rec);

    void RiseTransitSet(double jd, CObserverDoc& observer, CSolarSystem* solarSystem, int elementIndex,
                        double& rise, double& set, double& transit);
    void RiseTime(double jd, CObserverDoc& observer, CSolarSystem* solarSystem, int elementIndex, double& t);
    void TransitTime(double jd, CObserverDoc& observer, CSolarSystem* solarSystem, int elementIndex,
                     double& t);
    void SetTime(double jd, CObserverDoc& observer, CSolarSystem* solarSystem, int elementIndex, double& t);
    void RiseTransitSetNow(CObserverDoc& observer, CSolarSystem* solarSystem, int elementIndex, double& rise,
                           double& set, double& transit);

    bool FillInfo(int index, CObserverDoc& observer, CSolarSystem* solarSystem, SmallBodyInfo& info);
    bool GetItemRADec(int index, double& ra, double& dec) const;

    const std::vector<CometElements>& Elements() const { return m_Elements; }
    const std::vector<CometPlace>& Places() const { return m_Places; }
    const std::vector<InFieldEntry>& InField() const { return m_InField; }
    const CometElements& WorkingOrbit() const { return m_Orbit; }

    // ---- State ----
    uint8_t ListCurrent = 0;
    uint8_t PositionsComputed = 0;
    int32_t SelectionMethod = 1;
    int32_t SelectionInterval = 180;  // days
    int16_t LevelLow = 0, LevelHigh = 4;
    std::string Catalog;  // the file's path as the file system spells it

private:
    bool OrbitPlace(double jd, double position[3], double& r) const;
    bool PlaceOfDate(CObserverDoc& observer, CSolarSystem* solarSystem, double jdTT, double& ra, double& dec,
                     int16_t& magnitude);

    CometElements m_Orbit;
    OrbitPlaneVectors m_Vectors;
    bool m_OrbitValid = false;
    std::vector<CometPlace> m_Places;
    std::vector<InFieldEntry> m_InField;
    std::vector<smallbody::PlaceDirections> m_Directions;  // one per place
    std::vector<CometElements> m_Elements;
};
