#include "SmallBodyCatalog.h"

#include "AstroHelpers.h"
#include "Constellation.h"
#include "ObserverDoc.h"
#include "Profile.h"
#include "SolarMath.h"
#include "SolarSystem.h"
#include "Utility.h"

#include <strings.h>
#include <cstring>

using namespace solar;
using namespace smallbody;

namespace {

// ---- What the kinds do each their own way ----

bool MakeOrbit(const AsteroidElements& elements, EllipticOrbit& orbit) {
    return MakeEllipticOrbit(elements, orbit);
}
bool MakeOrbit(const CometElements& elements, CometOrbit& orbit) {
    return MakeCometOrbit(elements, orbit);
}

bool OrbitPosition(EllipticOrbit& orbit, double jd, double position[3], double& r) {
    return EllipticOrbitPosition(orbit, jd, position, r);
}
bool OrbitPosition(const CometOrbit& orbit, double jd, double position[3], double& r) {
    return CometOrbitPosition(orbit, jd, position, r);
}

// An elliptic orbit starts Kepler's equation from its solution at the previous time, which in
// animation is close by; orbits of e >= 0.8 start afresh at every time. A comet keeps nothing.
void StartNewTime(EllipticOrbit& orbit) {
    if (orbit.e >= 0.8) orbit.E = kNaN;
}
void StartNewTime(CometOrbit&) {}

// The magnitude at a light-time place, R the Earth's distance from the Sun.
int16_t Magnitude(const AsteroidElements& e, const LightTimePlace& lt, double R) {
    return AsteroidMagnitude(e.absMagH, e.slopeG, lt.r, lt.delta, PhaseAngle(lt.r, lt.delta, R));
}
int16_t Magnitude(const CometElements& e, const LightTimePlace& lt, double) {
    return CometMagnitude(e.absMagH, e.slopeK, lt.r, lt.delta);
}

// The fields only asteroids have: the number and the phase angle.
void Identify(const AsteroidElements& e, AsteroidPlace& p) {
    p.number = e.number;
}
void Identify(const CometElements&, CometPlace&) {}
void SetPhase(const LightTimePlace& lt, double R, AsteroidPlace& p) {
    p.phaseAngle = PhaseAngle(lt.r, lt.delta, R);
}
void SetPhase(const LightTimePlace&, double, CometPlace&) {}
void ClearPhase(AsteroidPlace& p) {
    p.phaseAngle = kNaN;
}
void ClearPhase(CometPlace&) {}
void InfoOfKind(const AsteroidPlace& p, SmallBodyInfo& info) {
    info.number = p.number;
    info.phaseAngle = p.phaseAngle;
}
void InfoOfKind(const CometPlace&, SmallBodyInfo&) {}

template <typename Place>
void Unplaced(Place& p) {
    p.ra = p.dec = p.topoRa = p.topoDec = kNaN;
    p.r = p.delta = p.lightTime = p.elongation = kNaN;
    ClearPhase(p);
    p.magnitude = kNoMagnitude;
}

}  // namespace

template <typename Kind>
CSmallBodyCatalog<Kind>::CSmallBodyCatalog() = default;

template <typename Kind>
CSmallBodyCatalog<Kind>::~CSmallBodyCatalog() {
    Clear();
}

template <typename Kind>
void CSmallBodyCatalog<Kind>::ReadSelectionAndLevels() {
    SelectionMethod = GetProfileInt(Kind::kSection, "SelectionMethod", 1);
    LevelLow = static_cast<int16_t>(GetProfileInt(Kind::kSection, "LevelLow", 0));
    LevelHigh = static_cast<int16_t>(GetProfileInt(Kind::kSection, "LevelHigh", 4));
}

template <typename Kind>
void CSmallBodyCatalog<Kind>::WriteSelectionAndLevels() const {
    WriteProfileInt(Kind::kSection, "SelectionMethod", SelectionMethod);
    WriteProfileInt(Kind::kSection, "LevelLow", LevelLow);
    WriteProfileInt(Kind::kSection, "LevelHigh", LevelHigh);
}

template <typename Kind>
void CSmallBodyCatalog<Kind>::ReadCatalogPath() {
    Catalog = GetProfileString(Kind::kSection, "Catalog", "");
}

