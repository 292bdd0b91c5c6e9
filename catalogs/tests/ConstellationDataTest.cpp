// The constellation boundaries and names: the computation of the boundary and name lists on the
// chart plane from small files, the label position of the search, and the files the program
// ships (data/root/Data) against astropy's reading of Roman's boundary table.
#include "AstroHelpers.h"
#include "BinaryReader.h"
#include "ChartCoreStrings.h"
#include "Codec.h"
#include "Constellation.h"
#include "ConstellationWriters.h"
#include "Constellations.h"
#include "MapProjection.h"
#include "SkyPlane.h"
#include "StarChartFixture.h"
#include "TestAngles.h"
#include "TestEnvironment.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <queue>
#include <sstream>

namespace {
constexpr double kPlaneTol = 1e-6;  // plane units: float32 sines and cosines of the file (1e-7)

class ConstellationData : public StarChartTest {
protected:
    void SetUp() override {
        StarChartTest::SetUp();
        observer = ObserverAt(2026, 3, 1);
    }
    // A chart about a J2000 place with the given covering radius (degrees).
    CMapProjection About(double raDeg, double decDeg, double coverDeg) const {
        CMapProjection p = ChartAt(*observer, raDeg, decDeg, coverDeg / 1.5);
        p.m_RA2000 = raDeg * kDeg;
        p.m_Dec2000 = decDeg * kDeg;
        p.m_CoverRadius = coverDeg * kDeg;
        return p;
    }
    std::unique_ptr<CObserverDoc> observer;
};

TEST_F(ConstellationData, BoundaryThatLeavesTheWindowEndsAtItsExitAndRestartsAtItsEntry) {
    // A chart about (0, 0) covering 2.5 degrees (window +-2 tan 1.25 deg). A line along the equator
    // from 3 degrees west to 3 degrees east in 1-degree steps, then north out of the field and
    // back: the points outside are dropped; the line ends at its exit (pen 1) and restarts at
    // its entry (pen 0).
    std::vector<BoundaryVertexSpec> v;
    for (int ra = -3; ra <= 3; ++ra)
        v.push_back({ra * kDeg, 0.0, ra == -3 ? 0 : 1});
    v.push_back({3 * kDeg, 8 * kDeg, 1});
    v.push_back({0.0, 8 * kDeg, 1});
    v.push_back({0.0, 1 * kDeg, 1});
    CConstellations c;
    const CMapProjection p = About(0.0, 0.0, 2.5);
    c.BuildBoundaries(p, ConstellationBoundaryBytes(v));
    const double h = 2 * std::tan(1.25 * kDeg);
    std::vector<int> pens;
    for (const ConstellationBoundaryPoint& b : c.Boundaries)
        pens.push_back(b.Pen);
    EXPECT_EQ(pens, (std::vector<int>{0, 1, 1, 1, 1, 1, 1, 0, 1}));
    ASSERT_EQ(c.Boundaries.size(), 9u);
    // Enters from the west edge (plane x grows to the east), leaves by the east edge.
    EXPECT_NEAR(c.Boundaries[0].X, -h, kPlaneTol);
    EXPECT_NEAR(c.Boundaries[6].X, h, kPlaneTol);
    // Comes back through the top (north, plane y negative) and ends at (0, +1 degree).
    EXPECT_NEAR(c.Boundaries[7].Y, -h, kPlaneTol);
    EXPECT_NEAR(c.Boundaries[8].Y, -2 * std::tan(0.5 * kDeg), kPlaneTol);
}

TEST_F(ConstellationData, SegmentCrossingANarrowFieldIsClippedAndDrawn) {
    // A boundary segment 2 degrees long whose ends both lie outside a field of 6 arcminutes: it
    // is drawn across the window, from edge to edge.
    const CMapProjection p = About(150.0, 20.0, 0.1);
    const std::vector<BoundaryVertexSpec> v = {{149.0 * kDeg, 20.02 * kDeg, 0},
                                               {151.0 * kDeg, 20.02 * kDeg, 1}};
    CConstellations c;
    c.BuildBoundaries(p, ConstellationBoundaryBytes(v));
    ASSERT_EQ(c.Boundaries.size(), 2u);
    const double h = CSkyPlane(p).HalfSize();
    EXPECT_EQ(c.Boundaries[0].Pen, 0);
    EXPECT_EQ(c.Boundaries[1].Pen, 1);
    EXPECT_NEAR(std::fabs(c.Boundaries[0].X), h, 1e-12);
    EXPECT_NEAR(std::fabs(c.Boundaries[1].X), h, 1e-12);
    EXPECT_LT(c.Boundaries[0].X * c.Boundaries[1].X, 0.0);
}

TEST_F(ConstellationData, VertexBehindTheObserverCountsAsOutsideEvenInsideTheWindow) {
    // A chart covering 130 degrees: its window reaches 2 tan 65 deg = 4.29 plane units, beyond
    // the plane radius of the 95-degree limit (2 tan 47.6 deg = 2.19). A vertex 100 degrees
    // from the centre falls inside the window but is behind the observer: the segment to it
    // is not drawn, the next one from it neither.
    const CMapProjection p = About(0.0, 0.0, 130.0);
    const std::vector<BoundaryVertexSpec> v = {
        {10 * kDeg, 0.0, 0}, {20 * kDeg, 0.0, 1}, {100 * kDeg, 0.0, 1}, {30 * kDeg, 0.0, 1}};
    const SkyPlanePoint behind = CSkyPlane(p).ProjectRADec(100 * kDeg, 0.0);
    ASSERT_LT(std::fabs(behind.X), CSkyPlane(p).HalfSize());
    CConstellations c;
    c.BuildBoundaries(p, ConstellationBoundaryBytes(v));
    ASSERT_EQ(c.Boundaries.size(), 2u);
    EXPECT_NEAR(c.Boundaries[1].X, 2 * std::tan(10 * kDeg), kPlaneTol);
}

TEST_F(ConstellationData, NameAnchorsInTheWindowOnly) {
    const CMapProjection p = About(90.0, 0.0, 10.0);
    const std::vector<NameAnchorSpec> anchors = {
        {60, 90 * 60, 0},         // the centre
        {45, 90 * 60, 9 * 60},    // 9 degrees north: y = -2 tan 4.5 deg, inside (h = 2 tan 5 deg)
        {13, 90 * 60, -12 * 60},  // 12 degrees south: outside
        {200, 90 * 60, 0},        // no constellation has index 200
        {87, 270 * 60, 0},        // the antipode
    };
    std::vector<uint8_t> bytes = ConstellationNameBytes(anchors);
    bytes.push_back(7);  // a partial record at the end is not read
    CConstellations c;
    c.BuildNames(p, bytes);
    ASSERT_EQ(c.Names.size(), 2u);
    EXPECT_EQ(c.Names[0].Index, 60);
    EXPECT_NEAR(c.Names[0].X, 0.0, kPlaneTol);
    EXPECT_EQ(c.Names[1].Index, 45);
    EXPECT_NEAR(c.Names[1].Y, -2 * std::tan(4.5 * kDeg), 1e-9);
}

TEST_F(ConstellationData, ComputedOncePerResetAndMissingFilesTriedAgain) {
    const CMapProjection p = About(90.0, 0.0, 10.0);
    CConstellations c;
    // No files: empty lists and the flags stay clear, so that the next request reads again.
    c.ComputeNames(*observer, p);
    c.ComputeBoundaries(*observer, p);
    EXPECT_EQ(c.NamesComputed, 0);
    EXPECT_EQ(c.BoundariesComputed, 0);
    std::string error;
    ASSERT_TRUE(WriteConstellationNames(m_root, {{60, 90 * 60, 0}}, &error)) << error;
    ASSERT_TRUE(WriteConstellationBoundaries(m_root, {{89 * kDeg, 0.0, 0}, {91 * kDeg, 0.0, 1}}, &error))
        << error;
    c.ComputeNames(*observer, p);
    c.ComputeBoundaries(*observer, p);
    EXPECT_EQ(c.NamesComputed, 1);
    EXPECT_EQ(c.BoundariesComputed, 1);
    EXPECT_EQ(c.Names.size(), 1u);
    EXPECT_EQ(c.Boundaries.size(), 2u);
    // Computed: a second request changes nothing even when the file changed.
    ASSERT_TRUE(WriteConstellationNames(m_root, {{60, 90 * 60, 0}, {61, 90 * 60, 60}}, &error)) << error;
    c.ComputeNames(*observer, p);
    EXPECT_EQ(c.Names.size(), 1u);
    c.Reset();
    EXPECT_TRUE(c.Names.empty() && c.Boundaries.empty() && c.Figures.empty());
    EXPECT_EQ(c.NamesComputed + c.BoundariesComputed + c.FiguresComputed, 0);
    c.ComputeNames(*observer, p);
    EXPECT_EQ(c.Names.size(), 2u);
}

TEST_F(ConstellationData, LabelPositionIsTheFirstAnchorPrecessedToTheDate) {
    std::string error;
    ASSERT_TRUE(WriteConstellationNames(m_root, {{60, 5 * 900 + 35, 5 * 60}, {60, 0, 0}, {86, 12 * 900, -30}},
                                        &error))
        << error;
    double ra = -1, dec = -1;
    ASSERT_TRUE(GetConstellationLabelPosition(60, *observer, ra, dec));
    // Oracle: ERFA's IAU 1976 precession matrix from J2000 to the observer's TT date.
    double rp[3][3];
    const double tt = observer->JulianDateTDT();
    eraPmat76(2451545.0, tt - 2451545.0, rp);
    double p[3], q[3];
    eraS2c((5 * 900 + 35) / 60.0 * kDeg, 5.0 * kDeg, p);
    eraRxp(rp, p, q);
    double expRA = 0, expDec = 0;
    eraC2s(q, &expRA, &expDec);
    constexpr double kPrecessionTol = 0.1 / 3600.0 * kDeg;  // 0.1 arcsecond
    EXPECT_NEAR(ra, eraAnp(expRA), kPrecessionTol);
    EXPECT_NEAR(dec, expDec, kPrecessionTol);
    // An index without an anchor, or no constellation at all: false, nothing written.
    ra = dec = -1;
    EXPECT_FALSE(GetConstellationLabelPosition(5, *observer, ra, dec));
    EXPECT_FALSE(GetConstellationLabelPosition(60 + 256, *observer, ra, dec));
    EXPECT_FALSE(GetConstellationLabelPosition(-1, *observer, ra, dec));
    CConstellations chart;
    EXPECT_TRUE(GetConstellationLabelPosition(chart, 86, *observer, ra, dec));
    EXPECT_NE(ra, -1);
    std::filesystem::remove(m_root + "/data/conname.dat");
    double untouched = 7;
    EXPECT_FALSE(GetConstellationLabelPosition(60, *observer, untouched, untouched));
    EXPECT_EQ(untouched, 7);
}

// ---- The shipped files ----

// astropy's get_constellation on the 1-degree J2000 grid (chart/tests/data, written by
// data/constellations/make_reference_grid.py), cell centres at RA 0.5 + i, Dec -89.5 + j.
struct ReferenceGrid {
    std::array<std::array<int, 360>, 180> Index{};
    std::array<std::array<bool, 360>, 180> NearBoundary{};
};

ReferenceGrid ReadReferenceGrid() {
    ReferenceGrid grid;
    std::ifstream in(SourceRoot() + "/chart/tests/data/constellation_grid.txt");
    std::string line;
    int row = -1;
    bool inJ2000 = false;
    while (std::getline(in, line)) {
        if (line.rfind("grid ", 0) == 0) {
            inJ2000 = line.rfind("grid 2451545.0000", 0) == 0;
            continue;
        }
        if (!inJ2000 || line.empty() || line[0] == '#') continue;
        ++row;
        std::istringstream cells(line.substr(line.find(':') + 1));
        std::string cell;
        for (int i = 0; i < 360 && cells >> cell; ++i) {
            grid.NearBoundary[row][i] = cell.back() == '*';
            grid.Index[row][i] = std::stoi(cell);
        }
    }
    EXPECT_EQ(row, 179);
    return grid;
}

// For each constellation, the grid cell of it that lies most cells away from any cell of another
// constellation: a point near its centre, found without our files.
std::array<std::pair<int, int>, 88> DeepestCells(const ReferenceGrid& grid) {
    std::array<std::array<int, 360>, 180> distance;
    std::queue<std::pair<int, int>> queue;
    auto index = [&](int row, int col) { return grid.Index[row][(col + 360) % 360]; };
    for (int r = 0; r < 180; ++r)
        for (int c = 0; c < 360; ++c) {
            distance[r][c] = -1;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc)
                    if (r + dr >= 0 && r + dr < 180 && index(r + dr, c + dc) != grid.Index[r][c])
                        distance[r][c] = 0;
            if (distance[r][c] == 0) queue.push({r, c});
        }
    while (!queue.empty()) {
        const auto [r, c] = queue.front();
        queue.pop();
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) {
                const int nr = r + dr, nc = (c + dc + 360) % 360;
                if (nr < 0 || nr >= 180 || distance[nr][nc] >= 0) continue;
                distance[nr][nc] = distance[r][c] + 1;
                queue.push({nr, nc});
            }
    }
    std::array<std::pair<int, int>, 88> best;
    std::array<int, 88> bestDistance;
    bestDistance.fill(-2);
    for (int r = 0; r < 180; ++r)
        for (int c = 0; c < 360; ++c) {
            const int i = grid.Index[r][c];
            if (!grid.NearBoundary[r][c] && distance[r][c] > bestDistance[static_cast<size_t>(i)]) {
                bestDistance[static_cast<size_t>(i)] = distance[r][c];
                best[static_cast<size_t>(i)] = {r, c};
            }
        }
    for (int i = 0; i < 88; ++i)
        EXPECT_GE(bestDistance[static_cast<size_t>(i)], 0) << i;
    return best;
}

