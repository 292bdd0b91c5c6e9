// The target-list catalogue: building the position cache from the list through the chart's
// lookups, and collecting the cached targets in a chart's field, checked against a brute-force
// selection over the whole sky and against the projection's own SkyToPlane.
#include "AstroHelpers.h"
#include "LeBytes.h"
#include "MapProjection.h"
#include "MessageRecorder.h"
#include "ObjectTypes.h"
#include "ObserverFixture.h"
#include "Profile.h"
#include "TargetList.h"
#include "TargetListCatalog.h"
#include "TestAngles.h"
#include "TestEnvironment.h"
#include "TextHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Place {
    double ra, dec;
    int16_t mag = 9999;
    int32_t size1 = 0, size2 = 0;
    int16_t pa = -1;
};

// Answers from tables and counts the questions.
class FakeLookup : public CTargetLookup {
public:
    bool FindStarPosition(const std::string& name, double& ra, double& dec) override {
        ++starQuestions;
        const auto it = stars.find(name);
        if (it == stars.end()) return false;
        ra = it->second.ra;
        dec = it->second.dec;
        return true;
    }
    bool FindObjectData(const std::string& name, int type, double& ra, double& dec, int16_t& magnitude,
                        int32_t& size1, int32_t& size2, int16_t& positionAngle) override {
        ++objectQuestions;
        types.push_back(type);
        const auto it = objects.find(name);
        if (it == objects.end()) return false;
        ra = it->second.ra;
        dec = it->second.dec;
        magnitude = it->second.mag;
        size1 = it->second.size1;
        size2 = it->second.size2;
        positionAngle = it->second.pa;
        return true;
    }
    std::map<std::string, Place> stars, objects;
    std::vector<int> types;
    int starQuestions = 0, objectQuestions = 0;
};

DeviceMetrics Screen(int width, int height) {
    DeviceMetrics dc;
    dc.widthPixels = width;
    dc.heightPixels = height;
    dc.page = dc.paper = {0, 0, width, height};
    return dc;
}

class TargetCatalogTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& entry : fs::directory_iterator(CTargetList::TargetFolder()))
            fs::remove_all(entry.path());
        ASSERT_TRUE(list.New());
        observer = MakeObserver();
    }
    std::string CacheFile() const { return CTargetList::CachePath(list.GetPath()); }

    CTargetList list;
    FakeLookup lookup;
    std::unique_ptr<CObserverDoc> observer;
};

}  // namespace

TEST_F(TargetCatalogTest, TheCacheIsBuiltFromTheListWithJ2000Places) {
    lookup.stars["Vega"] = {4.8736, 0.6769};
    lookup.objects["NGC 4565"] = {3.3014, 0.4535, 960, 948, 78, 136};
    lookup.objects["Mystery"] = {1.0, -0.5, 1200};
    lookup.objects["Vega"] = {9, 9};  // never asked: the star lookup found it
    list.Add("Vega", 8, false, false);
    list.Add("NGC 4565", 1, false, false);
    list.Add("Mystery", 9999, false, false);
    list.Add("Mars", 100, false, false);
    list.Add("Nowhere", 3, false, false);
    list.MarkObserved("Vega", 8, 20, 6, 1999, false);

    std::vector<TargetCacheRecord> records;
    ASSERT_TRUE(CTargetListCatalog::LoadCache(list, lookup, records));
    LeBytes expected;
    expected.i32(1);
    expected.fixed("Vega", 32).f64(4.8736).f64(0.6769).i16(8).i16(9999).i32(0).i32(0).i16(-1).u8(1).u8(0);
    expected.fixed("NGC 4565", 32)
        .f64(3.3014)
        .f64(0.4535)
        .i16(1)
        .i16(960)
        .i32(948)
        .i32(78)
        .i16(136)
        .u8(0)
        .u8(0);
    expected.fixed("Mystery", 32).f64(1.0).f64(-0.5).i16(0).i16(1200).i32(0).i32(0).i16(-1).u8(0).u8(0);
    EXPECT_EQ(ReadFileBytes(CacheFile()), expected.data);
    EXPECT_EQ(records.size(), 3u);
    // The unknown type is looked up as any type; the planet is never looked up.
    EXPECT_EQ(lookup.types, (std::vector<int>{1, 0, 3}));

    // Read back, not looked up again.
    const int asked = lookup.objectQuestions + lookup.starQuestions;
    ASSERT_TRUE(CTargetListCatalog::LoadCache(list, lookup, records));
    EXPECT_EQ(lookup.objectQuestions + lookup.starQuestions, asked);
    EXPECT_EQ(records.size(), 3u);

    // A cache of a newer version is rebuilt as version 1.
    std::vector<uint8_t> newer = expected.data;
    newer[0] = 2;
    WriteFileBytes(CacheFile(), newer);
    ASSERT_TRUE(CTargetListCatalog::LoadCache(list, lookup, records));
    EXPECT_GT(lookup.objectQuestions + lookup.starQuestions, asked);
    EXPECT_EQ(ReadFileBytes(CacheFile()), expected.data);
}