template <typename Kind>
void CSmallBodyCatalog<Kind>::WriteCatalogPath() const {
    WriteProfileString(Kind::kSection, "Catalog", Catalog);
}

template <typename Kind>
void CSmallBodyCatalog<Kind>::Clear() {
    m_Places.clear();
    m_Directions.clear();
    m_InField.clear();
    ListCurrent = PositionsComputed = 0;
}

template <typename Kind>
void CSmallBodyCatalog<Kind>::PrepareOrbits() {
    // The orbits are kept while the file gives the same elements, so that what an orbit learnt at
    // the previous time (an elliptic orbit's last solution) serves the next.
    if (m_OrbitsOf == m_Elements) return;
    m_Orbits.assign(m_Elements.size(), typename Kind::Orbit{});
    for (size_t i = 0; i < m_Elements.size(); ++i)
        MakeOrbit(m_Elements[i], m_Orbits[i]);
    m_OrbitsOf = m_Elements;
}

template <typename Kind>
int CSmallBodyCatalog<Kind>::ComputePositions(CObserverDoc& observer, CSolarSystem* solarSystem) {
    ReadElements(observer);
    const double jd = observer.JulianDateTDT();
    // The Earth the solar system holds for the clock, or (when it holds another time) of the clock.
    double earth[3];
    bool earthOk;
    if (solarSystem && solarSystem->m_LastJD == observer.JulianDate()) {
        solarSystem->GetEarthPosition(earth);
        earthOk = AllFinite(earth);
    } else {
        earthOk = solarSystem && solarSystem->EarthPosition(observer, jd, earth);
    }
    const double R = earthOk ? Norm(earth) : kNaN;

    PrepareOrbits();
    for (typename Kind::Orbit& orbit : m_Orbits)
        StartNewTime(orbit);
    m_Places.clear();
    m_Directions.clear();
    m_Places.reserve(m_Elements.size());
    m_Directions.reserve(m_Elements.size());
    for (size_t i = 0; i < m_Elements.size(); ++i) {
        const ElementRecord& element = m_Elements[i];
        Place p;
        PlaceDirections direction;
        Identify(element, p);
        std::memcpy(p.name, element.name, sizeof p.name);
        p.elementIndex = static_cast<int32_t>(i);
        typename Kind::Orbit& orbit = m_Orbits[i];
        LightTimePlace lt;
        auto helio = [&orbit](double t, double position[3], double& r) {
            return OrbitPosition(orbit, t, position, r);
        };
        bool placed = earthOk && SolveLightTime(helio, jd, earth, lt);
        if (placed) {
            double* u = direction.apparent;
            ApparentDirection(observer, solarSystem, lt.geo, jd, true, u);
            FromVector(u, p.ra, p.dec);
            // A body at the Earth's own place, or any reduction gone wrong, has no direction.
            placed = std::isfinite(p.ra) && std::isfinite(p.dec);
        }
        if (!placed) {
            if (!Kind::kPlacePerElement) continue;
            Unplaced(p);
            direction = PlaceDirections{};
        } else {
            p.r = lt.r;
            p.delta = lt.firstDelta;
            p.lightTime = lt.tau;
            SetPhase(lt, R, p);
            p.elongation = Elongation(lt.r, lt.delta, R);
            p.magnitude = Magnitude(element, lt, R);
        }
        m_Places.push_back(p);
        m_Directions.push_back(direction);
    }
    return 1;
}

template <typename Kind>
void CSmallBodyCatalog<Kind>::ComputeTopocentric(CObserverDoc& observer) {
    const TopocentricFrame frame(observer);
    // The apparent directions come with the places; places from elsewhere get theirs here.
    if (m_Directions.size() != m_Places.size()) {
        m_Directions.assign(m_Places.size(), PlaceDirections{});
        for (size_t i = 0; i < m_Places.size(); ++i)
            ToVector(m_Places[i].ra, m_Places[i].dec, m_Directions[i].apparent);
    }
    for (size_t i = 0; i < m_Places.size(); ++i) {
        Place& p = m_Places[i];
        if (!std::isfinite(p.ra)) continue;
        TopocentricOfDirection(frame, m_Directions[i].apparent, p.delta, p.topoRa, p.topoDec,
                               m_Directions[i].topocentric);
    }
}

