// What the asteroid and comet catalogues of a chart document have in common: the element list read
// at every full computation, the place list for the observer's time with the apparent directions
// beside it, the in-field list the layers draw from, and one working orbit through which single
// bodies are served (places at any date, ephemeris records, rise and set, the information record).
//
// A kind (AsteroidKind, CometKind) says what differs: the records, how an orbit is made ready and
// evaluated, the magnitude system, and whether a body without a place keeps an entry in the place
// list (asteroids: one place per element, unplaced ones with magnitude 9999 and NaN coordinates)
// or is left out of it (comets: a place keeps its element's index).
//
// The same rules hold for both kinds: an orbit is made ready once per element list and checked as
// it is made (elements that give none give no place); a place whose direction is not a finite
// number is no place; the single-body calls answer NaN and 9999 when there is none.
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

// The asteroids: H-G magnitudes with the phase angle, one place per element.
struct AsteroidKind {
    using Elements = AsteroidElements;
    using Place = AsteroidPlace;
    using Orbit = EllipticOrbit;
    static constexpr const char* kSection = "Asteroids";
    static constexpr int kInfoKind = kSmallBodyKindAsteroid;
    static constexpr bool kPlacePerElement = true;
};

// The comets: elliptic, parabolic and hyperbolic orbits, the comet magnitude system, places only
// for comets whose position can be solved.
struct CometKind {
    using Elements = CometElements;
    using Place = CometPlace;
    using Orbit = CometOrbit;
    static constexpr const char* kSection = "Comets";
    static constexpr int kInfoKind = kSmallBodyKindComet;
    static constexpr bool kPlacePerElement = false;
};

template <typename Kind>
class CSmallBodyCatalog {
public:
    using ElementRecord = typename Kind::Elements;
    using Place = typename Kind::Place;

    CSmallBodyCatalog();
    virtual ~CSmallBodyCatalog();

    // Empties the place and in-field lists and clears both flags (not the element list).
    void Clear();

    // The element list read again, then the place of every element for the observer's time (TT).
    // Returns 1.
    int ComputePositions(CObserverDoc& observer, CSolarSystem* solarSystem);
    // The topocentric place of every place, for the observer's clock.
    void ComputeTopocentric(CObserverDoc& observer);
    // Brings places and the in-field list up to date for the chart: nothing when ListCurrent is
    // set; the places are computed again unless they are and sameTime is set. Returns 1.
    int CollectVisible(CObserverDoc& observer, CSolarSystem* solarSystem, const CMapProjection& projection,
                       int sameTime);
    // The place of that name (without regard to case); -1.
    int FindByName(const std::string& name) const;

    // Makes element `index` the working orbit. An index out of range, or elements that give no
    // orbit, leave no working orbit: it then gives no place.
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

    const std::vector<ElementRecord>& Elements() const { return m_Elements; }
    const std::vector<Place>& Places() const { return m_Places; }
    const std::vector<InFieldEntry>& InField() const { return m_InField; }
    const ElementRecord& WorkingOrbit() const { return m_Orbit; }

    // ---- State ----
    uint8_t ListCurrent = 0;
    uint8_t PositionsComputed = 0;
    int32_t SelectionMethod = 1;
    int16_t LevelLow = 0, LevelHigh = 4;
    std::string Catalog;

protected:
    // The profile keys the two kinds share, in their section: SelectionMethod (1), LevelLow (0),
    // LevelHigh (4); and Catalog (empty).
    void ReadSelectionAndLevels();
    void WriteSelectionAndLevels() const;
    void ReadCatalogPath();
    void WriteCatalogPath() const;

    std::vector<ElementRecord> m_Elements;

private:
    // Empties the element list and reads the selected records of the kind's file.
    virtual void ReadElements(CObserverDoc& observer) = 0;
    // The heliocentric place of the working orbit at jd.
    bool OrbitPlace(double jd, double position[3], double& r);
    // The working orbit's light-time place seen from the Earth at jdTT, with the Earth's place.
    bool WorkingLightTimePlace(CObserverDoc& observer, CSolarSystem* solarSystem, double jdTT,
                               double earth[3], smallbody::LightTimePlace& lt);
    // The working orbit's place for ApparentPosition without the options; false when none.
    bool PlaceOfDate(CObserverDoc& observer, CSolarSystem* solarSystem, double jdTT, double& ra, double& dec,
                     int16_t& magnitude);
    // Event 0 rise, 1 set, 2 transit of the next local day, counted from jd's midnight; -999.
    double NextDayEvent(double jd, CObserverDoc& observer, CSolarSystem* solarSystem, int elementIndex,
                        int event);
    // The element list's orbits made ready, when the list is not the one they were made from.
    void PrepareOrbits();

    ElementRecord m_Orbit;
    OrbitPlaneVectors m_Vectors;
    typename Kind::Orbit m_Evaluator;  // the working orbit ready for its positions
    bool m_OrbitValid = false;
    std::vector<InFieldEntry> m_InField;
    std::vector<smallbody::PlaceDirections> m_Directions;  // one per place
    std::vector<Place> m_Places;
    // The element list's orbits ready for their positions, and the elements they were made from.
    std::vector<typename Kind::Orbit> m_Orbits;
    std::vector<ElementRecord> m_OrbitsOf;
};

extern template class CSmallBodyCatalog<AsteroidKind>;
extern template class CSmallBodyCatalog<CometKind>;
