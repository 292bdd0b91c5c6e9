// The satellites of Saturn (TASS 1.7) and Uranus (GUST86): the series file as the program reads
// it (the authors' reference positions, the room of every series, files that must be refused),
// both theories against JPL's satellite ephemerides, and the satellites as the ephemeris object
// places them beside their planets.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "BinaryReader.h"
#include "Gust86.h"
#include "MapProjection.h"
#include "ObserverDoc.h"
#include "SolarSystem.h"
#include "SolarTestSupport.h"
#include "Tass17.h"
#include "TestEnvironment.h"
#include "Utility.h"

using namespace solartest;

namespace {

#include "SatelliteReference.inc"
#include "Tass17Reference.inc"

constexpr double kAuKm = 149597870.7;
constexpr double kTassObliquity = 0.4090928040284034;

std::string ShippedTassText() {
    std::ifstream in(SourceRoot() + "/data/root/Data/tass17.dat", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped text with one line put in before the line that holds `anchor` (the first one after
// the n-th occurrence of `after`).
std::string InsertLine(std::string text, const std::string& after, int occurrence, const std::string& anchor,
                       const std::string& line) {
    size_t pos = 0;
    for (int i = 0; i < occurrence; ++i) {
        pos = text.find(after, pos);
        if (pos == std::string::npos) return {};
        pos += after.size();
    }
    pos = text.find(anchor, pos);
    if (pos == std::string::npos) return {};
    pos = text.rfind('\n', pos) + 1;
    return text.insert(pos, line + "\n");
}

const CTass17Theory& ShippedTheory() {
    static const CTass17Theory theory = [] {
        CTass17Theory t;
        t.Load(ShippedTassText());
        return t;
    }();
    return theory;
}

// ---- TASS 1.7: the series file ----

// EXAMP7.res, the authors' positions of the eight satellites at three dates each. A straight
// reading of the theory reproduces them to 7e-13 AU; they are printed to 1e-12 AU (velocities to
// 1e-9 AU/year).
TEST(Tass17, ReproducesTheAuthorsReferencePositions) {
    const CTass17Theory& theory = ShippedTheory();
    ASSERT_TRUE(theory.Loaded());
    ASSERT_EQ(std::size(kTass17Examples), 24u);
    for (const auto& row : kTass17Examples) {
        const int sat = static_cast<int>(row[0]) - 1;
        double position[8][3], velocity[8][3];
        ASSERT_TRUE(theory.AllPositions(row[1], position, velocity));
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(position[sat][k], row[2 + k], 1e-11) << "satellite " << sat + 1 << " at " << row[1];
            EXPECT_NEAR(velocity[sat][k], row[5 + k], 1e-8) << "satellite " << sat + 1 << " at " << row[1];
        }
    }
}

// Every series of the shipped file fills its room exactly; the 9998 lines that the distribution
// puts in the series other than lambda are no terms (counted, Mimas's first series would hold 9
// terms in a room of 8 and the file would be refused).
TEST(Tass17, ShippedSeriesFillTheirRoom) {
    const CTass17Theory& theory = ShippedTheory();
    ASSERT_TRUE(theory.Loaded());
    const int capacity[8][4] = {{8, 35, 38, 32}, {3, 12, 13, 5},  {4, 40, 23, 34}, {10, 19, 21, 9},
                                {11, 27, 21, 9}, {7, 36, 35, 22}, {0, 0, 0, 0},    {100, 241, 184, 80}};
    for (int sat = 0; sat < 8; ++sat) {
        EXPECT_TRUE(theory.Available(sat)) << sat;
        for (int v = 1; v <= 4; ++v)
            EXPECT_EQ(theory.TermCount(sat, v), capacity[sat][v - 1]) << sat << " " << v;
    }
    // Long-period terms: those of lambda before its 9998 line (Mimas 29 of 35, Iapetus 22 of 241).
    EXPECT_EQ(theory.LongPeriodCount(0), 29);
    EXPECT_EQ(theory.LongPeriodCount(7), 22);
    const int hyperion[4] = {109, 230, 195, 61};
    for (int v = 1; v <= 4; ++v)
        EXPECT_EQ(theory.HyperionTermCount(v), hyperion[v - 1]);
}

// Files the program must not use: each is refused whole, and nothing else happens.
TEST(Tass17, RefusesDamagedFiles) {
    const std::string shipped = ShippedTassText();
    const std::string extraTerm =
        "   99   0.1000000000000000E-06   0.1000000000000000E+01   0.1000000000000000E+01  0  0  0  0  0  0  "
        "0  1";
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        // 242 terms in Iapetus's lambda series (room 241): one more before its 9999 line.
        {"Iapetus lambda of 242 terms", InsertLine(shipped, "\n    8    2\n", 1, " 9999 ", extraTerm)},
        // Mimas's first series with a ninth term (room 8).
        {"Mimas p of 9 terms", InsertLine(shipped, "\n    1    1\n", 1, " 9999 ", extraTerm)},
        // Hyperion's first count 121 (room 120).
        {"Hyperion over its room",
         [&] {
             std::string t = shipped;
             const size_t pos = t.find("\n  109\n");
             return pos == std::string::npos ? std::string() : t.replace(pos, 7, "\n  121\n");
         }()},
        // The authors' Fortran exponents: a C-locale reader stops at the D.
        {"Fortran exponents",
         [&] {
             std::string t = shipped;
             const size_t pos = t.find("0.01720209895E0");
             return pos == std::string::npos ? std::string() : t.replace(pos, 15, "0.01720209895D0");
         }()},
        {"cut short in Hyperion's series", shipped.substr(0, shipped.size() - 200)},
        {"cut short in a series", shipped.substr(0, shipped.size() / 2)},
        {"a satellite number out of range",
         InsertLine(shipped, "\n    1    1\n", 1, "    1    2\n", "    9    1")},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.text.empty() && std::string(c.name) != "empty") << c.name;
        CTass17Theory theory;
        EXPECT_EQ(theory.Load(c.text), CTass17Theory::LoadResult::Refused) << c.name;
        EXPECT_FALSE(theory.Loaded()) << c.name;
        double position[8][3], velocity[8][3];
        EXPECT_FALSE(theory.AllPositions(2451545.0, position, velocity)) << c.name;
        EXPECT_TRUE(std::isnan(position[5][0])) << c.name;
    }
}

// A flag of 10000 ends the reading: the series read so far are kept, the satellites the file did
// not finish (and Hyperion, whose block is not reached) have no positions.
TEST(Tass17, AFlagOf10000EndsTheReading) {
    const std::string shipped = ShippedTassText();
    // Tethys's first series ends at a flag of 10000 instead of 9999.
    std::string text =
        InsertLine(shipped, "\n    3    1\n", 1, " 9999 ", "10000  0  0  0  0  0  0  0  0  0  0  0");
    ASSERT_FALSE(text.empty());
    CTass17Theory theory;
    ASSERT_EQ(theory.Load(text), CTass17Theory::LoadResult::Loaded);
    for (int sat = 0; sat < 8; ++sat)
        EXPECT_EQ(theory.Available(sat), sat < 2) << sat;
    double position[8][3], velocity[8][3], expected[8][3], expectedVelocity[8][3];
    ASSERT_TRUE(theory.AllPositions(2451545.0, position, velocity));
    ShippedTheory().AllPositions(2451545.0, expected, expectedVelocity);
    // Mimas's arguments take the other satellites' long-period terms too, which Tethys and the
    // rest now lack; Mimas moves by less than a few hundred km all the same.
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(position[0][k], expected[0][k], 5e-6);
    EXPECT_TRUE(std::isnan(position[2][0]));
    EXPECT_TRUE(std::isnan(position[kTassHyperion][0]));
}

// ---- Against JPL's satellite ephemerides ----

// The largest difference from JPL over the reference dates, per satellite, as seen from the
// Earth (arcseconds) and in space (km).
struct Worst {
    double arcsec = 0, km = 0;
};

void Compare(const double theory[3], const double* row, Worst& worst) {
    const double d[3] = {theory[0] - row[3], theory[1] - row[4], theory[2] - row[5]};
    const double au = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    worst.km = std::max(worst.km, au * kAuKm);
    worst.arcsec = std::max(worst.arcsec, au / row[6] * 206264.806);
}

// TASS 1.7 as the program reads it, 1960-2048: the theory's own errors are Mimas 2,452 km
// (0.40"), Enceladus 873, Tethys 299, Dione 464, Rhea 436, Titan 428, Hyperion 11,519 km (1.96")
// and Iapetus 1,360 km. A mis-typed or mis-signed leading term lands far outside 0.5" (2.5" for
// Hyperion).
TEST(Tass17, AgreesWithJplSatelliteEphemerides) {
    const CTass17Theory& theory = ShippedTheory();
    ASSERT_TRUE(theory.Loaded());
    Worst worst[8];
    int rows = 0;
    const double c = std::cos(kTassObliquity), s = std::sin(kTassObliquity);
    for (const auto& row : kJplSatellites) {
        if (row[0] != 6) continue;
        const int sat = static_cast<int>(row[1]);
        double position[8][3], velocity[8][3];
        ASSERT_TRUE(theory.AllPositions(row[2], position, velocity));
        const double* p = position[sat];
        const double equatorial[3] = {p[0], p[1] * c - p[2] * s, p[2] * c + p[1] * s};
        Compare(equatorial, row, worst[sat]);
        ++rows;
    }
    EXPECT_EQ(rows, 800);
    const char* names[8] = {"Mimas", "Enceladus", "Tethys", "Dione", "Rhea", "Titan", "Hyperion", "Iapetus"};
    for (int sat = 0; sat < 8; ++sat) {
        const double tolerance = sat == kTassHyperion ? 2.5 : 0.5;
        EXPECT_LT(worst[sat].arcsec, tolerance) << names[sat];
        std::printf("TASS 1.7 %-9s %7.0f km %5.2f\"\n", names[sat], worst[sat].km, worst[sat].arcsec);
    }
}

// GUST86 as published, 1960-2060: Miranda 829 km, Ariel 683, Umbriel 1,550, Titania 1,354,
// Oberon 1,758 km, at most 0.14" from the Earth.
TEST(Gust86, AgreesWithJplSatelliteEphemerides) {
    // B1950 to J2000, the matrix of the ephemeris object.
    constexpr double M[3][3] = {{0.9999256782, -0.0111820611, -0.0048579477},
                                {0.011182061, 0.9999374784, -0.0000271765},
                                {0.0048579479, -0.0000271474, 0.9999881997}};
    Worst worst[5];
    int rows = 0;
    for (const auto& row : kJplSatellites) {
        if (row[0] != 7) continue;
        const int sat = static_cast<int>(row[1]);
        UranusSatelliteState state;
        UranusSatelliteTheory(row[2], state);
        const double* p = state.position[sat];
        double j2000[3];
        for (int r = 0; r < 3; ++r)
            j2000[r] = M[r][0] * p[0] + M[r][1] * p[1] + M[r][2] * p[2];
        Compare(j2000, row, worst[sat]);
        ++rows;
    }
    EXPECT_EQ(rows, 500);
    const char* names[5] = {"Ariel", "Umbriel", "Titania", "Oberon", "Miranda"};
    for (int sat = 0; sat < 5; ++sat) {
        EXPECT_LT(worst[sat].arcsec, 0.2) << names[sat];
        std::printf("GUST86 %-8s %7.0f km %5.2f\"\n", names[sat], worst[sat].km, worst[sat].arcsec);
    }
}

// ---- GUST86: the theory's own rules ----

TEST(Gust86, SecularAnglesAndKeplerSolution) {
    // At the epoch the secular angles are their phases (mean longitudes at epoch brought to 0..2 pi).
    UranusSatelliteState state;
    UranusSatelliteTheory(2444239.5, state);
    const double phases[3][5] = {{-0.238051 + 2 * kPi, 3.098046, 2.285402, 0.856359, -0.915592 + 2 * kPi},
                                 {0.611392, 2.408974, 2.067774, 0.735131, 0.426767},
                                 {5.702313, 0.395757, 0.589326, 1.746237, 4.206896}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(state.meanLongitude[i], phases[0][i], 1e-15) << i;
        EXPECT_NEAR(state.apse[i], phases[1][i], 1e-15) << i;
        EXPECT_NEAR(state.node[i], phases[2][i], 1e-15) << i;
    }
    // The satellites' distances from Uranus: Ariel 191,000 km .. Miranda 129,900 km, last.
    const double km[5] = {191020, 266300, 435910, 583520, 129900};
    for (int i = 0; i < 5; ++i) {
        const double* p = state.position[i];
        EXPECT_NEAR(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]) * kAuKm / km[i], 1.0, 0.01) << i;
    }
    // Kepler's equation in k and h: solved to the last bits, and 0 at once for lambda 0.
    EXPECT_EQ(Gust86EccentricLongitude(0.0, 0.3, 0.2), 0.0);
    for (double lambda : {-3.0, -1.0, 0.5, 2.0, 3.1}) {
        const double k = 0.05, h = -0.08;
        const double F = Gust86EccentricLongitude(lambda, k, h);
        EXPECT_NEAR(F - k * std::sin(F) + h * std::cos(F), lambda, 1e-15) << lambda;
    }
    UranusSatelliteTheory(std::numeric_limits<double>::quiet_NaN(), state);
    EXPECT_TRUE(std::isnan(state.position[0][0]));
}