template <typename Kind>
int CSmallBodyCatalog<Kind>::CollectVisible(CObserverDoc& observer, CSolarSystem* solarSystem,
                                            const CMapProjection& projection, int sameTime) {
    if (ListCurrent) return 1;
    ListCurrent = 0;
    if (!PositionsComputed || !sameTime) {
        ComputePositions(observer, solarSystem);
        ComputeTopocentric(observer);
        PositionsComputed = 1;
    }
    CollectInField(observer, projection, m_Places, m_Directions, m_InField);
    ListCurrent = 1;
    return 1;
}

template <typename Kind>
int CSmallBodyCatalog<Kind>::FindByName(const std::string& name) const {
    for (size_t i = 0; i < m_Places.size(); ++i)
        if (::strcasecmp(m_Places[i].name, name.c_str()) == 0) return static_cast<int>(i);
    return -1;
}

template <typename Kind>
void CSmallBodyCatalog<Kind>::LoadOrbit(int index) {
    m_OrbitValid = index >= 0 && static_cast<size_t>(index) < m_Elements.size();
    m_Orbit = m_OrbitValid ? m_Elements[static_cast<size_t>(index)] : ElementRecord{};
    OrbitVectors(m_Orbit, m_Vectors);
    m_OrbitValid = m_OrbitValid && MakeOrbit(m_Orbit, m_Evaluator);
}

template <typename Kind>
bool CSmallBodyCatalog<Kind>::OrbitPlace(double jd, double position[3], double& r) {
    return m_OrbitValid && OrbitPosition(m_Evaluator, jd, position, r);
}

template <typename Kind>
bool CSmallBodyCatalog<Kind>::WorkingLightTimePlace(CObserverDoc& observer, CSolarSystem* solarSystem,
                                                    double jdTT, double earth[3], LightTimePlace& lt) {
    return EarthLightTimePlace(
        observer, solarSystem, jdTT, [this](double t, double p[3], double& r) { return OrbitPlace(t, p, r); },
        earth, lt);
}

template <typename Kind>
bool CSmallBodyCatalog<Kind>::PlaceOfDate(CObserverDoc& observer, CSolarSystem* solarSystem, double jdTT,
                                          double& ra, double& dec, int16_t& magnitude) {
    ra = dec = kNaN;
    magnitude = kNoMagnitude;
    double earth[3];
    LightTimePlace lt;
    if (!WorkingLightTimePlace(observer, solarSystem, jdTT, earth, lt)) return false;
    ApparentFromGeocentric(observer, solarSystem, lt.geo, jdTT, false, ra, dec);
    if (!std::isfinite(ra) || !std::isfinite(dec)) {
        ra = dec = kNaN;
        return false;
    }
    magnitude = Magnitude(m_Orbit, lt, Norm(earth));
    return true;
}

template <typename Kind>
int CSmallBodyCatalog<Kind>::ApparentPosition(CObserverDoc& observer, CSolarSystem* solarSystem, double jdTT,
                                              double& ra, double& dec, int16_t& magnitude, int toJ2000,
                                              int fixedHorizon) {
    if (!PlaceOfDate(observer, solarSystem, jdTT, ra, dec, magnitude)) return magnitude;
    if (fixedHorizon) CSolarSystem::FixedHorizonPlace(observer, jdTT, ra, dec);
    if (toJ2000) PrecessRADecAt(jdTT, observer, ra, dec, +1);
    return magnitude;
}

template <typename Kind>
bool CSmallBodyCatalog<Kind>::ComputeEphemeris(CObserverDoc& observer, CSolarSystem* solarSystem, int,
                                               double jdTT, int toJ2000, BodyEphemeris& rec) {
    ClearSmallBodyEphemeris(rec);
    double earth[3];
    LightTimePlace lt;
    if (!WorkingLightTimePlace(observer, solarSystem, jdTT, earth, lt)) return false;
    FillSmallBodyEphemeris(observer, solarSystem, lt, earth, jdTT, toJ2000,
                           Magnitude(m_Orbit, lt, Norm(earth)), rec);
    return true;
}

