// The saves of the comet and asteroid catalogues that the user edits, as the catalogue page and the
// comet dialog make them (CRecordListEditor over SaveUserList, offscreen): a plain save of the file
// as it was read here, and a merge save after another copy of Corvex changed a few records of the
// file since. A merge should cost no more than about twice a plain save of the same catalogue.
// Asteroids: 50,000 records; comets: 5,000 (more than every comet with an orbit). The files go to
// a folder of their own in the system's temporary folder.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AsterPageCatalog.h"
#include "CometCatalogDlg.h"
#include "ElementCheckList.h"
#include "FileLoad.h"
#include "RecordListEditor.h"
#include "TempFile.h"

namespace {

namespace fs = std::filesystem;

// A folder of the run's own under the temporary folder, with the profile's folders in it, removed
// when the program ends; the QApplication the list needs (offscreen).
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

const std::string& ScratchFolder() {
    static Scratch scratch;
    static int argc = 1;
    static char name[] = "catalogue_save_bench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return scratch.folder;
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

// The catalogue as this copy holds it: read into the editor from its file, as the page reads it.
template <class Kind>
struct Catalogue {
    using Record = typename Kind::Record;
    std::string path;
    std::vector<Record> file;  // the records the file holds
    CElementCheckList list{1000, nullptr};
    catalogfile::CRecordListEditor<Kind> editor;

    Catalogue(const char* name, int count) : path(ScratchFolder() + "/" + name) {
        BeginListFilesOfRun();
        for (int i = 0; i < count; ++i)
            file.push_back(Synthetic(i, static_cast<Kind*>(nullptr)));
        if (!Kind::Write(path, file, nullptr)) std::abort();
        editor.Attach(&list);
        editor.Load(path);
        if (editor.Records().size() != file.size()) std::abort();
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

template <class Kind>
void PlainSave(benchmark::State& state, const char* name) {
    Catalogue<Kind> catalogue(name, static_cast<int>(state.range(0)));
    for (auto _ : state)
        if (catalogue.editor.Save(catalogue.path) != ListSave::Saved) state.SkipWithError("not saved");
    state.counters["records"] = static_cast<double>(catalogue.editor.Records().size());
}

template <class Kind>
void MergeSave(benchmark::State& state, const char* name) {
    Catalogue<Kind> catalogue(name, static_cast<int>(state.range(0)));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        catalogue.OtherCopyChangesAFew(++round);
        state.ResumeTiming();
        if (catalogue.editor.Save(catalogue.path) != ListSave::Saved) state.SkipWithError("not saved");
    }
    // The other copy's changes are in what this copy holds.
    std::vector<std::string> held, saved;
    for (const auto& r : catalogue.editor.Records())
        held.push_back(Kind::Line(r));
    for (const auto& r : catalogue.file)
        saved.push_back(Kind::Line(r));
    std::sort(held.begin(), held.end());
    std::sort(saved.begin(), saved.end());
    if (held != saved) state.SkipWithError("the other copy's records are not as it saved them");
    state.counters["records"] = static_cast<double>(catalogue.editor.Records().size());
}

void BM_AsteroidCatalogPlainSave(benchmark::State& state) {
    PlainSave<AsteroidRecords>(state, "asteroid.cat");
}
void BM_AsteroidCatalogMergeSave(benchmark::State& state) {
    MergeSave<AsteroidRecords>(state, "asteroid.cat");
}
void BM_CometCatalogPlainSave(benchmark::State& state) {
    PlainSave<CometRecords>(state, "comet.cat");
}
void BM_CometCatalogMergeSave(benchmark::State& state) {
    MergeSave<CometRecords>(state, "comet.cat");
}
BENCHMARK(BM_AsteroidCatalogPlainSave)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AsteroidCatalogMergeSave)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CometCatalogPlainSave)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CometCatalogMergeSave)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
