// The base map of the world map (document part): coastlines, country borders and state borders
// read from the .cbd files (CbdFile.h) of the five regions, and the cities of "World\Cities.txt"
// (CityList.h), projected into the plane for the current view.
//
// The files are found through the data paths: "World\<region>\<kind>" and "World\Cities.txt".
// Only what may be in the view is read: a segment is decoded when a corner or the centre of its
// box lies within the view radius of the map's centre, and its points are thinned to a spacing of
// about viewRadius / quality (ScreenQuality, or PrintQuality on a printer), the last point of a
// segment always kept so that closed coastlines stay closed. Points go into the plane clipped to
// the square [-L, L]^2 that holds the surface: a line leaving the square ends on its edge, one
// coming back starts on it.
//
// Which ranks of coastline are read follows the view level (SetLevel): rank 1 (continents, large
// islands and lakes) always, rank 2 from the fourth level on, rank 3 from the sixth; borders of all
// three ranks always. Cities of class up to the level's detail (0 to 5).
//
// Profile section "Geography": "ScreenQuality" (150), "PrintQuality" (500), each brought into
// 10..9999.
#pragma once

#include "CbdFile.h"

#include <cstdint>
#include <string>
#include <vector>

class CBinaryReader;
class CBinaryWriter;
class CWorldProjection;

enum GeographyKind : int16_t { kGeographyCoast = 0, kGeographyCountry = 1, kGeographyState = 2 };

struct GeographyPoint {
    uint16_t pen = 0;  // 0 move to, 1 line to
    int16_t kind = 0;  // GeographyKind
    double x = 0, y = 0;
};

struct CityEntry {
    double x = 0, y = 0;
    int16_t cityClass = 0;
    int16_t fourth = 0;
    std::string name;  // Windows-1252
};

class CWorldGeography {
public:
    static constexpr int kMinQuality = 10;
    static constexpr int kMaxQuality = 9999;
    static constexpr const char* kRegions[5] = {"Europe", "Asia", "Africa", "NAmer", "SAmer"};
    static constexpr const char* kKinds[3] = {"cil.cbd", "bdy.cbd", "pby.cbd"};

    // Reads the profile.
    CWorldGeography();

    // Reads and projects what lies in the view, unless computed: the .cbd files, then the cities.
    void Compute(const CWorldProjection& projection);
    void ReadCbdFiles(const CWorldProjection& projection);
    void ReadCities(const CWorldProjection& projection);
    // The coastline ranks and the city detail of a view level (0..9).
    void SetLevel(int level);
    void SaveSettings() const;

    // Map-file block: i16 ScreenQuality, i16 PrintQuality (brought into 10..9999 on reading).
    void WriteMapFile(CBinaryWriter& file) const;
    void ReadMapFile(CBinaryReader& file);

    static int16_t ClampQuality(int value);

    std::vector<GeographyPoint> m_Points;
    std::vector<CityEntry> m_Cities;
    int32_t m_DetailThresholds[5] = {1, 2, 3, 4, 5};
    int32_t m_Detail = 0;
    bool m_Computed = false;
    int32_t m_CoastRank2 = 0, m_CoastRank3 = 0;
    int16_t ScreenQuality = 150, PrintQuality = 500;

private:
    void AddPoint(double lat, double lon, int kind, bool segmentStart);
    void Append(uint16_t pen, int kind, double x, double y);

    // Cached for one computation.
    double m_Lon0 = 0, m_SinLat0 = 0, m_CosLat0 = 1, m_CosRadius = 1, m_Limit = 0;
    GeographyPoint m_LastPoint;
    bool m_FirstPoint = true;
    bool m_LastInside = false;
};
