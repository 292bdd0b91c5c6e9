// The object-name resolver over a chart document's parts: a deep-sky database, star files, the
// solar system with the program's own theory files and a selected asteroid named like a deep-sky
// object. The order of the sources, the type rules and the summaries.
#include "AsteroidCatalog.h"
#include "CometCatalog.h"
#include "Constellation.h"
#include "DataCatalogFixtures.h"
#include "DataCatalogSet.h"
#include "DeepSkyCatalog.h"
#include "DeepSkyDatabaseWriter.h"
#include "DeepSkyReader.h"
#include "ElementFiles.h"
#include "MapProjection.h"
#include "ObjectResolver.h"
#include "ObserverDoc.h"
#include "Profile.h"
#include "QuickCatalog.h"
#include "QuickCatalogFile.h"
#include "SmallBodyElements.h"
#include "SolarSystem.h"
#include "StarCatalog.h"
#include "StarChartFixture.h"
#include "StarDetailWriters.h"
#include "StarInfo.h"
#include "TestAngles.h"
#include "TestEnvironment.h"
#include "Tycho2Writer.h"
#include "Utility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

class ObjectResolverTest : public StarChartTest {
protected:
    void SetUp() override {
        StarChartTest::SetUp();
        RegisterSolarSystemStrings();
        // The program's theory files and constellation names.
        std::filesystem::create_directory_symlink(SourceRoot() + "/data/root/Data", m_root + "/Data");
        std::ifstream names(m_root + "/Data/constnam.dat");
        ConstellationNames.clear();
        for (std::string line; std::getline(names, line);) {
            while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
                line.pop_back();
            ConstellationNames.push_back(line);
        }
        ASSERT_EQ(ConstellationNames.size(), 88u);

        // Stars: a Hipparcos star and a star known only to Tycho-2.
        std::vector<SkyStar> stars(2);
        stars[0] = {88.79, 7.41, 50};
        stars[0].flags = Tycho2FlagProperName | Tycho2FlagHipparcos;
        stars[1] = {279.23, 38.78, 3};
        stars[1].flags = Tycho2FlagProperName;
        sky = WriteSky(m_root, stars);
        std::string e;
        ASSERT_TRUE(WriteStarNames(m_root, {{sky.ids[0], "Betelgeuse"}, {sky.ids[1], "Vega"}}, &e)) << e;
        ASSERT_TRUE(WriteStarLabels(m_root, {}, &e)) << e;
        ASSERT_TRUE(WriteStarNumberIndex(m_root, StarNumberCatalog::Hip, {{sky.ids[0], 27989}}, &e)) << e;
        HipparcosRecord hip;
        hip.Hip = 27989;
        hip.VMagnitude = 42;
        ASSERT_TRUE(WriteHipparcosFiles(m_root, {hip}, &e)) << e;

        // Deep-sky objects; one of them named like the selected asteroid.
        FreeDeepSkyTables();
        AppProfile().DeleteSection(kDeepSkySection);
        CDeepSkyDatabaseWriter writer;
        DeepSkyObjectSource nebula = MakeDeepSkyObject(83.82, -5.39, {"NGC 1976", "M 42"}, 6, 400);
        nebula.PopularName = "Orion Nebula";
        nebula.MajorSize = 5400;
        nebula.MinorSize = 3600;
        writer.Add(nebula);
        writer.Add(MakeDeepSkyObject(120.0, 10.0, {"Vesta"}, 1, 1200));
        ASSERT_TRUE(writer.Write(m_root, &e)) << e;
        FreeDeepSkyTables();

        observer = ObserverAt(2022, 8, 10);
        solar = std::make_unique<CSolarSystem>();
        solar->ComputeAll(*observer);

        const std::string file = MakeScratchFolder("resolver-asteroids") + "/asteroid.cat";
        AsteroidElements vesta;
        vesta.number = 4;
        SetSmallBodyName(vesta.name, "Vesta");
        vesta.epochYear = 2022, vesta.epochMonth = 8, vesta.epochDay = 9;
        vesta.meanAnomaly = 61.19, vesta.semiMajorAxis = 2.362, vesta.eccentricity = 0.0884;
        vesta.argPerihelion = 151.26, vesta.ascendingNode = 103.8, vesta.inclination = 7.14;
        vesta.absMagH = 3.2, vesta.slopeG = 0.32;
        ASSERT_TRUE(WriteAsteroidCatalog(file, {vesta}));
        asteroids.Catalog = file;
        asteroids.CatalogType = 0;
        asteroids.SelectionMethod = 1;
        asteroids.ComputePositions(*observer, solar.get());
        ASSERT_EQ(asteroids.Places().size(), 1u);
    }
    void TearDown() override {
        FreeDeepSkyTables();
        ConstellationNames.clear();
        StarChartTest::TearDown();
    }

