// The observing log at the scale of a long-kept log: a search with every criterion over 100,000
// observations (goal under 50 ms) and the results list of 100,000 rows filled and sorted by each
// column (goal under 1 s).
#include "LogResultsModel.h"
#include "ObservingLog.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kObservations = 100000;
constexpr double kFirstDay = 2451544.5;  // 2000 January 1, 0h UT

// Names over a few catalogues, types, sites, instruments and observers in turn, one observation
// every few hours over about fifty years, a note in every fifth.
CObservingLog& BigLog() {
    static CObservingLog* log = [] {
        auto* l = new CObservingLog;
        for (int s = 0; s < 4; ++s)
            l->ImportSite(s, "Site " + std::to_string(s), 50 - s, s, 10, "");
        for (int i = 0; i < 3; ++i)
            l->ImportInstrument(i, "Scope " + std::to_string(i), -1, -1, -1, 100 + 50 * i, 5, "");
        l->SortSites();
        l->SortInstruments();
        const char* catalogues[] = {"M ", "NGC ", "IC ", "HD "};
        const char* observers[] = {"JS", "AB", "Kim"};
        for (int i = 0; i < kObservations; ++i) {
            const std::string name = catalogues[i % 4] + std::to_string(1 + (i * 7919) % 7000);
            const std::string notes = i % 5 == 0 ? "Faint halo, averted vision" : "";
            l->ImportObservation(name, 1 + i % 12, 9999, i * 13 % 86400, 0, 0, 0, observers[i % 3],
                                 kFirstDay + i * 0.18, 10, i % 4, "", 3, i % 3, -1, -1, 0, 0, "", notes, "");
        }
        l->SortObservations();
        return l;
    }();
    return *log;
}

void BM_SearchEveryCriterion(benchmark::State& state) {
    CObservingLog& log = BigLog();
    LogSearchCriteria& c = log.GetSearchCriteria();
    c.nameFlag = state.range(0) != 0;
    c.name = "M 31";
    c.typeFlag = true;
    c.type = 1;
    c.siteFlag = true;
    c.instrumentFlag = true;
    log.GetEditorDefaults().site = 0;
    log.GetEditorDefaults().instrument = 0;
    c.dateFlag = true;
    c.observerFlag = true;
    c.observer = "js";
    c.notes = "HALO";
    int found = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(found = log.ApplySearchCriteria(kFirstDay + 1000, kFirstDay + 15000));
    state.counters["found"] = found;
}
BENCHMARK(BM_SearchEveryCriterion)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ResultsListFilledAndSorted(benchmark::State& state) {
    CObservingLog& log = BigLog();
    log.QueryByName("", true);
    CLogResultsModel model(log);
    const int column = static_cast<int>(state.range(0));
    for (auto _ : state) {
        model.Fill();
        model.Sort(column, 1);
        model.Sort(column, -1);
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["rows"] = model.rowCount();
}
BENCHMARK(BM_ResultsListFilledAndSorted)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
