#include "SatelliteManager.h"

#include "AstroHelpers.h"
#include "Geometry.h"
#include "MapProjection.h"
#include "Profile.h"

#include <cmath>
#include <utility>

namespace {

constexpr const char* kSection = "EarthSat";

struct SettingKey {
    const char* key;
    int32_t SatelliteSettings::*field;
};

// In the order SaveSettings writes them.
constexpr SettingKey kKeys[] = {
    {"GTDuration", &SatelliteSettings::GTDuration},
    {"GTLength", &SatelliteSettings::GTLength},
    {"GTInterval", &SatelliteSettings::GTInterval},
    {"PassDuration", &SatelliteSettings::PassDuration},
    {"PassPosInterval", &SatelliteSettings::PassPosInterval},
    {"PassVisiblePasses", &SatelliteSettings::PassVisiblePasses},
    {"PassMinAltFlag", &SatelliteSettings::PassMinAltFlag},
    {"PassMinAlt", &SatelliteSettings::PassMinAlt},
    {"PassOption", &SatelliteSettings::PassOption},
    {"PassDisplayOption", &SatelliteSettings::PassDisplayOption},
    {"PassDisplayInterval", &SatelliteSettings::PassDisplayInterval},
};

// A point further than this from the centre (cos c below it) lies on the far side of the sky,
// where the stereographic plane runs off to infinity.
constexpr double kFarSide = -0.09;

}  // namespace

CSatelliteManager::CSatelliteManager() {
    m_TleFile = GetProfileString(kSection, "TLEFile");
    for (const SettingKey& k : kKeys)
        m_Settings.*k.field = GetProfileInt(kSection, k.key, m_Settings.*k.field);
    if (!m_TleFile.empty()) ReadTleFile(m_TleFile, m_Satellites);
    m_Selection = -1;
}

void CSatelliteManager::SaveSettings() const {
    for (const SettingKey& k : kKeys)
        WriteProfileInt(kSection, k.key, m_Settings.*k.field);
}

void CSatelliteManager::SetTleFile(const std::string& path) {
    ClearPasses();
    m_TleFile = path;
    if (!m_TleFile.empty()) ReadTleFile(m_TleFile, m_Satellites);
    m_Selection = -1;
    WriteProfileString(kSection, "TLEFile", m_TleFile);
}

void CSatelliteManager::ClearPasses() {
    m_PlotTracks.clear();
    m_PlotTracks.shrink_to_fit();
    m_Passes.clear();
    m_Passes.shrink_to_fit();
}

void CSatelliteManager::TakePasses(SatellitePassList passes) {
    ClearPasses();
    m_Passes = std::move(passes);
}

std::vector<std::string> CSatelliteManager::MakePlotTracks(CObserverDoc& observer,
                                                           const CMapProjection& projection) {
    std::vector<std::string> tooLong;
    m_PlotTracks.clear();
    for (size_t h : PassHeaders(m_Passes)) {
        const SatellitePassRecord& header = m_Passes[h];
        if (!header.selected) continue;
        const size_t n = static_cast<size_t>(-static_cast<int64_t>(header.countOrState));
        const bool known =
            header.satellite >= 0 && static_cast<size_t>(header.satellite) < m_Satellites.size();
        const std::string name =
            known ? m_Satellites[static_cast<size_t>(header.satellite)].name : std::string();
        if (n > static_cast<size_t>(kMaxPlotPoints)) {
            tooLong.push_back(name);
            continue;
        }
        SatellitePlotTrack track;
        track.name = name;
        track.positionInterval = m_Settings.PassPosInterval;
        track.sky.reserve(n);
        for (size_t i = h + 1; i <= h + n; ++i) {
            SatelliteSkyPoint p;
            p.jd = m_Passes[i].time;
            p.ra = m_Passes[i].ra;
            p.dec = m_Passes[i].dec;
            PrecessRADecAt(p.jd, observer, p.ra, p.dec, 1);
            track.sky.push_back(p);
        }
        m_PlotTracks.push_back(std::move(track));
    }
    ProjectTracks(projection);
    return tooLong;
}

void CSatelliteManager::ProjectTracks(const CMapProjection& projection) {
    for (SatellitePlotTrack& track : m_PlotTracks)
        ProjectTrack(track, projection);
}

void CSatelliteManager::ProjectTrack(SatellitePlotTrack& track, const CMapProjection& projection) {
    const double a0 = projection.m_RA2000;
    const double d0 = projection.m_Dec2000;
    const double r = projection.m_CoverRadius;
    const double q = 2.0 * std::sin(r) / (1.0 + std::cos(r));
    const ClipBox box{-q, -q, q, q};
    const double sinD0 = std::sin(d0), cosD0 = std::cos(d0);
    track.plane.clear();
    double prevX = 0, prevY = 0;
    bool prevOutside = false, prevFar = false;
    for (size_t i = 0; i < track.sky.size(); ++i) {
        const SatelliteSkyPoint& s = track.sky[i];
        const double sinD = std::sin(s.dec), cosD = std::cos(s.dec);
        const double da = s.ra - a0;
        const double cosC = sinD * sinD0 + cosD * cosD0 * std::cos(da);
        const double k = 2.0 / (1.0 + cosC);
        const double x = k * cosD * std::sin(da);
        const double y = k * (cosD * std::cos(da) * sinD0 - sinD * cosD0);
        const bool far = cosC < kFarSide;
        const bool outside = far || std::fabs(x) > q || std::fabs(y) > q;
        const int16_t index = static_cast<int16_t>(i);
        SatellitePlanePoint point;
        point.skyIndex = index;
        if (i == 0) {
            point.jd = s.jd;
            point.x = x;
            point.y = y;
            point.pen = 0;
            point.realPoint = 1;
            track.plane.push_back(point);
        } else if (outside) {
            // Leaving the square: its edge ends the run. A point on the far side has no usable
            // plane position to clip toward, so the run just ends.
            if (!prevOutside && !far) {
                double x1 = prevX, y1 = prevY, x2 = x, y2 = y;
                ClipLine(x1, y1, x2, y2, box);
                point.jd = -1.0;
                point.x = x2;
                point.y = y2;
                point.pen = 1;
                point.realPoint = 0;
                track.plane.push_back(point);
            }
        } else {
            int16_t pen = 1;
            if (prevOutside) {
                pen = 0;
                if (!prevFar) {
                    double x1 = prevX, y1 = prevY, x2 = x, y2 = y;
                    ClipLine(x1, y1, x2, y2, box);
                    SatellitePlanePoint edge;
                    edge.skyIndex = index;
                    edge.jd = -1.0;
                    edge.x = x1;
                    edge.y = y1;
                    edge.pen = 0;
                    edge.realPoint = 0;
                    track.plane.push_back(edge);
                    pen = 1;
                }
            }
            point.jd = s.jd;
            point.x = x;
            point.y = y;
            point.pen = pen;
            point.realPoint = 1;
            track.plane.push_back(point);
        }
        prevX = x;
        prevY = y;
        prevOutside = outside;
        prevFar = far;
    }
}
