// The settings file's cost to open and to save over another program's change, as a settings file
// of a program that has run for years holds it: 3,000 values in 30 sections. Each time the file is
// taken in (at the start, and at every save after another program changed it), the profile checks
// that the settings class reads back what it would write of it: the lines that may not come back
// (an escape, a typed value, the character of the byte-order mark) go through a working copy
// written and read again, which the system syncs to the disk; the other lines need no such trip.
//
// The file is one of three kinds: every name and value plain; the same with the recent-file list
// the program keeps (a section name with blanks, which the settings class writes escaped); and
// every name escaped, the worst case. Working copies go to the temporary folder (TMPDIR).
//
// Measured on 8 cores (2.4 GHz) shared with other builds (load 6 to 8), /tmp on an ext4 disk, mean
// of 3 to 5 repetitions, wall time; with every value sent through the working copy, and with only
// the lines that may not come back:
//   open, plain                      25-37 ms -> 5-8 ms (2 syncs of the working copy -> none)
//   open, with the recent-file list  23-36 ms -> 7-15 ms
//   open, every name escaped         29-41 ms -> 28-42 ms (every line goes through, as before)
//   save over another's change       45-85 ms -> 43-51 ms (plain; the save's own check of what it
//                                                           writes and its syncs remain)
// Reading the file into the settings class alone, the floor, takes 4.5-5 ms at load 3.
#include "Profile.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr int kSections = 30;
constexpr int kKeysPerSection = 100;
const char* const kKinds[] = {"plain", "with the recent-file list", "every name escaped"};

// A configuration folder of the benchmark's own, so that no settings of the user's are touched.
const std::string& ConfigFolder() {
    static QTemporaryDir folder;
    static const std::string path = [] {
        qputenv("XDG_CONFIG_HOME", folder.path().toUtf8());
        return folder.path().toStdString();
    }();
    return path;
}

// Writes the settings file of application, of the given kind, through the profile.
std::string WriteSettings(const std::string& application, int kind) {
    ConfigFolder();
    CProfile profile(application);
    profile.DeleteAll();
    for (int s = 0; s < kSections; ++s) {
        const std::string section = (kind == 2 ? "Chart Layer " : "ChartLayer") + std::to_string(s);
        for (int k = 0; k < kKeysPerSection; ++k) {
            const std::string key = (kind == 2 ? "Level Limit " : "LevelLimit") + std::to_string(k);
            if (k % 10 == 0)
                profile.WriteString(section, key,
                                    "/home/observer/Charts/Messier " + std::to_string(k) + ".cvp");
            else
                profile.WriteInt(section, key, s * 1000 + k);
        }
    }
    if (kind == 1)
        for (int n = 1; n <= 4; ++n)
            profile.WriteString("Recent File List", "File" + std::to_string(n),
                                "/home/observer/Charts/Night " + std::to_string(n) + ".cvp");
    profile.Sync();
    return profile.FilePath();
}

std::string WholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A start: the file read, checked and taken into the profile's working copy.
void BM_OpenSettings(benchmark::State& state) {
    const std::string application = "Open " + std::to_string(state.range(0));
    WriteSettings(application, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const CProfile profile(application, kProfileOrganisation, ProfileAccess::ReadOnly);
        benchmark::DoNotOptimize(profile.GetInt("ChartLayer7", "LevelLimit7", 0));
    }
    state.SetLabel(kKinds[state.range(0)]);
}
BENCHMARK(BM_OpenSettings)->DenseRange(0, 2)->ArgNames({"kind"})->Unit(benchmark::kMillisecond);

// A save after another program (a settings tool, another copy) changed the file: the file is
// taken in again, this run's change put over it, and the whole written.
void BM_SaveOverAnotherProgramsChange(benchmark::State& state) {
    const std::string application = "Save " + std::to_string(state.range(0));
    const std::string path = WriteSettings(application, static_cast<int>(state.range(0)));
    const std::string theirs = WholeFile(path) + "[Other]\nChanged=1\n";
    CProfile profile(application);
    int value = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << theirs;
        state.ResumeTiming();
        profile.WriteInt("Preferences", "NewMap", ++value);
        benchmark::DoNotOptimize(profile.Sync());
    }
    state.SetLabel(kKinds[state.range(0)]);
}
BENCHMARK(BM_SaveOverAnotherProgramsChange)
    ->DenseRange(0, 2)
    ->ArgNames({"kind"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
