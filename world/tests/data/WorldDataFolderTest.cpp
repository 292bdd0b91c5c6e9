// The world map's geography as scripts/prepare-data writes it (build/share/corvex/World), read
// through the program's reader, against an independent source: Natural Earth's 1:10m coastline
// (npm world-atlas, decoded into the reference folder by data/world/make_world_data.py). Without
// the folder the tests fail, naming the command that makes it.
#include "CbdFile.h"
#include "CityList.h"
#include "TestAngles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kEarthKm = 6371.0;
// These names serve both as folder names under World and as the keys that start each line of the
// sea-coast reference list, so the spelling has to match both.
const char* const kRegions[] = {"Europe", "Asia", "Africa", "NAmer", "SAmer"};

std::string Folder() {
    return CORVEX_DATA_FOLDER;
}

// A fatal assertion in a helper leaves only the helper: the calling test carries on to its own
// checks after this message.
void RequireFolder() {
    ASSERT_TRUE(std::filesystem::exists(Folder() + "/World/Cities.txt"))
        << "The data folder has no world map: run scripts/prepare-data " << Folder();
}

// Natural Earth's coastline: segments between consecutive points, kept in 1-degree cells.
class Coastline {
public:
    // Each line holds a longitude and a latitude, and a blank line ends a polyline, so that its
    // last point is not joined to the first of the next. A file that cannot be opened gives no
    // segments, which the caller notices through Size().
    explicit Coastline(const std::string& path) {
        std::ifstream in(path);
        std::string line;
        bool open = false;
        double lon0 = 0, lat0 = 0;
        while (std::getline(in, line)) {
            if (line.empty()) {
                open = false;
                continue;
            }
            std::istringstream s(line);
            double lon = 0, lat = 0;
            s >> lon >> lat;
            // A jump of 180 degrees or more is a line passing the date line. Joining 179.9 to
            // -179.9 would make Add fill every column in between, so the link is dropped, but the
            // new point still starts the next segment.
            if (open && std::fabs(lon - lon0) < 180.0) Add(lon0, lat0, lon, lat);
            lon0 = lon, lat0 = lat, open = true;
        }
    }
    size_t Size() const { return m_Count; }

    // The distance in km from a place (degrees, east positive) to the nearest segment in the 3 x 3
    // cells around it; a large value when there is none.
    double DistanceKm(double lon, double lat) const {
        double best = 1e9;
        const int ci = Cell(lon), cj = Cell(lat + 90.0);
        for (int di = -1; di <= 1; ++di)
            for (int dj = -1; dj <= 1; ++dj) {
                // The column wraps round the globe: longitude -179.5 lies in cell -180, and its
                // western neighbour -181 becomes 179, where the points at 179.x are stored. Even
                // at 80 degrees of latitude a column is about 19 km wide, so the 10 km limit
                // tested below stays within the neighbouring cells.
                auto it = m_Cells.find(Key((ci + di + 360) % 360, cj + dj));
                if (it == m_Cells.end()) continue;
                for (const Segment& g : it->second)
                    best = std::min(best, SegmentKm(lon, lat, g));
            }
        return best;
    }

private:
    struct Segment {
        double lon1, lat1, lon2, lat2;
    };
    static int Cell(double v) { return static_cast<int>(std::floor(v)); }
    // The row is at most 180, well below 1000, so two cells cannot share a key: longitude -179.5
    // and latitude 51.2 give column 180, row 141 and key 180141.
    static long Key(int i, int j) { return static_cast<long>(i) * 1000 + j; }
    // The segment goes into every cell its bounding box touches, so that a long one is also found
    // from near its middle. The copies do no harm, as the search takes a minimum, and the count
    // rises once per segment.
    void Add(double lon1, double lat1, double lon2, double lat2) {
        const Segment g{lon1, lat1, lon2, lat2};
        for (int i = Cell(std::min(lon1, lon2)); i <= Cell(std::max(lon1, lon2)); ++i)
            for (int j = Cell(std::min(lat1, lat2) + 90.0); j <= Cell(std::max(lat1, lat2) + 90.0); ++j)
                m_Cells[Key((i + 360) % 360, j)].push_back(g);
        ++m_Count;
    }
    // On the local plane of the point (longitudes scaled by the cosine of its latitude).
    static double SegmentKm(double lon, double lat, const Segment& g) {
        const double k = std::cos(lat * kDeg);
        // Keeps a longitude difference within 180 degrees either way, so that 179.9 and -179.9 are
        // 0.2 degrees apart.
        auto dl = [](double a) { return std::remainder(a, 360.0); };
        const double ax = dl(g.lon1 - lon) * k, ay = g.lat1 - lat;
        const double bx = dl(g.lon2 - lon) * k, by = g.lat2 - lat;
        const double vx = bx - ax, vy = by - ay;
        const double len2 = vx * vx + vy * vy;
        // The place is the origin, and t is the foot of the perpendicular along the segment: from
        // (-1, 1) to (3, 1), t is 4 / 16 = 0.25, the foot (0, 1) and the distance one degree,
        // about 111 km. The clamp keeps the foot between the ends, and a segment of no length uses
        // its first point instead of dividing by zero.
        double t = len2 > 0 ? -(ax * vx + ay * vy) / len2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        const double x = ax + t * vx, y = ay + t * vy;
        return std::sqrt(x * x + y * y) * kDeg * kEarthKm;
    }
    std::map<long, std::vector<Segment>> m_Cells;
    size_t m_Count = 0;
};

