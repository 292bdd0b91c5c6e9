// The location tests of the advanced object search, run over both of its halves on the same
// objects: the deep-sky database and a user data catalog compiled from text lines. The culmination
// rule in both hemispheres, right-ascension ranges at the 0h seam and at their last minute, and the
// radius mode against ERFA's separation. The observer's clock stands at J2000, so the mean place of
// date is the catalogue place.
#include "ClockHolder.h"
#include "DataCatalogFixtures.h"
#include "DataCatalogSet.h"
#include "DeepSkyCatalog.h"
#include "DeepSkyDatabaseWriter.h"
#include "DeepSkyReader.h"
#include "ObserverDoc.h"
#include "Profile.h"
#include "SearchCriteriaValues.h"
#include "TestAngles.h"
#include "TestEnvironment.h"
#include "Utility.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

namespace {

// Which half of the search runs: both must give the same answers for the same objects.
enum class Half { DeepSky, DataCatalog };

class AdvancedSearch : public ::testing::TestWithParam<Half> {
protected:
    void SetUp() override {
        StoreDataRoot(MakeScratchFolder("search").c_str());
        FreeDeepSkyTables();
        AppProfile().DeleteSection(kDeepSkySection);
        HoldComputerClock({2000, 1, 1, 12, 0, 0});
        observer = std::make_unique<CObserverDoc>();
        observer->SetTimeDifference(0);
        observer->SetDST(0);
        observer->SetTime(0, 0, 12, 1, 1, 2000);
        catalog.m_SearchIncludes = {1, 1, 1, 1, 1};
    }
    void TearDown() override {
        FreeDeepSkyTables();
        ReleaseComputerClock();
    }

    // Writes one object per place (degrees), named by its index, into the half under test: a
    // deep-sky database, or a data catalog searched on its own.
    void Write(const std::vector<std::pair<double, double>>& places) {
        if (GetParam() == Half::DeepSky) {
            CDeepSkyDatabaseWriter writer;
            for (size_t i = 0; i < places.size(); ++i) {
                DeepSkyObjectSource o = MakeDeepSkyObject(places[i].first, places[i].second,
                                                          {"OBJ " + std::to_string(i)}, 1, 1000);
                o.Sources = kSourceNgcIc;
                writer.Add(o);
            }
            std::string error;
            ASSERT_TRUE(writer.Write(GetDataPath(), &error)) << error;
            FreeDeepSkyTables();
            return;
        }
        std::vector<SyntheticObject> objects;
        for (size_t i = 0; i < places.size(); ++i)
            objects.push_back({"OBJ " + std::to_string(i), "", places[i].first, places[i].second, 1000});
        const std::string path = CompileDataCatalog(SyntheticDefinition(), SyntheticLines(objects),
                                                    MakeScratchFolder("search-catalog"), "objects.cvd");
        ASSERT_FALSE(path.empty());
        dataCatalogs = CDataCatalogSet({{"Objects", "", path, -1, -1}});
        ASSERT_EQ(dataCatalogs.Entries.size(), 1u);
        dataCatalogs.Entries[0].IncludeInSearch = 1;
    }

    // The indices of the objects found, from their names ("OBJ n", "SYN OBJ n").
    std::set<int> Found(const DeepSkySearchCriteria& criteria) {
        std::vector<SearchResultEntry> results;
        if (GetParam() == Half::DeepSky)
            catalog.Search(criteria, results, *observer);
        else
            dataCatalogs.Search(criteria, results, *observer);
        std::set<int> found;
        for (const SearchResultEntry& r : results)
            found.insert(std::stoi(r.Name.substr(r.Name.rfind(' ') + 1)));
        return found;
    }

