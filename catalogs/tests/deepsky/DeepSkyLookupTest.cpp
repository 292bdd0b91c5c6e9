// Deep-sky objects by name, and the deep-sky half of the advanced search on a synthetic catalogue.

#include "AstroHelpers.h"
#include "DeepSkyCatalog.h"
#include "DeepSkyTestData.h"
#include "ObserverDoc.h"
#include "Profile.h"
#include "StarFileAccess.h"
#include "TestAngles.h"

#include <filesystem>
#include <functional>
#include <numbers>
#include <set>

namespace {

// Used as the tolerance of EXPECT_NEAR, zero accepts only a difference of exactly 0. The expected
// value therefore has to go through the same helper with the same arguments; even a different
// order of rounding would fail.
constexpr double kExact = 0.0;  // the same computation on both sides

// The synthetic catalogue, by index in the order added.
enum Object {
    // The enumerators count up from 0 in step with the add() calls in SetUp, and Record() hands
    // them to the writer as indexes. A new object needs its enumerator and its add() call at the
    // same position, or the expectations after it point at the wrong objects.
    kAndromeda,     // NGC 224 = M 31 = UGC 454, galaxy, 0h42m +41, 3.40, 190' x 62', SB 13.50
    kWhirlpool,     // NGC 5194 = M 51, galaxy, 13h30m +47, 8.40, 11' x 7', no SB
    kCompanion,     // NGC 5195A, galaxy, 13h30m +47, 9.60, no size
    kHorsehead,     // B 33, dark nebula, 5h41m -2.5, 6.80 given
    kDumbbell,      // NGC 6853 = M 27, planetary nebula, 19h59m +22.7, 7.40, 8'
    kOmegaCen,      // NGC 5139, globular cluster, 13h27m -47.5, 3.70, 36'
    kNearSeamEast,  // NGC 7814, galaxy, 0h03m +16, 10.60, SB 13.10
    kBeforeSeam,    // IC 5332, galaxy, 23h34m -36, 10.50, SB 14.60
    kFarFromSeam,   // NGC 7331, galaxy, 22h37m +34, 9.50, SB 12.80
    kWithoutData,   // IC 10, galaxy, 0h20m +59, no magnitude, no size, no SB
    // Bounds the loop that turns a search result back into an enumerator, so it has to stay last.
    kObjectCount
};

// Fixture that writes the ten objects and a small popular-name file as a real database before each
// test, and sets up an observer for the parts that depend on place and date. Tests name an object
// by its enumerator and go through Record() to the number it has in the database.
class LookupData : public DeepSkyDataTest {
protected:
    // The base SetUp runs first, then stored settings are cleared, and the database is written
    // only once the last object and popular name have been added.
    void SetUp() override {
        DeepSkyDataTest::SetUp();
        // Starts from an empty section, so that settings stored earlier cannot carry over into a
        // catalogue built by the test.
        AppProfile().DeleteSection(kDeepSkySection);
        std::string prefixes;
        GetDataFileName(kCatalogPrefixFile, prefixes);
        // With no prefix file there is no preferred designation, which is what lets the search
        // tests expect the first name of each object. Removing a file that does not exist is not
        // an error here.
        std::filesystem::remove(prefixes);

        // Positions are in degrees, magnitudes and surface brightness in hundredths, sizes in
        // arcseconds. For M 31, 340 is 3.40, 11400 by 3720 is 190' by 62', and 1350 is 13.50. A
        // size of 0 means none is given, and kNoMagnitude also marks a missing surface brightness.
        auto add = [&](double raDeg, double decDeg, std::vector<std::string> names, int16_t type, int16_t mag,
                       int32_t major, int32_t minor, int16_t sb, uint32_t sources) {
            DeepSkyObjectSource o = MakeDeepSkyObject(raDeg, decDeg, std::move(names), type, mag);
            o.MajorSize = major;
            o.MinorSize = minor;
            o.SurfaceBrightness = sb;
            o.Sources = sources;
            return m_Writer.Add(o);
        };
        // The sources decide which include switches can reach an object. A galaxy with both flags
        // stays in the results as long as either catalogue is switched on.
        const uint32_t ngcPgc = kSourceNgcIc | kSourcePgc;
        // The extra SAC flag makes this the only object besides B 33 that a search of the SAC
        // alone returns.
        add(10.6847, 41.2689, {"NGC 224", "M 31", "UGC 454"}, 1, 340, 11400, 3720, 1350, ngcPgc | kSourceSac);
        add(202.4696, 47.1952, {"NGC 5194", "M 51"}, 1, 840, 660, 420, kNoMagnitude, ngcPgc);
        add(202.4980, 47.2661, {"NGC 5195A"}, 1, 960, 0, 0, kNoMagnitude, ngcPgc);
        // Type 7 is the dark nebula, which the magnitude filter treats apart from the other types.
        // Its 360 arcseconds are exactly 6', the lower limit of one of the size searches.
        add(85.2458, -2.4583, {"B 33"}, 7, 680, 360, 240, kNoMagnitude, kSourceSac);
        add(299.9016, 22.7212, {"NGC 6853", "M 27"}, 5, 740, 480, 0, kNoMagnitude,
            kSourceNgcIc | kSourcePlanetaryNebulae);
        add(201.6968, -47.4795, {"NGC 5139"}, 4, 370, 2160, 0, kNoMagnitude,
            kSourceNgcIc | kSourceGlobularClusters);
        add(0.8121, 16.1453, {"NGC 7814"}, 1, 1060, 360, 150, 1310, ngcPgc);
        add(353.6146, -36.1011, {"IC 5332"}, 1, 1050, 468, 420, 1460, ngcPgc);
        add(339.2671, 34.4159, {"NGC 7331"}, 1, 950, 630, 228, 1280, ngcPgc);
        add(5.0721, 59.3039, {"IC 10"}, 1, kNoMagnitude, 0, 0, kNoMagnitude, ngcPgc);

        // The leading semicolon makes this a comment line. Were it read as an entry, "; Andromeda
        // Galaxy" would be an alias of NGC 5194; the lookup table expects "Andromeda Galaxy" not
        // to be found.
        m_Writer.AddPopularNameLine("; Andromeda Galaxy|NGC 5194");
        // The target is a bare number with a carriage return behind it, as in a file with Windows
        // line ends. The lookup succeeds only if the return is dropped and the number rule is then
        // applied to "5194".
        m_Writer.AddPopularNameLine("Whirlpool Galaxy|5194\r");
        // Without a bar there is no target to resolve to, so the text must not become a name
        // either.
        m_Writer.AddPopularNameLine("Line without a bar");
        WriteDatabase(m_Writer);

        // The minimum altitude search counts on this latitude: an object at declination d
        // culminates at 90 - |52 - d| degrees.
        m_Doc.SetLatitude(52.0);
        m_Doc.SetLongitude(0.0);
        m_Doc.SetTimeDifference(0);
        m_Doc.SetDST(0);
        m_Doc.SetTime(0, 0, 0, 1, 1, 2000);
    }
    // Gives the number under which the writer stored the object. Tests compare with this and not
    // with the enumerator, so they do not assume that records are stored in the order they were
    // added.
    int32_t Record(Object o) const { return m_Writer.RecordNumber(o); }

