// Edit > Add in the target list window on a long list: the entry dialog with a name typed and OK,
// the check that the object is not on the list already under another of its names, the entry
// added and the list shown again, sorted, with the new row selected. Goal: an add to a list of
// 20,000 entries within 0.1 s.
//
// The window runs offscreen over the data folder that scripts/prepare-data builds, with the name
// lookups the chart gives it (SetChartNameLookups), on a list of deep-sky objects and stars of the
// catalogues (NGC, IC, UGC, PGC and HD numbers, each with the type the catalogues give it), as a
// list saved by the program holds them. FirstAdd opens the window afresh for every add (the first
// add after the window opens); FurtherAdd adds one object after another in one window. Each added
// object is removed again while the clock is stopped, so the list keeps its length.
#include "DataFolderParts.h"
#include "MessageBox.h"
#include "ObjectResolver.h"
#include "ObjectTypes.h"
#include "TargetList.h"
#include "TargetListDlg.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

class NoFileDialogs : public CTargetListHost {
public:
    bool ChooseSaveFile(const TargetListFileRequest&, std::string&) override { return false; }
    bool ChooseOpenFile(const TargetListFileRequest&, QWidget*, std::string&) override { return false; }
    void TargetListChanged() override {}
};

// The chart's parts; the names of the catalogues, each with its type, in turn over the five
// catalogues; the names still to add.
struct Sources {
    DataFolderParts parts;
    bool ready = false;
    std::vector<std::pair<std::string, int>> named;  // the first rows of every list
    std::vector<std::string> toAdd;                  // further objects, none of them among the rows

    Sources() {
        if (!parts.ready) return;
        const CObjectResolver resolver = parts.Resolver();
        const char* catalogues[] = {"NGC ", "IC ", "UGC ", "PGC ", "HD "};
        const int steps[] = {1, 1, 1, 3, 7};
        int number[] = {0, 0, 0, 0, 0};
        for (size_t k = 0; named.size() < 20000; k = (k + 1) % 5) {
            number[k] += steps[k];
            const std::string name = catalogues[k] + std::to_string(number[k]);
            int type = kObjectAll;
            if (resolver.IdentifyObjectName(name, type)) named.emplace_back(name, type);
        }
        // Objects that no row stands for: faint galaxies with no name but their PGC number (above
        // 1,000,000), and HD stars numbered far above the rows' HD numbers, in turn.
        for (int pgc = 1000000, hd = 200000; toAdd.size() < 200;) {
            const std::string name =
                toAdd.size() % 2 == 0 ? "PGC " + std::to_string(++pgc) : "HD " + std::to_string(hd += 3);
            int type = kObjectAll;
            if (resolver.IdentifyObjectName(name, type)) toAdd.push_back(name);
        }
        ready = true;
    }
};

Sources& TheSources() {
    static Sources sources;
    return sources;
}

QApplication& App() {
    static int argc = 1;
    static char name[] = "target_list_add_bench";
    static char* argv[] = {name, nullptr};
    static const int offscreen = setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(argc, argv);
    (void)offscreen;
    return app;
}

// The current list, of `rows` entries, and a window on it as the chart opens it.
struct Window {
    NoFileDialogs files;
    CTargetList list;
    std::unique_ptr<CTargetListDlg> dlg;

    explicit Window(size_t rows) {
        Sources& s = TheSources();
        list.SetHost(&files);
        list.New();
        for (size_t i = 0; i < rows && i < s.named.size(); ++i)
            list.Add(s.named[i].first, s.named[i].second, false, false);
        list.MarkModified();
    }
    void Open() {
        TargetListWindowServices services;
        services.list = &list;
        services.files = &files;
        SetChartNameLookups(services, [] { return TheSources().parts.Resolver(); });
        dlg = std::make_unique<CTargetListDlg>(nullptr, std::move(services));
        dlg->Start();
        dlg->show();
    }
};

// Edit > Add with the name typed into the entry dialog and OK pressed; true when the list grew.
bool AddThroughTheWindow(Window& w, const std::string& name) {
    const size_t before = w.list.GetEntries().size();
    QTimer answer;
    answer.setInterval(0);
    QObject::connect(&answer, &QTimer::timeout, [&answer, &name] {
        auto* entry = qobject_cast<CTargetEntryDlg*>(QApplication::activeModalWidget());
        if (!entry || !entry->isVisible()) return;
        answer.stop();
        entry->NameEdit()->setText(QString::fromStdString(name));
        entry->accept();
    });
    answer.start();
    w.dlg->Command(CTargetListDlg::ID_ADD);
    answer.stop();
    return w.list.GetEntries().size() == before + 1;
}

// Takes the added object out again (as Delete does), so that the list keeps its length.
void RemoveAgain(Window& w, const std::string& name) {
    const TargetListEntry& last = w.list.GetEntries().back();
    if (last.name != name) std::abort();
    w.list.Remove(last.name, last.type, false);
    w.list.MarkModified();
    w.dlg->FillList();
}

bool Ready(benchmark::State& state) {
    TheSources();  // the private folders first: the application reads the profile's place
    App();
    SetMessageHandler([](const MessageRequest&) { return MsgAnswer::Ok; });
    if (TheSources().ready) return true;
    state.SkipWithError("no data folder: run scripts/prepare-data build/share/corvex");
    return false;
}

void FirstAdd(benchmark::State& state) {
    if (!Ready(state)) return;
    Window w(static_cast<size_t>(state.range(0)));
    const std::vector<std::string>& names = TheSources().toAdd;
    size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.Open();
        const std::string& name = names[next++ % names.size()];
        state.ResumeTiming();
        if (!AddThroughTheWindow(w, name)) {
            state.SkipWithError(("not added: " + name).c_str());
            break;
        }
        state.PauseTiming();
        RemoveAgain(w, name);
        w.dlg.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(state.range(0));
}
BENCHMARK(FirstAdd)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void FurtherAdd(benchmark::State& state) {
    if (!Ready(state)) return;
    Window w(static_cast<size_t>(state.range(0)));
    w.Open();
    const std::vector<std::string>& names = TheSources().toAdd;
    size_t next = 0;
    // The window has added once before the clock runs.
    if (!AddThroughTheWindow(w, names[next])) {
        state.SkipWithError(("not added: " + names[next]).c_str());
        return;
    }
    RemoveAgain(w, names[next++]);
    for (auto _ : state) {
        const std::string& name = names[next++ % names.size()];
        if (!AddThroughTheWindow(w, name)) {
            state.SkipWithError(("not added: " + name).c_str());
            break;
        }
        state.PauseTiming();
        RemoveAgain(w, name);
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(state.range(0));
}
BENCHMARK(FurtherAdd)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
