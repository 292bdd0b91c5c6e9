// The small coastline file built from the data folder's generated geography (scripts/prepare-data
// builds it into build/share/corvex): in the user's folder, points in range, lines that begin
// with pen 0, thinned to 6480 arcseconds, and coastlines where the continents are.
#include "CbdFile.h"
#include "TestEnvironment.h"
#include "Utility.h"
#include "WorldSmall.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

TEST(WorldSmallData, BuiltFromTheGeneratedGeography) {
    ASSERT_TRUE(std::filesystem::exists(std::string(CORVEX_DATA_FOLDER) + "/World/Europe/cil.cbd"))
        << "run scripts/prepare-data build/share/corvex";
    StoreDataRoot(CORVEX_DATA_FOLDER);
    const std::vector<WorldSmallPoint> points = LoadWorldSmall();
    std::string user;
    GetDataFileName(kWorldSmallName, user);
    ASSERT_TRUE(std::filesystem::exists(user));
    EXPECT_EQ(std::filesystem::file_size(user), points.size() * kWorldSmallRecord);
    ASSERT_GT(points.size(), 1000u);
    EXPECT_EQ(points.front().pen, 0);
    size_t lines = 0, close = 0;
    bool europe = false, southAmerica = false, australia = false;
    for (size_t i = 0; i < points.size(); ++i) {
        const WorldSmallPoint& p = points[i];
        EXPECT_LE(std::abs(p.longitude), 180 * 3600);
        EXPECT_LE(std::abs(p.latitude), 90 * 3600);
        lines += p.pen == 0;
        // A point closer than 6480" to the one before is the last of its line.
        if (i + 1 < points.size() && p.pen == 1 && points[i + 1].pen == 1) {
            const double d = std::hypot(double(p.longitude) - points[i - 1].longitude,
                                        double(p.latitude) - points[i - 1].latitude);
            close += d <= 6480.0;
        }
        const double lon = p.longitude / 3600.0, lat = p.latitude / 3600.0;
        europe = europe || (std::fabs(lon - 0) < 3 && std::fabs(lat - 50) < 2);  // the Channel, east positive
        southAmerica = southAmerica || (std::fabs(lon + 40) < 4 && std::fabs(lat + 22) < 3);  // near Rio
        australia = australia || (std::fabs(lon - 151) < 3 && std::fabs(lat + 34) < 3);       // near Sydney
    }
    EXPECT_GT(lines, 50u);
    EXPECT_EQ(close, 0u);
    EXPECT_TRUE(europe);
    EXPECT_TRUE(southAmerica);
    EXPECT_TRUE(australia);
    std::filesystem::remove(user);
    StoreDataRoot("");
}

}  // namespace