    // Kept as a member because Record() still asks it for numbers after SetUp has finished.
    CDeepSkyDatabaseWriter m_Writer;
    // A test may change the date or latitude freely, as GoogleTest builds a new fixture object for
    // each test.
    CObserverDoc m_Doc;
};

// A plain TEST, so the fixture's database and popular names are not written. The rule it pins
// down: one or more digits, followed by at most one letter, get "NGC " in front; anything else
// comes back unchanged.
TEST(DeepSkyNames, NumberRuleAndPopularNamesWithoutFiles) {
    // Without PopName.dat only the number rule applies.
    StoreDataRoot(MakeScratchFolder("empty").c_str());
    EXPECT_EQ(ResolveDeepSkyName("224"), "NGC 224");
    // One letter after the digits still counts as a number, while the two in "12AB" below do not.
    EXPECT_EQ(ResolveDeepSkyName("5195A"), "NGC 5195A");
    EXPECT_EQ(ResolveDeepSkyName("1"), "NGC 1");
    EXPECT_EQ(ResolveDeepSkyName("M31"), "M31");
    // The resolver does not tidy up case or spacing. That "ngc224" still finds its object is the
    // work of the lookup behind it, which the next test covers.
    EXPECT_EQ(ResolveDeepSkyName("ngc224"), "ngc224");
    // Empty input stays empty and does not turn into a bare "NGC ".
    EXPECT_EQ(ResolveDeepSkyName(""), "");
    EXPECT_EQ(ResolveDeepSkyName("A"), "A");
    EXPECT_EQ(ResolveDeepSkyName("12AB"), "12AB");
    EXPECT_EQ(ResolveDeepSkyName("2 24"), "2 24");
}

// Runs each spelling through the whole path: popular name, number rule, then a search of the names
// that ignores case and the space after the prefix.
TEST_F(LookupData, NameLookupTable) {
    struct Case {
        const char* name;
        // The expected record number, or -1 where the lookup has to fail.
        int32_t record;
    };
    const Case cases[] = {
        {"224", Record(kAndromeda)},
        {"ngc224", Record(kAndromeda)},
        {"NGC 224", Record(kAndromeda)},
        {"M31", Record(kAndromeda)},
        {"m 31", Record(kAndromeda)},
        {"5195A", Record(kCompanion)},
        {"5195a", Record(kCompanion)},
        {"whirlpool galaxy", Record(kWhirlpool)},  // popular name -> "5194" -> NGC 5194
        {"Andromeda Galaxy", -1},                  // only on a comment line
        {"Line without a bar", -1},
        {"5196", -1},
    };
    for (const Case& c : cases) {
        double ra = 0, dec = 0;
        // Neither a record number nor the -1 used for failure, so a lookup that reports success
        // without setting the record fails the comparison below.
        int32_t record = -2;
        // Type 0 accepts an object of any type. The last argument, 1, asks for the catalogue
        // position without reduction to the observer's date.
        const bool found =
            CDeepSkyCatalog().FindObjectPosition(c.name, 0, m_Doc, nullptr, ra, dec, record, 1);
        EXPECT_EQ(found, c.record >= 0) << c.name;
        if (found) {
            EXPECT_EQ(record, c.record) << c.name;
        }
    }
}

// Checks the three position and detail lookups against one database: first the type filter and the
// J2000 place, then the place for the observer's date, then for a given Julian date, and finally
// size and magnitude.
TEST_F(LookupData, PositionsAndDetailsByName) {
    CDeepSkyCatalog catalog;
    double ra = 0, dec = 0;
    int32_t record = -1;
    EXPECT_FALSE(catalog.FindObjectPosition("NGC 224", 5, m_Doc, nullptr, ra, dec, record, 1))
        << "a galaxy asked for as a planetary nebula";
    // The results in ra and dec are the starting point for both reductions below, so they must
    // stay untouched until those are done.
    ASSERT_TRUE(catalog.FindObjectPosition("NGC 224", 0, m_Doc, nullptr, ra, dec, record, 1));
    // The J2000 place of the record, radians.
    EXPECT_DOUBLE_EQ(ra, ToDeepSkyUnits(10.6847) * kDeepSkyUnitToRad);
    // The expected value passes through the storage units as well, because the database holds the
    // position rounded to them and not the degrees that were given.
    EXPECT_DOUBLE_EQ(dec, ToDeepSkyUnits(41.2689) * kDeepSkyUnitToRad);

    // Corrected: the apparent place of the observer's date, as the chart's helpers reduce it.
    m_Doc.SetTime(0, 0, 22, 15, 10, 2024);
    // Separate variables keep the J2000 place for later. The call also uses another name of the
    // object and its true type, 1, so a matching filter is covered too.
    double raApparent = 0, decApparent = 0;
    ASSERT_TRUE(catalog.FindObjectPosition("M 31", 1, m_Doc, nullptr, raApparent, decApparent, record, 0));
    // MeanToApparent changes its arguments in place, hence the copies.
    double raExpected = ra, decExpected = dec;
    MeanToApparent(m_Doc, nullptr, raExpected, decExpected, 0);
    EXPECT_NEAR(raApparent, raExpected, kExact);
    EXPECT_NEAR(decApparent, decExpected, kExact);
    // A quarter century of precession moves M 31 by about 20 arcminutes (Meeus ch. 21: about
    // 50" a year in longitude).
    EXPECT_GT(AngularDistance(ra, dec, raApparent, decApparent), 10.0 / 60 * kDeg);
    // The exact comparison above would also pass if neither side were corrected at all; these
    // limits would not. Nearly 25 years at 50" is about 1240", or 20.7', well inside 10' to 30'.
    EXPECT_LT(AngularDistance(ra, dec, raApparent, decApparent), 30.0 / 60 * kDeg);

    // This is 0h on 17 October 2024, not the instant set in the document. A lookup that used the
    // observer's date instead would miss the exact comparison.
    const double jd = 2460600.5;
    ASSERT_TRUE(
        catalog.FindObjectPositionAtEpoch("224", 0, m_Doc, nullptr, jd, raApparent, decApparent, record, 0));
    // Starts again from the J2000 place, since the copies now hold the result of the first
    // reduction.
    raExpected = ra;
    decExpected = dec;
    MeanToApparentAt(m_Doc, nullptr, jd, raExpected, decExpected);
    EXPECT_NEAR(raApparent, raExpected, kExact);
    EXPECT_NEAR(decApparent, decExpected, kExact);

    // Magnitude comes back in hundredths and the axes in arcseconds, as they were added: 740 is
    // 7.40 and 480 is 8'.
    int16_t magnitude = 0, positionAngle = 0;
    int32_t major = 0, minor = 0;
    ASSERT_TRUE(catalog.FindObjectDetails("NGC 6853", 0, m_Doc, nullptr, ra, dec, magnitude, major, minor,
                                          positionAngle, record, 1));
    EXPECT_EQ(record, Record(kDumbbell));
    EXPECT_EQ(magnitude, 740);
    EXPECT_EQ(major, 480);
    EXPECT_EQ(minor, 0);
    // The fixture gives no position angle. The result is -1 and not 0, because 0 is a real angle,
    // due north.
    EXPECT_EQ(positionAngle, -1);
    // Type 4 is a globular cluster and NGC 6853 is type 5, so the filter turns down a name that
    // does exist.
    EXPECT_FALSE(catalog.FindObjectDetails("NGC 6853", 4, m_Doc, nullptr, ra, dec, magnitude, major, minor,
                                           positionAngle, record, 1));
}

// Covers the list of all names, the choice of one display name, and the behaviour once the names
// file is gone. The type argument works both ways: it filters on the way in and receives the
// object's type on success.
TEST_F(LookupData, AllNamesAndTheDisplayName) {
    // Give M 31 a popular name through a second database with the same objects.
    CDeepSkyDatabaseWriter writer;
    DeepSkyObjectSource andromeda =
        MakeDeepSkyObject(10.6847, 41.2689, {"NGC 224", "M 31", "UGC 454"}, 1, 340);
    andromeda.PopularName = "Andromeda Galaxy";
    writer.Add(andromeda);
    writer.Add(MakeDeepSkyObject(202.4696, 47.1952, {"NGC 5194", "M 51"}, 1, 840));
    // Replaces the database written by SetUp. Record() still answers for the old one, so this test
    // compares names and types only.
    WriteDatabase(writer);

    CDeepSkyCatalog catalog;
    int type = 0;
    // The names come in the order they were given, with the popular name last.
    EXPECT_EQ(catalog.FindObject("m31", type),
              (std::vector<std::string>{"NGC 224", "M 31", "UGC 454", "Andromeda Galaxy"}));
    EXPECT_EQ(type, 1);
    // Back to "any type", because the call before has left 1 in the variable.
    type = 0;
    // Both calls share the variable. Whichever runs first leaves 1 in it, and the other then
    // filters by galaxy, which still matches because both names lead to the same galaxy.
    EXPECT_EQ(catalog.FindObject("Andromeda Galaxy", type), catalog.FindObject("224", type))
        << "the popular name resolves to the same object";
    type = 0;
    EXPECT_EQ(catalog.FindObject("5194", type), (std::vector<std::string>{"NGC 5194", "M 51"}));
    // The object exists but is a galaxy, so asking for type 6 gives an empty list, and the filter
    // value must survive the failure.
    type = 6;
    EXPECT_TRUE(catalog.FindObject("5194", type).empty());
    EXPECT_EQ(type, 6) << "unchanged when not found";

    std::string designation;
    type = 0;
    // Without preferred prefixes the first name wins, whichever name was asked for.
    ASSERT_TRUE(catalog.GetObjectName("m 51", type, designation));
    EXPECT_EQ(designation, "NGC 5194");
    EXPECT_EQ(type, 1);
    // Set directly in place of a prefix file. Of "NGC 5194" and "M 51", the name that starts with
    // the preferred prefix is now chosen.
    catalog.m_Prefixes = {"M"};
    ASSERT_TRUE(catalog.GetObjectName("NGC 5194", type, designation));
    EXPECT_EQ(designation, "M 51");
    // The number is well formed but is not in this small database.
    EXPECT_FALSE(catalog.GetObjectName("NGC 1", type, designation));

    // Without the database nothing resolves.
    std::filesystem::remove(m_Root + "/DeepSky/Name.dat");
    starfiles::ReleaseMappedDataFiles();  // the file kept mapped for the run is let go
    // Reset so that the failures below come from the missing file and not from a type filter.
    type = 0;
    EXPECT_TRUE(catalog.FindObject("224", type).empty());
    EXPECT_FALSE(catalog.GetObjectName("224", type, designation));
}

// Checks the round trip between the include switches and the rows of the search dialog. The order
// of the five rows is the order of the switches, so row 2 belongs to m_SearchIncludes[2].
TEST_F(LookupData, SearchCatalogueRows) {
    CDeepSkyCatalog catalog;
    catalog.m_SearchIncludes = {1, 0, 1, 0, 1};
    std::vector<CatalogSearchSelection> rows;
    catalog.GetSearchCatalogs(rows);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].Name, "Revised NGC/IC database");
    EXPECT_EQ(rows[1].Name, "Saguaro Astronomy Club database (SAC 7.2)");
    EXPECT_EQ(rows[2].Name, "Lyon-Meudon Extragalactic Database (PGC 1999)");
    EXPECT_EQ(rows[3].Name, "Strasbourg-ESO Catalogue of Galactic Planetary Nebulae");
    EXPECT_EQ(rows[4].Name, "Globular Clusters in the Milky Way (Harris, 1997)");
    EXPECT_EQ(rows[2].Include, 1);
    EXPECT_EQ(rows[3].Include, 0);
    // The data catalogs' rows follow; the deep sky takes its five back from the front.
    rows.push_back(CatalogSearchSelection{"User catalog", 1});
    // Flips every switch so that the values read back differ from those already stored: 1,0,1,0,1
    // has to become 0,1,0,1,0.
    for (auto& row : rows)
        row.Include = row.Include ? 0 : 1;
    catalog.SetSearchCatalogs(rows);
    EXPECT_EQ(catalog.m_SearchIncludes, (std::array<uint8_t, 5>{0, 1, 0, 1, 0}));
    // The five rows taken are removed from the list, which leaves the next owner its own rows
    // starting at the front.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Name, "User catalog");
}

