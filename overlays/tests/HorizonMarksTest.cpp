// The horizon profile's line (through ERFA's eraHd2ae: the profile's apparent altitude at every
// whole azimuth), horizon files, the editor's Join and Raise/Lower, the ground below the horizon
// as a region of the plane, and the geometry of the scale bar and the compass rose.
#include "GridTestSupport.h"

#include "ChartMarks.h"
#include "HorizonGround.h"
#include "HorizonProfile.h"
#include "Profile.h"
#include "SkyPlane.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

using namespace gridtest;

namespace {

HorizonAltitudes SampleProfile() {
    HorizonAltitudes a{};
    for (int i = 0; i < 360; ++i)
        a[static_cast<size_t>(i)] = static_cast<int8_t>(i < 90    ? 15
                                                        : i < 180 ? 0
                                                        : i < 270 ? -4
                                                                  : 40 - i / 10);
    return a;
}

std::string WriteBytes(const std::string& name, const std::vector<char>& bytes) {
    const std::string path = MakeScratchFolder("horizon") + "/" + name;
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

}  // namespace

TEST(HorizonProfile, EveryWholeAzimuthStandsAtItsApparentAltitude) {
    auto doc = MakeObserver();
    // Round the zenith over the whole sky: every point of the profile is in the field.
    const CMapProjection p = ChartAtAltAz(*doc, 90.0, 0.0, 100.0);
    WriteProfileString("Horizon", "Filename", "");
    CHorizonProfile profile;
    EXPECT_FALSE(profile.IsLoaded());
    profile.Compute(*doc, p);
    EXPECT_TRUE(profile.Polygon().empty()) << "nothing is computed without a profile";
    profile.SetAltitudes(SampleProfile());
    profile.SetLoaded(true);
    profile.Invalidate();
    profile.Compute(*doc, p);
    const std::vector<GridPlanePoint> line = profile.Polygon();
    ASSERT_EQ(line.size(), 361u);
    // Each altitude of the profile is apparent: the line stands at the true altitude that the
    // observer's refraction (Bennett's formula, apparent altitude in) puts there, below the horizon
    // too. Above it, Saemundsson's formula (true altitude in) takes the line back to the profile
    // within the 0.1' the two formulas differ by (Meeus ch. 16).
    constexpr double kRefractionPair = 0.12 / 60.0 * kDeg;
    for (int i = 0; i <= 360; ++i) {
        const GridPlanePoint& point = line[static_cast<size_t>(i)];
        EXPECT_EQ(point.code, i == 0 ? kPenMove : kPenDraw);
        double az = 0, alt = 0;
        PlaneToHorizon(*doc, p, point.x, point.y, az, alt);
        EXPECT_NEAR(eraAnpm(az - i * kDeg), 0.0, 1e-9) << i;
        const double h = SampleProfile()[static_cast<size_t>(i % 360)] * kDeg;
        EXPECT_NEAR(alt, h - doc->InverseRefraction(h), 1e-9) << i;
        if (h >= 0) {
            EXPECT_NEAR(alt + doc->Refraction(alt), h, kRefractionPair) << i;
        }
    }
    // The line closes on itself.
    EXPECT_NEAR(line.front().x, line.back().x, 1e-12);
    EXPECT_NEAR(line.front().y, line.back().y, 1e-12);
    // It stays as it is until the time or the field changes.
    profile.SetAltitudes({});
    profile.Compute(*doc, p);
    EXPECT_EQ(profile.Polygon()[10].y, line[10].y);
    profile.Invalidate();
    profile.Compute(*doc, p);
    EXPECT_NE(profile.Polygon()[10].y, line[10].y);
}

TEST(HorizonProfile, FilesAreReadAsTheChartStarts) {
    // A short file leaves the rest 0; a missing one gives a flat profile that is not shown.
    std::vector<char> bytes(100, 0);
    bytes[5] = 12;
    bytes[99] = static_cast<char>(-7);
    WriteProfileString("Horizon", "Filename", WriteBytes("short.hzn", bytes));
    CHorizonProfile shortFile;
    EXPECT_TRUE(shortFile.IsLoaded());
    EXPECT_EQ(shortFile.Altitudes()[5], 12);
    EXPECT_EQ(shortFile.Altitudes()[99], -7);
    EXPECT_EQ(shortFile.Altitudes()[100], 0);
    EXPECT_EQ(shortFile.Altitudes()[359], 0);

    WriteProfileString("Horizon", "Filename", MakeScratchFolder("horizon") + "/missing.hzn");
    CHorizonProfile missing;
    EXPECT_FALSE(missing.IsLoaded());
    EXPECT_EQ(missing.Altitudes(), HorizonAltitudes{});

    // What is written is read back byte for byte.
    const std::string path = MakeScratchFolder("horizon") + "/round.hzn";
    ASSERT_TRUE(WriteHorizonFile(path, SampleProfile()));
    EXPECT_EQ(std::filesystem::file_size(path), 360u);
    HorizonAltitudes back{};
    ASSERT_TRUE(ReadHorizonFile(path, back).Read());
    EXPECT_EQ(back, SampleProfile());
    EXPECT_FALSE(WriteHorizonFile(MakeScratchFolder("horizon") + "/no/such/folder/x.hzn", back));
}

TEST(HorizonEditing, JoinAndRaiseLower) {
    HorizonAltitudes a{};
    a[350] = 10;
    a[10] = 30;
    // Across north: the nineteen azimuths 351 to 9 on the line from 10 to 30.
    EXPECT_EQ(JoinHorizon(a, 350, 10), 19);
    EXPECT_EQ(a[351], 11);
    EXPECT_EQ(a[0], 20);
    EXPECT_EQ(a[9], 29);
    EXPECT_EQ(a[349], 0);
    EXPECT_EQ(a[11], 0);
    EXPECT_EQ(JoinHorizon(a, 40, 40), 0);

    HorizonAltitudes flat{};
    EXPECT_EQ(RaiseHorizon(flat, 20, 20, 1), 0) << "A = B changes nothing";
    EXPECT_EQ(flat, HorizonAltitudes{});
    EXPECT_EQ(RaiseHorizon(flat, 0, 359, 1), 360);
    EXPECT_EQ(RaiseHorizon(flat, 359, 1, -1), 3);
    EXPECT_EQ(flat[0], 0);
    EXPECT_EQ(flat[2], 1);

    // The ends of 0 to 90 are not passed, nor pushed further by values from a file beyond them.
    HorizonAltitudes ends{};
    ends[1] = 90;
    ends[2] = 127;
    ends[3] = -5;
    ends[4] = 0;
    EXPECT_EQ(RaiseHorizon(ends, 1, 4, 1), 2);
    EXPECT_EQ(ends[1], 90);
    EXPECT_EQ(ends[2], 127);
    EXPECT_EQ(ends[3], -4);
    EXPECT_EQ(RaiseHorizon(ends, 1, 4, -1), 3);
    EXPECT_EQ(ends[2], 126);
    EXPECT_EQ(ends[3], -4);
    EXPECT_EQ(ends[4], 0);
}

namespace {

// Odd-even inside test of a point against rings.
bool InsideRings(const PlaneRegion& region, double x, double y) {
    if (region.kind != PlaneRegion::kRings) return region.kind == PlaneRegion::kAll;
    bool inside = false;
    for (const std::vector<PlaneXY>& ring : region.rings) {
        for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
            const PlaneXY& a = ring[i];
            const PlaneXY& b = ring[j];
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
        }
    }
    return inside;
}

}  // namespace

