// Costs of finding objects: Enter in the search box on star names that the planets, constellations,
// asteroids, comets and catalogues all miss first (on the data folder that scripts/prepare-data
// builds, with the shipped asteroid and comet element files), and gathering and sorting the
// objects a chart shows for the step commands.
#include "AsteroidCatalog.h"
#include "ChartCoreStrings.h"
#include "CometCatalog.h"
#include "ComputerClock.h"
#include "DataCatalogSet.h"
#include "DeepSkyCatalog.h"
#include "DeepSkyLayer.h"
#include "DeepSkyReader.h"
#include "DeviceMetrics.h"
#include "MapProjection.h"
#include "ObjectResolver.h"
#include "ObserverDoc.h"
#include "QuickCatalog.h"
#include "RegionBoundaries.h"
#include "SolarSystem.h"
#include "StringTable.h"
#include "Utility.h"
#include "VisibleObjectCursor.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

namespace {

// A private profile (never the user's) for the parts that read their settings.
struct PrivateProfile {
    std::string folder;
    PrivateProfile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "corvex-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create the bench folder");
        folder = pattern;
        setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
    }
    ~PrivateProfile() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

// The chart document's parts over the data folder, as a chart window has them.
struct SearchSources {
    PrivateProfile profile;
    bool ready = false;
    std::unique_ptr<CObserverDoc> observer;
    std::unique_ptr<CSolarSystem> solar;
    CDeepSkyCatalog deepSky;
    CDataCatalogSet dataCatalogs;
    CQuickCatalog quickCatalog;
    CAsteroidCatalog asteroids;
    CCometCatalog comets;
    std::unique_ptr<CObjectResolver> resolver;

    SearchSources() {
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
        asteroids.ComputePositions(*observer, solar.get());
        comets.ComputePositions(*observer, solar.get());
        resolver = std::make_unique<CObjectResolver>(*observer, *solar, deepSky, dataCatalogs, quickCatalog,
                                                     asteroids, comets);
        ready = true;
    }
};

SearchSources& Sources() {
    static SearchSources sources;
    return sources;
}

void SearchBoxStar(benchmark::State& state, const char* text) {
    SearchSources& s = Sources();
    if (!s.ready) {
        state.SkipWithError("no data folder: run scripts/prepare-data build/share/corvex");
        return;
    }
    SearchBoxTarget target;
    for (auto _ : state) {
        target = s.resolver->ResolveSearchText(text);
        benchmark::DoNotOptimize(target);
    }
    if (target.What != SearchBoxTarget::Star) state.SkipWithError("the name was not found as a star");
    state.counters["asteroids"] = static_cast<double>(s.asteroids.Places().size());
}

// A proper name and a catalogue number: every source before the stars is asked and misses.
void BM_SearchBoxProperName(benchmark::State& state) {
    SearchBoxStar(state, "Polaris");
}
BENCHMARK(BM_SearchBoxProperName)->Unit(benchmark::kMillisecond);

void BM_SearchBoxHenryDraper(benchmark::State& state) {
    SearchBoxStar(state, "HD 172167");
}
BENCHMARK(BM_SearchBoxHenryDraper)->Unit(benchmark::kMillisecond);

// 20,000 objects shown on a 1920 x 1080 chart of 60 degrees: the deep-sky layer's distances from
// the cursor, the stable sort, and the first step.
void BM_GatherVisibleObjects(benchmark::State& state) {
    static PrivateProfile profile;
    constexpr int kShown = 20000;
    CMapProjection projection(1, 1.0, 0.5, 60.0);
    DeviceMetrics dc;
    dc.dpiX = dc.dpiY = 96;
    dc.widthPixels = 1920;
    dc.heightPixels = 1080;
    projection.FitToRect(dc, 1920, 1080);
    CDeepSkyLayer layer;
    std::mt19937 random(11);
    std::uniform_int_distribution<int> px(0, 1919), py(0, 1079);
    for (int i = 0; i < kShown; ++i) {
        DeepSkyDisplayItem item;
        // Pairs drawn at one point, as a double entry of two catalogues is.
        if (i % 10 == 1) {
            item = layer.Items.back();
        } else {
            projection.ScreenToPlane(px(random), py(random), item.PlaneX, item.PlaneY);
        }
        layer.Items.push_back(item);
    }
    double cursorX = 0, cursorY = 0;
    projection.ScreenToPlane(700, 400, cursorX, cursorY);
    CVisibleObjectCursor cursor;
    for (auto _ : state) {
        std::vector<PlaneDistanceEntry> entries;
        layer.GetDistances(cursorX, cursorY, entries);
        cursor.Gather(std::move(entries));
        double x = 0, y = 0;
        benchmark::DoNotOptimize(cursor.StepForward(x, y, projection));
    }
    state.counters["objects"] = static_cast<double>(cursor.Entries().size());
}
BENCHMARK(BM_GatherVisibleObjects)->Unit(benchmark::kMillisecond);

}  // namespace
