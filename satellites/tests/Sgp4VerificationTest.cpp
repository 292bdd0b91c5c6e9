// The SGP4 verification set of Vallado, Crawford, Hujsak & Kelso, "Revisiting Spacetrack Report
// #3" (AIAA 2006-6753): 33 element sets chosen to exercise every branch of the models, with the
// output of the authors' revised C++ propagator (fixtures in data/, copied from Debian's
// python3-sgp4 2.15).
//
// Our propagator is the model of the 1980 report, so agreement is close only where the revised
// model computes the same thing:
// - Near-Earth (SGP4): the models are the same but for the report's Kepler tolerance of 1e-6 rad
//   (the revised code iterates to 1e-12): up to 1e-6 x 8600 km = 9 m. Tolerance 20 m, 2e-5 km/s.
// - Deep space (SDP4), general case: the revised model evaluates the lunar-solar periodics at
//   every call (the report every 30 minutes of tsince) and its long- and short-period terms with
//   the perturbed rather than the epoch inclination: tens of metres. Tolerance 50 m, 2e-5 km/s.
// - Deep space, low inclination: the revised model chooses the Lyddane form from the perturbed
//   inclination (the report from the epoch inclination) and lets an inclination that drifts
//   below 0 stay negative (the report flips it, adding pi to the node): kilometres at
//   geostationary distance. Per-satellite tolerances below, each the observed difference rounded
//   up; with those three conventions of the report put into the revised code, the differences
//   in these cases fall to a few metres (checked while building this test).
// The table also says where the revised model stops agreeing by design (eccentricity clamped at
// 1e-6 once drag drives it through 0; error cases) and leaves those points out.

#include "SatelliteMath.h"
#include "Sgp4Propagator.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct Tolerance {
    int catalog;
    double positionKm;  // < 0: the satellite is not compared
    double velocityKmS;
    double untilMin;  // points with tsince above this are not compared
};

constexpr Tolerance kNearEarth{0, 0.02, 2e-5, kInf};
constexpr Tolerance kDeepSpace{0, 0.05, 2e-5, kInf};

// Exceptions to the two defaults; observed differences in the comments.
const Tolerance kExceptions[] = {
    // Near Earth: drag drives the eccentricity through 0 at 474 min (22312) and at about 1000 min
    // (28350); the revised model then clamps it at 1e-6, the report lets it go negative.
    {22312, 0.02, 2e-5, 460},
    {28350, 0.02, 2e-5, 960},
    // Deep space, low inclination (Lyddane choice, perturbed inclination, negative inclination).
    {4632, 10.0, 1e-3, kInf},     // 7.7 km, 11.46 deg: the perturbed inclination crosses 0.2 rad
    {9998, 10.0, 1e-3, kInf},     // 8.4 km, before epoch, 9.5 deg
    {14128, 2.5, 2e-4, kInf},     // 1.7 km
    {23177, 8.0, 2e-3, kInf},     // 6.1 km
    {24208, 1.5, 1e-4, kInf},     // 0.9 km
    {25954, 30.0, 2.5e-3, kInf},  // 26 km, 0.0004 deg: the inclination soon goes negative
    {26900, 25.0, 1.5e-3, kInf},  // 20 km, negative inclination at 9313 min
    {28626, 8.0, 6e-4, kInf},     // 5.8 km, negative inclination near 1130 min
    {33335, 8.0, 6e-4, kInf},     // 6.4 km, as 28626 with e = 4e-7 (clamped at 1e-6 there)
    // 12.35 deg: the revised model switches to the Lyddane form at 1860 min, when its perturbed
    // inclination falls below 0.2 rad (about 1900 km apart at 120,000 km from then on); its second
    // block, 3.5 years after epoch, lies wholly beyond. Up to 1800 min: 49 km (4e-4 of the
    // distance) from the perturbed-inclination terms.
    {20413, 60.0, 5e-4, 1800},
    // e = 0.97 at 240,000 km: the perturbed-inclination terms give 216 km near apogee (4.5e-4 of
    // the distance); without the limited Kepler steps the report's iteration misses by 250,000 km.
    {23333, 300.0, 4e-2, kInf},
    // Error cases of the revised model: perigee inside the Earth (33333); a mean motion of 1e-5
    // rev/day that it refuses, so its expected line repeats the previous satellite's (33334).
    {33333, -1, 0, 0},
    {33334, -1, 0, 0},
};

Tolerance ToleranceFor(int catalog, bool deep) {
    for (const Tolerance& t : kExceptions)
        if (t.catalog == catalog) return t;
    return deep ? kDeepSpace : kNearEarth;
}

struct ElementPair {
    std::string line1, line2;
};

std::vector<ElementPair> ReadElements(const std::string& path) {
    std::ifstream in(path);
    std::vector<ElementPair> sets;
    std::string line, line1;
    while (std::getline(in, line)) {
        if (line.rfind("1 ", 0) == 0) line1 = line;
        if (line.rfind("2 ", 0) == 0) sets.push_back({line1, line.substr(0, 69)});
    }
    return sets;
}

}  // namespace

TEST(Sgp4Verification, AgreesWithTheRevisedModelWhereItIsTheSame) {
    const std::string data = SourceRoot() + "/satellites/tests/data/";
    const std::vector<ElementPair> sets = ReadElements(data + "SGP4-VER.TLE");
    ASSERT_EQ(sets.size(), 33u);
    std::ifstream expected(data + "tcppver.txt");
    ASSERT_TRUE(expected.good());

    std::string line;
    size_t next = 0;
    int catalog = 0;
    CSgp4Propagator propagator;
    Tolerance tol = kNearEarth;
    int compared = 0, deepCompared = 0, nearCompared = 0;
    while (std::getline(expected, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line.find("xx") != std::string::npos) {
            ASSERT_LT(next, sets.size());
            const SatelliteElements elements = ParseTle("V", sets[next].line1, sets[next].line2);
            ++next;
            catalog = std::stoi(line);
            ASSERT_EQ(elements.catalogNumber, catalog);
            propagator = CSgp4Propagator();
            propagator.SetElements(elements);
            tol = ToleranceFor(catalog, elements.period >= SatDeepSpacePeriodMin);
            continue;
        }
        if (tol.positionKm < 0) continue;
        std::istringstream fields(line);
        double t = 0, x = 0, y = 0, z = 0, vx = 0, vy = 0, vz = 0;
        ASSERT_TRUE(fields >> t >> x >> y >> z >> vx >> vy >> vz) << line;
        if (t > tol.untilMin) continue;
        EciVector r, v;
        ASSERT_TRUE(propagator.Propagate(t, r, v)) << catalog << " t=" << t;
        CSgp4Propagator::ToKilometres(r, v);
        const double dr = std::sqrt(SatSquare(r.x - x) + SatSquare(r.y - y) + SatSquare(r.z - z));
        const double dv = std::sqrt(SatSquare(v.x - vx) + SatSquare(v.y - vy) + SatSquare(v.z - vz));
        EXPECT_LT(dr, tol.positionKm) << "object " << catalog << " t=" << t;
        EXPECT_LT(dv, tol.velocityKmS) << "object " << catalog << " t=" << t;
        ++compared;
        (propagator.IsDeepSpace() ? deepCompared : nearCompared)++;
    }
    EXPECT_EQ(next, sets.size());
    // Guard against a fixture that silently compares nothing: 566 points in all.
    EXPECT_GT(compared, 550);
    EXPECT_GT(nearCompared, 150);
    EXPECT_GT(deepCompared, 300);
}
