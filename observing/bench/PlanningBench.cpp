// Visibility planning's computation: a sheet of 300 targets (night data, elements, best and
// current places), a season of 90 nights of the same, and three years of darkness times.
// Goals: under 100 ms for one sheet, under 5 s for the season, under 1 s for the darkness table.
// Run from the source root (the data files are found under data/root) or with CORVEX_DATA_ROOT
// pointing at a prepared data folder.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "ObserverDoc.h"
#include "PlanetaryTheories.h"
#include "SolarSystem.h"
#include "Utility.h"
#include "Visibility.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A place spread over the sky from the name's number.
void PlaceOf(const std::string& name, double& ra, double& dec) {
    const int n = std::stoi(name.substr(name.find(' ') + 1));
    ra = std::fmod(n * 2.399963, 2 * kPi);
    dec = std::asin(std::fmod(n * 0.6180339887, 2.0) - 1.0);
}

struct Planner {
    CObserverDoc observer;
    CSolarSystem solar;
    PlanningSources sources;
    std::vector<TargetInput> targets;

    Planner() {
        observer.SetLatitude(48.86);
        observer.SetLongitude(-2.35);
        observer.SetTimeDifference(60);
        observer.SetTime(0, 0, 22, 10, 3, 2024);
        sources.observer = &observer;
        sources.solar = &solar;
        sources.findStar = [](const std::string& name, double& ra, double& dec) {
            if (name.rfind("HR ", 0) != 0) return false;
            PlaceOf(name, ra, dec);
            return true;
        };
        sources.findObject = [](const std::string& name, int, double& ra, double& dec) {
            if (name.rfind("NGC ", 0) != 0) return false;
            PlaceOf(name, ra, dec);
            return true;
        };
        for (int i = 1; i <= 200; ++i)
            targets.push_back({"NGC " + std::to_string(i * 37), 1});
        for (int i = 1; i <= 80; ++i)
            targets.push_back({"HR " + std::to_string(i * 101), 8});
        for (const char* planet :
             {"Moon", "Mercury", "Venus", "Sun", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto"})
            targets.push_back({planet, 100});
        for (int i = 1; i <= 10; ++i)
            targets.push_back({"Unknown " + std::to_string(i), 1});
    }

    size_t Sheet(double jd) {
        NightData night = ComputeNightData(observer, solar, jd);
        std::vector<VisibilityElement> elements = BuildElements(night, sources, targets);
        double start = 0, end = 0;
        ComputeObservingWindow(night, WindowOptions(), start, end);
        const double dh = (night.chartJD - night.midnightUT) * 24;
        for (VisibilityElement& e : elements) {
            ComputeBestPlace(night, sources, start, end, e);
            ComputeCurrentPlace(night, sources, dh, e);
        }
        return elements.size();
    }
};

Planner& SharedPlanner() {
    static Planner* planner = [] {
        const char* root = std::getenv("CORVEX_DATA_ROOT");
        StoreDataRoot(root ? root : "data/root");
        LoadVSOP87();
        LoadEphem96();
        return new Planner;
    }();
    return *planner;
}

void BM_SheetOf300Targets(benchmark::State& state) {
    Planner& p = SharedPlanner();
    const double jd = p.observer.JulianDate();
    for (auto _ : state)
        benchmark::DoNotOptimize(p.Sheet(jd));
}
BENCHMARK(BM_SheetOf300Targets)->Unit(benchmark::kMillisecond);

void BM_SeasonOf90Nights(benchmark::State& state) {
    Planner& p = SharedPlanner();
    const double jd = p.observer.JulianDate();
    for (auto _ : state)
        for (int night = 0; night < 90; ++night)
            benchmark::DoNotOptimize(p.Sheet(jd + night));
}
BENCHMARK(BM_SeasonOf90Nights)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DarknessTableOfThreeYears(benchmark::State& state) {
    Planner& p = SharedPlanner();
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeDarknessRows(p.observer, p.solar, 2024, 1, 1, 2026, 12, 31).size());
}
BENCHMARK(BM_DarknessTableOfThreeYears)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
