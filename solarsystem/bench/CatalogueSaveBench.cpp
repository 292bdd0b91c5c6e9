// The saves of the comet and asteroid catalogues that the user edits, as the program makes them:
// the asteroid sheet's catalogue page after Edit Catalog, and the comet catalogue dialog, each
// shown (offscreen) with the catalogue's records in its list. The user switches one check box and
// presses OK (the sheet's Take, the dialog's accept): a plain save when the file is as it was read
// here, a merge save when another copy of Corvex changed five records of it since; after a merge
// the list shows the records as merged. A merge should cost no more than about twice a plain save
// of the same catalogue. FirstMergeSave opens the page or dialog afresh for every save and first
// gives the C library back the memory earlier saves left it (malloc_trim): the first merge save
// after the list was shown, as a run of the program meets it, its memory touched for the first
// time.
// Asteroids: 50,000 records; comets: 5,000 (more than every comet with an orbit). The files go to
// a folder of their own in the system's temporary folder.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QVBoxLayout>
#include <QWidget>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "AsterPageCatalog.h"
#include "CometCatalogDlg.h"
#include "ElementCheckList.h"
#include "FileLoad.h"
#include "MemoryReuse.h"
#include "MessageBox.h"
#include "TempFile.h"

namespace {

namespace fs = std::filesystem;

// A folder of the run's own under the temporary folder, with the profile's folders in it, removed
// when the program ends; the QApplication the windows need (offscreen).
struct Scratch {
    std::string folder;
    Scratch() {
        const std::string marker = MakeTempFile("catalogue-save-", "");
        fs::remove(marker);
        folder = marker;
        fs::create_directories(folder + "/config");
        fs::create_directories(folder + "/data");
        setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

// The allocator as the program sets it at its start.
const bool kAsTheProgramStarts = (KeepFreedMemoryForReuse(), true);

const std::string& ScratchFolder() {
    static Scratch scratch;
    static int argc = 1;
    static char name[] = "catalogue_save_bench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    // A question would wait for an answer nobody gives.
    static const bool quiet =
        (SetMessageHandler([](const MessageRequest& r) { return SafeAnswer(r.buttons); }), true);
    (void)quiet;
    return scratch.folder;
}

// Page faults of the process so far: each is a page of memory touched for the first time, which
// on a virtual machine can cost more than the work done in it.
long PageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

AsteroidElements SyntheticAsteroid(int i) {
    AsteroidElements a;
    a.number = i + 1;
    SetSmallBodyName(a.name, "Synthetic " + std::to_string(i + 1));
    a.flag = i % 7 == 0 ? 'A' : ' ';
    a.epochYear = 2023, a.epochMonth = 2, a.epochDay = 25;
    a.meanAnomaly = (i * 37) % 360 + 0.125;
    a.semiMajorAxis = 2.1 + (i % 150) / 100.0;
    a.eccentricity = 0.05 + (i % 40) / 100.0;
    a.argPerihelion = (i * 7) % 360 + 0.5;
    a.ascendingNode = (i * 13) % 360 + 0.25;
    a.inclination = i % 30 + 0.125;
    a.absMagH = 10 + i % 900 / 100.0;
    a.slopeG = 0.15;
    return a;
}

CometElements SyntheticComet(int i) {
    CometElements c;
    SetSmallBodyName(c.name, "C/" + std::to_string(1900 + i % 120) + " S" + std::to_string(i));
    c.flag = i % 5 == 0 ? 'A' : ' ';
    c.periYear = static_cast<int16_t>(1900 + i % 120), c.periMonth = static_cast<int16_t>(1 + i % 12);
    c.periDay = 1.5 + i % 27;
    c.periDistance = 0.3 + (i % 500) / 100.0;
    c.eccentricity = 0.5 + (i % 60) / 100.0;
    c.argPerihelion = (i * 7) % 360 + 0.5;
    c.ascendingNode = (i * 13) % 360 + 0.25;
    c.inclination = (i * 3) % 180 + 0.125;
    c.absMagH = 6 + i % 100 / 10.0;
    c.slopeK = 4;
    return c;
}

AsteroidElements Synthetic(int i, AsteroidRecords*) {
    return SyntheticAsteroid(i);
}
CometElements Synthetic(int i, CometRecords*) {
    return SyntheticComet(i);
}

// The asteroid sheet's catalogue page in a window, its catalogue shown by Edit Catalog; OK is the
// sheet's Take.
struct AsteroidWindow {
    QWidget window;
    CAsterPageCatalog* page = new CAsterPageCatalog(&window);
    explicit AsteroidWindow(const std::string& path) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(page);
        window.resize(640, 480);
        page->Show(0, path);
        window.show();
        page->OnEditCatalog();
        QApplication::processEvents();
    }
    QTreeWidget* List() const { return page->List(); }
    bool Ok() { return page->Take(); }
    const std::vector<AsteroidElements>& Records() const { return page->Records(); }
};

// The comet catalogue dialog, opened on the catalogue; OK is its accept.
struct CometWindow {
    CCometCatalogDlg dialog;
    explicit CometWindow(const std::string& path) {
        dialog.Catalog = path;
        dialog.OnInitDialog();
        Show();
    }
    void Show() {
        dialog.show();
        QApplication::processEvents();
    }
    QTreeWidget* List() const { return dialog.List(); }
    bool Ok() {
        dialog.setResult(QDialog::Rejected);
        dialog.accept();
        return dialog.result() == QDialog::Accepted;
    }
    const std::vector<CometElements>& Records() const { return dialog.Records(); }
};

template <class Kind>
struct WindowOf;
template <>
struct WindowOf<AsteroidRecords> {
    using Type = AsteroidWindow;
};
template <>
struct WindowOf<CometRecords> {
    using Type = CometWindow;
};

// The catalogue's file as both copies read it, and what the other copy holds.
template <class Kind>
struct Catalogue {
    using Record = typename Kind::Record;
    using Window = typename WindowOf<Kind>::Type;
    std::string path;
    std::vector<Record> file;  // the records the file holds

