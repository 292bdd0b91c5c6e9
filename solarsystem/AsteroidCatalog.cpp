#include "AsteroidCatalog.h"

#include "AstroHelpers.h"
#include "Constellation.h"
#include "ElementFiles.h"
#include "ObserverDoc.h"
#include "Profile.h"
#include "SmallBodyOrbit.h"
#include "SmallBodyPlace.h"
#include "SolarMath.h"
#include "SolarSystem.h"
#include "Utility.h"

#include <strings.h>
#include <cstring>

using namespace solar;
using namespace smallbody;

namespace {

constexpr const char* kSection = "Asteroids";

void Unplaced(AsteroidPlace& p) {
    p.ra = p.dec = p.topoRa = p.topoDec = kNaN;
    p.r = p.delta = p.lightTime = p.elongation = p.phaseAngle = kNaN;
    p.magnitude = kNoMagnitude;
}

}  // namespace

CAsteroidCatalog::CAsteroidCatalog() {
    CatalogType = GetProfileInt(kSection, "CatalogType", 0);
    SelectionMethod = GetProfileInt(kSection, "SelectionMethod", 1);
    LevelLow = static_cast<int16_t>(GetProfileInt(kSection, "LevelLow", 0));
    LevelHigh = static_cast<int16_t>(GetProfileInt(kSection, "LevelHigh", 4));
    NumberLimit = GetProfileInt(kSection, "NumberLimit", 100);
    ALow = GetProfileInt(kSection, "ALow", 0) / 100.0;
    AHigh = GetProfileInt(kSection, "AHigh", 9900) / 100.0;
    Catalog = GetProfileString(kSection, "Catalog", "");
}

CAsteroidCatalog::~CAsteroidCatalog() {
    Clear();
}

void CAsteroidCatalog::SaveSettings() const {
    WriteProfileInt(kSection, "CatalogType", CatalogType);
    WriteProfileInt(kSection, "SelectionMethod", SelectionMethod);
    WriteProfileInt(kSection, "LevelLow", LevelLow);
    WriteProfileInt(kSection, "LevelHigh", LevelHigh);
    WriteProfileInt(kSection, "NumberLimit", NumberLimit);
    WriteProfileInt(kSection, "ALow", NearestInt(ALow * 100.0));
    WriteProfileInt(kSection, "AHigh", NearestInt(AHigh * 100.0));
    WriteProfileString(kSection, "Catalog", Catalog);
}

std::string CAsteroidCatalog::OwnCatalogPath() const {
    return Catalog.empty() ? DefaultElementFile("asteroid.cat") : Catalog;
}

void CAsteroidCatalog::Load() {
    std::string path;
    switch (CatalogType) {
        case 0:
            path = OwnCatalogPath();
            break;
        case 1:
            LocateDataFile("data\\astorb.dat", path);
            break;
        case 2:
            LocateDataFile("data\\mpcorb.dat", path);
            break;
        default:
            break;
    }
    m_Elements.clear();
    const AsteroidSelection selection{SelectionMethod, NumberLimit, ALow, AHigh};
    switch (CatalogType) {
        case 0:
            ReadAsteroidCatalog(path, &selection, m_Elements);
            break;
        case 1:
            ReadAstorb(path, selection, m_Elements);
            break;
        case 2:
            ReadMpcorb(path, selection, m_Elements);
            break;
        default:
            break;
    }
}

void CAsteroidCatalog::Clear() {
    m_Places.clear();
    m_Directions.clear();
    m_InField.clear();
    ListCurrent = PositionsComputed = 0;
}