struct Vertex {
    std::array<double, 3> V;
    int32_t Left, Right, Pen;
};

std::vector<Vertex> ReadShippedBoundaries() {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadWholeFile(SourceRoot() + "/data/root/Data/conbound.dat", bytes));
    EXPECT_EQ(bytes.size() % 28, 0u);
    CBinaryReader in(bytes);
    std::vector<Vertex> out;
    while (in.Remaining() >= 28) {
        Vertex v;
        v.Left = in.ReadI32();
        v.Right = in.ReadI32();
        const double sinRA = in.ReadF32(), cosRA = in.ReadF32(), sinDec = in.ReadF32(), cosDec = in.ReadF32();
        v.V = {cosDec * cosRA, cosDec * sinRA, sinDec};
        v.Pen = in.ReadI32();
        out.push_back(v);
    }
    return out;
}

std::array<double, 3> Cross(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Dot(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The constellation on the point's side of the first boundary line met going north from it along
// its hour circle (and on over the pole): -1 when no line is met.
int FirstBoundarySide(const std::vector<Vertex>& lines, double ra, double dec) {
    const std::array<double, 3> p = {std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra),
                                     std::sin(dec)};
    const std::array<double, 3> north = {-std::sin(dec) * std::cos(ra), -std::sin(dec) * std::sin(ra),
                                         std::cos(dec)};
    const std::array<double, 3> m = Cross(p, north);  // pole of the hour circle's plane
    double nearest = 10;
    int side = -1;
    for (size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].Pen == 0) continue;
        const auto& a = lines[i - 1].V;
        const auto& b = lines[i].V;
        const double da = Dot(a, m), db = Dot(b, m);
        if ((da > 0) == (db > 0)) continue;
        const double s = da / (da - db);
        std::array<double, 3> x = {a[0] + s * (b[0] - a[0]), a[1] + s * (b[1] - a[1]),
                                   a[2] + s * (b[2] - a[2])};
        const double along = std::atan2(Dot(x, north), Dot(x, p));  // 0..pi ahead of the point
        if (along <= 0 || along >= nearest) continue;
        nearest = along;
        side = Dot(p, Cross(a, b)) > 0 ? lines[i].Left : lines[i].Right;
    }
    return side;
}