// ---- The ephemeris object ----

class PlanetSatellites : public ::testing::Test {
protected:
    void SetUp() override {
        theorytest::UseShippedData();
        FreeTass17();
        SetSite(doc, 50, 10);
        SetClockUT(doc, 2460600.5);
        ss.ComputeAll(doc);
    }
    void TearDown() override {
        FreeTass17();
        theorytest::UseShippedData();
    }
    // A chart of half a degree centred on the body.
    void CentreOn(int body, double offsetDeg = 0) {
        const BodyEphemeris& rec = ss.GetBody(body);
        CMapProjection proj(1, rec.topoRa, rec.topoDec, 0.1);
        proj.SetCentreRADec(doc, rec.topoRa, rec.topoDec + offsetDeg * kDeg);
        proj.m_CoverRadius = 0.0001;
        ss.PrepareChart(doc, proj, 1);
    }
    CObserverDoc doc;
    CSolarSystem ss;
};

// The offsets are the theories' places at the instant the light left the planet, turned to the
// equator of J2000; magnitudes follow r and Delta with each satellite's own V(1,0).
TEST_F(PlanetSatellites, OffsetsAndMagnitudes) {
    ASSERT_EQ(ss.SaturnMoons(doc), 1);
    const BodyEphemeris& saturn = ss.GetBody(kBodySaturn);
    double position[8][3], velocity[8][3];
    ASSERT_TRUE(TassAllPositions(doc.JulianDateTDT() - saturn.lightTime / 86400, position, velocity));
    const double c = std::cos(kTassObliquity), s = std::sin(kTassObliquity);
    for (int i = 0; i < 8; ++i) {
        EXPECT_DOUBLE_EQ(ss.m_SaturnMoons[i].offset[0], position[i][0]);
        EXPECT_DOUBLE_EQ(ss.m_SaturnMoons[i].offset[1], position[i][1] * c - position[i][2] * s);
        EXPECT_DOUBLE_EQ(ss.m_SaturnMoons[i].offset[2], position[i][2] * c + position[i][1] * s);
    }
    const double saturnTerm = 5 * std::log10(saturn.r * saturn.distance);
    EXPECT_EQ(ss.m_SaturnMoons[5].magnitude, std::lround((saturnTerm - 1.28) * 100));  // Titan
    EXPECT_EQ(ss.m_SaturnMoons[6].magnitude, std::lround((saturnTerm + 4.63) * 100));  // Hyperion

    ASSERT_EQ(ss.UranusMoons(doc), 1);
    const BodyEphemeris& uranus = ss.GetBody(kBodyUranus);
    UranusSatelliteState state;
    UranusSatelliteTheory(doc.JulianDateTDT() - uranus.lightTime / 86400, state);
    EXPECT_NEAR(ss.m_UranusMoons[4].offset[0],
                0.9999256782 * state.position[4][0] - 0.0111820611 * state.position[4][1] -
                    0.0048579477 * state.position[4][2],
                1e-15);
    const double uranusTerm = 5 * std::log10(uranus.r * uranus.distance);
    EXPECT_EQ(ss.m_UranusMoons[4].magnitude, std::lround((uranusTerm + 3.6) * 100));   // Miranda, last
    EXPECT_EQ(ss.m_UranusMoons[0].magnitude, std::lround((uranusTerm + 1.45) * 100));  // Ariel
}