    std::unique_ptr<CObserverDoc> observer;
    CDeepSkyCatalog catalog;
    CDataCatalogSet dataCatalogs;
};

TEST_P(AdvancedSearch, CulminationAltitudeInBothHemispheres) {
    // Declinations +60, +45, +30, +15, -5 and their mirror images, and one near the pole.
    Write({{90, 60},
           {90, 45},
           {90, 30},
           {90, 15},
           {90, -5},
           {90, -60},
           {90, -45},
           {90, -30},
           {90, -15},
           {90, 5},
           {90, 85}});
    DeepSkySearchCriteria c = InitialSearchCriteria();
    c.PositionMode = 1;
    c.MinAltitude = 700;  // 70 degrees
    // At 30 N an object culminates at 90 - |30 - dec|: at least 70 from +10 to +50; the one at +60
    // culminates at 60 degrees, north of the zenith, and is dropped as the one at -5 is.
    observer->SetLatitude(30.0);
    EXPECT_EQ(Found(c), (std::set<int>{1, 2, 3}));
    observer->SetLatitude(-30.0);
    EXPECT_EQ(Found(c), (std::set<int>{6, 7, 8}));
    // A minimum of 1 degree at 30 N: all but the object at -60, which culminates on the horizon.
    c.MinAltitude = 10;
    observer->SetLatitude(30.0);
    EXPECT_EQ(Found(c), (std::set<int>{0, 1, 2, 3, 4, 6, 7, 8, 9, 10}));
    // At 50 N with 60 degrees: from +20 to +80; the object at +85 culminates at 55 degrees, north
    // of the zenith, and is refused.
    c.MinAltitude = 600;
    observer->SetLatitude(50.0);
    EXPECT_EQ(Found(c), (std::set<int>{0, 1, 2}));
}

TEST_P(AdvancedSearch, RightAscensionRanges) {
    auto hours = [](int h, int m, int s) { return (h + m / 60.0 + s / 3600.0) * 15.0; };
    Write({{hours(21, 59, 0), 0},
           {hours(22, 0, 30), 0},
           {hours(23, 30, 0), 0},
           {hours(0, 10, 0), 0},
           {hours(1, 59, 30), 0},
           {hours(2, 1, 0), 0},
           {hours(12, 0, 0), 0},
           {hours(23, 59, 30), 0}});
    DeepSkySearchCriteria c = InitialSearchCriteria();
    c.PositionMode = 3;
    // 22h00 to 2h00 across 0h: the "to" minute counts whole.
    c.RAFrom = 22 * 60;
    c.RATo = 2 * 60 - 1;
    EXPECT_EQ(Found(c), (std::set<int>{1, 2, 3, 4, 7}));
    // The default range 0h00 to 23h59 holds every right ascension, the last half minute too.
    c = InitialSearchCriteria();
    c.PositionMode = 3;
    EXPECT_EQ(Found(c).size(), 8u);
    // Both ranges: 23h00 to 0h00 takes the first minute after 0h, not the object at 0h10.
    c.PositionMode = 4;
    c.RAFrom = 23 * 60;
    c.RATo = 0;
    c.DecFrom = -1;
    c.DecTo = 1;
    EXPECT_EQ(Found(c), (std::set<int>{2, 7}));
}

TEST_P(AdvancedSearch, WithinARadiusAgreesWithErfa) {
    std::mt19937 rng(38);
    std::uniform_real_distribution<double> ra(0, 360), z(-1, 1);
    std::vector<std::pair<double, double>> places;
    for (int i = 0; i < 400; ++i)
        places.push_back({ra(rng), std::asin(z(rng)) / kDeg});
    // A few close to the centre and one near the other side of the 0h seam.
    places.push_back({30.0, 20.0});
    places.push_back({22.0, 18.0});
    Write(places);
    DeepSkySearchCriteria c = InitialSearchCriteria();
    c.PositionMode = 5;
    c.RAFrom = 2 * 60;  // 2h = 30 degrees
    c.DecFrom = 20;
    c.Radius = 250;  // 25 degrees
    std::set<int> expected;
    for (size_t i = 0; i < places.size(); ++i) {
        const double d = eraSeps(30.0 * kDeg, 20.0 * kDeg, places[i].first * kDeg, places[i].second * kDeg);
        // Places within a hundredth of an arcsecond of the circle could go either way.
        ASSERT_GT(std::fabs(d - 25.0 * kDeg), 1e-7) << i;
        if (d <= 25.0 * kDeg) expected.insert(static_cast<int>(i));
    }
    EXPECT_GT(expected.size(), 10u);
    EXPECT_EQ(Found(c), expected);
}

INSTANTIATE_TEST_SUITE_P(BothHalves, AdvancedSearch, ::testing::Values(Half::DeepSky, Half::DataCatalog),
                         [](const ::testing::TestParamInfo<Half>& info) {
                             return info.param == Half::DeepSky ? "DeepSky" : "DataCatalog";
                         });

}  // namespace