TEST(HorizonGround, TheCapOnThePlaneIsADiskItsOutsideOrAHalfPlane) {
    // Caps of 89.4 degrees about several axes, seen from a chart centred at (0, 0): within reach,
    // a plane point is in the region exactly when its direction is in the cap (but within the
    // tolerance of the cap's edge).
    CMapProjection projection(1, 0, 0, 45);
    projection.m_RA2000 = projection.m_Dec2000 = 0;
    projection.m_CoverRadius = 60 * kDeg;
    const CSkyPlane plane(projection);
    const double k = std::sin(0.6 * kDeg);
    struct Case {
        const char* name;
        double ra, dec;  // the cap's axis
        double reach;
        PlaneRegion::Kind kind;
    };
    const Case cases[] = {
        {"centre inside: a disk", 20, -40, 2.5, PlaneRegion::kRings},
        {"antipode inside: the outside of a disk", 200, -30, 2.5, PlaneRegion::kRings},
        {"through the antipode: a half-plane", 90 + 0.6, 0, 2.5, PlaneRegion::kRings},
        {"the cap holds everything within reach", 0, 0, 1.5, PlaneRegion::kAll},
        {"nothing of it within reach", 180, 5, 1.5, PlaneRegion::kNone},
    };
    const double tolerance = 1e-4;
    std::mt19937 random(7);
    for (const Case& c : cases) {
        double axis[3];
        eraS2c(c.ra * kDeg, c.dec * kDeg, axis);
        const PlaneRegion region = CapOnPlane(plane, axis, k, c.reach, tolerance);
        EXPECT_EQ(region.kind, c.kind) << c.name;
        std::uniform_real_distribution<double> coordinate(-0.65 * c.reach, 0.65 * c.reach);
        int checked = 0;
        for (int n = 0; n < 4000; ++n) {
            const double x = coordinate(random), y = coordinate(random);
            double ra = 0, dec = 0;
            projection.PlaneToSky(x, y, ra, dec);
            double v[3];
            eraS2c(ra, dec, v);
            const double margin = v[0] * axis[0] + v[1] * axis[1] + v[2] * axis[2] - k;
            if (std::fabs(margin) < 1e-3) continue;  // too near the edge to tell
            EXPECT_EQ(InsideRings(region, x, y), margin > 0) << c.name << " at " << x << ", " << y;
            ++checked;
        }
        EXPECT_GT(checked, 3000) << c.name;
    }
}

