// Target names over the data folder that scripts/prepare-data builds: two names are one target
// exactly when the catalogues give them one object (a Messier number and its NGC number or common
// name, a bright star's proper name and its catalogue numbers), never for neighbours on the sky.
#include "AsteroidCatalog.h"
#include "ChartCoreStrings.h"
#include "ClockHolder.h"
#include "CometCatalog.h"
#include "DataCatalogSet.h"
#include "DeepSkyCatalog.h"
#include "ObjectResolver.h"
#include "ObjectTypes.h"
#include "ObserverDoc.h"
#include "QuickCatalog.h"
#include "RegionBoundaries.h"
#include "SolarSystem.h"
#include "StringTable.h"
#include "TargetNames.h"
#include "Utility.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

class TargetNamesDataFolder : public ::testing::Test {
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
        HoldComputerClock({2026, 3, 1, 22, 0, 0});
        observer = std::make_unique<CObserverDoc>();
        solar.ComputeAll(*observer);
    }
    void TearDown() override { ReleaseComputerClock(); }

    CObjectResolver Resolver() {
        return CObjectResolver(*observer, solar, deepSky, dataCatalogs, quickCatalog, asteroids, comets);
    }

    std::unique_ptr<CObserverDoc> observer;
    CSolarSystem solar;
    CDeepSkyCatalog deepSky;
    CDataCatalogSet dataCatalogs;
    CQuickCatalog quickCatalog;
    CAsteroidCatalog asteroids;
    CCometCatalog comets;
};

TEST_F(TargetNamesDataFolder, TwoNamesAreOneTargetWhenTheyAreOneObject) {
    const CObjectResolver resolver = Resolver();
    struct Case {
        const char* listed;
        int listedType;
        const char* imported;  // of unknown type
        bool same;
    } const cases[] = {
        {"Sombrero Galaxy", 1, "M 104", true},
        {"Sombrero Galaxy", 1, "NGC 4594", true},
        {"M 65", 1, "M65", true},
        {"M 65", 1, "NGC 3623", true},
        {"M 42", 6, "Orion Nebula", true},
        {"Betelgeuse", 8, "HIP 27989", true},
        {"Betelgeuse", 8, "alpha Ori", true},
        {"Betelgeuse", 8, "58 Ori", true},
        {"Mars", 100, "MARS", true},
        // Neighbours: the Leo Triplet, the Orion Nebula's northern part, Mizar and Alcor.
        {"M 65", 1, "M 66", false},
        {"M 42", 6, "M 43", false},
        {"Mizar", 8, "Alcor", false},
        {"Mars", 100, "Jupiter", false},
        // Names nothing knows are no object, not even the same text.
        {"My Own Object", kObjectUnknown, "My Own Object", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.listed) + " / " + c.imported);
        const TargetObject listed = FindTargetObject(resolver, c.listed, c.listedType);
        const TargetObject imported = FindTargetObject(resolver, c.imported, kObjectUnknown);
        if (c.listedType != kObjectUnknown) {
            EXPECT_NE(listed.From, TargetObject::Nothing);
            EXPECT_NE(imported.From, TargetObject::Nothing);
        }
        EXPECT_EQ(IsSameObject(listed, imported), c.same);
        EXPECT_EQ(IsSameObject(imported, listed), c.same);
    }
}

}  // namespace
