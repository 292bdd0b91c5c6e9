#include "CometCatalog.h"

#include "AstroHelpers.h"
#include "Constellation.h"
#include "ElementFiles.h"
#include "ObserverDoc.h"
#include "Profile.h"
#include "SmallBodyOrbit.h"
#include "SmallBodyPlace.h"
#include "SolarMath.h"
#include "SolarSystem.h"

#include <strings.h>
#include <cstring>

using namespace solar;
using namespace smallbody;

namespace {
constexpr const char* kSection = "Comets";
}

CCometCatalog::CCometCatalog() {
    SelectionInterval = GetProfileInt(kSection, "SelectionInterval", 180);
    SelectionMethod = GetProfileInt(kSection, "SelectionMethod", 1);
    LevelLow = static_cast<int16_t>(GetProfileInt(kSection, "LevelLow", 0));
    LevelHigh = static_cast<int16_t>(GetProfileInt(kSection, "LevelHigh", 4));
    Catalog = GetProfileString(kSection, "Catalog", "");
}

CCometCatalog::~CCometCatalog() {
    Clear();
}

void CCometCatalog::SaveSettings() const {
    WriteProfileInt(kSection, "SelectionInterval", SelectionInterval);
    WriteProfileInt(kSection, "SelectionMethod", SelectionMethod);
    WriteProfileInt(kSection, "LevelLow", LevelLow);
    WriteProfileInt(kSection, "LevelHigh", LevelHigh);
    WriteProfileString(kSection, "Catalog", Catalog);
}

std::string CCometCatalog::CatalogPath() const {
    return Catalog.empty() ? DefaultElementFile("comet.cat") : Catalog;
}

void CCometCatalog::ReadCatalogFile(CObserverDoc& observer) {
    const CometSelection selection{SelectionMethod, SelectionInterval, observer.JulianDateTDT()};
    ReadCometCatalog(CatalogPath(), &selection, m_Elements);
}

void CCometCatalog::Clear() {
    m_Places.clear();
    m_Directions.clear();
    m_InField.clear();
    ListCurrent = PositionsComputed = 0;
}

int CCometCatalog::ComputePositions(CObserverDoc& observer, CSolarSystem* solarSystem) {
    ReadCatalogFile(observer);
    m_Places.clear();
    m_Directions.clear();
    const double jd = observer.JulianDateTDT();
    double earth[3];
    bool earthOk;
    if (solarSystem && solarSystem->m_LastJD == observer.JulianDate()) {
        solarSystem->GetEarthPosition(earth);
        earthOk = AllFinite(earth);
    } else {
        earthOk = solarSystem && solarSystem->EarthPosition(observer, jd, earth);
    }
    if (!earthOk) return 1;
    const double R = Norm(earth);
    m_Places.reserve(m_Elements.size());
    m_Directions.reserve(m_Elements.size());
    for (size_t i = 0; i < m_Elements.size(); ++i) {
        const CometElements& element = m_Elements[i];
        OrbitPlaneVectors vectors;
        OrbitVectors(element, vectors);
        LightTimePlace lt;
        auto helio = [&](double t, double position[3], double& r) {
            double v;
            if (!CometPosition(element, t, v, r)) return false;
            PlanePosition(vectors, element.argPerihelion, v, r, position);
            return true;
        };
        // A comet whose position cannot be solved at some pass gets no place.
        if (!SolveLightTime(helio, jd, earth, lt)) continue;
        CometPlace p;
        PlaceDirections direction;
        std::memcpy(p.name, element.name, sizeof p.name);
        double* u = direction.apparent;
        ApparentDirection(observer, solarSystem, lt.geo, jd, true, u);
        FromVector(u, p.ra, p.dec);
        p.r = lt.r;
        p.delta = lt.firstDelta;
        p.lightTime = lt.tau;
        p.elongation = Elongation(lt.r, lt.delta, R);
        p.magnitude = CometMagnitude(element.absMagH, element.slopeK, lt.r, lt.delta);
        p.elementIndex = static_cast<int32_t>(i);
        m_Places.push_back(p);
        m_Directions.push_back(direction);
    }
    return 1;
}

void CCometCatalog::ComputeTopocentric(CObserverDoc& observer) {
    const TopocentricFrame frame(observer);
    // The apparent directions come with the places; places from elsewhere get theirs here.
    if (m_Directions.size() != m_Places.size()) {
        m_Directions.assign(m_Places.size(), PlaceDirections{});
        for (size_t i = 0; i < m_Places.size(); ++i)
            ToVector(m_Places[i].ra, m_Places[i].dec, m_Directions[i].apparent);
    }
    for (size_t i = 0; i < m_Places.size(); ++i) {
        CometPlace& p = m_Places[i];
        TopocentricOfDirection(frame, m_Directions[i].apparent, p.delta, p.topoRa, p.topoDec,
                               m_Directions[i].topocentric);
    }
}

