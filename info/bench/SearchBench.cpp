// Costs of finding objects: Enter in the search box on star names that the planets, constellations,
// asteroids, comets and catalogues all miss first (on the data folder that scripts/prepare-data
// builds, with the shipped asteroid and comet element files), and gathering and sorting the
// objects a chart shows for the step commands.
#include "DataFolderParts.h"
#include "DeepSkyLayer.h"
#include "DeepSkyReader.h"
#include "DeviceMetrics.h"
#include "MapProjection.h"
#include "ObjectResolver.h"
#include "VisibleObjectCursor.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

namespace {

// The chart's parts over the data folder, and the search box's lookups over them.
struct SearchSources {
    DataFolderParts parts;
    std::unique_ptr<CObjectResolver> resolver;
    SearchSources() {
        if (parts.ready) resolver = std::make_unique<CObjectResolver>(parts.Resolver());
    }
    bool Ready() const { return parts.ready; }
};

SearchSources& Sources() {
    static SearchSources sources;
    return sources;
}

void SearchBoxStar(benchmark::State& state, const char* text) {
    SearchSources& s = Sources();
    if (!s.Ready()) {
        state.SkipWithError("no data folder: run scripts/prepare-data build/share/corvex");
        return;
    }
    SearchBoxTarget target;
    for (auto _ : state) {
        target = s.resolver->ResolveSearchText(text);
        benchmark::DoNotOptimize(target);
    }
    if (target.What != SearchBoxTarget::Star) state.SkipWithError("the name was not found as a star");
    state.counters["asteroids"] = static_cast<double>(s.parts.asteroids.Places().size());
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
    static PrivateBenchFolders folders;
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
