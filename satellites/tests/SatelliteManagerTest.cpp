// The satellite manager: its settings, the TLE file, clearing, the plot tracks of the chosen passes
// (the 2000-position limit) and their projection onto the chart's plane with clipping.
#include "MapProjection.h"
#include "ObserverDoc.h"
#include "Profile.h"
#include "SatelliteManager.h"
#include "TestAngles.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace {

CMapProjection Projection(double raDeg, double decDeg, double coverDeg) {
    CMapProjection p(1, raDeg * kDeg, decDeg * kDeg, 20.0);
    p.m_RA2000 = raDeg * kDeg;
    p.m_Dec2000 = decDeg * kDeg;
    p.m_CoverRadius = coverDeg * kDeg;
    return p;
}

double HalfSquare(double coverDeg) {
    const double r = coverDeg * kDeg;
    return 2 * std::sin(r) / (1 + std::cos(r));
}

SatellitePlotTrack Track(const std::vector<std::pair<double, double>>& raDecDeg) {
    SatellitePlotTrack t;
    t.name = "TEST";
    double jd = 2458000.0;
    for (const auto& [ra, dec] : raDecDeg)
        t.sky.push_back({jd += 1.0 / 1440, ra * kDeg, dec * kDeg});
    return t;
}

std::string WriteTle(const std::string& name, const std::string& text) {
    const std::string path = MakeScratchFolder(name) + "/sats.txt";
    std::ofstream(path) << text;
    return path;
}

const char* const kThree =
    "ISS (ZARYA)\n"
    "1 25544U 98067A   18020.50000000  .00002182  00000-0  40864-4 0  9990\n"
    "2 25544  51.6412 247.4627 0006703 130.5360 325.0288 15.54190080 95413\n"
    "NOAA 19\n"
    "1 33591U 09005A   18020.51041118  .00000049  00000-0  51530-4 0  9993\n"
    "2 33591  99.1393  12.0993 0013896 261.7780  98.1819 14.12247534461620\n"
    "GOES 15\n"
    "1 36411U 10008A   18020.18124683 -.00000281  00000-0  00000+0 0  9999\n"
    "2 36411   0.0611 114.7467 0001234 154.1012 282.4217  1.00259669 28480\n";

TEST(SatelliteProjectTrack, InsideOutsideAndBackAgain) {
    const CMapProjection p = Projection(90, 0, 10);
    const double q = HalfSquare(10);
    // In, out to the east, back in, then on to the far side of the sky and in again.
    SatellitePlotTrack t =
        Track({{88, 0}, {89, 1}, {110, 2}, {111, 2}, {91, 1}, {92, 1}, {270, 0}, {90, -1}});
    CSatelliteManager::ProjectTrack(t, p);
    struct Want {
        int pen, real;
        double jdSign;
    };
    const Want want[] = {{0, 1, 1}, {1, 1, 1}, {1, 0, -1}, {0, 0, -1}, {1, 1, 1}, {1, 1, 1}, {0, 1, 1}};
    ASSERT_EQ(t.plane.size(), std::size(want));
    for (size_t i = 0; i < t.plane.size(); ++i) {
        EXPECT_EQ(t.plane[i].pen, want[i].pen) << i;
        EXPECT_EQ(t.plane[i].realPoint, want[i].real) << i;
        EXPECT_EQ(t.plane[i].jd > 0 ? 1 : -1, want[i].jdSign) << i;
    }
    // The boundary points lie on the square's edge (x = +-q; east is +x).
    EXPECT_NEAR(std::fabs(t.plane[2].x), q, 1e-12);
    EXPECT_NEAR(std::fabs(t.plane[3].x), q, 1e-12);
    // The point on the far side ends the run without a boundary point; the next starts a run.
    EXPECT_EQ(t.plane[6].skyIndex, 7);
    // Real points keep their positions' dates.
    EXPECT_EQ(t.plane[4].jd, t.sky[4].jd);
}

TEST(SatelliteProjectTrack, WhollyOutsideKeepsOnlyTheFirstPoint) {
    SatellitePlotTrack t = Track({{200, 30}, {201, 31}, {202, 32}});
    CSatelliteManager::ProjectTrack(t, Projection(90, 0, 10));
    ASSERT_EQ(t.plane.size(), 1u);
    EXPECT_EQ(t.plane[0].pen, 0);
}