// ---- The search ----

struct SearchCase {
    // Also becomes the last part of the test's name, so it has to be unique and made of characters
    // GoogleTest allows there.
    const char* name;
    std::array<uint8_t, 5> includes;  // NGC/IC, SAC, PGC, PN, globular clusters
    // Receives criteria at their defaults and the fixture's observer, and changes only what the
    // case is about.
    std::function<void(DeepSkySearchCriteria&, CObserverDoc&)> setup;
    std::set<int> expected;  // Object values
};

// GoogleTest finds this by argument type and prints the case's name in messages in place of the
// raw bytes of the struct.
void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr std::array<uint8_t, 5> kAll{1, 1, 1, 1, 1};
// What a search returns when nothing restricts it. An object added to the fixture belongs here
// too.
const std::set<int> kEveryObject{kAndromeda, kWhirlpool,    kCompanion,  kHorsehead,   kDumbbell,
                                 kOmegaCen,  kNearSeamEast, kBeforeSeam, kFarFromSeam, kWithoutData};

// Joins the fixture's database with a parameter, so each case searches freshly written files.
class SearchTest : public LookupData, public ::testing::WithParamInterface<SearchCase> {};

// Runs one case and maps the reported names back to enumerators through the database. Results are
// gathered in a set, so the order in which they arrive does not matter.
TEST_P(SearchTest, FindsTheExpectedObjects) {
    CDeepSkyCatalog catalog;
    catalog.m_SearchIncludes = GetParam().includes;
    DeepSkySearchCriteria criteria;
    // Runs before the search because a case may change the observer as well as the criteria.
    GetParam().setup(criteria, m_Doc);
    std::vector<SearchResultEntry> results{{"earlier result", 8}};
    catalog.Search(criteria, results, m_Doc);
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(results.front().Name, "earlier result") << "results are appended";

    // Without prefixes every object is reported by its first name.
    std::set<int> found;
    // Starts at 1 to pass over the entry that was there before the search.
    for (size_t i = 1; i < results.size(); ++i) {
        // Results carry a name and no record number, so the name is looked up again, with 0 for
        // any type.
        const int32_t record = CDeepSkyReader::FindRecord(results[i].Name, 0);
        for (int o = 0; o < kObjectCount; ++o)
            if (record == Record(static_cast<Object>(o))) {
                found.insert(o);
                DeepSkyRecord r;
                // Reads the record itself, so the type in the result is checked against the
                // database and not against the test's own table.
                ASSERT_TRUE(CDeepSkyReader::ReadRecord(record, r));
                EXPECT_EQ(results[i].Type, r.Type) << results[i].Name;
            }
        EXPECT_GE(record, 0) << results[i].Name;
    }
    EXPECT_EQ(found, GetParam().expected);
}

