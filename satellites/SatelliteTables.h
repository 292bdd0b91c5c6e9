// What the satellite tables, the chart's pass marks and the ground-track map compute, apart from
// drawing: table cells in the chosen units, the rows of a pass summary, the time marks and the
// small map's projection.
#pragma once

#include "GroundTrack.h"
#include "SatellitePasses.h"

#include <array>
#include <string>
#include <vector>

// The abbreviated month names of the user's locale, January first.
using MonthNames = std::array<std::string, 12>;

// Unit factors of the "EarthSat" settings SatDistance (0 km, 1 miles, 2 nautical miles) and
// SatSpeed (0 km/s, 1 km/h, 2 miles/s, 3 miles/h); values outside take km and km/s.
double DistanceFactor(int distanceUnit);
double SpeedFactor(int speedUnit);
// A speed in km/s in the chosen unit: three decimals per second, whole numbers per hour.
std::string FormatSpeed(double kmPerSecond, int speedUnit);
// "" sunlit, "PEN" penumbral, "UMB" umbral.
const char* EclipseText(int state);

// The six cells of a pass table row: local time, altitude, azimuth, range, rate, shadow.
// timeDifference is the observer's (days to add to local time for UT).
std::array<std::string, 6> PassTableCells(const SatellitePassRecord& position, double timeDifference,
                                          const MonthNames& months, int distanceUnit, int speedUnit);
// The positions a summary shows of the pass whose header is at `header`: the first, the highest
// (the first of equal maxima) when it is neither the first nor the last, and the last when the
// pass has more than one position.
std::vector<size_t> PassSummaryRows(const SatellitePassList& list, size_t header);

// The six cells of a ground-track row: local time to the minute (rounded), latitude, longitude,
// height, speed, shadow.
std::array<std::string, 6> GroundTrackCells(const GroundTrackPoint& point, double timeDifference,
                                            const MonthNames& months, int distanceUnit, int speedUnit);

// Local date "%d %b %Y" of a UT Julian date (titles).
std::string LocalDateText(double jd, double timeDifference, const MonthNames& months);

// The time marks of a pass on the chart. `jds` are the points' Julian dates, -1 for boundary
// points (which get no mark). The first mark falls at the first point's local time when its
// seconds of the day are a multiple of `interval`, else at the next later such time; each later
// point at or after the current mark time gets a mark, and the mark time moves on by `interval`
// (by whole intervals past that point when the points skipped some, as after a gap).
struct TimeMark {
    size_t index = 0;   // the point
    std::string label;  // "%02d:%02d", or "%02d:%02d:%02d" when the seconds are not 0
};
std::vector<TimeMark> PassTimeMarks(const std::vector<double>& jds, double timeDifference, int interval);

// The marks of a ground track every `interval` minutes of local time, from the first point's
// minute; after passing 24 hours the marks wait for local midnight. Labels "%02d:%02d".
std::vector<TimeMark> GroundTrackTimeMarks(const std::vector<GroundTrackPoint>& points, double timeDifference,
                                           int interval);

// The small world map: cylindrical equal-area about a central longitude (rad, east positive).
// b = longitude - centre reduced into -pi..pi; x = cx + b / pi sx, y = cy - sin(latitude) sy,
// truncated.
struct WorldMapFrame {
    int cx = 0, cy = 0, sx = 1, sy = 1;
    double centre = 0;
};
double WorldMapB(const WorldMapFrame& frame, double longitude);
void WorldMapXY(const WorldMapFrame& frame, double longitude, double latitude, int& x, int& y);
// A turn of the map by 30 degrees: direction -1 or +1, the result a multiple of 30 degrees in 0..2 pi.
double TurnWorldMap(double centre, int direction);