TEST(ShippedConstellationFiles, BoundariesAroundEachConstellationsCentreNameIt) {
    // For every constellation, the cell of astropy's grid deepest inside it (Roman's table as
    // astropy reads it, an oracle independent of our boundary file): the boundary line first met
    // going north from there has that constellation on the cell's side, and the chart's own
    // lookup names it too.
    const ReferenceGrid grid = ReadReferenceGrid();
    const std::vector<Vertex> lines = ReadShippedBoundaries();
    ASSERT_GT(lines.size(), 5000u);
    const auto centres = DeepestCells(grid);
    for (int i = 0; i < 88; ++i) {
        const auto [row, col] = centres[static_cast<size_t>(i)];
        const double raDeg = 0.5 + col, decDeg = -89.5 + row;
        EXPECT_EQ(FirstBoundarySide(lines, raDeg * kDeg, decDeg * kDeg), i) << raDeg << " " << decDeg;
        EXPECT_EQ(ConstellationFromPosition(raDeg, decDeg, 2451545.0), i) << raDeg << " " << decDeg;
    }
}

TEST(ShippedConstellationFiles, EveryConstellationHasANameAnchorInsideItAndAFullName) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(SourceRoot() + "/data/root/Data/conname.dat", bytes));
    ASSERT_EQ(bytes.size() % 5, 0u);
    CBinaryReader in(bytes);
    std::array<int, 88> anchors{};
    while (in.Remaining() >= 5) {
        const int index = in.ReadU8();
        const double ra = in.ReadI16() / 60.0, dec = in.ReadI16() / 60.0;
        ASSERT_LT(index, 88);
        ASSERT_GE(ra, 0.0);
        ASSERT_LT(ra, 360.0);
        ++anchors[static_cast<size_t>(index)];
        EXPECT_EQ(ConstellationFromPosition(ra, dec, 2451545.0), index) << ra << " " << dec;
    }
    for (int i = 0; i < 88; ++i)
        EXPECT_EQ(anchors[static_cast<size_t>(i)], i == 75 ? 2 : 1) << i;  // Serpens: Caput and Cauda

    std::ifstream names(SourceRoot() + "/data/root/Data/constnam.dat", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(names, line);)
        lines.push_back(line.substr(0, line.find_last_not_of("\r ") + 1));
    ASSERT_EQ(lines.size(), 88u);
    EXPECT_EQ(lines[0], "Andromeda");
    EXPECT_EQ(lines[8], "Bo\xf6tes");  // Windows-1252
    EXPECT_EQ(lines[87], "Vulpecula");
}