class SatelliteManagerTest : public ::testing::Test {
protected:
    // A pass of n positions of satellite s, selected.
    static void AddPass(SatellitePassList& list, int s, int n, bool selected = true) {
        SatellitePassRecord header;
        header.time = 2458139.0;
        header.satellite = s;
        header.countOrState = -n;
        header.selected = selected ? 1 : 0;
        list.push_back(header);
        for (int i = 0; i < n; ++i) {
            SatellitePassRecord r;
            r.time = 2458139.0 + i / 86400.0;
            r.ra = 1.0 + i * 1e-5;
            r.dec = 0.2;
            r.satellite = s;
            list.push_back(r);
        }
    }
};

TEST_F(SatelliteManagerTest, ShownPassesUpTo2000PositionsBecomePlotTracks) {
    CSatelliteManager manager;
    manager.SetTleFile(WriteTle("limit", kThree));
    ASSERT_EQ(manager.SatelliteCount(), 3);
    SatellitePassList list;
    AddPass(list, 0, 2000);
    AddPass(list, 1, 2001);
    AddPass(list, 2, 3, false);
    AddPass(list, 2, 1);
    manager.TakePasses(list);
    EXPECT_EQ(manager.PassCount(), 4);
    CObserverDoc observer;
    const std::vector<std::string> refused = manager.MakePlotTracks(observer, Projection(57, 11, 30));
    EXPECT_EQ(refused, std::vector<std::string>{"NOAA 19"});
    ASSERT_EQ(manager.m_PlotTracks.size(), 2u);
    EXPECT_EQ(manager.m_PlotTracks[0].name, "ISS (ZARYA)");
    EXPECT_EQ(manager.m_PlotTracks[0].sky.size(), 2000u);
    EXPECT_EQ(manager.m_PlotTracks[1].name, "GOES 15");
    EXPECT_EQ(manager.m_PlotTracks[0].positionInterval, manager.m_Settings.PassPosInterval);
    EXPECT_FALSE(manager.m_PlotTracks[0].plane.empty());
    // The J2000 place differs from the place of date of 2018 by the precession (about 0.25 degree).
    const double shift =
        std::hypot(manager.m_PlotTracks[0].sky[0].ra - 1.0, manager.m_PlotTracks[0].sky[0].dec - 0.2);
    EXPECT_GT(shift, 0.1 * kDeg);
    EXPECT_LT(shift, 0.4 * kDeg);

    // Clean chart: passes and tracks go, the satellites stay.
    manager.ClearPasses();
    EXPECT_FALSE(manager.HasPasses());
    EXPECT_TRUE(manager.m_PlotTracks.empty());
    EXPECT_EQ(manager.SatelliteCount(), 3);
}

TEST_F(SatelliteManagerTest, TleFileAndSettingsInTheProfile) {
    const std::string path = WriteTle("profile", kThree);
    {
        CSatelliteManager manager;
        manager.m_Selection = 2;
        SatellitePassList list;
        AddPass(list, 0, 5);
        manager.TakePasses(list);
        manager.SetTleFile(path);
        EXPECT_EQ(manager.Selection(), -1);
        EXPECT_FALSE(manager.HasPasses());
        manager.m_Settings.PassMinAlt = 25;
        manager.m_Settings.GTLength = 300;
        manager.m_Settings.PassDisplayInterval = 0;
        manager.SaveSettings();
        // A file that cannot be read keeps the satellites.
        manager.SetTleFile(path + ".missing");
        EXPECT_EQ(manager.SatelliteCount(), 3);
    }
    WriteProfileString("EarthSat", "TLEFile", path);
    CSatelliteManager again;
    EXPECT_EQ(again.SatelliteCount(), 3);
    EXPECT_EQ(again.Selection(), -1);
    EXPECT_EQ(again.m_Settings.PassMinAlt, 25);
    EXPECT_EQ(again.m_Settings.GTLength, 300);
    EXPECT_EQ(again.m_Settings.PassDisplayInterval, 0);
    EXPECT_EQ(again.m_Settings.PassPosInterval, 15);
}

}  // namespace
