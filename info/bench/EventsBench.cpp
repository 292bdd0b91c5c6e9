// The event searches at their sizes: 100 years of Jupiter-Saturn conjunctions and of Moon phases
// at a one-day step, ten years of each before 1900 (where VSOP87 replaces the series file), 365
// and 999 days of Jupiter satellite phenomena on the chart's satellite theory, and the results
// page of 5,000 events written and laid out.
//
// Runs offscreen with its own temporary data folder; the planetary theories come from the files
// the project ships (CORVEX_SOURCE_DIR/data/root).

#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextDocument>

#include "EventSearchDlg.h"
#include "HtmlBrowserWnd.h"
#include "JupiterEvents.h"
#include "ObserverDoc.h"
#include "SolarSystem.h"
#include "StringTable.h"
#include "Utility.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct Chart {
    CObserverDoc observer;
    CSolarSystem solarSystem;
    EventSources sources;
    Chart() {
        sources.observer = &observer;
        sources.solarSystem = &solarSystem;
    }
};

void RunSearch(benchmark::State& state, int type, int b1, int b2, int startYear = 2000, int years = 100,
               bool interpolated = true) {
    Chart chart;
    CEventSearch search;
    search.InterpolatedScan = interpolated;
    search.EventType = type;
    search.ObjectIndex[0] = b1;
    search.ObjectIndex[1] = b2;
    search.StartYear = startYear;
    search.DurationYears = years;
    search.StepDays = 1;
    search.UpdateDerived();
    for (auto _ : state)
        benchmark::DoNotOptimize(search.Search(chart.sources));
    state.counters["events"] = static_cast<double>(search.Events.size());
}

void BM_JupiterSaturnConjunctions(benchmark::State& state) {
    RunSearch(state, 0, kBodyJupiter, kBodySaturn);
}
BENCHMARK(BM_JupiterSaturnConjunctions)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MoonPhases(benchmark::State& state) {
    RunSearch(state, 11, kBodyMoon, kBodySun);
}
BENCHMARK(BM_MoonPhases)->Unit(benchmark::kMillisecond)->Iterations(3);

// Ten years before 1900, where VSOP87 gives the planets and the Earth in place of the series file:
// the scan on planets interpolated between nodes of VSOP87 (the goal: under 0.3 s), and every
// sample from the full series, as the search took them before.
void BM_JupiterSaturnConjunctionsBefore1900(benchmark::State& state) {
    RunSearch(state, 0, kBodyJupiter, kBodySaturn, 1850, 10);
}
BENCHMARK(BM_JupiterSaturnConjunctionsBefore1900)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_JupiterSaturnConjunctionsBefore1900FullSeries(benchmark::State& state) {
    RunSearch(state, 0, kBodyJupiter, kBodySaturn, 1850, 10, false);
}
BENCHMARK(BM_JupiterSaturnConjunctionsBefore1900FullSeries)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MoonPhasesBefore1900(benchmark::State& state) {
    RunSearch(state, 11, kBodyMoon, kBodySun, 1850, 10);
}
BENCHMARK(BM_MoonPhasesBefore1900)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_JupiterSatellites(benchmark::State& state) {
    Chart chart;
    CSolarSystemJupiterSource source(chart.solarSystem, chart.observer);
    CJupiterEventSearch search;
    for (auto _ : state) {
        search.Events.clear();
        search.SearchSatellites(CObserverDoc::JulianDate(2024, 11, 1), static_cast<int>(state.range(0)),
                                source, nullptr);
    }
    state.counters["events"] = static_cast<double>(search.Events.size());
}
BENCHMARK(BM_JupiterSatellites)->Arg(365)->Arg(999)->Unit(benchmark::kMillisecond)->Iterations(2);

// The results window's page for 5,000 events: written, shown and laid out.
void BM_ResultsPage(benchmark::State& state) {
    Chart chart;
    CEventSearch search;
    search.EventType = 0;
    search.ObjectIndex[0] = kBodyVenus;
    search.ObjectIndex[1] = kBodySun;
    for (int i = 0; i < 5000; ++i) {
        AstroEvent e;
        e.JD = 2451545 + i * 3.7;
        e.separation = 0.01 * (i % 97);
        e.distance = 0.3 + 0.001 * (i % 1000);
        e.declination = 0.001 * (i % 800) - 0.4;
        e.description = i % 2 ? "Inferior" : "Superior";
        search.Events.push_back(e);
    }
    for (auto _ : state) {
        CEventResultsDlg dlg(search, chart.sources);
        dlg.resize(1000, 700);
        dlg.show();
        dlg.Browser().document()->documentLayout()->documentSize();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ResultsPage)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::string data = (std::filesystem::temp_directory_path() / "corvex-bench-XXXXXX").string();
    if (!mkdtemp(data.data())) return 1;
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    setenv("XDG_CONFIG_HOME", data.c_str(), 1);
    const char* source = std::getenv("CORVEX_SOURCE_DIR");
    StoreDataRoot(((source ? std::string(source) : std::string(CORVEX_SOURCE_DIR)) + "/data/root").c_str());
    RegisterSolarSystemStrings();
    {
        QApplication app(argc, argv);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return 0;
}
