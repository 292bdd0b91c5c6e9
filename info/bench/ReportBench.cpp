// A report table of 10,000 rows (an event search over decades, an ephemeris at short steps):
// composing the page, loading it into a report window, selecting a row and sorting by a column;
// the full rebuild a row click would otherwise cost is measured beside it. The event search's
// results window with 10,000 events: opened, a row selected, sorted by a column.
//
// Goals: a 10,000-row report opens in under 0.2 s; a row selection or a sort answers in under
// 16 ms.
//
// Runs offscreen, each window at 1920x1080, with its own temporary data folder (pages and style
// sheets).

#include <benchmark/benchmark.h>

#include <QApplication>

#include "BenchWindows.h"
#include "EventSearchDlg.h"
#include "HtmlBrowserWnd.h"
#include "HtmlReportDlg.h"
#include "ObserverDoc.h"
#include "SolarSystem.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kRows = 10000;

ReportTable MakeTable(int rows) {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    ReportTable table;
    table.columns = {
        {"Date (UT)", true}, {"Separation", true}, {"Distance (AU)", true}, {"Description", true}};
    table.rows.reserve(rows);
    char date[40], separation[40], distance[40];
    for (int r = 0; r < rows; ++r) {
        std::snprintf(date, sizeof date, "%5d %s %02d %02d:%02d", 1950 + r / 100, kMonths[r % 12], 1 + r % 28,
                      r % 24, r % 60);
        std::snprintf(separation, sizeof separation, "%2d\xC2\xB0%02d' %02d\"", r % 90, r % 60, (r * 7) % 60);
        std::snprintf(distance, sizeof distance, "%.4f", 0.5 + (r % 1000) / 250.0);
        table.rows.push_back({date, separation, distance, r % 2 ? "Inferior" : "Superior"});
    }
    return table;
}

class CBenchReportDlg : public CHtmlReportDlg {
public:
    CBenchReportDlg() : CHtmlReportDlg("BenchReport"), table(MakeTable(kRows)) {
        AddReportButtons();
        AddButton(IDC_REPORT_OK, "OK", LowerRight);
        SetReportTable(&table);
        SetTitle("Conjunctions of Venus and Mars");
        resize(1920, 1080);
        show();
    }
    ReportTable table;
};

void BM_ComposeReportPage(benchmark::State& state) {
    const ReportTable table = MakeTable(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CHtmlPage page("/tmp/normal.css");
        page.Heading(1, "Conjunctions of Venus and Mars");
        WriteReportTable(page, table, 17);
        benchmark::DoNotOptimize(page.Finish().size());
    }
}
BENCHMARK(BM_ComposeReportPage)->Arg(kRows)->Unit(benchmark::kMillisecond);

// Write the page file, read it into the viewer, lay it out and paint it.
void BM_LoadReport(benchmark::State& state) {
    CBenchReportDlg dlg;
    for (auto _ : state) {
        dlg.BuildPage();
        Settle(dlg);
    }
}
BENCHMARK(BM_LoadReport)->Unit(benchmark::kMillisecond)->Iterations(3);

// A row click on the loaded page: the page file rewritten with the selection, the row marked
// in place, repainted.
void BM_SelectRow(benchmark::State& state) {
    CBenchReportDlg dlg;
    dlg.BuildPage();
    Settle(dlg);
    int i = 0;
    for (auto _ : state) {
        dlg.OnLineLink((++i * 7919) % kRows);
        Settle(dlg);
    }
    SaveWindowPicture(dlg, "report_10000_rows_selected");
}
BENCHMARK(BM_SelectRow)->Unit(benchmark::kMillisecond)->Iterations(50);

// The same click if the page were rebuilt and loaded again.
void BM_SelectRowByRebuild(benchmark::State& state) {
    CBenchReportDlg dlg;
    dlg.BuildPage();
    Settle(dlg);
    int i = 0;
    for (auto _ : state) {
        dlg.SetSelectedRow((++i * 7919) % kRows);
        dlg.BuildPage();
        Settle(dlg);
    }
}
BENCHMARK(BM_SelectRowByRebuild)->Unit(benchmark::kMillisecond)->Iterations(3);

// A click on a column header: the rows sorted by it (the other way at every second click), the
// page written and shown again.
void BM_SortReport(benchmark::State& state) {
    CBenchReportDlg dlg;
    dlg.BuildPage();
    Settle(dlg);
    for (auto _ : state) {
        dlg.OnHeaderLink(2);
        Settle(dlg);
    }
    SaveWindowPicture(dlg, "report_10000_rows_sorted");
}
BENCHMARK(BM_SortReport)->Unit(benchmark::kMillisecond)->Iterations(10);

// The event search's results window over 10,000 conjunctions of Venus and the Sun.
struct EventChart {
    CObserverDoc observer;
    CSolarSystem solarSystem;
    EventSources sources;
    CEventSearch search;
    EventChart() {
        sources.observer = &observer;
        sources.solarSystem = &solarSystem;
        search.EventType = 0;
        search.ObjectIndex[0] = kBodyVenus;
        search.ObjectIndex[1] = kBodySun;
        search.HasSearched = true;
        for (int i = 0; i < kRows; ++i) {
            AstroEvent e;
            e.JD = 2451545 + i * 3.7;
            e.separation = 0.01 * (i % 97);
            e.distance = 0.3 + 0.001 * (i % 1000);
            e.declination = 0.001 * (i % 800) - 0.4;
            e.description = i % 2 ? "Inferior" : "Superior";
            search.Events.push_back(e);
        }
    }
};

void BM_EventResultsOpen(benchmark::State& state) {
    EventChart chart;
    for (auto _ : state) {
        CEventResultsDlg dlg(chart.search, chart.sources);
        dlg.resize(1920, 1080);
        dlg.show();
        Settle(dlg);
    }
}
BENCHMARK(BM_EventResultsOpen)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EventResultsSelectRow(benchmark::State& state) {
    EventChart chart;
    CEventResultsDlg dlg(chart.search, chart.sources);
    dlg.resize(1920, 1080);
    dlg.show();
    Settle(dlg);
    int i = 0;
    for (auto _ : state) {
        dlg.OnLineLink((++i * 7919) % kRows);
        Settle(dlg);
    }
}
BENCHMARK(BM_EventResultsSelectRow)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_EventResultsSort(benchmark::State& state) {
    EventChart chart;
    CEventResultsDlg dlg(chart.search, chart.sources);
    dlg.resize(1920, 1080);
    dlg.show();
    Settle(dlg);
    int i = 0;
    for (auto _ : state) {
        dlg.OnHeaderLink(++i % 2 ? 1 : 3);
        Settle(dlg);
    }
    SaveWindowPicture(dlg, "event_results_10000_rows_sorted");
}
BENCHMARK(BM_EventResultsSort)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::string data = (std::filesystem::temp_directory_path() / "corvex-bench-XXXXXX").string();
    if (!mkdtemp(data.data())) return 1;
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    // A profile of its own: the windows' saved places would override their benchmark size.
    setenv("XDG_CONFIG_HOME", data.c_str(), 1);
    int rc = 0;
    {
        QApplication app(argc, argv);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return rc;
}