template <typename Kind>
void CSmallBodyCatalog<Kind>::RiseTransitSet(double jd, CObserverDoc& observer, CSolarSystem* solarSystem,
                                             int elementIndex, double& rise, double& set, double& transit) {
    LoadOrbit(elementIndex);
    CSolarSystem::RiseTransitSetOfPlace(
        jd, observer,
        [&](double t, double& ra, double& dec) {
            int16_t magnitude;
            return PlaceOfDate(observer, solarSystem, t, ra, dec, magnitude);
        },
        kHorizonDeg, rise, set, transit);
}

// The next local day's event, counted from this day's midnight, as for the planets.
template <typename Kind>
double CSmallBodyCatalog<Kind>::NextDayEvent(double jd, CObserverDoc& observer, CSolarSystem* solarSystem,
                                             int elementIndex, int event) {
    double events[3];  // rise, set, transit
    RiseTransitSet(jd + 1, observer, solarSystem, elementIndex, events[0], events[1], events[2]);
    return events[event] != kNoEvent ? events[event] + 24.0 : kNoEvent;
}

template <typename Kind>
void CSmallBodyCatalog<Kind>::RiseTime(double jd, CObserverDoc& observer, CSolarSystem* solarSystem,
                                       int elementIndex, double& t) {
    t = NextDayEvent(jd, observer, solarSystem, elementIndex, 0);
}

template <typename Kind>
void CSmallBodyCatalog<Kind>::SetTime(double jd, CObserverDoc& observer, CSolarSystem* solarSystem,
                                      int elementIndex, double& t) {
    t = NextDayEvent(jd, observer, solarSystem, elementIndex, 1);
}

template <typename Kind>
void CSmallBodyCatalog<Kind>::TransitTime(double jd, CObserverDoc& observer, CSolarSystem* solarSystem,
                                          int elementIndex, double& t) {
    t = NextDayEvent(jd, observer, solarSystem, elementIndex, 2);
}

template <typename Kind>
void CSmallBodyCatalog<Kind>::RiseTransitSetNow(CObserverDoc& observer, CSolarSystem* solarSystem,
                                                int elementIndex, double& rise, double& set,
                                                double& transit) {
    RiseTransitSet(observer.JulianDate(), observer, solarSystem, elementIndex, rise, set, transit);
}

template <typename Kind>
bool CSmallBodyCatalog<Kind>::FillInfo(int index, CObserverDoc& observer, CSolarSystem* solarSystem,
                                       SmallBodyInfo& info) {
    if (index < 0 || static_cast<size_t>(index) >= m_Places.size()) return false;
    const Place p = m_Places[static_cast<size_t>(index)];
    info.kind = Kind::kInfoKind;
    InfoOfKind(p, info);
    std::memcpy(info.name, p.name, sizeof info.name);
    info.ra = p.ra;
    info.dec = p.dec;
    info.magnitude = p.magnitude;
    info.topoRa = p.topoRa;
    info.topoDec = p.topoDec;
    info.elongation = p.elongation;
    info.distance = p.delta;
    info.r = p.r;
    info.constellation = std::isfinite(p.ra) ? ConstellationFromPosition(p.ra * kRadToDeg, p.dec * kRadToDeg,
                                                                         observer.JulianDateTDT())
                                             : 0;
    if (std::isfinite(p.topoRa))
        RADecToAltAz(observer, p.topoRa, p.topoDec, info.altitude, info.azimuth);
    else
        info.altitude = info.azimuth = kNaN;
    RiseTransitSetNow(observer, solarSystem, p.elementIndex, info.rise, info.set, info.transit);
    info.parallax = ParallaxArcsec(p.delta);
    return true;
}

template <typename Kind>
bool CSmallBodyCatalog<Kind>::GetItemRADec(int index, double& ra, double& dec) const {
    if (index < 0 || static_cast<size_t>(index) >= m_Places.size()) return false;
    ra = m_Places[static_cast<size_t>(index)].topoRa;
    dec = m_Places[static_cast<size_t>(index)].topoDec;
    return std::isfinite(ra) && std::isfinite(dec);
}

template class CSmallBodyCatalog<AsteroidKind>;
template class CSmallBodyCatalog<CometKind>;