TEST_F(TargetCatalogTest, AStarUnknownToTheStarCatalogueIsFoundByTheGeneralLookup) {
    lookup.objects["HD 1"] = {0.2, 0.3, 550};
    list.Add("HD 1", 103, false, false);
    std::vector<TargetCacheRecord> records;
    ASSERT_TRUE(CTargetListCatalog::LoadCache(list, lookup, records));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Type, 103);
    EXPECT_EQ(records[0].Magnitude, 550);
}

// A target of unknown type (as older lists hold a name typed without its type) is placed as the
// search box places a bare name: a catalogue object of any type first, then a star. It keeps the
// unknown type, stored as 0; a name neither knows stays off the chart.
TEST_F(TargetCatalogTest, AnUnknownTypeIsPlacedAsACatalogueObjectOrElseAStar) {
    lookup.stars["Vega"] = {4.8736, 0.6769};
    lookup.stars["M 13"] = {9, 9};  // never asked: a catalogue object comes first
    lookup.objects["M 13"] = {4.3777, 0.6369, 580, 1200, 1200};
    list.Add("Vega", 9999, false, false);
    list.Add("M 13", 0, false, false);
    list.Add("Nowhere", 9999, false, false);
    std::vector<TargetCacheRecord> records;
    ASSERT_TRUE(CTargetListCatalog::LoadCache(list, lookup, records));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Name, "Vega");
    EXPECT_EQ(records[0].RA, 4.8736);
    EXPECT_EQ(records[0].Dec, 0.6769);
    EXPECT_EQ(records[0].Type, 0);
    EXPECT_EQ(records[0].Magnitude, 9999);
    EXPECT_EQ(records[1].Name, "M 13");
    EXPECT_EQ(records[1].RA, 4.3777);
    EXPECT_EQ(records[1].Magnitude, 580);
    EXPECT_EQ(lookup.types, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(lookup.starQuestions, 2) << "Vega and Nowhere, after the catalogues";
}

// The list the profile names cannot be read (here a folder stands where the file should be): the
// chart places what the list holds meanwhile, but keeps no cache of it, neither as the file's (it
// would stand for the file's targets when the file reads again) nor as a new list's.
TEST(TargetCatalogListNotRead, NoCacheIsKeptForAListWhoseFileCouldNotBeRead) {
    const std::string folder = CTargetList::TargetFolder();
    for (const auto& entry : fs::directory_iterator(folder))
        fs::remove_all(entry.path());
    fs::create_directory(folder + "Spring.tgl");
    WriteProfileString("TargetList", "Path", "Spring.tgl");
    CMessageRecorder messages;
    CTargetList list;
    list.LoadSettings();
    FakeLookup lookup;
    lookup.objects["M 13"] = {4.3777, 0.6369, 580, 1200, 1200};
    std::vector<TargetCacheRecord> records;
    ASSERT_TRUE(CTargetListCatalog::LoadCache(list, lookup, records));
    EXPECT_TRUE(records.empty());
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_NE(messages.Texts()[0].find("could not be read:\nIs a directory"), std::string::npos)
        << messages.Texts()[0];
    list.Add("M 13", 4, false, true);
    ASSERT_TRUE(CTargetListCatalog::LoadCache(list, lookup, records));
    EXPECT_EQ(records.size(), 1u);

    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"Spring.tgl"});
    EXPECT_EQ(list.GetPath(), "Spring.tgl");
    AppProfile().DeleteSection("TargetList");
}

