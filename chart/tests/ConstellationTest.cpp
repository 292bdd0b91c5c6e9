// ConstellationFromPosition against astropy's get_constellation on dense grids (the reference file
// data/constellation_grid.txt, made by data/constellations/make_reference_grid.py), and at a few
// well-known objects.
#include "Constellation.h"
#include "TestAngles.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
constexpr double kJ2000 = 2451545.0;

struct GridPoint {
    double ra, dec;
    int index;
    bool nearBoundary;
};
struct Grid {
    double epochJD = 0;
    double marginArcmin = 0;
    std::vector<GridPoint> points;
};

std::vector<Grid> LoadGrids() {
    std::ifstream in(SourceRoot() + "/chart/tests/data/constellation_grid.txt");
    std::vector<Grid> grids;
    std::string line;
    double raStart = 0, raStep = 0;
    int count = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        if (line.rfind("grid ", 0) == 0) {
            std::string word;
            Grid g;
            s >> word >> g.epochJD >> raStart >> raStep >> count >> g.marginArcmin;
            grids.push_back(g);
            continue;
        }
        double dec = 0;
        char colon = 0;
        s >> dec >> colon;
        std::string cell;
        for (int i = 0; i < count && s >> cell; ++i) {
            const bool near = cell.back() == '*';
            grids.back().points.push_back({raStart + i * raStep, dec, std::stoi(cell), near});
        }
    }
    return grids;
}
}  // namespace

TEST(Constellation, AgreesWithAstropyOnDenseGrids) {
    const std::vector<Grid> grids = LoadGrids();
    ASSERT_EQ(grids.size(), 2u);
    ASSERT_EQ(grids[0].points.size(), 360u * 180u);
    for (const Grid& g : grids) {
        int exact = 0, nearChecked = 0;
        for (const GridPoint& p : g.points) {
            const int ours = ConstellationFromPosition(p.ra, p.dec, g.epochJD);
            if (!p.nearBoundary) {
                // Clear of every boundary by the margin: the answers must be the same.
                ASSERT_EQ(ours, p.index) << "epoch " << g.epochJD << " ra " << p.ra << " dec " << p.dec;
                ++exact;
                continue;
            }
            // Within the margin of a boundary the two precession models (and astropy's aberration)
            // may put the point on either side: astropy's answer must be ours somewhere within the
            // same neighbourhood the reference script probed.
            const double m = g.marginArcmin / 60.0;
            bool found = ours == p.index;
            for (int dr = -1; dr <= 1 && !found; ++dr) {
                for (int dd = -1; dd <= 1 && !found; ++dd) {
                    const double ra = std::fmod(p.ra + dr * m / std::cos(p.dec * kDeg) + 360.0, 360.0);
                    const double dec = std::clamp(p.dec + dd * m, -90.0, 90.0);
                    found = ConstellationFromPosition(ra, dec, g.epochJD) == p.index;
                }
            }
            EXPECT_TRUE(found) << "epoch " << g.epochJD << " ra " << p.ra << " dec " << p.dec << ": astropy "
                               << p.index << ", ours " << ours;
            ++nearChecked;
        }
        EXPECT_GT(exact, static_cast<int>(g.points.size() * 0.98));
        EXPECT_GT(nearChecked, 0);
    }
}

struct KnownObject {
    const char* name;
    double ra, dec;  // degrees, J2000
    int index;
};
class KnownObjects : public ::testing::TestWithParam<KnownObject> {};
TEST_P(KnownObjects, LieInTheirConstellations) {
    const KnownObject o = GetParam();
    EXPECT_EQ(ConstellationFromPosition(o.ra, o.dec, kJ2000), o.index) << o.name;
}
// Positions from SIMBAD (J2000), rounded; constellations as the IAU lists them.
INSTANTIATE_TEST_SUITE_P(Table, KnownObjects,
                         ::testing::Values(KnownObject{"north celestial pole", 0.0, 90.0, 83},
                                           KnownObject{"south celestial pole", 0.0, -90.0, 57},
                                           KnownObject{"M 31", 10.6847, 41.2690, 0},
                                           KnownObject{"alpha Cep", 319.6449, 62.5856, 19},
                                           KnownObject{"Polaris", 37.9546, 89.2641, 83},
                                           KnownObject{"Betelgeuse", 88.7929, 7.4071, 59},
                                           KnownObject{"Sirius", 101.2872, -16.7161, 13},
                                           KnownObject{"M 27", 299.9016, 22.7210, 87},
                                           KnownObject{"Acrux", 186.6496, -63.0991, 29},
                                           KnownObject{"Vega", 279.2347, 38.7837, 51}));

TEST(Constellation, AtTheTablesOwnEquinoxTheRecordsApplyDirectly) {
    // At B1875.0 nothing is precessed: the first record "0 h to 24 h, above +88 degrees, Ursa Minor"
    // holds a point at +88.5; at +87.5 and 0 h 40 m the record "0 h to 8 h, above +85, Cepheus".
    const double b1875 = 2405889.5;
    EXPECT_EQ(ConstellationFromPosition(10.0, 88.5, b1875), 83);
    EXPECT_EQ(ConstellationFromPosition(10.0, 87.5, b1875), 19);
}

TEST(Constellation, RefusesWhatIsNotANumber) {
    EXPECT_EQ(ConstellationFromPosition(NAN, 0, kJ2000), -1);
    EXPECT_EQ(ConstellationFromPosition(0, INFINITY, kJ2000), -1);
    EXPECT_EQ(ConstellationFromPosition(0, 0, NAN), -1);
}