    CObjectResolver Resolver() {
        return CObjectResolver(*observer, *solar, deepSky, dataCatalogs, quickCatalog, asteroids, comets);
    }

    WrittenSky sky;
    std::unique_ptr<CObserverDoc> observer;
    std::unique_ptr<CSolarSystem> solar;
    CDeepSkyCatalog deepSky;
    CDataCatalogSet dataCatalogs;
    CQuickCatalog quickCatalog;
    CAsteroidCatalog asteroids;
    CCometCatalog comets;
};

// ---- Types ----

TEST_F(ObjectResolverTest, TypeRules) {
    CObjectResolver r = Resolver();
    struct Case {
        const char* name;
        int type;
        std::string display;
        int displayType;
        std::vector<std::string> names;
    } const cases[] = {
        // 9999 behaves as 0 (any type); the deep-sky record gives its type and every name.
        {"m 42", 9999, "NGC 1976", 6, {"NGC 1976", "M 42", "Orion Nebula"}},
        {"M 42", 0, "NGC 1976", 6, {"NGC 1976", "M 42", "Orion Nebula"}},
        // A wanted type the object is not: the name itself.
        {"M 42", 1, "M 42", 1, {"M 42"}},
        // Planets, comets and asteroids: the name as given, even when a deep-sky object has it.
        {"Vesta", 102, "Vesta", 102, {"Vesta"}},
        {"vesta", 101, "vesta", 101, {"vesta"}},
        {"Mars", 100, "Mars", 100, {"Mars"}},
        // A star by any designation: its display name and every designation.
        {"betelgeuse", 8, "Betelgeuse", 8, {"Betelgeuse", "", "HIP 27989"}},
        // A star type the star finder does not know: the name itself.
        {"nothing", 104, "nothing", 104, {"nothing"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int type = c.type;
        EXPECT_EQ(r.GetDisplayName(c.name, type), c.display);
        EXPECT_EQ(type, c.displayType);
        type = c.type;
        std::vector<std::string> expected = c.names;
        if (expected.size() == 3 && expected[1].empty())
            expected[1] = "TYC " + std::to_string(sky.ids[0] / 1000000) + "-1-1";
        EXPECT_EQ(r.GetAlternativeNames(c.name, type), expected);
    }
}

TEST_F(ObjectResolverTest, IdentifyingABareName) {
    CObjectResolver r = Resolver();
    struct Case {
        const char* name;
        int filter;
        bool known;
        int type;
    } const cases[] = {
        {"mars", 0, true, 100},
        {"M 42", 0, true, 6},
        {"M 42", 9999, true, 6},
        {"Vega", 0, true, 8},
        // The deep-sky database comes before the asteroids.
        {"Vesta", 0, true, 1},
        // Filtered out of the catalogues, the asteroid is left.
        {"Vesta", 6, true, 102},
        {"nothing", 5, false, 5},
    };
    for (const Case& c : cases) {
        int type = c.filter;
        EXPECT_EQ(r.IdentifyObjectName(c.name, type), c.known) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
    }
}

// ---- Positions ----

TEST_F(ObjectResolverTest, PositionsByType) {
    CObjectResolver r = Resolver();
    double ra = 0, dec = 0;
    // A star type: the star finder; a star type it does not know goes to the catalogues.
    ASSERT_TRUE(r.GetObjectPosition("Vega", 8, ra, dec));
    double starRA = 0, starDec = 0;
    ASSERT_TRUE(CStarCatalog::FindStarPosition("Vega", *observer, solar.get(), starRA, starDec, false));
    EXPECT_EQ(ra, starRA);
    // A star type goes to the catalogues with its type, which no deep-sky object has.
    EXPECT_FALSE(r.GetObjectPosition("M 42", 103, ra, dec));
    ASSERT_TRUE(r.GetObjectPosition("M 42", 9999, ra, dec));
    double j2000RA = 0, j2000Dec = 0;
    ASSERT_TRUE(r.FindObjectPosition("M 42", 9999, j2000RA, j2000Dec, true));
    EXPECT_NEAR(j2000RA, 83.82 * kDeg, 1e-9);
    EXPECT_NEAR(j2000Dec, -5.39 * kDeg, 1e-9);
    // Apparent of date: precession of 22 years moves it by about a quarter of a degree.
    EXPECT_GT(std::fabs(ra - j2000RA), 0.1 * kDeg);
    EXPECT_LT(std::fabs(ra - j2000RA), 0.5 * kDeg);
    // Bodies: the topocentric place; asteroids: the place list's place.
    ASSERT_TRUE(r.GetObjectPosition("moon", 100, ra, dec));
    double moonRA = 0, moonDec = 0;
    solar->GetTopocentricRADec(kBodyMoon, moonRA, moonDec);
    EXPECT_EQ(ra, moonRA);
    EXPECT_EQ(dec, moonDec);
    ASSERT_TRUE(r.GetObjectPosition("VESTA", 102, ra, dec));
    EXPECT_EQ(ra, asteroids.Places()[0].ra);
    EXPECT_FALSE(r.GetObjectPosition("Ceres", 102, ra, dec));
    EXPECT_FALSE(r.GetObjectPosition("Vulcan", 100, ra, dec));
    EXPECT_FALSE(r.GetObjectPosition("nothing", 0, ra, dec));
}

// ---- The search box ----

TEST_F(ObjectResolverTest, TheSearchBoxTakesTheFirstSourceThatKnowsTheText) {
    CObjectResolver r = Resolver();
    const int orion = FindConstellationByName("Orion");
    ASSERT_GE(orion, 0);
    struct Case {
        const char* text;
        SearchBoxTarget::Kind what;
        int index;
    } const cases[] = {
        {"", SearchBoxTarget::Nothing, -1},
        {"SATURN", SearchBoxTarget::Planet, kBodySaturn},
        // Constellations by full name or abbreviation in any case, not by genitive.
        {"orion", SearchBoxTarget::Constellation, orion},
        {"ORI", SearchBoxTarget::Constellation, orion},
        {"Orionis", SearchBoxTarget::Nothing, -1},
        // The selected asteroid comes before the deep-sky object of the same name.
        {"Vesta", SearchBoxTarget::Asteroid, 0},
        {"m 42", SearchBoxTarget::CatalogObject, -1},
        {"betelgeuse", SearchBoxTarget::Star, -1},
        {"nothing at all", SearchBoxTarget::Nothing, -1},
    };
    for (const Case& c : cases) {
        const SearchBoxTarget t = r.ResolveSearchText(c.text);
        EXPECT_EQ(t.What, c.what) << c.text;
        EXPECT_EQ(t.Index, c.index) << c.text;
    }
    double ra = 0, dec = 0;
    ASSERT_TRUE(r.FindObjectPosition("M 42", 0, ra, dec, false));
    EXPECT_EQ(r.ResolveSearchText("M 42").RA, ra);
    EXPECT_EQ(FindConstellationByName("and"), 0);
    EXPECT_EQ(FindConstellationByName("vulpecula"), 87);
    EXPECT_EQ(FindConstellationByName("Andromedae"), -1);
}

// Common names as people write them: the first words of one common name find its object, those
// of several offer the objects, whole words only, a constellation's genitive read as its
// abbreviation; any exact name of any source comes first.
TEST_F(ObjectResolverTest, CommonNamesByTheirFirstWords) {
    FreeDeepSkyTables();
    CDeepSkyDatabaseWriter writer;
    auto add = [&writer](double ra, double dec, std::vector<std::string> names, int16_t type,
                         const char* popular) {
        DeepSkyObjectSource o = MakeDeepSkyObject(ra, dec, std::move(names), type, 500);
        o.PopularName = popular;
        writer.Add(o);
    };
    add(83.82, -5.39, {"NGC 1976", "M 42"}, 6, "Orion Nebula");
    add(161.26, -59.87, {"NGC 3372"}, 6, "eta Car Nebula");
    add(161.1, -59.6, {"Cr 233"}, 3, "eta Car Cluster");
    add(201.7, -47.48, {"NGC 5139"}, 4, "omega Cen Cluster");
    add(275.2, -16.17, {"NGC 6618", "M 17"}, 6, "Omega Nebula");
    // Two more names of one object, under two of its designations.
    writer.AddPopularNameLine("Swan Nebula|M 17");
    writer.AddPopularNameLine("Swan Cloud|NGC 6618");
    std::string e;
    ASSERT_TRUE(writer.Write(m_root, &e)) << e;
    FreeDeepSkyTables();

    CObjectResolver r = Resolver();
    auto placeOf = [&r](const char* designation) {
        double ra = 0, dec = 0;
        EXPECT_TRUE(r.FindObjectPosition(designation, 0, ra, dec, false)) << designation;
        return std::pair{ra, dec};
    };
    // In the order of PopName.dat, whose lines follow the records' zones.
    using Choices = std::vector<std::string>;  // "common name|designation"
    struct Case {
        const char* text;
        SearchBoxTarget::Kind what;
        const char* object;  // the designation of the object gone to
        const char* name;    // the common name it was found under ("" for an exact name)
        Choices choices;
    } const cases[] = {
        {"omega Cen", SearchBoxTarget::CatalogObject, "NGC 5139", "omega Cen Cluster", {}},
        {"OMEGA CENTAURI", SearchBoxTarget::CatalogObject, "NGC 5139", "omega Cen Cluster", {}},
        {"omega cen cluster", SearchBoxTarget::CatalogObject, "NGC 5139", "", {}},
        {"eta Carinae Nebula", SearchBoxTarget::CatalogObject, "NGC 3372", "eta Car Nebula", {}},
        // Both names of one object are one object.
        {"swan", SearchBoxTarget::CatalogObject, "M 17", "Swan Nebula", {}},
        {"eta Car",
         SearchBoxTarget::SeveralObjects,
         "",
         "",
         {"eta Car Nebula|NGC 3372", "eta Car Cluster|Cr 233"}},
        {"Omega",
         SearchBoxTarget::SeveralObjects,
         "",
         "",
         {"Omega Nebula|NGC 6618", "omega Cen Cluster|NGC 5139"}},
        // Whole words, from the first.
        {"eta Ca", SearchBoxTarget::Nothing, "", "", {}},
        {"Car Nebula", SearchBoxTarget::Nothing, "", "", {}},
        {"  ", SearchBoxTarget::Nothing, "", "", {}},
        // An exact name of another source comes first.
        {"Orion", SearchBoxTarget::Constellation, "", "", {}},
        {"m 42", SearchBoxTarget::CatalogObject, "M 42", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const SearchBoxTarget t = r.ResolveSearchText(c.text);
        EXPECT_EQ(t.What, c.what);
        EXPECT_EQ(t.Name, c.name);
        Choices choices;
        for (const CommonNameMatch& m : t.Choices)
            choices.push_back(m.Name + "|" + m.Designation);
        EXPECT_EQ(choices, c.choices);
        if (c.what != SearchBoxTarget::CatalogObject) continue;
        const auto [ra, dec] = placeOf(c.object);
        EXPECT_EQ(t.RA, ra);
        EXPECT_EQ(t.Dec, dec);
    }
    FreeDeepSkyTables();
}

// The name as its source writes it, for a list that files objects under their catalogue names.
TEST_F(ObjectResolverTest, NamesAsTheirSourcesWriteThem) {
    FreeDeepSkyTables();
    CDeepSkyDatabaseWriter writer;
    DeepSkyObjectSource nebula = MakeDeepSkyObject(83.82, -5.39, {"NGC 1976", "M 42"}, 6, 400);
    nebula.PopularName = "Orion Nebula";
    writer.Add(nebula);
    writer.Add(MakeDeepSkyObject(10.68, 41.27, {"NGC 224", "M 31"}, 1, 340));
    writer.AddPopularNameLine("Great Orion Nebula|M 42");
    std::string e;
    ASSERT_TRUE(writer.Write(m_root, &e)) << e;
    FreeDeepSkyTables();
    CObjectResolver r = Resolver();
    struct Case {
        const char* name;
        int type;
        const char* written;
    } const cases[] = {
        {"m42", 0, "M 42"},
        {"ngc 1976", 9999, "NGC 1976"},
        {"orion nebula", 0, "Orion Nebula"},
        {"GREAT ORION NEBULA", 6, "Great Orion Nebula"},
        {"224", 0, "NGC 224"},  // a bare NGC number
        {"mars", 100, "Mars"},
        {"VESTA", 102, "Vesta"},
        {"vega", 8, "Vega"},
        // Not known under the type asked, or not at all: as given.
        {"m 42", 1, "m 42"},
        {"nothing", 0, "nothing"},
        {"vulcan", 100, "vulcan"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.GetNameAsWritten(c.name, c.type), c.written) << c.name << " " << c.type;
    FreeDeepSkyTables();
}

// ---- Summaries ----

TEST_F(ObjectResolverTest, Summaries) {
    CObjectResolver r = Resolver();
    // The Moon: twice its semi-diameter as seen from the observer, 358473400 / distance in km
    // arcseconds (Meeus, Astronomical Algorithms, ch. 55, with the topocentric distance), both ways.
    ObjectSummary moon;
    ASSERT_TRUE(r.GetPlanetSummary(kBodyMoon, moon));
    const double diameter = 2 * 358473400.0 / solar->GetBody(kBodyMoon).topoDistance;
    EXPECT_NEAR(moon.MajorSize, diameter, 2.0);
    EXPECT_NEAR(moon.MinorSize, diameter, 2.0);
    EXPECT_GT(moon.MajorSize, 1700);
    EXPECT_LT(moon.MajorSize, 2100);
    EXPECT_EQ(moon.SurfaceBrightness, 9999);
    EXPECT_FALSE(r.GetPlanetSummary(kBodyCount, moon));

    // Stars: no size, no surface brightness; the Hipparcos magnitude before the Tycho-2 one.
    ObjectSummary star;
    star.Name = "Betelgeuse";
    star.Type = 8;
    star.CallerWords = {1, 2, 3, 4};
    ASSERT_TRUE(r.GetStarSummary(star));
    EXPECT_EQ(star.Magnitude, 42);
    EXPECT_EQ(star.MajorSize, 0);
    EXPECT_EQ(star.MinorSize, 0);
    EXPECT_EQ(star.SurfaceBrightness, 9999);
    EXPECT_EQ(star.CallerWords, (std::array<int16_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(star.Name, "Betelgeuse");
    star.Name = "Vega";
    ASSERT_TRUE(r.GetStarSummary(star));
    EXPECT_EQ(star.Magnitude, 3);
    ObjectSummary untouched;
    untouched.Name = "nothing";
    untouched.Magnitude = 123;
    EXPECT_FALSE(r.GetStarSummary(untouched));
    EXPECT_FALSE(r.GetObjectSummary(untouched));
    EXPECT_EQ(untouched.Magnitude, 123);

    // A deep-sky object: its magnitude and sizes; a deep-sky record has no surface brightness.
    ObjectSummary nebula;
    nebula.Name = "M 42";
    nebula.Type = 9999;
    ASSERT_TRUE(r.GetObjectSummary(nebula));
    EXPECT_EQ(nebula.Magnitude, 400);
    EXPECT_EQ(nebula.MajorSize, 5400);
    EXPECT_EQ(nebula.MinorSize, 3600);
    EXPECT_EQ(nebula.SurfaceBrightness, 9999);
    EXPECT_EQ(nebula.Constellation, FindConstellationByName("Ori"));
    double ra = 0, dec = 0;
    ASSERT_TRUE(r.FindObjectPosition("M 42", 0, ra, dec, false));
    EXPECT_NEAR(nebula.RA, ra, 1e-12);

    // An asteroid of the place list.
    ObjectSummary vesta;
    ASSERT_TRUE(r.GetAsteroidSummary(0, vesta));
    EXPECT_EQ(vesta.Magnitude, asteroids.Places()[0].magnitude);
    EXPECT_EQ(vesta.MajorSize, 0);
    EXPECT_FALSE(r.GetAsteroidSummary(1, vesta));
    EXPECT_FALSE(r.GetCometSummary(0, vesta));
}

// ---- User catalogues and the quick catalog ----

// A user data catalog and a quick catalog beside the deep-sky database: the search box reaches
// them after the database, their objects' types and summaries come from their records, and a
// galaxy's surface brightness is its magnitude spread over its ellipse in square arcminutes.
TEST_F(ObjectResolverTest, UserCataloguesAndTheQuickCatalog) {
    const std::string folder = MakeScratchFolder("resolver-user-catalogues");
    // The user catalogue: a galaxy, and a cluster with only its second name field filled.
    const std::vector<SyntheticObject> objects = {
        {"G1", "", 150.0, 20.0, 912, 240, 120, 30, "Gx"},
        {"", "Cluster", 210.5, -35.25, 650, 600, 0, -1, "OC"},
    };
    CatalogDefinition d = SyntheticDefinition();
    d.Title = "Test objects";
    const std::string path = CompileDataCatalog(d, SyntheticLines(objects), folder, "test.cvd");
    ASSERT_FALSE(path.empty());
    dataCatalogs = CDataCatalogSet({{"Test objects", "", path, -1, -1}});
    ASSERT_EQ(dataCatalogs.Entries.size(), 1u);
    ASSERT_EQ(dataCatalogs.Entries[0].Loaded, 1);

    // The quick catalog: a galaxy with both sizes, a round one (minor size 0), one without a
    // magnitude, and a hidden entry.
    QuickCatalogEntry oval, round, faint, hidden;
    oval.Name = "Quick Oval";
    oval.Type = 1;
    oval.RA = static_cast<int32_t>(std::lround(40.25 * 360000));
    oval.Dec = static_cast<int32_t>(std::lround(-12.5 * 360000));
    oval.Magnitude = 1050;
    oval.MajorSize = 300;
    oval.MinorSize = 150;
    round = oval;
    round.Name = "Quick Round";
    round.MajorSize = 90;
    round.MinorSize = 0;
    faint = oval;
    faint.Name = "Quick Faint";
    faint.Magnitude = 9999;
    hidden = oval;
    hidden.Name = "Quick Hidden";
    hidden.Type = 5;
    hidden.Show = 0;
    quickCatalog.Path = folder + "/quick.qct";
    ASSERT_TRUE(WriteQuickCatalogFile(quickCatalog.Path, {oval, round, faint, hidden}));

    CObjectResolver r = Resolver();
    // Found by name in the search box's order, any case and spacing, at their J2000 places.
    struct Case {
        const char* text;
        SearchBoxTarget::Kind what;
        double raDeg, decDeg;  // J2000
    } const cases[] = {
        {"syn g1", SearchBoxTarget::CatalogObject, 150.0, 20.0},
        {"ALT CLUSTER", SearchBoxTarget::CatalogObject, 210.5, -35.25},
        {"quickoval", SearchBoxTarget::CatalogObject, 40.25, -12.5},
        // A hidden entry is not gone to.
        {"Quick Hidden", SearchBoxTarget::Nothing, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const SearchBoxTarget t = r.ResolveSearchText(c.text);
        EXPECT_EQ(t.What, c.what);
        if (c.what == SearchBoxTarget::Nothing) continue;
        double ra = 0, dec = 0;
        ASSERT_TRUE(r.FindObjectPosition(c.text, 0, ra, dec, true));
        EXPECT_NEAR(ra, c.raDeg * kDeg, 1e-6);
        EXPECT_NEAR(dec, c.decDeg * kDeg, 1e-6);
        // The box goes to the apparent place of date: precession of 22 years, a few tenths of a
        // degree.
        const double moved = std::hypot((t.RA - ra) * std::cos(dec), t.Dec - dec);
        EXPECT_GT(moved, 0.1 * kDeg);
        EXPECT_LT(moved, 0.5 * kDeg);
    }

    // Their types: the record's, the entry's; a hidden entry is still known by name.
    struct Identified {
        const char* name;
        int type;
    } const types[] = {{"SYN G1", 1}, {"alt cluster", 3}, {"Quick Oval", 1}, {"Quick Hidden", 5}};
    for (const Identified& c : types) {
        int type = 0;
        EXPECT_TRUE(r.IdentifyObjectName(c.name, type)) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
    }

    // Summaries: the surface brightness (x 100, magnitudes per square arcminute) of a galaxy of
    // magnitude m and diameters a and b arcseconds is m + 2.5 log10(pi a b / 14400); a round one
    // has b = a; without a magnitude, or not a galaxy, there is none.
    const double pi = 3.14159265358979323846;
    auto brightness = [pi](double m, double a, double b) {
        return 100 * (m + 2.5 * std::log10(pi * a * b / 14400));
    };
    struct Summary {
        const char* name;
        int magnitude, major, minor;
        double surface;  // 9999: none
    } const summaries[] = {
        {"SYN G1", 912, 240, 120, brightness(9.12, 240, 120)},
        {"ALT Cluster", 650, 600, 0, 9999},
        {"Quick Oval", 1050, 300, 150, brightness(10.5, 300, 150)},
        {"Quick Round", 1050, 90, 0, brightness(10.5, 90, 90)},
        {"Quick Faint", 9999, 300, 150, 9999},
    };
    for (const Summary& c : summaries) {
        SCOPED_TRACE(c.name);
        ObjectSummary summary;
        summary.Name = c.name;
        summary.Type = 9999;
        ASSERT_TRUE(r.GetObjectSummary(summary));
        EXPECT_EQ(summary.Magnitude, c.magnitude);
        EXPECT_EQ(summary.MajorSize, c.major);
        EXPECT_EQ(summary.MinorSize, c.minor);
        EXPECT_NEAR(summary.SurfaceBrightness, c.surface, 0.5 + 1e-9);
        double ra = 0, dec = 0;
        ASSERT_TRUE(r.FindObjectPosition(c.name, 0, ra, dec, false));
        EXPECT_NEAR(summary.RA, ra, 1e-12);
        EXPECT_NEAR(summary.Dec, dec, 1e-12);
    }
    // The constellation of the J2000 place: 10h +20 is in Leo.
    ObjectSummary g1;
    g1.Name = "syn g1";
    ASSERT_TRUE(r.GetObjectSummary(g1));
    EXPECT_EQ(g1.Constellation, FindConstellationByName("Leo"));
}

}  // namespace