// Each case sets only the filters it is about. "EverythingIncluded" shows that the defaults let
// all ten objects through, so whatever is missing elsewhere was removed by the filter under test.
INSTANTIATE_TEST_SUITE_P(Criteria, SearchTest,
                         ::testing::
                             Values(
                                 SearchCase{"NoCatalogueIncluded",
                                            {0, 0, 0, 0, 0},
                                            [](DeepSkySearchCriteria&, CObserverDoc&) {},
                                            {}},
                                 SearchCase{"EverythingIncluded", kAll,
                                            [](DeepSkySearchCriteria&, CObserverDoc&) {}, kEveryObject},
                                 SearchCase{"SacOnly",
                                            {0, 1, 0, 0, 0},
                                            [](DeepSkySearchCriteria&, CObserverDoc&) {},
                                            {kAndromeda, kHorsehead}},
                                 SearchCase{"PlanetaryNebulaeCatalogueOnly",
                                            {0, 0, 0, 1, 0},
                                            [](DeepSkySearchCriteria&, CObserverDoc&) {},
                                            {kDumbbell}},
                                 SearchCase{"TypeMaskGlobularAndPlanetary",
                                            kAll,
                                            [](DeepSkySearchCriteria& c, CObserverDoc&) {
                                                // Bit n stands for type n, so bits 4 and 5 select
                                                // globular clusters and planetary nebulae.
                                                c.TypeMask = (1u << 4) | (1u << 5);
                                            },
                                            {kDumbbell, kOmegaCen}},
                                 // Brighter than 7.00: the dark nebula is let through only by its switch,
                                 // objects without magnitude only by theirs.
                                 SearchCase{"BrighterThan",
                                            kAll,
                                            [](DeepSkySearchCriteria& c, CObserverDoc&) {
                                                c.MagnitudeMode = 1;
                                                // Only 340 and 370 remain. B 33 at 680 is bright
                                                // enough by number, yet its type keeps it out while
                                                // the dark nebula switch is off.
                                                c.MagBrighterThan = 700;
                                            },
                                            {kAndromeda, kOmegaCen}},
                                 SearchCase{"BrighterThanWithDarkNebulaeAndNoMagnitude",
                                            kAll,
                                            [](DeepSkySearchCriteria& c, CObserverDoc&) {
                                                c.MagnitudeMode = 1;
                                                c.MagBrighterThan = 700;
                                                c.IncludeDarkNebulae = 1;
                                                c.IncludeNoMagnitude = 1;
                                            },
                                            {kAndromeda, kOmegaCen, kHorsehead, kWithoutData}},
                                 SearchCase{"DarkNebulaPassesAnyRangeWithItsSwitch",
                                            {0, 1, 0, 0, 0},
                                            [](DeepSkySearchCriteria& c, CObserverDoc&) {
                                                // The range is 1.00 to 2.00, and B 33 at 6.80 is far
                                                // outside it. With the switch on, its magnitude is
                                                // not compared at all.
                                                c.MagnitudeMode = 2;
                                                c.MagLower = 100;
                                                c.MagUpper = 200;
                                                c.IncludeDarkNebulae = 1;
                                            },
                                            {kHorsehead}},
                                 SearchCase{"MagnitudeBetweenInclusive",
                                            kAll,
                                            [](DeepSkySearchCriteria& c, CObserverDoc&) {
                                                c.MagnitudeMode = 2;
                                                // Both limits are values of real objects, 740 for
                                                // NGC 6853 and 960 for NGC 5195A, so either would
                                                // drop out if its limit were exclusive.
                                                c.MagLower = 740;
                                                c.MagUpper = 960;
                                            },
                                            {kWhirlpool, kCompanion, kDumbbell, kFarFromSeam}},
                                 SearchCase{"FainterThan",
                                            kAll,
                                            [](DeepSkySearchCriteria& c, CObserverDoc&) {
                                                c.MagnitudeMode = 3;
                                                // Leaves 1060 and 1050. IC 10, without a magnitude,
                                                // does not count as faint.
                                                c.MagFainterThan = 1000;
                                            },
                                            {kNearSeamEast, kBeforeSeam}},
                                 // Sizes in arcminutes against the larger axis in arcseconds.
                                 SearchCase{"LargerThan30Arcmin",
                                            kAll,
                                            [](DeepSkySearchCriteria& c, CObserverDoc&) {
                                                c.SizeMode = 1;
                                                // 30' is 1800", which only 11400 and 2160 exceed;
                                                // the next largest is 660.
                                                c.SizeLargerThan = 30;
                                            },
                                            {kAndromeda, kOmegaCen}},
                                 SearchCase{"SizeBetweenWithoutSize",
                                            kAll,
                                            [](DeepSkySearchCriteria& c, CObserverDoc&) {
                                                c.SizeMode = 2;
                                                // The limits become 360" and 480", and both are met
                                                // exactly: B 33 and NGC 7814 at 360, NGC 6853 at
                                                // 480. The switch then adds the two objects of size
                                                // 0.
                                                c.SizeLower = 6;
                                                c.SizeUpper = 8;
                                                c.IncludeNoSize = 1;
                                            },
                                            {kHorsehead, kDumbbell, kCompanion, kWithoutData, kBeforeSeam,
                                             kNearSeamEast}},
                                 SearchCase{"SmallerThan7Arcmin",
                                            kAll,
                                            [](DeepSkySearchCriteria& c, CObserverDoc&) {
                                                c.SizeMode = 3;
                                                // 7' is 420", so the two objects of 360" pass and IC
                                                // 5332 at 468" does not. A size of 0 means unknown,
                                                // not small, and stays out.
                                                c.SizeSmallerThan = 7;
                                            },
                                            {kNearSeamEast, kHorsehead}},
                                 SearchCase{"ConstellationFilter",
                                            kAll,
                                            [](DeepSkySearchCriteria& c, CObserverDoc&) {
                                                // Both indexes below fit an alphabetical list of the
                                                // Latin names counted from 0.
                                                c.ConstellationFilter = 1;
                                                c.Constellations[0] = 1;   // Andromeda
                                                c.Constellations[12] = 1;  // Canes Venatici
                                            },
                                            {kAndromeda, kWhirlpool, kCompanion}},
                                 // 23h to 1h of right ascension (1380 to 60 minutes of time), across 0 h.
                                 SearchCase{"RightAscensionAcrossZeroHours",
                                            kAll,
                                            [](DeepSkySearchCriteria& c, CObserverDoc&) {
                                                c.PositionMode = 3;
                                                // A start above the end means the range runs through
                                                // 0 h. A degree is 4 minutes of time, so IC 5332 at
                                                // 353.6 degrees lies at 1414 and M 31 at 43, both
                                                // inside; NGC 7331 at 1357 is just outside.
                                                c.RAFrom = 1380;
                                                c.RATo = 60;
                                            },
                                            {kAndromeda, kNearSeamEast, kBeforeSeam, kWithoutData}},
                                 SearchCase{"RightAscensionWithoutWrap",
                                            kAll,
                                            [](DeepSkySearchCriteria& c, CObserverDoc&) {
                                                c.PositionMode = 3;
                                                // 13h to 14h. The three objects lie between 806 and
                                                // 810 minutes.
                                                c.RAFrom = 780;
                                                c.RATo = 840;
                                            },
                                            {kWhirlpool, kCompanion, kOmegaCen}},
                                 SearchCase{"DeclinationRange",
                                            kAll,
                                            [](DeepSkySearchCriteria& c, CObserverDoc&) {
                                                c.PositionMode = 2;
                                                // Whole degrees, south negative. NGC 6853 at +22.7
                                                // and NGC 5139 at -47.5 fall just outside on either
                                                // side.
                                                c.DecFrom = -40;
                                                c.DecTo = 20;
                                            },
                                            {kHorsehead, kNearSeamEast, kBeforeSeam}},
                                 SearchCase{"BothRanges",
                                            kAll,
                                            [](DeepSkySearchCriteria& c, CObserverDoc&) {
                                                // Both ranges have to hold: B 33 passes in
                                                // declination but lies at 341 minutes, and M 31
                                                // passes in right ascension but lies at +41.
                                                c.PositionMode = 4;
                                                c.DecFrom = -40;
                                                c.DecTo = 20;
                                                c.RAFrom = 1380;
                                                c.RATo = 60;
                                            },
                                            {kNearSeamEast, kBeforeSeam}},
                                 // From 52 N, at least 30 degrees (300 tenths) at culmination: declination -8
                                 // or more.
                                 SearchCase{"MinimumAltitudeNorth",
                                            kAll,
                                            [](DeepSkySearchCriteria& c, CObserverDoc&) {
                                                c.PositionMode = 1;
                                                // B 33 culminates at 90 - 54.5 = 35.5 degrees and
                                                // passes, while IC 5332 reaches only 1.9.
                                                c.MinAltitude = 300;
                                            },
                                            {kAndromeda, kWhirlpool, kCompanion, kHorsehead, kDumbbell,
                                             kNearSeamEast, kFarFromSeam, kWithoutData}},
                                 // From 30 S, at least 30 degrees: declination +30 or less.
                                 SearchCase{"MinimumAltitudeSouth",
                                            kAll,
                                            [](DeepSkySearchCriteria& c, CObserverDoc& doc) {
                                                // Replaces the fixture's 52 N. NGC 6853 now
                                                // culminates at 37.3 degrees, M 31 at only 18.7.
                                                doc.SetLatitude(-30.0);
                                                c.PositionMode = 1;
                                                c.MinAltitude = 300;
                                            },
                                            {kHorsehead, kDumbbell, kOmegaCen, kNearSeamEast, kBeforeSeam}},
                                 // Within 2.0 degrees (20 tenths) of 0h40m (40 minutes of time), +41.
                                 SearchCase{"WithinARadius",
                                            kAll,
                                            [](DeepSkySearchCriteria& c, CObserverDoc&) {
                                                // Here RAFrom and DecFrom are the centre of a circle
                                                // and not the start of a range. M 31 lies about 0.6
                                                // degrees from it.
                                                c.PositionMode = 5;
                                                c.RAFrom = 40;
                                                c.DecFrom = 41;
                                                c.Radius = 20;
                                            },
                                            {kAndromeda}},
                                 SearchCase{"NameListWithEmptyPieces",
                                            kAll,
                                            [](DeepSkySearchCriteria& c, CObserverDoc&) {
                                                c.NameFilterOn = 1;
                                                // Semicolon and comma both separate, and case is
                                                // ignored. "m 3" reaches M 31, "ngc 51" reaches NGC
                                                // 5194, 5195A and 5139. The empty pieces must be
                                                // skipped, as an empty text would match every name.
                                                c.NameList = "m 3;ngc 51,,";
                                            },
                                            {kAndromeda, kWhirlpool, kCompanion, kOmegaCen}},
                                 SearchCase{
                                     "NameListOff", kAll,
                                     [](DeepSkySearchCriteria& c, CObserverDoc&) { c.NameList = "nothing"; },
                                     kEveryObject},
                                 // Surface brightness applies to galaxies only; a galaxy without one needs
                                 // the switch.
                                 SearchCase{"SurfaceBrightnessBrighterThan",
                                            kAll,
                                            [](DeepSkySearchCriteria& c, CObserverDoc&) {
                                                c.SurfaceBrightnessMode = 1;
                                                // The limit is inclusive: M 31 has exactly 1350 and
                                                // appears here as well as in the fainter search
                                                // below. B 33, NGC 6853 and NGC 5139 pass because
                                                // they are not galaxies.
                                                c.SBBrighterThan = 1350;
                                            },
                                            {kAndromeda, kFarFromSeam, kNearSeamEast, kHorsehead, kDumbbell,
                                             kOmegaCen}},
                                 SearchCase{"SurfaceBrightnessBetweenWithNone",
                                            kAll,
                                            [](DeepSkySearchCriteria& c, CObserverDoc&) {
                                                c.SurfaceBrightnessMode = 2;
                                                // Only IC 5332 with 1460 lies in the range; the
                                                // switch adds the three galaxies without a value.
                                                c.SBLower = 1400;
                                                c.SBUpper = 1500;
                                                c.IncludeNoSurfaceBrightness = 1;
                                            },
                                            {kBeforeSeam, kWhirlpool, kCompanion, kWithoutData, kHorsehead,
                                             kDumbbell, kOmegaCen}},
                                 SearchCase{"SurfaceBrightnessFainterThan",
                                            kAll,
                                            [](DeepSkySearchCriteria& c, CObserverDoc&) {
                                                c.SurfaceBrightnessMode = 3;
                                                c.SBFainterThan = 1350;
                                            },
                                            {kAndromeda, kBeforeSeam, kHorsehead, kDumbbell, kOmegaCen}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Shows that a search names its results by the same preferred prefix as GetObjectName, and that it
// returns nothing once the object file is gone.
TEST_F(LookupData, SearchResultsUseThePreferredDesignation) {
    CDeepSkyCatalog catalog;
    catalog.m_SearchIncludes = kAll;
    catalog.m_Prefixes = {"M"};
    DeepSkySearchCriteria criteria;
    // Type 5 leaves NGC 6853 alone, which also has an M number for the prefix to pick.
    criteria.TypeMask = 1u << 5;
    std::vector<SearchResultEntry> results;
    catalog.Search(criteria, results, m_Doc);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].Name, "M 27");
    EXPECT_EQ(results[0].Type, 5);

    // Deleting the file is not enough on its own: the mapping kept from the first search could
    // still supply the records, so it is released before searching again.
    std::filesystem::remove(m_Root + "/DeepSky/DeepSky.dat");
    starfiles::ReleaseMappedDataFiles();  // the file kept mapped for the run is let go
    // Search appends, so the entry from the first search would otherwise still be in the list.
    results.clear();
    catalog.Search(criteria, results, m_Doc);
    EXPECT_TRUE(results.empty()) << "no database, no results";
}

}  // namespace
