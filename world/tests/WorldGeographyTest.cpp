// The geography files and the geography layer's document part, on files made by the tests' own
// writer (CbdTestWriter.h): stroke forms, damaged files, ranks by view level, the box across the
// 180th meridian, the point thinning, the clipping at the square, and the city list.
#include "CbdFile.h"
#include "CbdTestWriter.h"
#include "CityList.h"
#include "TestAngles.h"
#include "TestEnvironment.h"
#include "Utility.h"
#include "WorldGeography.h"
#include "WorldProjection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

using namespace cbdtest;
constexpr int32_t kDegArcsec = 3600;

std::vector<CbdPoint> PointsOf(const Segment& s) {
    std::vector<CbdPoint> points{{s.originLong, s.originLat}};
    for (const Stroke& k : s.strokes)
        points.push_back({points.back().x + k.dx, points.back().y + k.dy});
    return points;
}

class GeographyFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = MakeScratchFolder("geography");
        StoreDataRoot(folder.c_str());
    }
    std::string Write(const std::string& region, const std::string& kind, const std::vector<uint8_t>& bytes) {
        std::filesystem::create_directories(folder + "/World/" + region);
        const std::string path = folder + "/World/" + region + "/" + kind;
        WriteFile(path, bytes);
        return path;
    }
    static CWorldProjection View(double latDeg, double lonWestDeg, double halfField, int size = 600) {
        CWorldProjection p;
        p.m_CentreLat = latDeg * kDeg;
        p.m_CentreLong = lonWestDeg * kDeg;
        p.m_HalfField = halfField;
        DeviceMetrics dc;
        const DeviceRect r{0, 0, size, size};
        p.SetupDevice(dc, r, r, 0);
        return p;
    }
    std::string folder;
};

TEST_F(GeographyFilesTest, StrokesOfBothFormsAndSigns) {
    Segment s;
    s.originLong = -10 * kDegArcsec;
    s.originLat = 45 * kDegArcsec;
    const Stroke strokes[] = {
        {0, 0},     {63, 127},     {-64, -128},      {-1, 1},         {1, -1},       {64, 0},
        {0, 128},   {-65, -129},   {32767, -32768},  {-32768, 32767}, {5, -5, true}, {-5, 5, true},
        {40, -100}, {-3, 0, true}, {216000, -32768}, {0, -1},
    };
    s.strokes.assign(std::begin(strokes), std::end(strokes));
    const std::string path = Write("Europe", "cil.cbd", MakeCbd({s}));
    CCbdFile file;
    ASSERT_TRUE(file.Open(path));
    ASSERT_EQ(file.Dictionary().size(), 1u);
    std::vector<CbdPoint> points;
    file.ReadSegment(0, points);
    const std::vector<CbdPoint> expected = PointsOf(s);
    ASSERT_EQ(points.size(), expected.size());
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].x, expected[i].x) << "point " << i;
        EXPECT_EQ(points[i].y, expected[i].y) << "point " << i;
    }
    // A short word and a long one, decoded on their own.
    int32_t dx = 0, dy = 0;
    const uint8_t shortNegative[] = {0x80, 0xC0 | 0x3F};  // dx -1, dy -128
    EXPECT_EQ(DecodeCbdStroke(shortNegative, 2, dx, dy), 2u);
    EXPECT_EQ(dx, -1);
    EXPECT_EQ(dy, -128);
    const uint8_t longStroke[] = {0xFF, 0xBF, 0xFB, 0xFF, 0x00, 0x00, 0x07, 0x00};  // -5, 7
    EXPECT_EQ(DecodeCbdStroke(longStroke, 8, dx, dy), 8u);
    EXPECT_EQ(dx, -5);
    EXPECT_EQ(dy, 7);
    EXPECT_EQ(DecodeCbdStroke(longStroke, 7, dx, dy), 0u) << "a long stroke cut short";
}

