#include "TrackCommands.h"

#include "AsteroidCatalog.h"
#include "AsteroidLayer.h"
#include "ChartHost.h"
#include "Codec.h"
#include "CometCatalog.h"
#include "CometLayer.h"
#include "CommandIds.h"
#include "ObserverDoc.h"
#include "SolarSystem.h"
#include "StringTable.h"
#include "TrackLayer.h"
#include "TrackList.h"

#include <algorithm>
#include <vector>

namespace {

std::string BodyDisplayName(int body) {
    return Utf8ToCp1252(LoadResString(kBodyNameStringBase + body));
}

// The first instant of a track, in dynamical time and in local time for the record.
void TrackStart(CObserverDoc& observer, const CTrackLayer& layer, double& jdTT, double& jdLocal) {
    int second = 0, minute = 0, hour = 0, day = 1, month = 1, year = 2000;
    observer.GetLocalTime(second, minute, hour, day, month, year);
    const double localMidnight = CObserverDoc::JulianDate(year, month, day);
    const double startDays = layer.StartTime / 1440.0;
    jdLocal = localMidnight + startDays;
    jdTT = localMidnight + observer.TimeDifference() + observer.DeltaT() / 86400.0 + startDays;
    // A start later today than the chart's present time is taken from the day before.
    if (jdTT > observer.JulianDateTDT()) {
        jdTT -= 1.0;
        jdLocal -= 1.0;
    }
}

}  // namespace

void ComputeTrack(CChartHost& chart, const TrackCommandParts& parts, int kind, int object,
                  const std::string& name) {
    CObserverDoc& observer = chart.Observer();
    CSolarSystem& solar = chart.SolarSystem();
    CTrackLayer& layer = parts.layer;
    if (!layer.EditSettings(observer, kind == kTrackBody, chart.DialogParent())) return;
    double jdTT = 0, jdLocal = 0;
    TrackStart(observer, layer, jdTT, jdLocal);
    const int fixedHorizon = layer.TrackType;
    if (kind == kTrackComet) parts.comets.LoadOrbit(object);
    if (kind == kTrackAsteroid) parts.asteroids.LoadOrbit(object);
    std::vector<TrackPoint> points(static_cast<size_t>(std::max(0, layer.Points)));
    for (size_t i = 0; i < points.size(); ++i) {
        const double jd = jdTT + static_cast<double>(i) * layer.Interval;
        TrackPoint& p = points[i];
        switch (kind) {
            case kTrackComet:
                parts.comets.ApparentPosition(observer, &solar, jd, p.RA, p.Dec, p.Magnitude, 1,
                                              fixedHorizon);
                break;
            case kTrackAsteroid:
                parts.asteroids.ApparentPosition(observer, &solar, jd, p.RA, p.Dec, p.Magnitude, 1,
                                                 fixedHorizon);
                break;
            default:
                if (object == kBodySun)
                    solar.SunApparentRADec(observer, jd, p.RA, p.Dec, 1, fixedHorizon);
                else
                    solar.ApparentRADec(observer, object, jd, p.RA, p.Dec, 1, fixedHorizon);
                p.Magnitude = 0;
                break;
        }
    }
    layer.AddTrack(parts.tracks, chart.Projection(), kind, name, std::move(points), jdLocal);
    chart.Recompute(CChartHost::Change::Field, 0);
}

void RegisterTrackCommands(CChartHost& chart, const TrackCommandParts& parts) {
    CChartHost* host = &chart;
    AddChartCommand(chart, cmd::PopupOrbitBody, [host, parts](int) {
        // The Moon moves too fast for a track of days; the menu offers none.
        const int body = parts.planetHit;
        if (body > 0 && body < kBodyCount)
            ComputeTrack(*host, parts, kTrackBody, body, BodyDisplayName(body));
    });
    AddChartCommand(chart, cmd::PopupOrbitComet, [host, parts](int) {
        std::string name;
        const int hit = parts.cometHit;
        if (hit >= 0 && parts.cometLayer.GetItemName(hit, name))
            ComputeTrack(*host, parts, kTrackComet, parts.cometLayer.GetElementIndex(hit), name);
    });
    AddChartCommand(chart, cmd::PopupOrbitAsteroid, [host, parts](int) {
        std::string name;
        const int hit = parts.asteroidHit;
        // "number name", or the name alone for an asteroid without a number.
        if (hit >= 0 && parts.asteroidLayer.GetItemLabel(hit, name))
            ComputeTrack(*host, parts, kTrackAsteroid, parts.asteroidLayer.GetElementIndex(hit), name);
    });
}