// Placed only with the planet within about a degree of the centre; moving away clears them all.
// Seen beside the planet they stand where their offsets put them.
TEST_F(PlanetSatellites, PlacedNearTheChartCentre) {
    CentreOn(kBodySaturn);
    for (const SatelliteRecord& moon : ss.m_SaturnMoons)
        EXPECT_EQ(moon.visible, 1);
    SatelliteView views[8];
    ASSERT_EQ(ss.GetSatellitePositions(kBodySaturn, views, doc), 8);
    for (int i = 0; i < 8; ++i) {
        // The plane point's offset from Saturn's is the view's separation at its position angle.
        const double dx = ss.m_SaturnMoons[i].planeX - ss.m_Placements[kBodySaturn].planeX;
        const double dy = ss.m_SaturnMoons[i].planeY - ss.m_Placements[kBodySaturn].planeY;
        EXPECT_NEAR(std::hypot(dx, dy) * 206264.806, views[i].separation, 0.05) << i;
        // The plane is on J2000's axes, the view on those of the date: 25 years of precession turn
        // north by up to a few tenths of a degree.
        EXPECT_NEAR(std::atan2(dx, -dy) / kDeg + (dx < 0 ? 360 : 0), views[i].positionAngle, 0.3) << i;
        EXPECT_EQ(views[i].magnitude, ss.m_SaturnMoons[i].magnitude);
    }
    EXPECT_GT(views[5].separation, 20.0);  // Titan: 20" to 200" from Saturn
    EXPECT_LT(views[5].separation, 200.0);

    CentreOn(kBodySaturn, 1.2);
    for (const SatelliteRecord& moon : ss.m_SaturnMoons)
        EXPECT_EQ(moon.visible, 0);
    CentreOn(kBodyUranus);
    for (const SatelliteRecord& moon : ss.m_UranusMoons)
        EXPECT_EQ(moon.visible, 1);
    for (const SatelliteRecord& moon : ss.m_SaturnMoons)
        EXPECT_EQ(moon.visible, 0);
    EXPECT_EQ(ss.GetSatellitePositions(kBodyUranus, views, doc), 5);
    EXPECT_EQ(ss.GetSatellitePositions(kBodyJupiter, views, doc), 0);
}

// Without tass17.dat nothing of Saturn's is placed, and the file is not looked for again that run.
TEST_F(PlanetSatellites, MissingTassFile) {
    const std::string folder = MakeScratchFolder("no-tass");
    StoreDataRoot(folder.c_str());
    FreeTass17();
    CentreOn(kBodySaturn);
    for (const SatelliteRecord& moon : ss.m_SaturnMoons)
        EXPECT_EQ(moon.visible, 0);
    SatelliteView views[8];
    EXPECT_EQ(ss.GetSatellitePositions(kBodySaturn, views, doc), 0);
    EXPECT_EQ(ss.SaturnMoons(doc), 0);
    // The file coming afterwards changes nothing until the tables are let go.
    theorytest::UseShippedData();
    EXPECT_EQ(InitTass17(), nullptr);
    EXPECT_EQ(ss.GetSatellitePositions(kBodySaturn, views, doc), 0);
    FreeTass17();
    EXPECT_NE(InitTass17(), nullptr);
    EXPECT_EQ(ss.GetSatellitePositions(kBodySaturn, views, doc), 8);
}

}  // namespace
