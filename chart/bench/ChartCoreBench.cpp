// Per-object costs of the chart's inner loops: mapping a star to a pixel, and finding the
// constellation of a position.
#include "Constellation.h"
#include "MapProjection.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {
std::vector<std::pair<double, double>> RandomPositions(size_t n) {
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> ra(0, 6.283185307179586), z(-1, 1);
    std::vector<std::pair<double, double>> out(n);
    for (auto& p : out)
        p = {ra(rng), std::asin(z(rng))};
    return out;
}
}  // namespace

static void BM_SkyToScreen(benchmark::State& state) {
    CMapProjection p(1, 1.0, 0.5, 30.0);
    p.m_RA2000 = 1.0;
    p.m_Dec2000 = 0.5;
    DeviceMetrics dc;
    p.PrepareForDC(dc, {0, 0, 1600, 1000}, {}, 0);
    p.SetRotation(0.3);
    const auto positions = RandomPositions(4096);
    size_t i = 0;
    for (auto _ : state) {
        const auto& [ra, dec] = positions[i++ & 4095];
        double x = 0, y = 0;
        int px = 0, py = 0;
        p.SkyToPlane(ra, dec, x, y);
        p.PlaneToScreen(x, y, px, py);
        benchmark::DoNotOptimize(px);
        benchmark::DoNotOptimize(py);
    }
}
BENCHMARK(BM_SkyToScreen);

static void BM_ConstellationFromPosition(benchmark::State& state) {
    const auto positions = RandomPositions(4096);
    size_t i = 0;
    for (auto _ : state) {
        const auto& [ra, dec] = positions[i++ & 4095];
        benchmark::DoNotOptimize(
            ConstellationFromPosition(ra * 57.29577951308232, dec * 57.29577951308232, 2451545.0));
    }
}
BENCHMARK(BM_ConstellationFromPosition);