TEST_F(GeographyFilesTest, DamagedFiles) {
    Segment s;
    s.originLat = 10 * kDegArcsec;
    for (int i = 0; i < 20; ++i)
        s.strokes.push_back({i % 2 ? 40 : -30, 60, i % 5 == 0});
    const std::vector<uint8_t> good = MakeCbd({s, s});
    const std::vector<CbdPoint> all = PointsOf(s);
    CCbdFile file;

    auto patch32 = [](std::vector<uint8_t> b, size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
        return b;
    };
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } refused[] = {
        {"wrong magic", patch32(good, 0, 0x20770003)},
        {"dictionary past the end", patch32(good, 4, static_cast<int32_t>(good.size()) - 10)},
        {"negative count", patch32(good, 8, -1)},
        {"count beyond the dictionary", patch32(good, 8, 3)},
        {"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
        {"empty", {}},
    };
    for (const auto& r : refused) {
        EXPECT_FALSE(file.Open(Write("Asia", "bdy.cbd", r.bytes))) << r.what;
        EXPECT_FALSE(file.IsOpen());
    }
    EXPECT_FALSE(file.Open(folder + "/none.cbd"));

    // The second segment cut in the middle of its strokes: it ends with what is there.
    const size_t secondStart = 40 + 56 + (good.size() - 40 - 56) / 2;
    std::vector<uint8_t> cut(good.begin(), good.end() - 9);
    ASSERT_TRUE(file.Open(Write("Asia", "bdy.cbd", cut)));
    std::vector<CbdPoint> points;
    file.ReadSegment(0, points);
    EXPECT_EQ(points.size(), all.size());
    file.ReadSegment(1, points);
    ASSERT_GE(points.size(), 1u);
    EXPECT_LT(points.size(), all.size());
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ(points[i].y, all[i].y);
    // An offset outside the file gives nothing; an entry whose stroke size is smaller than its
    // strokes stops at that size.
    std::vector<uint8_t> offsets = patch32(good, 40 + 20, static_cast<int32_t>(good.size()) + 100);
    offsets = patch32(offsets, 40 + 28 + 20, static_cast<int32_t>(secondStart));
    offsets[40 + 28 + 24] = 4;  // 4 bytes of stroke data
    offsets[40 + 28 + 25] = 0;
    ASSERT_TRUE(file.Open(Write("Asia", "bdy.cbd", offsets)));
    file.ReadSegment(0, points);
    EXPECT_TRUE(points.empty());
    file.ReadSegment(1, points);
    EXPECT_LE(points.size(), 3u);
    file.ReadSegment(7, points);
    EXPECT_TRUE(points.empty());
}

// A small closed ring around (latDeg, lonEastDeg) with the given rank.
Segment Ring(double latDeg, double lonEastDeg, int16_t rank) {
    Segment s;
    s.rank = rank;
    s.originLong = static_cast<int32_t>(lonEastDeg * kDegArcsec);
    s.originLat = static_cast<int32_t>(latDeg * kDegArcsec);
    for (const auto& [dx, dy] : {std::pair{600, 0}, {0, 600}, {-600, 0}, {0, -600}})
        s.strokes.push_back({dx, dy});
    return s;
}

int CountKind(const CWorldGeography& g, int kind) {
    int n = 0;
    for (const GeographyPoint& p : g.m_Points)
        n += p.kind == kind;
    return n;
}

// A file kept open for the run is the file as it is now: the same one while the file stands still,
// read again after it changed (also within the file system's clock tick, same size), gone with it.
TEST_F(GeographyFilesTest, SharedFileFollowsTheFileOnDisk) {
    auto segment = [](int32_t latDeg) {
        Segment s;
        s.originLat = latDeg * kDegArcsec;
        s.strokes = {{60, 60}, {-30, 90}};
        return s;
    };
    auto firstLat = [](const std::shared_ptr<const CCbdFile>& file) {
        std::vector<CbdPoint> points;
        if (file) file->ReadSegment(0, points);
        return points.empty() ? -1 : points[0].y / kDegArcsec;
    };
    auto age = [](const std::string& path, int hours) {
        std::filesystem::last_write_time(
            path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(hours));
    };
    const std::string path = Write("Africa", "cil.cbd", MakeCbd({segment(10)}));
    age(path, 5);
    const auto first = CCbdFile::Shared(path);
    EXPECT_EQ(firstLat(first), 10);
    EXPECT_EQ(CCbdFile::Shared(path), first) << "an unchanged file is not opened again";

    // Rewritten with the same size: the new content, at once and again a moment later.
    WriteFile(path, MakeCbd({segment(20)}));
    EXPECT_EQ(firstLat(CCbdFile::Shared(path)), 20);
    WriteFile(path, MakeCbd({segment(30)}));
    EXPECT_EQ(firstLat(CCbdFile::Shared(path)), 30) << "rewritten within the clock's tick";
    age(path, 4);
    EXPECT_EQ(firstLat(CCbdFile::Shared(path)), 30);

    WriteFile(path, {1, 2, 3});
    EXPECT_EQ(CCbdFile::Shared(path), nullptr) << "damaged";
    std::filesystem::remove(path);
    EXPECT_EQ(CCbdFile::Shared(path), nullptr) << "removed";
}

