// The latitude/longitude grid of the world map (document part): parallels and meridians traced in
// the projection plane, with the anchors of their labels.
//
// Intervals: manual (Method 1: LatInterval and LongInterval, samples every fifth of them) or
// automatic by the view's radius R in degrees (parallels) and its longitude span T (meridians):
//   R <=  4: 1 (step 1)   <= 10: 2 (1)   <= 20: 5 (2)   <= 40: 10 (2)   <= 60: 15 (5)   else 30 (5)
//   T <=  7: 1 (step 1)   <= 15: 2 (1)   <= 30: 5 (2)   <= 50: 10 (2)   <= 100: 15 (5)  else 30 (5)
// with T = 2 asin(sin R / cos lat0), and 30 (5) for meridians when the view reaches a pole.
//
// Lines are traced outwards from the centre's parallel and meridian, each direction stopping at the
// first line with no sample inside the square [-L, L]^2. Samples on the far side of the Earth
// (cos c < -0.09) break a line. Points: code 0 move to, 1 line to (GridPoint.h); labels: kind 19
// (the longitude of a meridian, written along the parallels) and 20 (the latitude of a parallel,
// written along the meridians), value in whole degrees (longitude west positive, 0..359).
//
// Profile section "LatLongGrid": "LabelVisible" (1), "Method" (0), "LongInterval" (10),
// "LatInterval" (10); intervals brought into 1..180 (longitude) and 1..90 (latitude).
#pragma once

#include "GridPoint.h"

#include <cstdint>
#include <string>
#include <vector>

class CBinaryReader;
class CBinaryWriter;
class CWorldProjection;

inline constexpr int kLongitudeLabel = 19;
inline constexpr int kLatitudeLabel = 20;

// The text of a label: "%1d°W" for a longitude up to 180, "%1d°E" with 360 - v above; "%1d°"
// for a latitude (negative south). UTF-8.
std::string LatLongLabelText(int kind, int value);

class CLatLongGrid {
public:
    static constexpr int kMaxLatInterval = 90;
    static constexpr int kMaxLongInterval = 180;

    // Reads the profile.
    CLatLongGrid();

    // Traces the lines and labels for the view, unless computed.
    void Compute(const CWorldProjection& projection);
    void SaveSettings() const;

    // Map-file block: i16 LabelVisible (1 shown, any other value hidden), i16 Method,
    // i16 LongInterval, i16 LatInterval; the intervals are brought into their ranges on reading.
    void WriteMapFile(CBinaryWriter& file) const;
    void ReadMapFile(CBinaryReader& file);

    // The intervals and sample steps in whole degrees the view uses.
    struct Intervals {
        int latInterval = 0, latStep = 0, longInterval = 0, longStep = 0;
    };
    Intervals ChooseIntervals(const CWorldProjection& projection) const;

    std::vector<GridPlanePoint> m_Lines;
    std::vector<GridPlanePoint> m_Labels;
    bool LabelVisible = true;
    bool m_Computed = false;
    int16_t Method = 0;
    int16_t LongInterval = 10, LatInterval = 10;

private:
    // Traces one line through the samples (longitude, latitude in whole degrees); true when a
    // sample was inside the square.
    template <class Sample>
    bool Trace(int count, Sample&& sample);
    void AddLabel(int kind, int value, int lonDeg, int latDeg);

    double m_Lon0 = 0, m_SinLon0 = 0, m_CosLon0 = 1, m_SinLat0 = 0, m_CosLat0 = 1, m_Limit = 0;
};