TEST(ScaleBar, ChoosesAWholeLengthWithinAQuarterOfTheWidth) {
    struct Case {
        const char* name;
        DeviceRect rect;
        double span;
        int kind;
        int length, pixels;
        bool drawn;
    };
    const Case cases[] = {
        // 0.05 degrees per pixel over 1000 pixels: a quarter is 45000", the bar 10 degrees.
        {"the worked example", {0, 0, 1000, 700}, 0.05, 2, 36000, 200, true},
        {"the same from the field over the height", {0, 0, 1000, 700}, 35.0, 0, 36000, 200, true},
        {"the same over the width when printing", {100, 50, 1100, 750}, 50.0, 1, 36000, 200, true},
        {"wide: 90 degrees is the longest", {0, 0, 1000, 700}, 2.0, 2, 324000, 45, true},
        // Below half an arcsecond a quarter: no length fits, the label reads 0".
        {"extreme zoom", {0, 0, 1000, 700}, 1e-3 / 3600.0, 2, 0, 0, true},
        {"no width", {0, 0, 0, 700}, 35.0, 0, 0, 0, false},
        {"no height", {0, 0, 1000, 0}, 35.0, 0, 0, 0, false},
        {"no span", {0, 0, 1000, 700}, 0.0, 0, 0, 0, false},
        {"an infinite span", {0, 0, 1000, 700}, HUGE_VAL, 2, 0, 0, false},
    };
    for (const Case& c : cases) {
        const ScaleBarChoice choice = ChooseScaleBar(c.rect, c.span, c.kind, 96, 96);
        EXPECT_EQ(choice.length, c.length) << c.name;
        EXPECT_EQ(choice.pixels, c.pixels) << c.name;
        EXPECT_EQ(choice.drawn, c.drawn) << c.name;
    }
    // In the bottom-right corner a quarter inch in from the edges, its label centred above it.
    const ScaleBarLayout layout = LayoutScaleBar({0, 0, 1000, 700}, 3, 200, 96, 96, 30, 15);
    EXPECT_EQ(layout.left.x, 1000 - 200 - 24);
    EXPECT_EQ(layout.left.y, 700 - 24);
    EXPECT_EQ(layout.markHalf, 4);
    EXPECT_EQ(layout.labelTopLeft.x, 776 + 200 - (200 + 30) / 2);
    EXPECT_EQ(layout.labelTopLeft.y, 676 - 15 - 4);
}

