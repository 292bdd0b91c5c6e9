// The data folder that scripts/prepare-data builds, opened as the program opens it for its name
// lookups (the chart's strings, the data root, the star regions), with the computer's clock held
// at 1 March 2026 22:00 UT; and the object-name resolver over the folder's catalogues. Without the
// folder every test fails, naming the command that makes it.
#pragma once

#include "AsteroidCatalog.h"
#include "ChartCoreStrings.h"
#include "ClockHolder.h"
#include "CometCatalog.h"
#include "DataCatalogSet.h"
#include "DeepSkyCatalog.h"
#include "ObjectResolver.h"
#include "ObserverDoc.h"
#include "QuickCatalog.h"
#include "RegionBoundaries.h"
#include "SolarSystem.h"
#include "StringTable.h"
#include "Utility.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

// The resolver over the folder's catalogues, each source its own.
struct FolderResolver {
    explicit FolderResolver(CObserverDoc& observer)
        : resolver(observer, solar, deepSky, dataCatalogs, quickCatalog, asteroids, comets) {}
    CSolarSystem solar;
    CDeepSkyCatalog deepSky;
    CDataCatalogSet dataCatalogs;
    CQuickCatalog quickCatalog;
    CAsteroidCatalog asteroids;
    CCometCatalog comets;
    CObjectResolver resolver;
};

class ResolverDataFolderTest : public ::testing::Test {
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
    }
    void TearDown() override { ReleaseComputerClock(); }

    std::unique_ptr<CObserverDoc> observer;
};
