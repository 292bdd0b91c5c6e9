// The satellite passes drawn on the chart: lines through the positions of the passes the user
// chose to show, with the satellite's name, the date and time marks, and the chart's hit test for
// them. The tracks are copies of the satellite manager's plot tracks, whose points already lie on
// the chart's projection plane; the layer turns them into pixels, draws them and finds the point
// under the cursor.
#pragma once

#include "ColourTables.h"
#include "FontTables.h"

#include <cstdint>
#include <string>
#include <vector>

class CMapProjection;
class CObserverDoc;
class CSatelliteManager;
class QPainter;
struct ChartComputeContext;
struct ChartPaintContext;
struct DeviceMetrics;

struct SatellitePassPoint {
    double jd = -1.0;  // -1 for a boundary point
    double x = 0, y = 0;
    int32_t sx = 0, sy = 0;  // pixels
    int16_t pen = 0;         // 0 starts a new line
    uint8_t realPoint = 0;
};

struct SatellitePassTrack {
    std::string name;
    int32_t positionInterval = 0;
    std::vector<SatellitePassPoint> points;
};

class CSatellitePassLayer {
public:
    // ---- The chart's passes (chart/ui/ChartLayerContext.h) ----
    // The manager puts its plot tracks on the chart's plane, then the layer copies them; 1.
    int Compute(const ChartComputeContext& cx, CSatelliteManager& manager);
    void Reproject(const ChartComputeContext& cx, const CSatelliteManager& manager);
    // The marks' times in the context observer's local time.
    void Draw(const ChartPaintContext& pc) const;

    void ClearTracks();
    // One track per plot track of the manager, the mark interval from its settings, then Project.
    void Rebuild(const CSatelliteManager& manager, const CMapProjection& projection);
    // The tracks' points again from the manager's plane points, with their pixels.
    void Project(const CSatelliteManager& manager, const CMapProjection& projection);
    void Draw(QPainter& dc, CObserverDoc& observer, const ColourEntry& lines, const ColourEntry& marks,
              const ColourEntry& labels, const LogFont& font, int colourMode) const;
    bool HasTracks() const { return !m_Tracks.empty(); }
    // The UT Julian date of the computed position nearest the pixel within a tenth of an inch each
    // way, with its right ascension and declination of date and the satellite's name; -1 and an
    // empty name when there is none.
    double HitTest(const DeviceMetrics& dc, int x, int y, const CMapProjection& projection, double& ra,
                   double& dec, std::string& name) const;

    const std::vector<SatellitePassTrack>& Tracks() const { return m_Tracks; }
    int MarkInterval() const { return m_MarkInterval; }

private:
    std::vector<SatellitePassTrack> m_Tracks;
    int32_t m_LargestCount = 0;
    int32_t m_MarkInterval = 0;
};