int CCometCatalog::CollectVisible(CObserverDoc& observer, CSolarSystem* solarSystem,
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

int CCometCatalog::FindByName(const std::string& name) const {
    for (size_t i = 0; i < m_Places.size(); ++i)
        if (::strcasecmp(m_Places[i].name, name.c_str()) == 0) return static_cast<int>(i);
    return -1;
}

void CCometCatalog::LoadOrbit(int index) {
    m_OrbitValid = index >= 0 && static_cast<size_t>(index) < m_Elements.size();
    m_Orbit = m_OrbitValid ? m_Elements[static_cast<size_t>(index)] : CometElements{};
    OrbitVectors(m_Orbit, m_Vectors);
}

bool CCometCatalog::OrbitPlace(double jd, double position[3], double& r) const {
    double v;
    if (!m_OrbitValid || !CometPosition(m_Orbit, jd, v, r)) return false;
    PlanePosition(m_Vectors, m_Orbit.argPerihelion, v, r, position);
    return true;
}

bool CCometCatalog::PlaceOfDate(CObserverDoc& observer, CSolarSystem* solarSystem, double jdTT, double& ra,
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
    magnitude = CometMagnitude(m_Orbit.absMagH, m_Orbit.slopeK, lt.r, lt.delta);
    return true;
}

int CCometCatalog::ApparentPosition(CObserverDoc& observer, CSolarSystem* solarSystem, double jdTT,
                                    double& ra, double& dec, int16_t& magnitude, int toJ2000,
                                    int fixedHorizon) {
    if (!PlaceOfDate(observer, solarSystem, jdTT, ra, dec, magnitude)) return magnitude;
    if (fixedHorizon) CSolarSystem::FixedHorizonPlace(observer, jdTT, ra, dec);
    if (toJ2000) PrecessRADecAt(jdTT, observer, ra, dec, +1);
    return magnitude;
}

bool CCometCatalog::ComputeEphemeris(CObserverDoc& observer, CSolarSystem* solarSystem, int, double jdTT,
                                     int toJ2000, BodyEphemeris& rec) {
    ClearSmallBodyEphemeris(rec);
    double earth[3];
    LightTimePlace lt;
    if (!EarthLightTimePlace(
            observer, solarSystem, jdTT,
            [this](double t, double p[3], double& r) { return OrbitPlace(t, p, r); }, earth, lt))
        return false;
    FillSmallBodyEphemeris(observer, solarSystem, lt, earth, jdTT, toJ2000,
                           CometMagnitude(m_Orbit.absMagH, m_Orbit.slopeK, lt.r, lt.delta), rec);
    return true;
}

void CCometCatalog::RiseTransitSet(double jd, CObserverDoc& observer, CSolarSystem* solarSystem,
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

void CCometCatalog::RiseTime(double jd, CObserverDoc& observer, CSolarSystem* solarSystem, int elementIndex,
                             double& t) {
    double set, transit;
    RiseTransitSet(jd + 1, observer, solarSystem, elementIndex, t, set, transit);
    if (t != kNoEvent) t += 24.0;
}

void CCometCatalog::TransitTime(double jd, CObserverDoc& observer, CSolarSystem* solarSystem,
                                int elementIndex, double& t) {
    double rise, set;
    RiseTransitSet(jd + 1, observer, solarSystem, elementIndex, rise, set, t);
    if (t != kNoEvent) t += 24.0;
}

void CCometCatalog::SetTime(double jd, CObserverDoc& observer, CSolarSystem* solarSystem, int elementIndex,
                            double& t) {
    double rise, transit;
    RiseTransitSet(jd + 1, observer, solarSystem, elementIndex, rise, t, transit);
    if (t != kNoEvent) t += 24.0;
}

void CCometCatalog::RiseTransitSetNow(CObserverDoc& observer, CSolarSystem* solarSystem, int elementIndex,
                                      double& rise, double& set, double& transit) {
    RiseTransitSet(observer.JulianDate(), observer, solarSystem, elementIndex, rise, set, transit);
}

bool CCometCatalog::FillInfo(int index, CObserverDoc& observer, CSolarSystem* solarSystem,
                             SmallBodyInfo& info) {
    if (index < 0 || static_cast<size_t>(index) >= m_Places.size()) return false;
    const CometPlace p = m_Places[static_cast<size_t>(index)];
    info.kind = kSmallBodyKindComet;
    std::memcpy(info.name, p.name, sizeof info.name);
    info.ra = p.ra;
    info.dec = p.dec;
    info.magnitude = p.magnitude;
    info.topoRa = p.topoRa;
    info.topoDec = p.topoDec;
    info.elongation = p.elongation;
    info.distance = p.delta;
    info.r = p.r;
    info.constellation =
        ConstellationFromPosition(p.ra * kRadToDeg, p.dec * kRadToDeg, observer.JulianDateTDT());
    RADecToAltAz(observer, p.topoRa, p.topoDec, info.altitude, info.azimuth);
    RiseTransitSetNow(observer, solarSystem, p.elementIndex, info.rise, info.set, info.transit);
    info.parallax = ParallaxArcsec(p.delta);
    return true;
}

bool CCometCatalog::GetItemRADec(int index, double& ra, double& dec) const {
    if (index < 0 || static_cast<size_t>(index) >= m_Places.size()) return false;
    ra = m_Places[static_cast<size_t>(index)].topoRa;
    dec = m_Places[static_cast<size_t>(index)].topoDec;
    return true;
}
