#include "StartupTiming.h"

#include "ChartProgram.h"

#include <QMetaObject>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

int64_t ClockNs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Milliseconds since the kernel started this process: field 22 of /proc/self/stat counts clock
// ticks since boot, the same origin as CLOCK_BOOTTIME. The command name (field 2) may hold spaces
// and parentheses, so the fields are counted from its closing parenthesis.
double MsSinceProcessStart() {
    std::ifstream file("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    // Field 3 is the first after the name; field 22 is the 20th from there.
    for (int i = 3; i <= 22 && fields >> field; ++i) {
    }
    if (!fields) return -1;
    const double ticks = std::strtod(field.c_str(), nullptr);
    const double startMs = ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    return static_cast<double>(ClockNs(CLOCK_BOOTTIME)) / 1e6 - startMs;
}

}  // namespace

void NoteChartPainted() {
    static bool noted = false;
    if (noted) return;
    noted = true;
    const char* request = std::getenv("CORVEX_STARTUP_TIMING");
    if (!request || !*request) return;
    const int64_t now = ClockNs(CLOCK_MONOTONIC);
    std::fprintf(stderr, "corvex32 startup: painted %lld since-exec %.1f cpu %.1f\n",
                 static_cast<long long>(now), MsSinceProcessStart(),
                 static_cast<double>(ClockNs(CLOCK_PROCESS_CPUTIME_ID)) / 1e6);
    std::fflush(stderr);
    if (std::strcmp(request, "quit") != 0) return;
    CChartProgram* program = TheProgram();
    if (QWidget* frame = program ? program->MainWindow() : nullptr)
        QMetaObject::invokeMethod(
            frame, [frame] { frame->close(); }, Qt::QueuedConnection);
}
