// The star finder and the object-name resolver on the data folder that scripts/prepare-data builds:
// the names people type find the stars and objects they mean, with their designations.
#include "AsteroidCatalog.h"
#include "ChartCoreStrings.h"
#include "CometCatalog.h"
#include "DataCatalogSet.h"
#include "DataFolderCatalogs.h"
#include "DeepSkyCatalog.h"
#include "DeepSkyReader.h"
#include "ObjectResolver.h"
#include "ObserverDoc.h"
#include "QuickCatalog.h"
#include "RegionBoundaries.h"
#include "SolarSystem.h"
#include "StarInfo.h"
#include "StringTable.h"
#include "Tycho2Catalog.h"
#include "Utility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

class SearchDataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string folder = CORVEX_DATA_FOLDER;
        ASSERT_TRUE(std::filesystem::exists(folder + "/manifest.txt"))
            << "The data folder " << folder << " is missing: run scripts/prepare-data " << folder
            << " (scripts/test does) before these tests.";
        AddStringTable(ChartCoreStringTable());
        RegisterSolarSystemStrings();
        StoreDataRoot(folder.c_str());
        StoreCDPath(nullptr);
        ASSERT_TRUE(LoadGscRegionTable());
        CObserverDoc::SetLocalClock([] { return LocalClockTime{0, 0, 22, 1, 3, 2026}; });
        observer = std::make_unique<CObserverDoc>();
    }
    void TearDown() override { CObserverDoc::SetLocalClock({}); }

    static bool Has(const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    std::unique_ptr<CObserverDoc> observer;
};

TEST_F(SearchDataFolder, StarsByTheNamesPeopleType) {
    struct Case {
        const char* typed;
        const char* display;
        std::vector<std::string> among;  // some of its designations
    } const cases[] = {
        {"Betelgeuse",
         "alpha Orionis",
         {"Betelgeuse", "alpha Orionis", "58 Orionis", "HIP 27989", "HD 39801"}},
        {"alp Ori", "alpha Orionis", {"Betelgeuse", "HR 2061"}},
        {"Vega", "alpha Lyrae", {"Vega", "3 Lyrae", "HIP 91262", "HD 172167", "HR 7001"}},
        {"HD 172167", "alpha Lyrae", {"Vega"}},
        {"58 ori", "alpha Orionis", {"58 Orionis"}},
        {"Polaris", "alpha Ursae Minoris", {"Polaris", "1 Ursae Minoris", "HIP 11767"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        StarInfo info;
        ASSERT_TRUE(FindStarInfo(c.typed, info, *observer, nullptr));
        EXPECT_EQ(info.Kind, kStarKindTycho);
        EXPECT_EQ(StarInfoDisplayName(info), c.display);
        const std::vector<std::string> names = StarInfoDesignations(info);
        for (const std::string& name : c.among)
            EXPECT_TRUE(Has(names, name)) << name;
        // No name twice (a star keyed by its HIP number names itself by it once).
        std::vector<std::string> sorted = names;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
        for (const std::string& name : names)
            EXPECT_LE(name.size(), kStarNameLength);
    }
    StarInfo variable;
    ASSERT_TRUE(FindStarInfo("RR Lyr", variable, *observer, nullptr));
    EXPECT_EQ(variable.GcvsFound, 1);
    EXPECT_EQ(StarInfoDisplayName(variable), "RR Lyrae");
}

TEST_F(SearchDataFolder, TheResolverOverTheDataFolder) {
    FreeDeepSkyTables();
    CSolarSystem solar;
    CDeepSkyCatalog deepSky;
    CDataCatalogSet dataCatalogs;
    CQuickCatalog quickCatalog;
    CAsteroidCatalog asteroids;
    CCometCatalog comets;
    CObjectResolver r(*observer, solar, deepSky, dataCatalogs, quickCatalog, asteroids, comets);
    int type = 0;
    EXPECT_EQ(r.GetDisplayName("M 42", type), "NGC 1976");
    EXPECT_EQ(type, 6);
    type = 0;
    const std::vector<std::string> names = r.GetAlternativeNames("Orion Nebula", type);
    EXPECT_TRUE(Has(names, "M 42"));
    EXPECT_EQ(r.ResolveSearchText("M 31").What, SearchBoxTarget::CatalogObject);
    EXPECT_EQ(r.ResolveSearchText("VEGA").What, SearchBoxTarget::Star);
    EXPECT_EQ(r.ResolveSearchText("cas").What, SearchBoxTarget::Constellation);
    ObjectSummary vega;
    vega.Name = "Vega";
    vega.Type = 8;
    ASSERT_TRUE(r.GetStarSummary(vega));
    // Hipparcos V of Vega: 0.03.
    EXPECT_EQ(vega.Magnitude, 3);
    FreeDeepSkyTables();
}

// The catalogues the folder lacks are those its README lists as not written, found from its
// files (and the deep-sky search's sources from its database's records): every kind of designation the
// find-star dialog offers finds its example star, and every kind it greys finds nothing.
TEST_F(SearchDataFolder, TheDesignationsOfferedAreTheOnesThatWork) {
    EXPECT_FALSE(GscInDataFolder());
    EXPECT_EQ(DeepSkySourcesInDataFolder(), static_cast<uint32_t>(kSourceNgcIc | kSourcePgc));
    FreeDeepSkyTables();
    EXPECT_EQ(DeepSkySourcesInDatabase(), static_cast<uint32_t>(kSourceNgcIc | kSourcePgc));
    FreeDeepSkyTables();
    std::vector<std::string> greyed;
    for (const StarDesignationKind& kind : StarDesignationKinds()) {
        SCOPED_TRACE(kind.Example);
        StarInfo info;
        EXPECT_EQ(FindStarInfo(kind.Example, info, *observer, nullptr), kind.InDataFolder);
        if (!kind.InDataFolder) greyed.push_back(kind.Kind);
    }
    EXPECT_EQ(greyed, (std::vector<std::string>{"TYC number", "PPM number", "BD number", "CD number",
                                                "CPD number", "GSC number"}));
}

}  // namespace
