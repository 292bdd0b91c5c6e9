// The small coastline file of the ground-track map: built from geography files written by the
// world map tests' own writer, thinned to 6480 arcseconds with every segment's last point kept,
// east positive; read to its last whole record.
#include "CbdTestWriter.h"
#include "TestEnvironment.h"
#include "Utility.h"
#include "WorldSmall.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace {

using namespace cbdtest;

class WorldSmallTest : public ::testing::Test {
protected:
    void SetUp() override { folder = MakeScratchFolder("worldsmall"); }
    std::string Write(const std::string& region, const std::vector<Segment>& segments) {
        const std::string path = folder + "/" + region + "-cil.cbd";
        WriteFile(path, MakeCbd(segments));
        files["World\\" + region + "\\cil.cbd"] = path;
        return path;
    }
    bool Build(const std::string& out) {
        return BuildWorldSmall(out, [this](const std::string& relative, std::string& full) {
            const auto it = files.find(relative);
            if (it == files.end()) return false;
            full = it->second;
            return true;
        });
    }
    std::string folder;
    std::map<std::string, std::string> files;
};

TEST_F(WorldSmallTest, ThinnedRankOneSegmentsOfEveryRegion) {
    // West of Greenwich (negative, east positive), 1000" steps: a point is written once it is more
    // than 6480" from the last written one; the last stroke always.
    Segment coast;
    coast.originLong = -36000;
    coast.originLat = 180000;
    for (int i = 0; i < 15; ++i)
        coast.strokes.push_back({1000, 0, true});
    coast.strokes.push_back({10, 10});
    Segment minor = coast;
    minor.rank = 2;
    Segment small;
    small.originLong = 500000;
    small.originLat = -100000;
    small.strokes = {{5, 5}};
    Write("Europe", {coast, minor});
    Write("SAmer", {small});
    const std::string out = folder + "/WorldSmall.dat";
    ASSERT_TRUE(Build(out));
    EXPECT_FALSE(std::filesystem::exists(out + ".part"));
    std::vector<WorldSmallPoint> points;
    ASSERT_TRUE(ReadWorldSmall(out, points));
    const std::vector<std::vector<int>> want = {
        {-36000, 180000, 0}, {-29000, 180000, 1},  {-22000, 180000, 1}, {-21000 + 0, 180000, 1},
        {-20990, 180010, 1}, {500000, -100000, 0}, {500005, -99995, 1},
    };
    // -36000 + 7000 = -29000 (7000 > 6480), -22000, then -21000 is the last long stroke's end but
    // not far enough; the segment's last point (-20990, 180010) is kept.
    std::vector<std::vector<int>> got;
    for (const WorldSmallPoint& p : points)
        got.push_back({p.longitude, p.latitude, p.pen});
    const std::vector<std::vector<int>> expected = {
        want[0], want[1], want[2], want[4], want[5], want[6],
    };
    EXPECT_EQ(got, expected);
    EXPECT_EQ(std::filesystem::file_size(out), expected.size() * kWorldSmallRecord);
}

TEST_F(WorldSmallTest, NothingBuiltWithoutGeographyAndPartialRecordsIgnored) {
    const std::string out = folder + "/WorldSmall.dat";
    files["World\\Asia\\cil.cbd"] = folder + "/missing.cbd";
    EXPECT_FALSE(Build(out));
    EXPECT_FALSE(std::filesystem::exists(out));
    // A damaged region is skipped.
    WriteFile(folder + "/bad.cbd", std::vector<uint8_t>(60, 0));
    files["World\\Asia\\cil.cbd"] = folder + "/bad.cbd";
    EXPECT_FALSE(Build(out));

    Segment s;
    s.originLong = 1;
    s.originLat = 2;
    s.strokes = {{3, 4}};
    Write("Africa", {s});
    ASSERT_TRUE(Build(out));
    std::ofstream(out, std::ios::app | std::ios::binary) << "abcdefg";  // 7 bytes of a record
    std::vector<WorldSmallPoint> points;
    ASSERT_TRUE(ReadWorldSmall(out, points));
    EXPECT_EQ(points.size(), 2u);
    EXPECT_FALSE(ReadWorldSmall(folder + "/none.dat", points));
    EXPECT_TRUE(points.empty());
}

TEST_F(WorldSmallTest, PointsOfADamagedFileFarApartAreStillWritten) {
    // A stroke that carries the longitude past the 32-bit range wraps to the far negative end, as
    // the reader sums: the two points are over 3e9" apart, whose squared distance no 64-bit
    // integer holds. They are far apart, so both are written, and the segment's last point too.
    Segment s;
    s.originLong = 2000000000;
    s.originLat = 0;
    s.strokes = {{999948288, 0, true}, {1, 1}, {1, 1}};
    Write("Asia", {s});
    const std::string out = folder + "/WorldSmall.dat";
    ASSERT_TRUE(Build(out));
    std::vector<WorldSmallPoint> points;
    ASSERT_TRUE(ReadWorldSmall(out, points));
    std::vector<std::vector<int>> got;
    for (const WorldSmallPoint& p : points)
        got.push_back({p.longitude, p.latitude, p.pen});
    const std::vector<std::vector<int>> expected = {
        {2000000000, 0, 0}, {-1295019008, 0, 1}, {-1295019006, 2, 1}};
    EXPECT_EQ(got, expected);
}

TEST_F(WorldSmallTest, BuiltInTheUserFolderFromTheDataFolder) {
    // The data root is read-only for the program: the file goes to the user's folder.
    const std::string root = MakeScratchFolder("worldsmall-root");
    std::filesystem::create_directories(root + "/World/NAmer");
    Segment s;
    s.originLong = -300000;
    s.originLat = 150000;
    s.strokes = {{8000, 0, true}, {8000, 0, true}};
    WriteFile(root + "/World/NAmer/cil.cbd", MakeCbd({s}));
    StoreDataRoot(root.c_str());
    const std::vector<WorldSmallPoint> points = LoadWorldSmall();
    EXPECT_EQ(points.size(), 3u);
    std::string user;
    GetDataFileName(kWorldSmallName, user);
    EXPECT_TRUE(std::filesystem::exists(user));
    EXPECT_FALSE(std::filesystem::exists(root + "/Data/WorldSmall.dat"));
    // Once built it is only read.
    std::filesystem::remove(root + "/World/NAmer/cil.cbd");
    EXPECT_EQ(LoadWorldSmall().size(), 3u);
    std::filesystem::remove(user);
    StoreDataRoot("");
}

}  // namespace
