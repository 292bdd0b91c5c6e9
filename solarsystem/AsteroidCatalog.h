// The asteroids of a chart document: the orbital elements of the selected asteroids, read from one
// of three element files (the program's own catalogue, astorb.dat or mpcorb.dat; ElementFiles.h),
// their places for the observer's time, and the list of those in the chart's field that the
// asteroid layer draws. Single asteroids are served through one working orbit: LoadOrbit copies an
// element into it, and the place, ephemeris and rise/set calls use it.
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
// time that does not settle) has magnitude 9999 and NaN coordinates, and is never on the chart.
#pragma once

#include "SmallBodyElements.h"
#include "SmallBodyOrbit.h"
#include "SmallBodyPlace.h"

#include <cstdint>
#include <string>
#include <vector>

class CMapProjection;
class CObserverDoc;
class CSolarSystem;
struct BodyEphemeris;

class CAsteroidCatalog {
public:
    CAsteroidCatalog();
    ~CAsteroidCatalog();
    void SaveSettings() const;

    // The file of the own catalogue: Catalog, or the default per-user file when it is empty.
    std::string OwnCatalogPath() const;
    // Empties the element list and reads the selected records of the file of CatalogType; a file
    // that cannot be opened leaves it empty, silently.
    void Load();
    // Empties the place and in-field lists and clears both flags (not the element list).
    void Clear();

    // Load, then the place of every element for the observer's time (TT). Returns 1.
    int ComputePositions(CObserverDoc& observer, CSolarSystem* solarSystem);
    // The topocentric place of every place, for the observer's clock.
    void ComputeTopocentric(CObserverDoc& observer);
    // Brings places and the in-field list up to date for the chart: nothing when ListCurrent is
    // set; the places are computed again unless they are and sameTime is set. Returns 1.
    int CollectVisible(CObserverDoc& observer, CSolarSystem* solarSystem, const CMapProjection& projection,
                       int sameTime);
    // The place of that name (without regard to case); -1.
    int FindByName(const std::string& name) const;

    // Makes element `index` the working orbit (nothing for an index out of range: the working
    // orbit is then empty and gives no place).
    void LoadOrbit(int index);
    // The working orbit's place at jdTT (radians, apparent of date; with fixedHorizon kept at its
    // altitude and azimuth for the observer's clock; with toJ2000 precessed to J2000) and its
    // magnitude x 100, which is also returned. No place: NaN and 9999.
    int ApparentPosition(CObserverDoc& observer, CSolarSystem* solarSystem, double jdTT, double& ra,
                         double& dec, int16_t& magnitude, int toJ2000, int fixedHorizon);
    // The working orbit's full record at jdTT (the element index names the element the caller
    // loaded). False, with NaN places and magnitude 9999, when there is no place.
    bool ComputeEphemeris(CObserverDoc& observer, CSolarSystem* solarSystem, int elementIndex, double jdTT,
                          int toJ2000, BodyEphemeris& rec);

    // Rise, transit and set of element `elementIndex` in the observer's local day of jd (UT),
    // hours of that day, -999 for none. The single-result forms give the next day's event counted
    // from the same midnight (24 to 48). Each loads the element's orbit first.
    void RiseTransitSet(double jd, CObserverDoc& observer, CSolarSystem* solarSystem, int elementIndex,
                        double& rise, double& set, double& transit);
    void RiseTime(double jd, CObserverDoc& observer, CSolarSystem* solarSystem, int elementIndex, double& t);
    void TransitTime(double jd, CObserverDoc& observer, CSolarSystem* solarSystem, int elementIndex,
                     double& t);
    void SetTime(double jd, CObserverDoc& observer, CSolarSystem* solarSystem, int elementIndex, double& t);
    void RiseTransitSetNow(CObserverDoc& observer, CSolarSystem* solarSystem, int elementIndex, double& rise,
                           double& set, double& transit);

    // The information record of place `index` (not the date text and Julian date); false for an
    // index out of range.
    bool FillInfo(int index, CObserverDoc& observer, CSolarSystem* solarSystem, SmallBodyInfo& info);
    // The topocentric place of place `index` (telescope slewing); false out of range or unplaced.
    bool GetItemRADec(int index, double& ra, double& dec) const;

    const std::vector<AsteroidElements>& Elements() const { return m_Elements; }
    const std::vector<AsteroidPlace>& Places() const { return m_Places; }
    const std::vector<InFieldEntry>& InField() const { return m_InField; }
    const AsteroidElements& WorkingOrbit() const { return m_Orbit; }

    // ---- State ----
    uint8_t ListCurrent = 0;
    uint8_t PositionsComputed = 0;
    int32_t CatalogType = 0;
    int32_t SelectionMethod = 1;
    int16_t LevelLow = 0, LevelHigh = 4;
    int32_t NumberLimit = 100;
    double ALow = 0.0, AHigh = 99.0;  // AU
    std::string Catalog;

private:
    // The heliocentric place of the working orbit at jd.
    bool OrbitPlace(double jd, double position[3], double& r);
    // The working orbit's place for ApparentPosition without the options; false when none.
    bool PlaceOfDate(CObserverDoc& observer, CSolarSystem* solarSystem, double jdTT, double& ra, double& dec,
                     int16_t& magnitude);

    AsteroidElements m_Orbit;
    OrbitPlaneVectors m_Vectors;
    EllipticOrbit m_Evaluator;  // the working orbit ready for its positions
    bool m_OrbitValid = false;
    std::vector<AsteroidElements> m_Elements;
    std::vector<InFieldEntry> m_InField;
    std::vector<smallbody::PlaceDirections> m_Directions;  // one per place
    std::vector<AsteroidPlace> m_Places;
    // The element list's orbits ready for their positions, and the elements they were made from.
    std::vector<EllipticOrbit> m_Orbits;
    std::vector<AsteroidElements> m_OrbitsOf;
};
