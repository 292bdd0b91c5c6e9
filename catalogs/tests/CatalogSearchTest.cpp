// The position tests of the advanced object search (PositionMode 1 to 5): one table of places and
// conditions, asked of the shared rule directly and of both halves of the search, the deep-sky
// database and a user data catalog compiled from text lines, which must find the same objects.
// The observer's clock stands at the start of 2000, so the mean place of date is the catalogue
// place to far better than the margins the places keep from every limit.
#include "CatalogSearch.h"
#include "DataCatalogFixtures.h"
#include "DataCatalogSet.h"
#include "DeepSkyCatalog.h"
#include "DeepSkyDatabaseWriter.h"
#include "DeepSkyFiles.h"
#include "DeepSkyReader.h"
#include "ObserverDoc.h"
#include "Profile.h"
#include "TestEnvironment.h"
#include "Utility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

struct Place {
    double raDeg, decDeg;  // J2000
};

// Right ascensions in minutes of time are degrees x 4.
const std::vector<Place> kPlaces = {
    {10.0, 45.0},    // 0: 0h40m
    {10.0, -45.0},   // 1
    {10.0, 85.0},    // 2: culminates 55 degrees high from 50 N, north of the zenith
    {330.5, 10.0},   // 3: 22h02m
    {359.6, 0.0},    // 4: 23h58m24s
    {0.5, 0.0},      // 5: 0h02m
    {15.5, 0.0},     // 6: 1h02m
    {100.0, 30.5},   // 7: 6h40m
    {100.0, 29.5},   // 8
    {100.0, -29.5},  // 9
    {100.0, -30.5},  // 10
    {100.0, 34.9},   // 11: 4.9 degrees north of 6h40m +30
    {100.0, 35.1},   // 12: 5.1 degrees north of it
};

struct PositionCase {
    const char* name;
    double latitudeDeg;
    std::function<void(DeepSkySearchCriteria&)> set;
    std::set<int> found;  // indices into kPlaces
};