TEST(CompassRose, LettersTurnWithTheChartAndSwapWithItsFlips) {
    // Letters 8 pixels wide and 12 high at 96 dpi, the chart's top left at (10, 20): the centre
    // is 4 + 48 + 8 = 60 pixels right and 4 + 48 + 12 = 64 down; the letters stand 36 pixels from
    // it, centred.
    const std::array<int, 4> w{8, 8, 8, 8}, h{12, 12, 12, 12};
    const DeviceRect rect{10, 20, 810, 620};
    const ScreenPoint centre{10 + 60, 20 + 64};
    auto topLeftAt = [&](int dx, int dy) { return std::array<int, 2>{centre.x + dx - 4, centre.y + dy - 6}; };
    struct Case {
        const char* name;
        double rotationDeg;
        bool flipV, flipH;
        std::array<int, 4> letters;  // up, down, left, right
        std::array<std::array<int, 2>, 4> at;
    };
    using L = CompassLetter;
    const Case cases[] = {
        {"plain: east on the left",
         0,
         false,
         false,
         {L::kCompassNorth, L::kCompassSouth, L::kCompassEast, L::kCompassWest},
         {topLeftAt(0, -36), topLeftAt(0, 36), topLeftAt(-36, 0), topLeftAt(36, 0)}},
        // Turned a quarter anticlockwise: north points left; the letters stay upright.
        {"turned 90 degrees",
         90,
         false,
         false,
         {L::kCompassNorth, L::kCompassSouth, L::kCompassEast, L::kCompassWest},
         {topLeftAt(-36, 0), topLeftAt(36, 0), topLeftAt(0, 36), topLeftAt(0, -36)}},
        {"flipped vertically",
         0,
         true,
         false,
         {L::kCompassSouth, L::kCompassNorth, L::kCompassEast, L::kCompassWest},
         {topLeftAt(0, -36), topLeftAt(0, 36), topLeftAt(-36, 0), topLeftAt(36, 0)}},
        {"flipped horizontally",
         0,
         false,
         true,
         {L::kCompassNorth, L::kCompassSouth, L::kCompassWest, L::kCompassEast},
         {topLeftAt(0, -36), topLeftAt(0, 36), topLeftAt(-36, 0), topLeftAt(36, 0)}},
        // Both flips turn the chart half round: the letters keep their names, their places swap.
        {"both flips",
         0,
         true,
         true,
         {L::kCompassNorth, L::kCompassSouth, L::kCompassEast, L::kCompassWest},
         {topLeftAt(0, 36), topLeftAt(0, -36), topLeftAt(36, 0), topLeftAt(-36, 0)}},
    };
    for (const Case& c : cases) {
        const CompassLayout layout =
            LayoutCompass(rect, c.rotationDeg * kDeg, c.flipV, c.flipH, 96, 96, w, h);
        EXPECT_EQ(layout.centre.x, centre.x) << c.name;
        EXPECT_EQ(layout.centre.y, centre.y) << c.name;
        EXPECT_EQ(layout.letter, c.letters) << c.name;
        for (size_t i = 0; i < 4; ++i) {
            // Truncation of a turned offset may move a letter by a pixel.
            EXPECT_NEAR(layout.letterTopLeft[i].x, c.at[i][0], 1) << c.name << " " << i;
            EXPECT_NEAR(layout.letterTopLeft[i].y, c.at[i][1], 1) << c.name << " " << i;
        }
    }
    // The arrowhead hangs at the end that carries N.
    const CompassLayout down = LayoutCompass(rect, 0, true, false, 96, 96, w, h);
    EXPECT_EQ(down.strokes[2][0].y, centre.y + 24);
    const CompassLayout up = LayoutCompass(rect, 0, false, false, 96, 96, w, h);
    EXPECT_EQ(up.strokes[2][0].y, centre.y - 24);
    EXPECT_EQ(up.strokes[2][1].x, centre.x - 6);
    EXPECT_EQ(up.strokes[2][1].y, centre.y - 18);
}
