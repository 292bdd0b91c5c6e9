// The artificial satellites of a chart document: the satellites of the chosen TLE file, the
// selected satellite, the settings of the profile section "EarthSat", the passes of the last pass
// prediction and, from the passes the user chose to show, the plot tracks that the chart draws.
// The dialogs that the satellite commands open live in the window library; the manager keeps what
// they hand back.
#pragma once

#include "SatelliteElements.h"
#include "SatellitePasses.h"

#include <cstdint>
#include <string>
#include <vector>

class CMapProjection;
class CObserverDoc;

// One position of a shown pass on the sky: UT Julian date, J2000 right ascension and declination.
struct SatelliteSkyPoint {
    double jd = 0;
    double ra = 0;
    double dec = 0;
};

// One point of a plot track on the chart's projection plane.
struct SatellitePlanePoint {
    double jd = -1.0;  // -1 for a boundary point made by clipping
    double x = 0;
    double y = 0;
    int16_t pen = 0;        // 0 starts a new line, 1 continues
    int16_t skyIndex = 0;   // index of the sky point
    uint8_t realPoint = 0;  // 1 a computed position, 0 a boundary point
};

struct SatellitePlotTrack {
    std::string name;
    int32_t positionInterval = 0;  // seconds
    std::vector<SatelliteSkyPoint> sky;
    std::vector<SatellitePlanePoint> plane;
};

// A displayed pass may have at most this many positions.
inline constexpr int kMaxPlotPoints = 2000;
inline constexpr const char* kPassTooManyPoints =
    "The pass of %s has too many points to be displayed.\nIf this is a geostationary satellite, repeat the "
    "pass\nprediction, setting the display interval to 300 seconds\nor more, and the prediction period to 1 "
    "day.";

// The eleven settings of "EarthSat" besides the file name.
struct SatelliteSettings {
    int32_t GTDuration = 0;  // 0 one revolution, 1 GTLength minutes
    int32_t GTLength = 90;
    int32_t GTInterval = 1;
    int32_t PassDuration = 10;  // days
    int32_t PassOption = 0;     // 0 the selected satellite, 1 all for 24 hours
    int32_t PassPosInterval = 15;
    int32_t PassVisiblePasses = 1;
    int32_t PassMinAltFlag = 1;
    int32_t PassMinAlt = 10;
    int32_t PassDisplayOption = 0;  // pass table: 0 summary, 1 all positions
    int32_t PassDisplayInterval = 60;
};

class CSatelliteManager {
public:
    // Reads the profile and, when "TLEFile" names one, the TLE file; no selection.
    CSatelliteManager();

    // Writes the eleven settings (every key but "TLEFile").
    void SaveSettings() const;
    // Clears the passes, takes the path, reads the file when the path is not empty, no selection,
    // writes "TLEFile". A file that cannot be read leaves the satellites as they were.
    void SetTleFile(const std::string& path);
    // Empties the plot tracks and the computed passes; the satellites stay.
    void ClearPasses();
    bool HasPasses() const { return !m_Passes.empty(); }

    // Takes the passes of a confirmed pass prediction (clears the old ones first).
    void TakePasses(SatellitePassList passes);
    // Empties the plot tracks (before the display dialog opens).
    void ClearPlotTracks() { m_PlotTracks.clear(); }
    // Makes the plot tracks of the selected passes, each position precessed from date to J2000,
    // then projects them. Returns the names of the passes left out for having more than
    // kMaxPlotPoints positions, one per pass, in list order.
    std::vector<std::string> MakePlotTracks(CObserverDoc& observer, const CMapProjection& projection);

    void ProjectTracks(const CMapProjection& projection);
    // The chart's stereographic transform about the J2000 centre, clipped to the square of the
    // covering radius: runs of plane points, a boundary point where a run leaves or enters the
    // square. A point outside only by the far-side test (cos c < -0.09) gets no boundary point; the
    // next visible point starts a new run.
    static void ProjectTrack(SatellitePlotTrack& track, const CMapProjection& projection);

    const std::string& TleFile() const { return m_TleFile; }
    int PassCount() const { return static_cast<int>(PassHeaders(m_Passes).size()); }
    int SatelliteCount() const { return static_cast<int>(m_Satellites.size()); }
    int Selection() const { return m_Selection; }

    std::vector<SatellitePlotTrack> m_PlotTracks;
    SatellitePassList m_Passes;
    std::vector<SatelliteElements> m_Satellites;
    std::string m_TleFile;
    SatelliteSettings m_Settings;
    int32_t m_Selection = -1;
};