TEST(TargetCatalogNoPath, NothingIsComputedWithoutAListPath) {
    CTargetList list;
    FakeLookup lookup;
    CTargetListCatalog catalog;
    catalog.Active = true;
    auto observer = MakeObserver();
    CMapProjection p(1, 0, 0, 20);
    p.SetCentreRADec(*observer, 0, 0);
    p.PrepareForDC(Screen(800, 600), {0, 0, 800, 600}, {}, 0);
    catalog.Compute(list, lookup, *observer, nullptr, p);
    EXPECT_FALSE(catalog.Computed);
    EXPECT_EQ(catalog.Count(), 0);
}

// Every cached target inside the covering radius (and not beyond 95 degrees) is collected, at the
// plane position SkyToPlane gives; none other is.
TEST_F(TargetCatalogTest, ComputeMatchesABruteForceSelection) {
    std::vector<TargetCacheRecord> sky;
    for (int d = -88; d <= 88; d += 4)
        for (int r = 0; r < 360; r += 6) {
            TargetCacheRecord rec;
            rec.Name = std::to_string(r) + " " + std::to_string(d);
            rec.RA = r * kDeg + 0.001;
            rec.Dec = d * kDeg;
            rec.Type = static_cast<int16_t>((r / 6) % 13);
            sky.push_back(rec);
        }
    int seam = 0;
    for (double ra : {0.0, 2 * std::numbers::pi - 1e-7, 1e-7}) {  // the seam at 0 h
        TargetCacheRecord rec;
        rec.Name = "seam " + std::to_string(seam++);
        rec.RA = ra;
        rec.Dec = 0.3;
        sky.push_back(rec);
    }
    TargetCacheRecord pole;
    pole.Name = "pole";
    pole.RA = 1.0;
    pole.Dec = 89.9 * kDeg;
    sky.push_back(pole);

    struct Case {
        const char* name;
        double ra, dec, field;
    };
    const Case cases[] = {{"RA 0 seam", 0.01, 0.3, 30},
                          {"north pole", 2.0, 89 * kDeg, 20},
                          {"south", 4.0, -60 * kDeg, 45},
                          {"wide field, the -0.09 limit", 1.0, 0.2, 100},
                          {"2 degree field, corrected", 0.0, 0.3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteTargetCache(CacheFile(), sky));
        CMapProjection p(1, c.ra, c.dec, c.field);
        p.SetCentreRADec(*observer, c.ra, c.dec);
        p.PrepareForDC(Screen(800, 600), {0, 0, 800, 600}, {}, 0);
        CTargetListCatalog catalog;
        catalog.Active = true;
        catalog.Compute(list, lookup, *observer, nullptr, p);
        ASSERT_TRUE(catalog.Computed);

        const bool corrected = p.m_CoverRadius < kTargetCorrectionRadius;
        const double limit = std::max(std::cos(p.m_CoverRadius), -0.09);
        std::map<std::string, std::pair<double, double>> expected;
        for (const TargetCacheRecord& r : sky) {
            double a = r.RA, d = r.Dec;
            if (corrected) ApparentPlaceJ2000(*observer, nullptr, a, d, 1);
            const double cosC = std::sin(d) * std::sin(p.m_Dec2000) +
                                std::cos(d) * std::cos(p.m_Dec2000) * std::cos(a - p.m_RA2000);
            if (cosC < limit) continue;
            double x = 0, y = 0;
            p.SkyToPlane(a, d, x, y);
            expected[r.Name] = {x, y};
        }
        ASSERT_FALSE(expected.empty());
        std::set<std::string> got;
        for (const TargetCatalogEntry& e : catalog.Entries()) {
            got.insert(e.Name);
            const auto it = expected.find(e.Name);
            ASSERT_NE(it, expected.end()) << e.Name << " collected outside the field";
            EXPECT_NEAR(e.X, it->second.first, 1e-9) << e.Name;
            EXPECT_NEAR(e.Y, it->second.second, 1e-9) << e.Name;
            EXPECT_EQ(e.SymbolGroup, ObjectSymbolGroup(e.Type));
        }
        for (const auto& [name, xy] : expected)
            EXPECT_TRUE(got.count(name)) << name << " missed";
        if (corrected) {
            // The entries keep the uncorrected places the telescope and the lists use.
            for (const TargetCatalogEntry& e : catalog.Entries())
                for (const TargetCacheRecord& r : sky) {
                    if (r.Name == e.Name) {
                        EXPECT_EQ(e.RA, r.RA);
                    }
                }
        }
    }
}