const std::vector<PositionCase>& PositionCases() {
    static const std::vector<PositionCase> cases = {
        {"WholeSky",
         50,
         [](DeepSkySearchCriteria& c) { c.PositionMode = 0; },
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        // 60 degrees at culmination from 50 N: declinations +20 to +80, on both sides of the
        // zenith.
        {"Culmination60From50North",
         50,
         [](DeepSkySearchCriteria& c) {
             c.PositionMode = 1;
             c.MinAltitude = 600;
         },
         {0, 7, 8, 11, 12}},
        // The same from 50 S: -80 to -20.
        {"Culmination60From50South",
         -50,
         [](DeepSkySearchCriteria& c) {
             c.PositionMode = 1;
             c.MinAltitude = 600;
         },
         {1, 9, 10}},
        // 30 degrees from the equator: -60 to +60.
        {"Culmination30FromTheEquator",
         0,
         [](DeepSkySearchCriteria& c) {
             c.PositionMode = 1;
             c.MinAltitude = 300;
         },
         {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"Declinations30SouthTo30North",
         50,
         [](DeepSkySearchCriteria& c) {
             c.PositionMode = 2;
             c.DecFrom = -30;
             c.DecTo = 30;
         },
         {3, 4, 5, 6, 8, 9}},
        {"RightAscension22hTo2hAcrossZero",
         50,
         [](DeepSkySearchCriteria& c) {
             c.PositionMode = 3;
             c.RAFrom = 22 * 60;
             c.RATo = 2 * 60;
         },
         {0, 1, 2, 3, 4, 5, 6}},
        {"RightAscension2hTo22h",
         50,
         [](DeepSkySearchCriteria& c) {
             c.PositionMode = 3;
             c.RAFrom = 2 * 60;
             c.RATo = 22 * 60;
         },
         {7, 8, 9, 10, 11, 12}},
        // A range of one minute holds that minute whole.
        {"RightAscensionOfOneMinute",
         50,
         [](DeepSkySearchCriteria& c) {
             c.PositionMode = 3;
             c.RAFrom = 23 * 60 + 58;
             c.RATo = 23 * 60 + 58;
         },
         {4}},
        {"BothRanges",
         50,
         [](DeepSkySearchCriteria& c) {
             c.PositionMode = 4;
             c.RAFrom = 22 * 60;
             c.RATo = 2 * 60;
             c.DecFrom = -30;
             c.DecTo = 30;
         },
         {3, 4, 5, 6}},
        // The centre is the "from" right ascension and declination.
        {"Within5DegreesOf6h40mPlus30",
         50,
         [](DeepSkySearchCriteria& c) {
             c.PositionMode = 5;
             c.RAFrom = 400;
             c.DecFrom = 30;
             c.Radius = 50;
             c.RATo = 0;  // the "to" fields play no part
             c.DecTo = -90;
         },
         {7, 8, 11}},
        // Across 0h: 23h58m24s and 0h02m lie 0.4 and 0.5 degrees from 0h00m 0.
        {"Within2DegreesOf0h",
         50,
         [](DeepSkySearchCriteria& c) {
             c.PositionMode = 5;
             c.RAFrom = 0;
             c.DecFrom = 0;
             c.Radius = 20;
         },
         {4, 5}},
        // A mode the search pages never write limits nothing.
        {"UnknownMode",
         50,
         [](DeepSkySearchCriteria& c) { c.PositionMode = 6; },
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    };
    return cases;
}

DeepSkySearchCriteria Criteria(const PositionCase& row) {
    DeepSkySearchCriteria c;
    row.set(c);
    return c;
}

TEST(SearchPosition, TheRuleKeepsThePlacesOfEveryCase) {
    for (const PositionCase& row : PositionCases()) {
        SCOPED_TRACE(row.name);
        const DeepSkySearchCriteria c = Criteria(row);
        std::set<int> kept;
        for (size_t i = 0; i < kPlaces.size(); ++i)
            if (MatchesSearchPosition(c, row.latitudeDeg * kDeg, kPlaces[i].raDeg * kDeg,
                                      kPlaces[i].decDeg * kDeg))
                kept.insert(static_cast<int>(i));
        EXPECT_EQ(kept, row.found);
    }
}

TEST(SearchPosition, LimitsCountWhole) {
    const double arcsec = kDeg / 3600.0;
    DeepSkySearchCriteria c;
    // Declination limits are inclusive.
    c.PositionMode = 2;
    c.DecFrom = -30;
    c.DecTo = 30;
    EXPECT_TRUE(MatchesSearchPosition(c, 0, 1.0, 30 * kDeg - arcsec));
    EXPECT_FALSE(MatchesSearchPosition(c, 0, 1.0, 30 * kDeg + arcsec));
    EXPECT_TRUE(MatchesSearchPosition(c, 0, 1.0, -30 * kDeg + arcsec));
    EXPECT_FALSE(MatchesSearchPosition(c, 0, 1.0, -30 * kDeg - arcsec));
    // The "to" minute of right ascension counts to its last second; 0h00m to 23h59m is the whole
    // circle.
    const double minute = std::numbers::pi / 720.0;
    c.PositionMode = 3;
    c.RAFrom = 60;
    c.RATo = 120;
    EXPECT_FALSE(MatchesSearchPosition(c, 0, 60 * minute - arcsec, 0));
    EXPECT_TRUE(MatchesSearchPosition(c, 0, 60 * minute + arcsec, 0));
    EXPECT_TRUE(MatchesSearchPosition(c, 0, 121 * minute - arcsec, 0));
    EXPECT_FALSE(MatchesSearchPosition(c, 0, 121 * minute + arcsec, 0));
    c.RAFrom = 0;
    c.RATo = 1439;
    EXPECT_TRUE(MatchesSearchPosition(c, 0, 2 * std::numbers::pi - arcsec, 0));
    // The culmination: from 50 N at least 60 degrees, declination +20 to +80 to an arcsecond.
    c.PositionMode = 1;
    c.MinAltitude = 600;
    for (const double edge : {20.0, 80.0}) {
        const double inward = edge == 20.0 ? arcsec : -arcsec;
        EXPECT_TRUE(MatchesSearchPosition(c, 50 * kDeg, 1.0, edge * kDeg + inward)) << edge;
        EXPECT_FALSE(MatchesSearchPosition(c, 50 * kDeg, 1.0, edge * kDeg - inward)) << edge;
    }
    // The radius: 10.0 degrees (100 tenths) round 12h00m +60, an arcsecond in or out.
    c.PositionMode = 5;
    c.RAFrom = 720;
    c.DecFrom = 60;
    c.Radius = 100;
    EXPECT_TRUE(MatchesSearchPosition(c, 0, std::numbers::pi, 50 * kDeg + arcsec));
    EXPECT_FALSE(MatchesSearchPosition(c, 0, std::numbers::pi, 50 * kDeg - arcsec));
}

TEST(SearchPosition, APlaceThatIsNotANumberPassesNoPositionTest) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int mode = 1; mode <= 5; ++mode) {
        DeepSkySearchCriteria c;
        c.PositionMode = mode;
        c.DecFrom = -90;
        c.DecTo = 90;
        c.RATo = 1439;
        c.Radius = 1800;
        SCOPED_TRACE(mode);
        EXPECT_TRUE(MatchesSearchPosition(c, 0, 1.0, 0.5)) << "a real place passes these wide limits";
        EXPECT_FALSE(MatchesSearchPosition(c, 0, nan, nan));
    }
}

// ---- Both halves of the search ----

enum class Half { DeepSky, DataCatalog };

class SearchHalves : public ::testing::TestWithParam<Half> {
protected:
    void SetUp() override {
        m_Root = MakeScratchFolder("search-position");
        StoreDataRoot(m_Root.c_str());
        FreeDeepSkyTables();
        AppProfile().DeleteSection(kDeepSkySection);
        observer.SetLongitude(0.0);
        observer.SetTimeDifference(0);
        observer.SetDST(0);
        observer.SetTime(0, 0, 0, 1, 1, 2000);
        catalog.m_SearchIncludes = {1, 1, 1, 1, 1};
    }
    void TearDown() override { FreeDeepSkyTables(); }

    // One object per place, named by its index ("OBJ n"), in the half under test.
    void Write(const std::vector<Place>& places) {
        if (GetParam() == Half::DeepSky) {
            for (size_t i = 0; i < places.size(); ++i) {
                DeepSkyObjectSource o = MakeDeepSkyObject(places[i].raDeg, places[i].decDeg,
                                                          {"OBJ " + std::to_string(i)}, 1, 1000);
                o.Sources = kSourceNgcIc;
                writer.Add(o);
            }
            std::string error;
            ASSERT_TRUE(writer.Write(m_Root, &error)) << error;
            FreeDeepSkyTables();
            return;
        }
        std::vector<SyntheticObject> objects;
        for (size_t i = 0; i < places.size(); ++i)
            objects.push_back({"OBJ " + std::to_string(i), "", places[i].raDeg, places[i].decDeg, 1000});
        const std::string path =
            CompileDataCatalog(SyntheticDefinition(), SyntheticLines(objects),
                               MakeScratchFolder("search-position-catalog"), "objects.cvd");
        ASSERT_FALSE(path.empty());
        dataCatalogs = CDataCatalogSet({{"Objects", "", path, -1, -1}});
        ASSERT_EQ(dataCatalogs.Entries.size(), 1u);
        dataCatalogs.Entries[0].IncludeInSearch = 1;
    }

    // The indices of the objects found, from their names ("OBJ n", "SYN OBJ n").
    std::set<int> Found(const DeepSkySearchCriteria& criteria) {
        std::vector<SearchResultEntry> results;
        if (GetParam() == Half::DeepSky)
            catalog.Search(criteria, results, observer);
        else
            dataCatalogs.Search(criteria, results, observer);
        std::set<int> found;
        for (const SearchResultEntry& r : results)
            found.insert(std::stoi(r.Name.substr(r.Name.rfind(' ') + 1)));
        return found;
    }

    std::string m_Root;
    CObserverDoc observer;
    CDeepSkyDatabaseWriter writer;
    CDeepSkyCatalog catalog;
    CDataCatalogSet dataCatalogs;
};

TEST_P(SearchHalves, FindThePlacesOfEveryCase) {
    ASSERT_NO_FATAL_FAILURE(Write(kPlaces));
    for (const PositionCase& row : PositionCases()) {
        SCOPED_TRACE(row.name);
        observer.SetLatitude(row.latitudeDeg);
        EXPECT_EQ(Found(Criteria(row)), row.found);
    }
}

INSTANTIATE_TEST_SUITE_P(BothHalves, SearchHalves, ::testing::Values(Half::DeepSky, Half::DataCatalog),
                         [](const ::testing::TestParamInfo<Half>& info) {
                             return info.param == Half::DeepSky ? "DeepSky" : "DataCatalog";
                         });

// A deep-sky record whose stored sines and cosines are not numbers (a damaged file) has no place:
// no position test may list it, whatever its limits.
TEST(SearchPositionDeepSky, ARecordWithoutAPlaceIsFoundByNoPositionTest) {
    const std::string root = MakeScratchFolder("search-position-damaged");
    StoreDataRoot(root.c_str());
    FreeDeepSkyTables();
    AppProfile().DeleteSection(kDeepSkySection);
    CDeepSkyDatabaseWriter writer;
    DeepSkyObjectSource o = MakeDeepSkyObject(100.0, 10.0, {"OBJ 0"}, 1, 1000);
    o.Sources = kSourceNgcIc;
    writer.Add(o);
    std::string error;
    ASSERT_TRUE(writer.Write(root, &error)) << error;
    FreeDeepSkyTables();
    {
        // SinRA, CosRA, SinDec and CosDec at bytes 16 to 31 of the record.
        std::string path;
        ASSERT_TRUE(LocateDataFile(kDeepSkyRecordFile, path));
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        ASSERT_TRUE(file.is_open()) << path;
        const float nan = std::numeric_limits<float>::quiet_NaN();
        char bytes[4];
        std::memcpy(bytes, &nan, 4);
        file.seekp(static_cast<std::streamoff>(writer.RecordNumber(0) * kDeepSkyRecordSize + 16));
        for (int i = 0; i < 4; ++i)
            file.write(bytes, 4);
        ASSERT_TRUE(file.good());
    }
    FreeDeepSkyTables();

    CObserverDoc observer;
    observer.SetTime(0, 0, 0, 1, 1, 2000);
    CDeepSkyCatalog catalog;
    catalog.m_SearchIncludes = {1, 1, 1, 1, 1};
    for (int mode = 0; mode <= 5; ++mode) {
        SCOPED_TRACE(mode);
        DeepSkySearchCriteria c;
        c.PositionMode = mode;
        c.DecFrom = -90;
        c.DecTo = 90;
        c.RATo = 1439;
        c.Radius = 1800;
        std::vector<SearchResultEntry> results;
        catalog.Search(c, results, observer);
        EXPECT_EQ(results.size(), mode == 0 ? 1u : 0u);
    }
    FreeDeepSkyTables();
}

}  // namespace
