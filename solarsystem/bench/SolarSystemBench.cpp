// The chart's solar-system compute: ComputeAll for one date (all ten bodies through the full
// reduction), the cheap per-recompute step when the date is unchanged, the chart placement, and
// one body's rise, transit and set. Run from the source root (the data files are found under
// data/root) or with CORVEX_DATA_ROOT pointing at a prepared data folder.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "MapProjection.h"
#include "ObserverDoc.h"
#include "PlanetaryTheories.h"
#include "SolarSystem.h"
#include "Utility.h"

namespace {

void UseShippedData() {
    const char* root = std::getenv("CORVEX_DATA_ROOT");
    StoreDataRoot(root ? root : "data/root");
}

CObserverDoc MakeObserver() {
    CObserverDoc doc;
    doc.SetLatitude(48.8566);
    doc.SetLongitude(-2.3522);
    doc.SetTimeDifference(60);
    doc.SetTime(0, 0, 22, 15, 3, 2024);
    return doc;
}

// A new date every time: the full reduction of the ten bodies.
void BM_ComputeAllNewDate(benchmark::State& state) {
    UseShippedData();
    CSolarSystem ss;
    if (!IsEphem96Loaded() || !IsVSOP87Loaded()) std::abort();
    CObserverDoc doc = MakeObserver();
    for (auto _ : state) {
        ss.m_LastJD = -1;
        benchmark::DoNotOptimize(ss.ComputeAll(doc));
    }
}
BENCHMARK(BM_ComputeAllNewDate);

// The date unchanged: only the topocentric places, altitudes and azimuths.
void BM_ComputeAllSameDate(benchmark::State& state) {
    UseShippedData();
    CSolarSystem ss;
    CObserverDoc doc = MakeObserver();
    ss.ComputeAll(doc);
    for (auto _ : state)
        benchmark::DoNotOptimize(ss.ComputeAll(doc));
}
BENCHMARK(BM_ComputeAllSameDate);

void BM_PrepareChart(benchmark::State& state) {
    UseShippedData();
    CSolarSystem ss;
    CObserverDoc doc = MakeObserver();
    CMapProjection proj(0, 0.8, 3.1, 45);
    proj.UpdateCentre(doc);
    proj.m_CoverRadius = 0.9;
    for (auto _ : state)
        benchmark::DoNotOptimize(ss.PrepareChart(doc, proj, 1));
}
BENCHMARK(BM_PrepareChart);

void BM_RiseTransitSetMoon(benchmark::State& state) {
    UseShippedData();
    CSolarSystem ss;
    CObserverDoc doc = MakeObserver();
    double rise, set, transit;
    for (auto _ : state) {
        ss.RiseTransitSet(doc.JulianDate(), doc, kBodyMoon, rise, set, transit);
        benchmark::DoNotOptimize(rise);
    }
}
BENCHMARK(BM_RiseTransitSetMoon);

}  // namespace