TEST_F(TargetCatalogTest, EntriesAnswerTheChartsQuestions) {
    TargetCacheRecord vega;
    vega.Name = "Vega";
    vega.RA = 4.8736;
    vega.Dec = 0.6769;
    vega.Type = 8;
    ASSERT_TRUE(WriteTargetCache(CacheFile(), {vega}));
    CMapProjection p(1, 4.87, 0.68, 10);
    p.SetCentreRADec(*observer, 4.87, 0.68);
    p.PrepareForDC(Screen(800, 600), {0, 0, 800, 600}, {}, 0);
    CTargetListCatalog catalog;
    catalog.Active = true;
    catalog.Compute(list, lookup, *observer, nullptr, p);
    ASSERT_EQ(catalog.Count(), 1);
    std::string name;
    EXPECT_TRUE(catalog.GetEntryName(0, name));
    EXPECT_EQ(name, "Vega");
    EXPECT_FALSE(catalog.GetEntryName(1, name));
    EXPECT_EQ(catalog.GetEntryType(0), 8);
    EXPECT_EQ(catalog.GetEntryType(-1), 9999);

    double ra = 0, dec = 0;
    ASSERT_TRUE(catalog.GetSlewTarget(0, *observer, nullptr, ra, dec));
    double wantRA = vega.RA, wantDec = vega.Dec;
    MeanToApparent(*observer, nullptr, wantRA, wantDec, 0);
    EXPECT_DOUBLE_EQ(ra, wantRA);
    EXPECT_DOUBLE_EQ(dec, wantDec);

    std::vector<VisibleObjectRow> rows;
    catalog.ListVisible(rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Name, "Vega");
    EXPECT_EQ(rows[0].TypeText, "Star");
    EXPECT_EQ(rows[0].Constellation, 51);  // Lyra

    // Levels: a range with -1 never switches; inside the range switches on.
    catalog.LevelLow = -1;
    catalog.LevelHigh = 5;
    catalog.Active = false;
    catalog.SetLevel(3);
    EXPECT_FALSE(catalog.Active);
    catalog.LevelLow = 2;
    catalog.SetLevel(3);
    EXPECT_TRUE(catalog.Active);
    catalog.SetLevel(6);
    EXPECT_FALSE(catalog.Active);
}

// The type names of the layer's tooltips and of the list of visible objects: the deep-sky names,
// double and variable stars named as stars, every other code unclassified.
TEST(TargetCatalogTypeText, DoubleAndVariableStarsAreStars) {
    const std::pair<int, const char*> cases[] = {
        {kObjectStar, "Star"},
        {kObjectDoubleStar, "Star"},
        {kObjectVariableStar, "Star"},
        {kObjectGalaxy, "Galaxy"},
        {kObjectXRaySource, "X-Ray Source"},
        {kObjectAll, "Unclassified"},  // a target of unknown type is cached as 0
        {kObjectPlanet, "Unclassified"},
        {kObjectComet, "Unclassified"},
        {kObjectAsteroid, "Unclassified"},
        {kObjectUnknown, "Unclassified"},
    };
    for (const auto& [type, text] : cases)
        EXPECT_STREQ(TargetTypeText(type), text) << type;
}
