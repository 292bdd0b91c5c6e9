// What the benchmarks of name lookups share (the search box's, the target list's): a private
// profile and data home, and the chart document's parts over the data folder that
// scripts/prepare-data builds, as a chart window has them (the observer and solar system at a fixed moment,
// the deep-sky database, the data catalogs, the quick catalog, the asteroids and comets with their places).
#pragma once

#include "AsteroidCatalog.h"
#include "ChartCoreStrings.h"
#include "CometCatalog.h"
#include "ComputerClock.h"
#include "DataCatalogSet.h"
#include "DeepSkyCatalog.h"
#include "ObjectResolver.h"
#include "ObserverDoc.h"
#include "QuickCatalog.h"
#include "RegionBoundaries.h"
#include "SolarSystem.h"
#include "StringTable.h"
#include "Utility.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

// A private profile and data home (never the user's), removed at the end of the run.
struct PrivateBenchFolders {
    std::string folder;
    PrivateBenchFolders() {
        std::string pattern = (std::filesystem::temp_directory_path() / "corvex-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create the bench folder");
        folder = pattern;
        setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
    }
    ~PrivateBenchFolders() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    PrivateBenchFolders(const PrivateBenchFolders&) = delete;
    PrivateBenchFolders& operator=(const PrivateBenchFolders&) = delete;
};

// The chart's catalogues over the data folder at 1 March 2026, 22:00 UT; ready is false when the
// data folder has not been built.
struct DataFolderParts {
    PrivateBenchFolders folders;
    bool ready = false;
    std::unique_ptr<CObserverDoc> observer;
    std::unique_ptr<CSolarSystem> solar;
    CDeepSkyCatalog deepSky;
    CDataCatalogSet dataCatalogs;
    CQuickCatalog quickCatalog;
    CAsteroidCatalog asteroids;
    CCometCatalog comets;

    DataFolderParts() {
        const std::string folder = CORVEX_DATA_FOLDER;
        if (!std::filesystem::exists(folder + "/manifest.txt")) return;
        AddStringTable(ChartCoreStringTable());
        RegisterSolarSystemStrings();
        StoreDataRoot(folder.c_str());
        StoreCDPath(nullptr);
        if (!LoadGscRegionTable()) return;
        SetComputerClock([] { return UtcMomentOf({2026, 3, 1, 22, 0, 0}); });
        observer = std::make_unique<CObserverDoc>();
        solar = std::make_unique<CSolarSystem>();
        solar->ComputeAll(*observer);
        asteroids.ComputePositions(*observer, solar.get());
        comets.ComputePositions(*observer, solar.get());
        ready = true;
    }

    // The name lookups of a chart over these parts.
    CObjectResolver Resolver() {
        return CObjectResolver(*observer, *solar, deepSky, dataCatalogs, quickCatalog, asteroids, comets);
    }
};
