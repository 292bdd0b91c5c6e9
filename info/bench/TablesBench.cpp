// Ephemeris tables and table files at their largest: 9,999 rows of every column (rise, set and
// twilight on each row) computed; the ephemeris display written and laid out for 1,000 and
// 9,999 rows of 32 columns, and the two together as the user waits for them; a table file of
// 10,000 rows read, written and shown, and a row click on it.
//
// Goals: a 9,999-row ephemeris computed and shown in under 1 s; a 10,000-row table file opens in
// under 0.2 s and a row click answers in under 16 ms.
//
// Runs offscreen, each window at 1920x1080, with its own temporary data folder; the planetary
// theories come from the files the project ships (CORVEX_SOURCE_DIR/data/root).

#include <benchmark/benchmark.h>

#include <QApplication>

#include "AsteroidCatalog.h"
#include "BenchWindows.h"
#include "BinaryWriter.h"
#include "CometCatalog.h"
#include "EphemerisDisplayDlg.h"
#include "EphemerisFormat.h"
#include "EphemerisTable.h"
#include "HtmlBrowserWnd.h"
#include "ObserverDoc.h"
#include "SolarSystem.h"
#include "StringTable.h"
#include "TableDisplayDlg.h"
#include "Utility.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>

namespace {

constexpr int kTableRows = 10000;

struct Ephemeris {
    CObserverDoc observer;
    CSolarSystem solarSystem;
    CCometCatalog comets;
    CAsteroidCatalog asteroids;
    CEphemerisTable table;

    explicit Ephemeris(int rows) {
        observer.SetLatitude(52.5);
        observer.SetLongitude(-13.4);
        table.ObjectIndex = kBodyMars;
        table.Title = "Ephemeris of Mars";
        table.Columns.resize(kEphemerisColumnCount);
        std::iota(table.Columns.begin(), table.Columns.end(), int16_t(0));
        table.StartYear = 2000, table.StartMonth = 1, table.StartDay = 1;
        table.IntervalDays = 1;
        table.Entries = rows;
    }
    void Compute() { table.ComputeRows(observer, solarSystem, comets, asteroids); }
};

// Goal: under 2 s for 9,999 rows.
void BM_EphemerisRows(benchmark::State& state) {
    Ephemeris e(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        e.Compute();
        benchmark::DoNotOptimize(e.table.Cells.data());
    }
    state.counters["rows"] = static_cast<double>(e.table.RowCount());
}
BENCHMARK(BM_EphemerisRows)->Arg(9999)->Unit(benchmark::kMillisecond)->Iterations(3);

// The display's page text alone: every cell formatted and written as HTML.
void BM_EphemerisPage(benchmark::State& state) {
    Ephemeris e(static_cast<int>(state.range(0)));
    e.Compute();
    for (auto _ : state) {
        CHtmlPage page("/tmp/normal.css");
        page.Heading(1, e.table.Title);
        WriteEphemerisTable(page, e.table.Columns, e.table.Cells, e.table.ObjectKind, e.table.ObjectIndex);
        benchmark::DoNotOptimize(page.Finish().size());
    }
}
BENCHMARK(BM_EphemerisPage)->Arg(9999)->Unit(benchmark::kMillisecond)->Iterations(3);

// The display window made and its page written, read into the viewer, laid out and painted.
void BM_EphemerisDisplay(benchmark::State& state) {
    Ephemeris e(static_cast<int>(state.range(0)));
    e.Compute();
    for (auto _ : state) {
        CEphemerisDisplayDlg dlg(e.table);
        dlg.resize(1920, 1080);
        dlg.show();
        Settle(dlg);
    }
}
BENCHMARK(BM_EphemerisDisplay)->Arg(1000)->Arg(9999)->Unit(benchmark::kMillisecond)->Iterations(2);

// What the user waits for after the options dialog: the rows computed, the window shown.
void BM_EphemerisComputeAndShow(benchmark::State& state) {
    Ephemeris e(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        e.Compute();
        CEphemerisDisplayDlg dlg(e.table);
        dlg.resize(1920, 1080);
        dlg.show();
        Settle(dlg);
        SaveWindowPicture(dlg, "ephemeris_9999_rows");
    }
}
BENCHMARK(BM_EphemerisComputeAndShow)->Arg(9999)->Unit(benchmark::kMillisecond)->Iterations(2);

std::string WriteTable() {
    std::string text =
        "TABLE\nTITLE Ten thousand events\nSOURCE Computed.\nCOLUMN 1 18 Date (UT)\nCOLHELP The date.\n"
        "COLUMN 21 10 Separation\nCOLUMN 33 30 Description\nDATE 1 YYYYY MMM DD hh:mm\nTIMEBASE UT\nEND\n";
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char line[128];
    for (int r = 0; r < kTableRows; ++r) {
        std::snprintf(line, sizeof line, "%5d %s %02d %02d:%02d  %2d\xB0%02d' %02d\"  %s\n", 1950 + r / 100,
                      kMonths[r % 12], 1 + r % 28, r % 24, r % 60, r % 90, r % 60, (r * 7) % 60,
                      r % 2 ? "Inferior conjunction" : "Superior conjunction");
        text += line;
    }
    const std::string path = TablesFolder() + "/bench.tbl";
    SaveFileAtomically(path, text);
    return path;
}

void BM_TableDisplay(benchmark::State& state) {
    const std::string path = WriteTable();
    for (auto _ : state) {
        CTableDisplayDlg dlg(path);
        dlg.resize(1920, 1080);
        dlg.show();
        Settle(dlg);
        SaveWindowPicture(dlg, "table_file_10000_rows");
    }
}
BENCHMARK(BM_TableDisplay)->Unit(benchmark::kMillisecond)->Iterations(2);

// A click on a row's date: the table read again and the page file rewritten with the selection,
// the row marked on the shown page in place.
void BM_TableRowClick(benchmark::State& state) {
    const std::string path = WriteTable();
    CTableDisplayDlg dlg(path);
    dlg.resize(1920, 1080);
    dlg.show();
    Settle(dlg);
    int i = 0;
    for (auto _ : state) {
        dlg.OnLineLink((++i * 7919) % kTableRows);
        Settle(dlg);
    }
}
BENCHMARK(BM_TableRowClick)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::string data = (std::filesystem::temp_directory_path() / "corvex-bench-XXXXXX").string();
    if (!mkdtemp(data.data())) return 1;
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    // A profile of its own: the windows' saved places would override their benchmark size.
    setenv("XDG_CONFIG_HOME", data.c_str(), 1);
    const char* source = std::getenv("CORVEX_SOURCE_DIR");
    StoreDataRoot(((source ? std::string(source) : std::string(CORVEX_SOURCE_DIR)) + "/data/root").c_str());
    RegisterSolarSystemStrings();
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
