// Eclipse engines: the cost per eclipse of what the eclipse search does for every entry of the
// eclipse lists (a new engine, the elements fitted from the Sun and the Moon, the circumstances
// at one place), and of tracing a world map's curves.
//
// The Sun and the Moon come from the document's solar system (CSolarSystem::ComputeBody). The
// eclipses are the reference eclipses of the tests (1919-2024).
#include "EclipseSearch.h"
#include "EclipseSearchBodies.h"
#include "EclipseTestSupport.h"
#include "LunarEclipse.h"
#include "SolarEclipse.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>

#include "SolarSystem.h"

using namespace eclipsetest;

namespace {

struct Setup {
    Setup() {
        StoreDataRoot(CORVEX_SOURCE_ROOT "/data/root");
        LoadVSOP87();
        LoadEphem96();
    }
};

struct Bodies {
    CObserverDoc doc;
    CSolarSystem ss;
    EclipseEphemeris ephemeris = SolarSystemEclipseEphemeris(doc, ss);
};

void BM_SolarComputeAndLocalCircumstances(benchmark::State& state) {
    static Setup setup;
    Bodies b;
    PlaceObserver(b.doc, 36.1627, -86.7816);
    size_t i = 0;
    for (auto _ : state) {
        const RefSolarEclipse& e = kRefSolarEclipses[i++ % std::size(kRefSolarEclipses)];
        CSolarEclipse engine;
        engine.m_DeltaT = e.deltaT;
        engine.ComputeElements(b.doc, b.ephemeris, e.listJdTT);
        SolarEclipseLocalCircumstances lc;
        benchmark::DoNotOptimize(engine.LocalCircumstances(b.doc, lc));
        benchmark::DoNotOptimize(lc);
    }
    state.SetLabel("per eclipse");
}
BENCHMARK(BM_SolarComputeAndLocalCircumstances)->Unit(benchmark::kMicrosecond);

void BM_SolarLocalCircumstancesOnly(benchmark::State& state) {
    static Setup setup;
    Bodies b;
    PlaceObserver(b.doc, 36.1627, -86.7816);
    const RefSolarEclipse& e = kRefSolarEclipses[5];
    CSolarEclipse engine;
    engine.m_DeltaT = e.deltaT;
    engine.ComputeElements(b.doc, b.ephemeris, e.listJdTT);
    for (auto _ : state) {
        SolarEclipseLocalCircumstances lc;
        benchmark::DoNotOptimize(engine.LocalCircumstances(b.doc, lc));
        benchmark::DoNotOptimize(lc);
    }
}
BENCHMARK(BM_SolarLocalCircumstancesOnly)->Unit(benchmark::kMicrosecond);

void BM_LunarComputeAndCircumstances(benchmark::State& state) {
    static Setup setup;
    Bodies b;
    size_t i = 0;
    for (auto _ : state) {
        const RefLunarEclipse& e = kRefLunarEclipses[i++ % std::size(kRefLunarEclipses)];
        CLunarEclipse engine;
        engine.m_DeltaT = e.deltaT;
        engine.ComputeElements(b.doc, b.ephemeris, e.listJdTT);
        LunarEclipseCircumstances c;
        benchmark::DoNotOptimize(engine.Circumstances(b.doc, c));
        benchmark::DoNotOptimize(c);
    }
    state.SetLabel("per eclipse");
}
BENCHMARK(BM_LunarComputeAndCircumstances)->Unit(benchmark::kMicrosecond);

void BM_TraceDefaultCurves(benchmark::State& state) {
    static Setup setup;
    Bodies b;
    const RefSolarEclipse& e = kRefSolarEclipses[5];  // 2017 August 21
    CSolarEclipse engine;
    engine.m_DeltaT = e.deltaT;
    engine.m_Lines = DefaultEclipseLines();
    engine.ComputeElements(b.doc, b.ephemeris, e.listJdTT);
    for (auto _ : state) {
        engine.m_CurvesTraced = 0;
        engine.TraceCurves();
        benchmark::DoNotOptimize(engine.m_Points.data());
    }
    state.counters["points"] = static_cast<double>(engine.m_Points.size());
}
BENCHMARK(BM_TraceDefaultCurves)->Unit(benchmark::kMillisecond);

// The Sun and the Moon for one eclipse of the search: the series at the nodes of its window
// (EclipseSearchBodies.h), within the series file's span and in VSOP87's. This is nearly all of
// the search's time per eclipse.
void BM_SearchBodiesWindow(benchmark::State& state) {
    static Setup setup;
    Bodies b;
    const double centre = ListJulianDate(static_cast<int>(state.range(0)), 4, 8, 18, 17);
    int i = 0;
    for (auto _ : state) {
        CEclipseSearchBodies bodies(b.doc, b.ss, centre + 29.53 * (i++ % 100));
        benchmark::DoNotOptimize(bodies.Covers(centre));
    }
    state.SetLabel("per eclipse");
}
BENCHMARK(BM_SearchBodiesWindow)->Arg(2024)->Arg(2500)->Unit(benchmark::kMillisecond);

// The eclipse search over a thousand years at one place (Nashville), both kinds, every eclipse
// shown: 2001-3000, and 1001-2000 where the planetary theory serves. The list files are the
// shipped ones. The second argument: 0 the Sun and the Moon interpolated over each eclipse (what
// the program does, EclipseSearchBodies.h), 1 the full series at every sample (for comparison).
void BM_SearchThousandYears(benchmark::State& state) {
    static Setup setup;
    Bodies b;
    PlaceObserver(b.doc, 36.1627, -86.7816);
    const EclipseListSource source = [](bool solar, int file) {
        std::ifstream in(std::string(CORVEX_SOURCE_ROOT "/data/root/Data/") + (solar ? "solar" : "lunar") +
                             std::to_string(file) + ".dat",
                         std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        return DecodeEclipseList(bytes);
    };
    EclipseSearchSettings settings;
    settings.startYear = static_cast<int>(state.range(0));
    settings.endYear = settings.startYear + 999;
    const EclipseSearchBodiesMode mode =
        state.range(1) ? EclipseSearchBodiesMode::FullSeries : EclipseSearchBodiesMode::Interpolated;
    size_t found = 0;
    for (auto _ : state) {
        const std::vector<EclipseSearchResult> results =
            SearchEclipses(settings, b.doc, b.ss, nullptr, source, mode);
        found = results.size();
        benchmark::DoNotOptimize(results.data());
    }
    state.counters["visible"] = static_cast<double>(found);
}
BENCHMARK(BM_SearchThousandYears)
    ->ArgsProduct({{2001, 1001}, {0, 1}})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
