// The world map's document computed on the real data folder (scripts/prepare-data builds it into
// build/share/corvex): geography, grid and annotations for a 1920 x 1080 window at the 45-degree
// default field and at 4 degrees, and for an A4 page at 600 dpi at print quality, centred on the
// path of the eclipse of 2024 April 8 (Texas). The drawing is measured with the window in
// app/bench (world_map_bench).
#include "LevelDefinition.h"
#include "Utility.h"
#include "WorldDoc.h"
#include "WorldProjection.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr double kDeg = 3.141592653589793 / 180.0;

void Compute(benchmark::State& state, double halfField, bool printer) {
    if (!std::filesystem::exists(std::string(CORVEX_DATA_FOLDER) + "/World/Cities.txt")) {
        state.SkipWithError("no world map in the data folder: run scripts/prepare-data first");
        return;
    }
    StoreDataRoot(CORVEX_DATA_FOLDER);
    CWorldDoc doc(' ', 0.0);
    CWorldProjection projection;
    projection.m_CentreLat = 30.4 * kDeg;
    projection.m_CentreLong = 98.5 * kDeg;
    projection.m_HalfField = halfField;
    DeviceMetrics dc;
    dc.dpiX = dc.dpiY = printer ? 600 : 96;
    dc.isPrinter = printer;
    const DeviceRect surface = printer ? DeviceRect{0, 0, 4800, 6800} : DeviceRect{0, 0, 1920, 1080};
    const int level = LevelForField(DefaultLevels(), halfField);
    doc.m_Geography.SetLevel(level);
    for (auto _ : state) {
        projection.SetupDevice(dc, surface, surface, 0);
        doc.InvalidateView();
        doc.Recompute(projection);
        benchmark::DoNotOptimize(doc.m_Geography.m_Points.data());
    }
    state.counters["points"] = static_cast<double>(doc.m_Geography.m_Points.size());
    state.counters["cities"] = static_cast<double>(doc.m_Geography.m_Cities.size());
}

void BM_Recompute45(benchmark::State& state) {
    Compute(state, 45.0, false);
}
void BM_Recompute4(benchmark::State& state) {
    Compute(state, 4.0, false);
}
void BM_RecomputePrintQuality45(benchmark::State& state) {
    Compute(state, 45.0, true);
}
BENCHMARK(BM_Recompute45)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Recompute4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecomputePrintQuality45)->Unit(benchmark::kMillisecond);

}  // namespace