TEST_F(GeographyFilesTest, RanksFollowTheViewLevel) {
    Write("Europe", "cil.cbd", MakeCbd({Ring(50, 5, 1), Ring(50.5, 5, 2), Ring(51, 5, 3), Ring(51.5, 5, 4)}));
    Write("Europe", "bdy.cbd", MakeCbd({Ring(50, 6, 3)}));
    Write("Africa", "pby.cbd", MakeCbd({Ring(50, 4, 2)}));
    const CWorldProjection view = View(50.5, -5, 5);
    const struct {
        int level;
        int coastRings;  // rings of 5 points each
    } cases[] = {{0, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {9, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        CWorldGeography g;
        g.SetLevel(c.level);
        g.Compute(view);
        EXPECT_EQ(CountKind(g, kGeographyCoast), 5 * c.coastRings) << "rank 4 is never read";
        EXPECT_EQ(CountKind(g, kGeographyCountry), 5) << "borders of every rank";
        EXPECT_EQ(CountKind(g, kGeographyState), 5);
    }
    // Nothing is read for a view elsewhere.
    CWorldGeography far;
    far.SetLevel(9);
    far.Compute(View(-40, 100, 5));
    EXPECT_TRUE(far.m_Points.empty());
}

TEST_F(GeographyFilesTest, BoxAcrossTheAntimeridianIsTestedAtItsTrueCentre) {
    // A segment along the equator from 179.5 E on across the meridian to 179.5 W (180.5 E), its
    // box given as such a box is written: from -179.5 (minLong) to 179.5 (maxLong).
    Segment s;
    s.originLong = static_cast<int32_t>(179.5 * kDegArcsec);
    s.strokes = {{1800, 0, true}, {1800, 0}};
    s.boxGiven = true;
    s.maxLat = 100, s.minLat = -100;
    s.maxLong = static_cast<int32_t>(179.5 * kDegArcsec);
    s.minLong = static_cast<int32_t>(-179.5 * kDegArcsec);
    Write("Asia", "cil.cbd", MakeCbd({s}));
    // A view on the meridian, too small to hold the box's corners.
    const CWorldProjection view = View(0, 180, 0.2);
    ASSERT_LT(view.m_ViewRadius, 0.5 * kDeg);
    CWorldGeography g;
    g.SetLevel(9);
    g.Compute(view);
    EXPECT_FALSE(g.m_Points.empty());
}

TEST_F(GeographyFilesTest, ThinningKeepsTheLastPointAndLinesEndOnTheSquare) {
    // A ring of 360 one-degree steps around the centre: thinned hard, it still closes.
    Segment ring;
    ring.originLong = 0;
    ring.originLat = 10 * kDegArcsec;
    for (int i = 0; i < 360; ++i) {
        const double a0 = i * kDeg, a1 = (i + 1) * kDeg;
        ring.strokes.push_back(
            {static_cast<int32_t>(std::lround(10 * kDegArcsec * (std::sin(a1) - std::sin(a0)))),
             static_cast<int32_t>(std::lround(10 * kDegArcsec * (std::cos(a1) - std::cos(a0))))});
    }
    // A line from the centre out to 60 degrees north.
    Segment line;
    line.strokes = {{0, 60 * kDegArcsec}};
    Write("Africa", "cil.cbd", MakeCbd({ring, line}));
    const std::vector<CbdPoint> all = PointsOf(ring);

    CWorldGeography g;
    g.ScreenQuality = 10;  // points about a tenth of the view radius apart
    g.SetLevel(0);
    const CWorldProjection view = View(0, 0, 20);
    g.Compute(view);
    std::vector<GeographyPoint> ringPoints, linePoints;
    size_t i = 0;
    for (; i < g.m_Points.size(); ++i) {
        if (i > 0 && g.m_Points[i].pen == 0) break;
        ringPoints.push_back(g.m_Points[i]);
    }
    for (; i < g.m_Points.size(); ++i)
        linePoints.push_back(g.m_Points[i]);
    ASSERT_GT(ringPoints.size(), 5u);
    EXPECT_LT(ringPoints.size(), 100u) << "thinned";
    const GeographyPoint& first = ringPoints.front();
    const GeographyPoint& last = ringPoints.back();
    double x = 0, y = 0;
    view.GeoToPlane(-all.back().x / 3600.0 * kDeg, all.back().y / 3600.0 * kDeg, x, y);
    EXPECT_DOUBLE_EQ(last.x, x);
    EXPECT_DOUBLE_EQ(last.y, y);
    EXPECT_NEAR(last.x, first.x, 1e-3) << "the ring closes";
    EXPECT_NEAR(last.y, first.y, 1e-3);

    // The line leaves the square at the top edge: its last point lies on the edge.
    ASSERT_EQ(linePoints.size(), 2u);
    const double L = view.PlaneLimit();
    EXPECT_EQ(linePoints[1].pen, 1);
    EXPECT_NEAR(linePoints[1].y, -L, 1e-12);
    EXPECT_NEAR(linePoints[1].x, 0.0, 1e-12);
    // Printing thins by the print quality.
    CWorldGeography fine;
    fine.PrintQuality = 5000;
    fine.SetLevel(0);
    CWorldProjection printer = view;
    printer.m_IsPrinter = true;
    fine.Compute(printer);
    EXPECT_GT(fine.m_Points.size(), 300u);
}

TEST(CityListTest, Lines) {
    CityRecord c;
    ASSERT_TRUE(ParseCityLine(" 51.508    0.126 0 0 London\r", c));
    EXPECT_DOUBLE_EQ(c.latitude, 51.508);
    EXPECT_DOUBLE_EQ(c.longitude, 0.126);
    EXPECT_EQ(c.cityClass, 0);
    EXPECT_EQ(c.name, "London") << "from the 22nd character, the CR dropped";
    ASSERT_TRUE(ParseCityLine("-33.869 -151.209 1 7", c));
    EXPECT_EQ(c.fourth, 7);
    EXPECT_EQ(c.name, "") << "a line shorter than 22 characters has no name";
    ASSERT_TRUE(ParseCityLine(" 48.857   -2.351 0 0 Paris, \xc9le-de-France", c));
    EXPECT_EQ(c.name, "Paris, \xc9le-de-France") << "Windows-1252 bytes kept";
    const char* skipped[] = {
        "",
        ";  0.000   0.000 0 0 comment",
        "\r",
        "abc 0.000 0 0 Nowhere         ",
        "10.0 20.0 3",
        "95.000  10.000 1 0 Beyond the pole",
        "10.0 400.0 1 0 Beyond the date line",
        "nan 10.0 1 0 Not a number        ",
        "10.0 20.0 x 0 No class          ",
    };
    for (const char* line : skipped)
        EXPECT_FALSE(ParseCityLine(line, c)) << line;
}

TEST_F(GeographyFilesTest, CitiesByDetailAndView) {
    std::filesystem::create_directories(folder + "/World");
    {
        std::ofstream out(folder + "/World/Cities.txt", std::ios::binary);
        out << "; class 0 to 5\r\n"
            << " 50.000   -5.000 0 0 Zero\r\n"
            << " 50.500   -5.000 3 0 Three\r\n"
            << " 51.000   -5.000 5 0 Five\r\n"
            << "not a city line at all\r\n"
            << "-50.000  100.000 0 0 Far away\r\n";
    }
    const struct {
        int level;
        std::vector<std::string> names;
    } cases[] = {{0, {"Zero"}}, {2, {"Zero"}}, {3, {"Zero", "Three"}}, {5, {"Zero", "Three", "Five"}}};
    for (const auto& c : cases) {
        CWorldGeography g;
        g.SetLevel(c.level);
        g.Compute(View(50.5, -5, 5));
        std::vector<std::string> names;
        for (const CityEntry& e : g.m_Cities)
            names.push_back(e.name);
        EXPECT_EQ(names, c.names) << "level " << c.level;
    }
    // Without the file there are no cities, and no complaint.
    std::filesystem::remove(folder + "/World/Cities.txt");
    CWorldGeography g;
    g.SetLevel(9);
    g.Compute(View(50.5, -5, 5));
    EXPECT_TRUE(g.m_Cities.empty());
}

}  // namespace
