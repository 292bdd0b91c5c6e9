// Start-up: from launching Corvex32 to the end of the first paint of its chart, with the real data
// folder of the build (scripts/prepare-data build/share/corvex). Each repetition starts the program
// afresh: the time runs from the moment before this program starts it (CLOCK_MONOTONIC, taken just
// before posix_spawn) to the stamp the program writes when its chart view has finished its first
// paint of a computed chart (CORVEX_STARTUP_TIMING=quit, app/frame/StartupTiming.h); then the program
// closes its main frame as a user would. The time therefore holds the loading and relocation of the
// program and its libraries, Qt's set-up, the settings, the data check, the catalogues and the
// first chart's computation and drawing.
//
//     xvfb-run -a -s '-screen 0 1920x1080x24' startup_bench [benchmark options]
//
// CORVEX_STARTUP_PROGRAM=PATH times another build of the program (one that writes the same line).
//
// BM_FirstRun starts every launch with empty settings and user-data folders (XDG_CONFIG_HOME,
// XDG_DATA_HOME), as at the very first start; BM_SecondRun starts with the settings and databases a
// first run left behind. The figure is the median of the repetitions; the files the program reads
// are in the page cache after the first launch, as on a machine where the program ran before.
// The program's own measure from the kernel's process start (10 ms ticks) and the processor time it
// had used by its first paint (less disturbed by other work on the machine) are kept as counters.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// No launch waits longer than this for the program to paint and end (a start with no display never
// paints).
constexpr int kLaunchDeadlineSeconds = 120;

int64_t MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

struct Launch {
    double msFromSpawn = 0;  // from before posix_spawn to the end of the first chart paint
    double msFromExec = 0;   // the program's own measure from the kernel's process start
    double cpuMs = 0;        // the processor time the program had used by then
};

// The user's folders of one start: settings and user data in a folder of their own.
struct UserFolders {
    fs::path root;
    UserFolders() {
        std::string name = (fs::temp_directory_path() / "corvex-startup-XXXXXX").string();
        if (!mkdtemp(name.data())) std::perror("mkdtemp");
        root = name;
        fs::create_directories(root / "config");
        fs::create_directories(root / "data");
    }
    ~UserFolders() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    UserFolders(const UserFolders&) = delete;
    UserFolders& operator=(const UserFolders&) = delete;
};

// Starts the program with the given user folders, reads its error output up to the timing line and
// waits for it to end. Empty when the program wrote no timing line or did not end well.
std::optional<Launch> LaunchOnce(const UserFolders& folders, std::string& why) {
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("XDG_CONFIG_HOME=", 0) == 0 || entry.rfind("XDG_DATA_HOME=", 0) == 0 ||
            entry.rfind("CORVEX_STARTUP_TIMING=", 0) == 0)
            continue;
        environment.push_back(entry);
    }
    environment.push_back("XDG_CONFIG_HOME=" + (folders.root / "config").string());
    environment.push_back("XDG_DATA_HOME=" + (folders.root / "data").string());
    environment.push_back("CORVEX_STARTUP_TIMING=quit");
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        why = "pipe failed";
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    // Another build of the program (an older one, to compare) may be named instead.
    const char* other = std::getenv("CORVEX_STARTUP_PROGRAM");
    std::string program = other && *other ? other : CORVEX_PROGRAM_PATH;
    char* argv[] = {program.data(), nullptr};

    pid_t pid = 0;
    const int64_t spawned = MonotonicNs();
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (failed != 0) {
        close(pipeFds[0]);
        why = "cannot start " + program + ": " + std::strerror(failed);
        return std::nullopt;
    }

    // Everything the program writes to its error output is read, so it never blocks on a full pipe;
    // the timing line is picked out of it. A program that hangs is ended at the deadline.
    std::optional<Launch> result;
    std::string text, others;
    const int64_t deadline = spawned + int64_t{kLaunchDeadlineSeconds} * 1000000000;
    bool killed = false;
    for (;;) {
        pollfd fd{pipeFds[0], POLLIN, 0};
        const int64_t left = deadline - MonotonicNs();
        if (left <= 0 || poll(&fd, 1, static_cast<int>(left / 1000000) + 1) == 0) {
            kill(pid, SIGKILL);
            killed = true;
            break;
        }
        char buffer[4096];
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
        for (size_t end; (end = text.find('\n')) != std::string::npos; text.erase(0, end + 1)) {
            const std::string line = text.substr(0, end);
            long long paintedNs = 0;
            double fromExec = 0, cpu = 0;
            if (!result && std::sscanf(line.c_str(), "corvex32 startup: painted %lld since-exec %lf cpu %lf",
                                       &paintedNs, &fromExec, &cpu) == 3)
                result = Launch{static_cast<double>(paintedNs - spawned) / 1e6, fromExec, cpu};
            else if (others.size() < 2000)
                others += line + "\n";
        }
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!result) why = "the program wrote no timing line; its output: " + others;
    if (killed) {
        why = "the program did not paint or end within the deadline; its output: " + others;
        result.reset();
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        why = "the program did not end well; its output: " + others;
        result.reset();
    }
    return result;
}

void Measure(benchmark::State& state, const UserFolders* shared) {
    for (auto _ : state) {
        std::optional<UserFolders> own;
        if (!shared) own.emplace();
        std::string why;
        const std::optional<Launch> launch = LaunchOnce(shared ? *shared : *own, why);
        if (!launch) {
            state.SkipWithError(why.c_str());
            return;
        }
        state.SetIterationTime(launch->msFromSpawn / 1e3);
        state.counters["since_exec_ms"] = launch->msFromExec;
        state.counters["cpu_ms"] = launch->cpuMs;
    }
}

void BM_FirstRun(benchmark::State& state) {
    Measure(state, nullptr);
}

void BM_SecondRun(benchmark::State& state) {
    // One start leaves the settings and databases behind; the measured starts find them.
    static UserFolders folders;
    static const bool primed = [] {
        std::string why;
        const bool ok = LaunchOnce(folders, why).has_value();
        if (!ok) std::fprintf(stderr, "priming start failed: %s\n", why.c_str());
        return ok;
    }();
    if (!primed) {
        state.SkipWithError("the priming start failed");
        return;
    }
    Measure(state, &folders);
}

constexpr int kRepetitions = 7;

BENCHMARK(BM_FirstRun)
    ->Iterations(1)
    ->Repetitions(kRepetitions)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SecondRun)
    ->Iterations(1)
    ->Repetitions(kRepetitions)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