// The IAU's list of the 88 constellations (adopted 1922; the names and abbreviations as the IAU
// publishes them, e.g. on its "The Constellations" pages), keyed by abbreviation.
struct IauConstellation {
    const char* abbreviation;
    const char* name;  // UTF-8
};
// clang-format off
constexpr IauConstellation kIauConstellations[] = {
    {"And", "Andromeda"},           {"Ant", "Antlia"},              {"Aps", "Apus"},
    {"Aqr", "Aquarius"},            {"Aql", "Aquila"},              {"Ara", "Ara"},
    {"Ari", "Aries"},               {"Aur", "Auriga"},              {"Boo", "Bo\u00f6tes"},
    {"Cae", "Caelum"},              {"Cam", "Camelopardalis"},      {"Cnc", "Cancer"},
    {"CVn", "Canes Venatici"},      {"CMa", "Canis Major"},         {"CMi", "Canis Minor"},
    {"Cap", "Capricornus"},         {"Car", "Carina"},              {"Cas", "Cassiopeia"},
    {"Cen", "Centaurus"},           {"Cep", "Cepheus"},             {"Cet", "Cetus"},
    {"Cha", "Chamaeleon"},          {"Cir", "Circinus"},            {"Col", "Columba"},
    {"Com", "Coma Berenices"},      {"CrA", "Corona Australis"},    {"CrB", "Corona Borealis"},
    {"Crv", "Corvus"},              {"Crt", "Crater"},              {"Cru", "Crux"},
    {"Cyg", "Cygnus"},              {"Del", "Delphinus"},           {"Dor", "Dorado"},
    {"Dra", "Draco"},               {"Equ", "Equuleus"},            {"Eri", "Eridanus"},
    {"For", "Fornax"},              {"Gem", "Gemini"},              {"Gru", "Grus"},
    {"Her", "Hercules"},            {"Hor", "Horologium"},          {"Hya", "Hydra"},
    {"Hyi", "Hydrus"},              {"Ind", "Indus"},               {"Lac", "Lacerta"},
    {"Leo", "Leo"},                 {"LMi", "Leo Minor"},           {"Lep", "Lepus"},
    {"Lib", "Libra"},               {"Lup", "Lupus"},               {"Lyn", "Lynx"},
    {"Lyr", "Lyra"},                {"Men", "Mensa"},               {"Mic", "Microscopium"},
    {"Mon", "Monoceros"},           {"Mus", "Musca"},               {"Nor", "Norma"},
    {"Oct", "Octans"},              {"Oph", "Ophiuchus"},           {"Ori", "Orion"},
    {"Pav", "Pavo"},                {"Peg", "Pegasus"},             {"Per", "Perseus"},
    {"Phe", "Phoenix"},             {"Pic", "Pictor"},              {"Psc", "Pisces"},
    {"PsA", "Piscis Austrinus"},    {"Pup", "Puppis"},              {"Pyx", "Pyxis"},
    {"Ret", "Reticulum"},           {"Sge", "Sagitta"},             {"Sgr", "Sagittarius"},
    {"Sco", "Scorpius"},            {"Scl", "Sculptor"},            {"Sct", "Scutum"},
    {"Ser", "Serpens"},             {"Sex", "Sextans"},             {"Tau", "Taurus"},
    {"Tel", "Telescopium"},         {"Tri", "Triangulum"},          {"TrA", "Triangulum Australe"},
    {"Tuc", "Tucana"},              {"UMa", "Ursa Major"},          {"UMi", "Ursa Minor"},
    {"Vel", "Vela"},                {"Vir", "Virgo"},               {"Vol", "Volans"},
    {"Vul", "Vulpecula"},
};
// clang-format on

// Every line of the shipped names file is the IAU's name of the constellation with that index
// (whose abbreviation the program's string table gives), spelt as the IAU spells it, in the
// Windows-1252 bytes of the program's files.
TEST(ShippedConstellationFiles, EveryFullNameIsTheIauNameInWindows1252) {
    static_assert(std::size(kIauConstellations) == 88);
    std::ifstream names(SourceRoot() + "/data/root/Data/constnam.dat", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(names, line);)
        lines.push_back(line.substr(0, line.find_last_not_of("\r ") + 1));
    ASSERT_EQ(lines.size(), 88u);
    for (int i = 0; i < 88; ++i) {
        const std::string abbreviation = ConstellationAbbreviation(i);
        const auto iau =
            std::find_if(std::begin(kIauConstellations), std::end(kIauConstellations),
                         [&](const IauConstellation& c) { return c.abbreviation == abbreviation; });
        ASSERT_NE(iau, std::end(kIauConstellations)) << abbreviation;
        const std::string& line = lines[static_cast<size_t>(i)];
        EXPECT_EQ(line, Utf8ToCp1252(iau->name)) << i << " " << abbreviation << ": " << Cp1252ToUtf8(line);
    }
}

}  // namespace
