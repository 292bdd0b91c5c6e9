// The artificial satellites of a chart: the two-line element file in use, the chosen satellites
// and their predicted passes. The chart's satellite commands and the pass predictions belong to
// the satellite subsystem; so far the manager keeps the element file's name and holds no
// satellites and no passes.
#pragma once

#include <string>

class CMapProjection;

class CSatelliteManager {
public:
    CSatelliteManager();

    // Frees every satellite's pass points and empties the satellite and pass lists.
    void ClearPasses() { m_Selection = -1; }
    void GroundTrackCommand() {}
    // True when passes were produced.
    bool PassPredictionCommand() { return false; }
    // True when passes are to be shown on the chart.
    bool ShowPassesOnChart() { return false; }
    void ProjectOrbits(const CMapProjection& projection) {}
    void SaveSettings() const;
    // Takes a new element file: clears the satellites and their passes, reads the file when the name
    // is not empty, resets the selection and writes "EarthSat" "TLEFile".
    void SetTleFile(const std::string& path);

    const std::string& TleFile() const { return m_TleFile; }
    int PassCount() const { return 0; }
    int SatelliteCount() const { return 0; }
    int Selection() const { return m_Selection; }

private:
    std::string m_TleFile;
    int m_Selection = -1;
};