int CAsteroidCatalog::ComputePositions(CObserverDoc& observer, CSolarSystem* solarSystem) {
    Load();
    const double jd = observer.JulianDateTDT();
    // The Earth the solar system holds for the clock, or (when it holds another time) of the clock.
    double earth[3];
    bool earthOk;
    if (solarSystem && solarSystem->m_LastJD == observer.JulianDate()) {
        solarSystem->GetEarthPosition(earth);
        earthOk = AllFinite(earth);
    } else {
        CSolarSystem* ss = solarSystem;
        earthOk = ss && ss->EarthPosition(observer, jd, earth);
    }
    const double R = earthOk ? Norm(earth) : kNaN;

    // The orbits made ready for their positions are kept while the file gives the same elements:
    // each then starts Kepler's equation from its solution at the previous time, which in
    // animation is close by. Orbits of e >= 0.8 start afresh at every time.
    if (m_OrbitsOf != m_Elements) {
        m_Orbits.assign(m_Elements.size(), EllipticOrbit{});
        for (size_t i = 0; i < m_Elements.size(); ++i)
            MakeEllipticOrbit(m_Elements[i], m_Orbits[i]);
        m_OrbitsOf = m_Elements;
    }
    for (EllipticOrbit& orbit : m_Orbits)
        if (orbit.e >= 0.8) orbit.E = kNaN;
    m_Places.assign(m_Elements.size(), AsteroidPlace{});
    m_Directions.assign(m_Elements.size(), PlaceDirections{});
    for (size_t i = 0; i < m_Elements.size(); ++i) {
        AsteroidPlace& p = m_Places[i];
        const AsteroidElements& element = m_Elements[i];
        p.number = element.number;
        std::memcpy(p.name, element.name, sizeof p.name);
        p.elementIndex = static_cast<int32_t>(i);
        EllipticOrbit& orbit = m_Orbits[i];
        LightTimePlace lt;
        auto helio = [&orbit](double t, double position[3], double& r) {
            return EllipticOrbitPosition(orbit, t, position, r);
        };
        if (!earthOk || !SolveLightTime(helio, jd, earth, lt)) {
            Unplaced(p);
            continue;
        }
        double* u = m_Directions[i].apparent;
        ApparentDirection(observer, solarSystem, lt.geo, jd, true, u);
        FromVector(u, p.ra, p.dec);
        p.r = lt.r;
        p.delta = lt.firstDelta;
        p.lightTime = lt.tau;
        p.phaseAngle = PhaseAngle(lt.r, lt.delta, R);
        p.elongation = Elongation(lt.r, lt.delta, R);
        p.magnitude = AsteroidMagnitude(element.absMagH, element.slopeG, lt.r, lt.delta, p.phaseAngle);
    }
    return 1;
}

void CAsteroidCatalog::ComputeTopocentric(CObserverDoc& observer) {
    const TopocentricFrame frame(observer);
    // The apparent directions come with the places; places from elsewhere get theirs here.
    if (m_Directions.size() != m_Places.size()) {
        m_Directions.assign(m_Places.size(), PlaceDirections{});
        for (size_t i = 0; i < m_Places.size(); ++i)
            ToVector(m_Places[i].ra, m_Places[i].dec, m_Directions[i].apparent);
    }
    for (size_t i = 0; i < m_Places.size(); ++i) {
        AsteroidPlace& p = m_Places[i];
        if (!std::isfinite(p.ra)) continue;
        TopocentricOfDirection(frame, m_Directions[i].apparent, p.delta, p.topoRa, p.topoDec,
                               m_Directions[i].topocentric);
    }
}