TEST(WorldDataFolderTest, SeaCoastsAgreeWithNaturalEarth) {
    RequireFolder();
    const Coastline coast(std::string(CORVEX_REFERENCE_FOLDER) + "/world-atlas-land-10m.txt");
    ASSERT_GT(coast.Size(), 300000u);
    std::map<std::string, std::vector<size_t>> seaCoast;
    {
        std::ifstream in(std::string(CORVEX_REFERENCE_FOLDER) + "/world-sea-coast-segments.txt");
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream s(line);
            std::string region;
            s >> region;
            size_t i = 0;
            while (s >> i)
                seaCoast[region].push_back(i);
        }
    }
    size_t sampled = 0, near = 0;
    std::vector<CbdPoint> points;
    for (const char* region : kRegions) {
        CCbdFile file;
        ASSERT_TRUE(file.Open(Folder() + "/World/" + region + "/cil.cbd")) << region;
        ASSERT_FALSE(seaCoast[region].empty()) << region;
        // Every seventh listed segment is sampled, by its middle point, in each region.
        for (size_t n = 0; n < seaCoast[region].size(); n += 7) {
            const size_t index = seaCoast[region][n];
            ASSERT_LT(index, file.Dictionary().size());
            ASSERT_EQ(file.Dictionary()[index].rank, 1);
            file.ReadSegment(index, points);
            const CbdPoint& p = points[points.size() / 2];
            // The file's coordinates are in arc seconds, 3600 to the degree.
            const double lon = p.x / 3600.0, lat = p.y / 3600.0;
            // Antarctica's ice front is drawn differently by the two sources.
            if (lat < -60.0) continue;
            ++sampled;
            if (coast.DistanceKm(lon, lat) <= 10.0) ++near;
        }
    }
    // Stops before the division when too few points were sampled, so that the share cannot rest on
    // a handful of points or on 0 / 0.
    ASSERT_GT(sampled, 3000u);
    const double share = static_cast<double>(near) / static_cast<double>(sampled);
    std::printf("%zu of %zu sampled rank-1 sea-coast points (%.2f %%) within 10 km of Natural Earth\n", near,
                sampled, 100.0 * share);
    EXPECT_GE(share, 0.99);
}

TEST(WorldDataFolderTest, EverySegmentDecodesInsideItsBoxAndNoneCrossesTheDateLine) {
    RequireFolder();
    std::vector<CbdPoint> points;
    size_t segments = 0;
    for (const char* region : kRegions)
        for (const char* kind : {"cil", "bdy", "pby"}) {
            CCbdFile file;
            ASSERT_TRUE(file.Open(Folder() + "/World/" + region + "/" + kind + ".cbd")) << region << kind;
            for (size_t i = 0; i < file.Dictionary().size(); ++i) {
                const CbdSegmentEntry& e = file.Dictionary()[i];
                ASSERT_GE(e.rank, 1);
                ASSERT_LE(e.rank, 3);
                file.ReadSegment(i, points);
                ASSERT_GE(points.size(), 2u);
                for (const CbdPoint& p : points) {
                    ASSERT_TRUE(p.x >= e.minLong && p.x <= e.maxLong && p.y >= e.minLat && p.y <= e.maxLat)
                        << region << "/" << kind << " segment " << i;
                    // 648000 arc seconds are 180 degrees: a segment running on to 180.1 degrees
                    // (648360) fails here.
                    ASSERT_LE(std::abs(p.x), 648000);
                }
                // A box of at most a quarter degree each way, unless one step alone is longer.
                if (points.size() > 2) {
                    ASSERT_LE(e.maxLong - e.minLong, 900);
                    ASSERT_LE(e.maxLat - e.minLat, 900);
                }
                ++segments;
            }
        }
    // Guards against a pass over nearly empty files, where the loops above would check little.
    EXPECT_GT(segments, 80000u);
}

TEST(WorldDataFolderTest, CitiesParseWithTheirClasses) {
    RequireFolder();
    const std::vector<CityRecord>& cities = LoadCityFile(Folder() + "/World/Cities.txt");
    ASSERT_GT(cities.size(), 20000u);
    int capitals = 0;
    bool london = false, tokyo = false;
    for (const CityRecord& c : cities) {
        ASSERT_GE(c.cityClass, 0);
        ASSERT_LE(c.cityClass, 5);
        capitals += c.cityClass == 0;
        // Other places are called London too, so the class is needed to pick the capital; its
        // longitude has the opposite sign to the one Coastline uses.
        if (c.name == "London" && c.cityClass == 0) {
            london = true;
            EXPECT_NEAR(c.latitude, 51.51, 0.05);
            EXPECT_NEAR(c.longitude, 0.13, 0.05) << "west positive";
        }
        if (c.name == "Tokyo") {
            tokyo = true;
            EXPECT_NEAR(c.longitude, -139.7, 0.1) << "east negative";
        }
    }
    EXPECT_TRUE(london);
    EXPECT_TRUE(tokyo);
    EXPECT_GT(capitals, 150);
}

}  // namespace
