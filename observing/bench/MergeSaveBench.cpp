// What a save costs when another copy of the program wrote the file since this copy read it, against
// a plain save of the same list: a target list of 20,000 entries and a log of 40,000 observations,
// saved through the program's own save (CTargetList::Save, CObservingLog::Save) in a folder of the
// system's temporary folder. In the merge save the other copy changed a few records (marked or
// edited some, removed some, added some) and this copy changed a few others. Goal: a merge save
// costs no more than about twice a plain save.
#include "AtomicSave.h"
#include "DatabaseFile.h"
#include "MemoryReuse.h"
#include "ObservingLog.h"
#include "TargetList.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kTargets = 20000;
constexpr int kObservations = 40000;

// The allocator as the program sets it at its start.
const bool kAsTheProgramStarts = (KeepFreedMemoryForReuse(), true);

// A folder of its own under the system's temporary folder, removed at the end of the run.
const std::string& BenchFolder() {
    static const std::string folder = [] {
        std::string pattern = (fs::temp_directory_path() / "corvex-merge-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        std::atexit([] { fs::remove_all(BenchFolder()); });
        return pattern;
    }();
    return folder;
}

// With --benchmark_repetitions, the fastest run as well: on a busy machine the others wait.
double Fastest(const std::vector<double>& runs) {
    return runs.empty() ? 0 : *std::min_element(runs.begin(), runs.end());
}

std::vector<uint8_t> FileBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!ReadDatabaseFile(path, bytes)) std::abort();
    return bytes;
}

void PutFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // As another copy saves: a new file renamed onto the name.
    if (!SaveFileAtomically(path, bytes)) std::abort();
}

// ---- Target list ----

// Opens the file it is given, as the open dialog would.
class OpenHost : public CTargetListHost {
public:
    explicit OpenHost(std::string path) : m_Path(std::move(path)) {}
    bool ChooseSaveFile(const TargetListFileRequest&, std::string&) override { return false; }
    bool ChooseOpenFile(const TargetListFileRequest&, QWidget*, std::string& path) override {
        path = m_Path;
        return true;
    }
    void TargetListChanged() override {}

private:
    std::string m_Path;
};

std::string TargetName(int i) {
    const char* catalogues[] = {"NGC ", "IC ", "UGC ", "PGC ", "HD "};
    return catalogues[i % 5] + std::to_string(1 + i);
}

// The list as both copies read it, and as the other copy saved it after its few changes.
struct TargetFiles {
    std::string path;
    std::vector<uint8_t> asRead;
    std::vector<uint8_t> otherCopys;
};

const TargetFiles& Targets() {
    static const TargetFiles files = [] {
        TargetFiles f;
        f.path = BenchFolder() + "/Programme.tgl";
        std::string text = "Programme\r\n";
        for (int i = 0; i < kTargets; ++i) {
            TargetListEntry entry{TargetName(i), 1 + i % 12, 0, 0, 0, false};
            if (i % 7 == 0) entry = {TargetName(i), 1 + i % 12, 1 + i % 28, 1 + i % 12, 2000 + i % 25, true};
            text += CTargetList::FormatLine(entry) + "\r\n";
        }
        f.asRead.assign(text.begin(), text.end());
        PutFile(f.path, f.asRead);

        OpenHost host(f.path);
        CTargetList other;
        other.SetHost(&host);
        if (!other.Open()) std::abort();
        for (int i = 1; i < 40; i += 4)
            other.MarkObserved(TargetName(i * 311), 1 + i * 311 % 12, 12, 8, 2025, false);
        for (int i = 2; i < 20; i += 4)
            other.Remove(TargetName(i * 257), 1 + i * 257 % 12, false);
        for (int i = 0; i < 5; ++i)
            other.Add("Sh2-" + std::to_string(100 + i), 5, false, false);
        other.MarkModified();
        if (!other.Save(false)) std::abort();
        f.otherCopys = FileBytes(f.path);
        return f;
    }();
    return files;
}

// This copy's own few changes: some entries marked, one removed, some added.
void ChangeTargets(CTargetList& list, int round) {
    for (int i = 3; i < 40; i += 4)
        list.MarkObserved(TargetName(i * 173), 1 + i * 173 % 12, 1 + round % 28, 9, 2025, false);
    list.Remove(TargetName(9999), 1 + 9999 % 12, false);
    for (int i = 0; i < 5; ++i)
        list.Add("Abell " + std::to_string(round * 10 + i), 3, false, false);
    list.MarkModified();
}

void TargetListPlainSave(benchmark::State& state) {
    const TargetFiles& files = Targets();
    PutFile(files.path, files.asRead);
    OpenHost host(files.path);
    CTargetList list;
    list.SetHost(&host);
    if (!list.Open()) std::abort();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ChangeTargets(list, ++round);
        state.ResumeTiming();
        if (!list.Save(false)) state.SkipWithError("the save failed");
    }
    state.counters["entries"] = static_cast<double>(list.GetEntries().size());
}
BENCHMARK(TargetListPlainSave)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