int CAsteroidCatalog::CollectVisible(CObserverDoc& observer, CSolarSystem* solarSystem,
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

int CAsteroidCatalog::FindByName(const std::string& name) const {
    for (size_t i = 0; i < m_Places.size(); ++i)
        if (::strcasecmp(m_Places[i].name, name.c_str()) == 0) return static_cast<int>(i);
    return -1;
}

void CAsteroidCatalog::LoadOrbit(int index) {
    m_OrbitValid = index >= 0 && static_cast<size_t>(index) < m_Elements.size();
    m_Orbit = m_OrbitValid ? m_Elements[static_cast<size_t>(index)] : AsteroidElements{};
    OrbitVectors(m_Orbit, m_Vectors);
    m_OrbitValid = m_OrbitValid && MakeEllipticOrbit(m_Orbit, m_Evaluator);
}

bool CAsteroidCatalog::OrbitPlace(double jd, double position[3], double& r) {
    return m_OrbitValid && EllipticOrbitPosition(m_Evaluator, jd, position, r);
}

bool CAsteroidCatalog::PlaceOfDate(CObserverDoc& observer, CSolarSystem* solarSystem, double jdTT, double& ra,
                                   double& dec, int16_t& magnitude) {
    ra = dec = kNaN;
    magnitude = kNoMagnitude;
    double earth[3];
    LightTimePlace lt;
    if (!EarthLightTimePlace(
            observer, solarSystem, jdTT,
            [this](double t, double p[3], double& r) { return OrbitPlace(t, p, r); }, earth, lt))
        return false;
    ApparentFromGeocentric(observer, solarSystem, lt.geo, jdTT, false, ra, dec);
    const double beta = PhaseAngle(lt.r, lt.delta, Norm(earth));
    magnitude = AsteroidMagnitude(m_Orbit.absMagH, m_Orbit.slopeG, lt.r, lt.delta, beta);
    return true;
}

int CAsteroidCatalog::ApparentPosition(CObserverDoc& observer, CSolarSystem* solarSystem, double jdTT,
                                       double& ra, double& dec, int16_t& magnitude, int toJ2000,
                                       int fixedHorizon) {
    if (!PlaceOfDate(observer, solarSystem, jdTT, ra, dec, magnitude)) return magnitude;
    if (fixedHorizon) CSolarSystem::FixedHorizonPlace(observer, jdTT, ra, dec);
    if (toJ2000) PrecessRADecAt(jdTT, observer, ra, dec, +1);
    return magnitude;
}

bool CAsteroidCatalog::ComputeEphemeris(CObserverDoc& observer, CSolarSystem* solarSystem, int, double jdTT,
                                        int toJ2000, BodyEphemeris& rec) {
    ClearSmallBodyEphemeris(rec);
    double earth[3];
    LightTimePlace lt;
    if (!EarthLightTimePlace(
            observer, solarSystem, jdTT,
            [this](double t, double p[3], double& r) { return OrbitPlace(t, p, r); }, earth, lt))
        return false;
    FillSmallBodyEphemeris(observer, solarSystem, lt, earth, jdTT, toJ2000,
                           AsteroidMagnitude(m_Orbit.absMagH, m_Orbit.slopeG, lt.r, lt.delta,
                                             PhaseAngle(lt.r, lt.delta, Norm(earth))),
                           rec);
    return true;
}

void CAsteroidCatalog::RiseTransitSet(double jd, CObserverDoc& observer, CSolarSystem* solarSystem,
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
void CAsteroidCatalog::RiseTime(double jd, CObserverDoc& observer, CSolarSystem* solarSystem,
                                int elementIndex, double& t) {
    double set, transit;
    RiseTransitSet(jd + 1, observer, solarSystem, elementIndex, t, set, transit);
    if (t != kNoEvent) t += 24.0;
}

void CAsteroidCatalog::TransitTime(double jd, CObserverDoc& observer, CSolarSystem* solarSystem,
                                   int elementIndex, double& t) {
    double rise, set;
    RiseTransitSet(jd + 1, observer, solarSystem, elementIndex, rise, set, t);
    if (t != kNoEvent) t += 24.0;
}

void CAsteroidCatalog::SetTime(double jd, CObserverDoc& observer, CSolarSystem* solarSystem, int elementIndex,
                               double& t) {
    double rise, transit;
    RiseTransitSet(jd + 1, observer, solarSystem, elementIndex, rise, t, transit);
    if (t != kNoEvent) t += 24.0;
}

void CAsteroidCatalog::RiseTransitSetNow(CObserverDoc& observer, CSolarSystem* solarSystem, int elementIndex,
                                         double& rise, double& set, double& transit) {
    RiseTransitSet(observer.JulianDate(), observer, solarSystem, elementIndex, rise, set, transit);
}

bool CAsteroidCatalog::FillInfo(int index, CObserverDoc& observer, CSolarSystem* solarSystem,
                                SmallBodyInfo& info) {
    if (index < 0 || static_cast<size_t>(index) >= m_Places.size()) return false;
    const AsteroidPlace p = m_Places[static_cast<size_t>(index)];
    info.kind = kSmallBodyKindAsteroid;
    info.number = p.number;
    std::memcpy(info.name, p.name, sizeof info.name);
    info.ra = p.ra;
    info.dec = p.dec;
    info.magnitude = p.magnitude;
    info.topoRa = p.topoRa;
    info.topoDec = p.topoDec;
    info.phaseAngle = p.phaseAngle;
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

bool CAsteroidCatalog::GetItemRADec(int index, double& ra, double& dec) const {
    if (index < 0 || static_cast<size_t>(index) >= m_Places.size()) return false;
    ra = m_Places[static_cast<size_t>(index)].topoRa;
    dec = m_Places[static_cast<size_t>(index)].topoDec;
    return std::isfinite(ra) && std::isfinite(dec);
}
