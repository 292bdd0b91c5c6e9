// The object menu's track commands: the path of the planet, the Sun, a comet or an asteroid under
// the menu, computed over the span the track dialog sets and handed to the track layer.
//
// The first position is at the start time of the present local day; when that lies after the
// chart's present time, the day before. Positions are apparent places referred to J2000 (with
// the altitude and azimuth of each instant kept for the chart's clock when the track follows the
// horizon); comets and asteroids come with their magnitudes, bodies with 0.
#include "Codec.h"
#include "CommandIds.h"
#include "Format.h"
#include "MapDoc.h"
#include "MapView.h"
#include "StringTable.h"

#include <cmath>

namespace {

std::string BodyDisplayName(int body) {
    return Utf8ToCp1252(LoadResString(kBodyNameStringBase + body));
}

}  // namespace

void CMapView::RegisterTrackCommands() {
    OnCommand(cmd::PopupOrbitBody, [this](int) {
        // The Moon moves too fast for a track of days; the menu offers none.
        if (PlanetHit > 0 && PlanetHit < kBodyCount)
            ComputeTrack(kTrackBody, PlanetHit, BodyDisplayName(PlanetHit));
    });
    OnCommand(cmd::PopupOrbitComet, [this](int) {
        std::string name;
        if (CometHit >= 0 && m_CometLayer.GetItemName(CometHit, name))
            ComputeTrack(kTrackComet, m_CometLayer.GetElementIndex(CometHit), name);
    });
    OnCommand(cmd::PopupOrbitAsteroid, [this](int) {
        std::string name;
        // "number name", or the name alone for an asteroid without a number.
        if (AsteroidHit >= 0 && m_AsteroidLayer.GetItemLabel(AsteroidHit, name))
            ComputeTrack(kTrackAsteroid, m_AsteroidLayer.GetElementIndex(AsteroidHit), name);
    });
    for (int id : {cmd::PopupOrbitBody, cmd::PopupOrbitComet, cmd::PopupOrbitAsteroid})
        OnUpdate(id, [this](CCmdUI& ui) { KeyText(ui); });
}

void CMapView::TrackStart(double& jdTT, double& jdLocal) {
    CObserverDoc& observer = m_Doc.m_Observer;
    int second = 0, minute = 0, hour = 0, day = 1, month = 1, year = 2000;
    observer.GetLocalTime(second, minute, hour, day, month, year);
    const double localMidnight = CObserverDoc::JulianDate(year, month, day);
    const double startDays = m_TrackLayer.StartTime / 1440.0;
    jdLocal = localMidnight + startDays;
    jdTT = localMidnight + observer.TimeDifference() + observer.DeltaT() / 86400.0 + startDays;
    // A start later today than the chart's present time is taken from the day before.
    if (jdTT > observer.JulianDateTDT()) {
        jdTT -= 1.0;
        jdLocal -= 1.0;
    }
}

void CMapView::ComputeTrack(int kind, int object, const std::string& name) {
    CMapDoc& doc = m_Doc;
    CObserverDoc& observer = doc.m_Observer;
    if (!m_TrackLayer.EditSettings(observer, kind == kTrackBody, window())) return;
    double jdTT = 0, jdLocal = 0;
    TrackStart(jdTT, jdLocal);
    const int fixedHorizon = m_TrackLayer.TrackType;
    if (kind == kTrackComet) doc.m_Comets.LoadOrbit(object);
    if (kind == kTrackAsteroid) doc.m_Asteroids.LoadOrbit(object);
    std::vector<TrackPoint> points(static_cast<size_t>(std::max(0, m_TrackLayer.Points)));
    for (size_t i = 0; i < points.size(); ++i) {
        const double jd = jdTT + static_cast<double>(i) * m_TrackLayer.Interval;
        TrackPoint& p = points[i];
        switch (kind) {
            case kTrackComet:
                doc.m_Comets.ApparentPosition(observer, &doc.m_SolarSystem, jd, p.RA, p.Dec, p.Magnitude, 1,
                                              fixedHorizon);
                break;
            case kTrackAsteroid:
                doc.m_Asteroids.ApparentPosition(observer, &doc.m_SolarSystem, jd, p.RA, p.Dec, p.Magnitude,
                                                 1, fixedHorizon);
                break;
            default:
                if (object == kBodySun)
                    doc.m_SolarSystem.SunApparentRADec(observer, jd, p.RA, p.Dec, 1, fixedHorizon);
                else
                    doc.m_SolarSystem.ApparentRADec(observer, object, jd, p.RA, p.Dec, 1, fixedHorizon);
                p.Magnitude = 0;
                break;
        }
    }
    m_TrackLayer.AddTrack(doc.m_Tracks, m_Projection, kind, name, std::move(points), jdLocal);
    Recompute(Change::Field, 0);
}