void TargetListMergeSave(benchmark::State& state) {
    const TargetFiles& files = Targets();
    OpenHost host(files.path);
    size_t entries = 0;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PutFile(files.path, files.asRead);
        CTargetList list;
        list.SetHost(&host);
        if (!list.Open()) std::abort();
        ChangeTargets(list, ++round);
        PutFile(files.path, files.otherCopys);
        state.ResumeTiming();
        if (!list.Save(false)) state.SkipWithError("the save failed");
        state.PauseTiming();
        entries = list.GetEntries().size();
        state.ResumeTiming();
    }
    state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(TargetListMergeSave)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

// ---- Observing log ----

struct LogFiles {
    std::string path;
    std::vector<uint8_t> asRead;
    std::vector<uint8_t> otherCopys;
};

// An observation's notes replaced, as the observation editor stores an edit.
void EditNotes(CObservingLog& log, int index, const std::string& notes) {
    ObservationRecord record;
    if (!log.GetObservationAt(index, record)) std::abort();
    log.GetStringPool().Remove(record.notes);
    record.notes = log.GetStringPool().Add(notes);
    log.ReplaceObservation(index, record);
}

void AddObservation(CObservingLog& log, const std::string& name, int site) {
    ObservationRecord record;
    record.SetName(name);
    record.type = 1;
    record.site = site;
    record.julianDate = 2460800.5;
    record.notes = log.GetStringPool().Add("Seen with averted vision");
    if (log.AddObservation(record) < 0) std::abort();
}

// Names over a few catalogues, four sites and three instruments, one observation every few hours
// over twenty years, an observer's name in each and notes in every third.
const LogFiles& Logs() {
    static const LogFiles files = [] {
        LogFiles f;
        f.path = BenchFolder() + "/Log.cdb";
        CObservingLog log;
        for (int s = 0; s < 4; ++s)
            log.ImportSite(s, "Site " + std::to_string(s), 50 - s, s, 10, "");
        for (int i = 0; i < 3; ++i)
            log.ImportInstrument(i, "Scope " + std::to_string(i), -1, -1, -1, 100 + 50 * i, 5, "");
        log.SortSites();
        log.SortInstruments();
        const char* catalogues[] = {"M ", "NGC ", "IC ", "HD "};
        const char* observers[] = {"JS", "AB", "Kim"};
        for (int i = 0; i < kObservations; ++i) {
            const std::string name = catalogues[i % 4] + std::to_string(1 + (i * 7919) % 7000);
            const std::string notes = i % 3 == 0 ? "Faint halo, averted vision " + std::to_string(i) : "";
            log.ImportObservation(name, 1 + i % 12, 9999, i * 13 % 86400, 0, 0, 0, observers[i % 3],
                                  2451544.5 + i * 0.18, 10, i % 4, "Clear", 3, i % 3, -1, -1, 0, 0, "", notes,
                                  "");
        }
        log.SortObservations();
        log.SetPath(f.path);
        if (!log.Save()) std::abort();
        f.asRead = FileBytes(f.path);

        CObservingLog other;
        other.SetPath(f.path);
        if (!other.Load()) std::abort();
        for (int i = 1; i < 10; ++i)
            EditNotes(other, i * 3989, "Seen again from the other copy");
        for (int i = 1; i < 4; ++i)
            other.DeleteObservation(i * 9001);
        for (int i = 0; i < 5; ++i)
            AddObservation(other, "Sh2-" + std::to_string(100 + i), 1);
        if (!other.Save()) std::abort();
        f.otherCopys = FileBytes(f.path);
        return f;
    }();
    return files;
}

// This copy's own few changes: some notes edited, one observation deleted, some logged.
void ChangeLog(CObservingLog& log, int round) {
    for (int i = 1; i < 10; ++i)
        EditNotes(log, i * 4001 + 7, "Steady air, round " + std::to_string(round));
    log.DeleteObservation(12345);
    for (int i = 0; i < 5; ++i)
        AddObservation(log, "Abell " + std::to_string(round * 10 + i), 2);
}

void LogPlainSave(benchmark::State& state) {
    const LogFiles& files = Logs();
    PutFile(files.path, files.asRead);
    CObservingLog log;
    log.SetPath(files.path);
    if (!log.Load()) std::abort();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ChangeLog(log, ++round);
        state.ResumeTiming();
        if (!log.Save()) state.SkipWithError("the save failed");
    }
    state.counters["observations"] = log.GetObservationCount();
}
BENCHMARK(LogPlainSave)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

void LogMergeSave(benchmark::State& state) {
    const LogFiles& files = Logs();
    int observations = 0;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PutFile(files.path, files.asRead);
        auto log = std::make_unique<CObservingLog>();
        log->SetPath(files.path);
        if (!log->Load()) std::abort();
        ChangeLog(*log, ++round);
        PutFile(files.path, files.otherCopys);
        state.ResumeTiming();
        if (!log->Save()) state.SkipWithError("the save failed");
        state.PauseTiming();
        observations = log->GetObservationCount();
        log.reset();
        state.ResumeTiming();
    }
    state.counters["observations"] = observations;
}
BENCHMARK(LogMergeSave)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

}  // namespace