    Catalogue(const char* name, int count) : path(ScratchFolder() + "/" + name) {
        BeginListFilesOfRun();
        for (int i = 0; i < count; ++i)
            file.push_back(Synthetic(i, static_cast<Kind*>(nullptr)));
        if (!Kind::Write(path, file, nullptr)) std::abort();
    }
    ~Catalogue() {
        fs::remove(path);
        fs::remove(path + ".lock");
    }

    // Another copy of Corvex changes five records spread over the file and saves it.
    void OtherCopyChangesAFew(int round) {
        for (size_t i = 0; i < 5; ++i) {
            Record& r = file[(i * 2 + 1) * file.size() / 10];
            r.absMagH = 5 + (round * 5 + static_cast<int>(i)) % 1000 / 100.0;
        }
        if (!Kind::Write(path, file, nullptr)) std::abort();
    }
};

// The user switches the check box of one row, as a click on it does.
void SwitchOneCheckBox(QTreeWidget* list, int round) {
    QTreeWidgetItem* item = list->topLevelItem((round * 7919) % list->topLevelItemCount());
    item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

// The list shows the records, one row each in record order with its check box, and the other
// copy's changes are in the records; else the run is marked failed.
template <class Kind, class Window>
void CheckShownAndMerged(benchmark::State& state, const Window& w, const Catalogue<Kind>& catalogue) {
    const auto& records = w.Records();
    QTreeWidget* list = w.List();
    bool shown = list->topLevelItemCount() == static_cast<int>(records.size());
    for (int i = 0; shown && i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        const auto& r = records[static_cast<size_t>(i)];
        shown = CElementCheckList::RecordIndex(item) == i && item->text(0) == Kind::Row(r)[0] &&
                CElementCheckList::IsChecked(item) == (r.flag == 'A');
    }
    if (!shown) state.SkipWithError("the list does not show the records");
    // The selection flags aside: this copy switched some.
    const auto lines = [](const auto& list) {
        std::vector<std::string> out;
        for (auto r : list) {
            r.flag = ' ';
            out.push_back(Kind::Line(r));
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<std::string> held = lines(records), saved = lines(catalogue.file);
    if (held != saved) state.SkipWithError("the other copy's records are not as it saved them");
}

template <class Kind>
void PlainSave(benchmark::State& state, const char* name) {
    Catalogue<Kind> catalogue(name, static_cast<int>(state.range(0)));
    typename Catalogue<Kind>::Window w(catalogue.path);
    int round = 0;
    long faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SwitchOneCheckBox(w.List(), ++round);
        const long before = PageFaults();
        state.ResumeTiming();
        const bool saved = w.Ok();
        faults += PageFaults() - before;
        if (!saved) {
            state.SkipWithError("not saved");
            break;
        }
        if constexpr (std::is_same_v<Kind, CometRecords>) {
            state.PauseTiming();
            w.Show();
            state.ResumeTiming();
        }
    }
    state.counters["records"] = static_cast<double>(w.Records().size());
    state.counters["faults"] =
        benchmark::Counter(static_cast<double>(faults), benchmark::Counter::kAvgIterations);
}

template <class Kind>
void MergeSave(benchmark::State& state, const char* name, bool firstInWindow) {
    Catalogue<Kind> catalogue(name, static_cast<int>(state.range(0)));
    std::unique_ptr<typename Catalogue<Kind>::Window> w;
    int round = 0;
    long faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!w || firstInWindow) {
            w.reset();
            w = std::make_unique<typename Catalogue<Kind>::Window>(catalogue.path);
            if (firstInWindow) malloc_trim(0);
        }
        SwitchOneCheckBox(w->List(), ++round);
        catalogue.OtherCopyChangesAFew(round);
        const long before = PageFaults();
        state.ResumeTiming();
        if (!w->Ok()) {
            state.SkipWithError("not saved");
            break;
        }
        // The list as the window shows it once it is drawn again.
        QApplication::processEvents();
        faults += PageFaults() - before;
        if constexpr (std::is_same_v<Kind, CometRecords>) {
            state.PauseTiming();
            w->Show();
            state.ResumeTiming();
        }
    }
    if (w) CheckShownAndMerged<Kind>(state, *w, catalogue);
    state.counters["records"] = static_cast<double>(catalogue.file.size());
    state.counters["faults"] =
        benchmark::Counter(static_cast<double>(faults), benchmark::Counter::kAvgIterations);
}

void BM_AsteroidCatalogPlainSave(benchmark::State& state) {
    PlainSave<AsteroidRecords>(state, "asteroid.cat");
}
void BM_AsteroidCatalogMergeSave(benchmark::State& state) {
    MergeSave<AsteroidRecords>(state, "asteroid.cat", false);
}
void BM_AsteroidCatalogFirstMergeSave(benchmark::State& state) {
    MergeSave<AsteroidRecords>(state, "asteroid.cat", true);
}
void BM_CometCatalogPlainSave(benchmark::State& state) {
    PlainSave<CometRecords>(state, "comet.cat");
}
void BM_CometCatalogMergeSave(benchmark::State& state) {
    MergeSave<CometRecords>(state, "comet.cat", false);
}
void BM_CometCatalogFirstMergeSave(benchmark::State& state) {
    MergeSave<CometRecords>(state, "comet.cat", true);
}
BENCHMARK(BM_AsteroidCatalogPlainSave)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AsteroidCatalogMergeSave)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AsteroidCatalogFirstMergeSave)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CometCatalogPlainSave)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CometCatalogMergeSave)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CometCatalogFirstMergeSave)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
