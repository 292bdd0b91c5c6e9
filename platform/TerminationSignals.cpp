#include "TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>

namespace {

int g_pipe[2] = {-1, -1};

// Which of the signals has come once already (indexed by signal number).
volatile sig_atomic_t g_received[NSIG] = {};

std::function<void(int)>& Handler() {
    static std::function<void(int)> handler;
    return handler;
}

// Runs in the signal's context: only async-signal-safe calls, and errno left as it was found.
void OnSignal(int signal) {
    // The same signal a second time: whoever sends it will not wait for the program's own end (it
    // may be stuck, or the user insists). The signal's own action ends the process when this
    // handler returns; the files the program writes are replaced whole, so none is left torn.
    // Another signal joins the first end instead: at logout SIGHUP follows SIGTERM at once.
    if (signal > 0 && signal < NSIG && g_received[signal]) {
        ::signal(signal, SIG_DFL);
        raise(signal);
        return;
    }
    if (signal > 0 && signal < NSIG) g_received[signal] = 1;
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = write(g_pipe[1], &number, 1);
    errno = saved;
}

}  // namespace

bool InstallTerminationHandler(std::function<void(int signal)> handler) {
    Handler() = std::move(handler);
    if (g_pipe[0] < 0) {
        if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
            g_pipe[0] = g_pipe[1] = -1;
            return false;
        }
        // The notifier lives as long as the application object that owns it.
        auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
            unsigned char number = 0;
            while (read(g_pipe[0], &number, 1) == 1)
                if (Handler()) Handler()(number);
        });
    }
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    bool ok = true;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT})
        ok = sigaction(signal, &action, nullptr) == 0 && ok;
    return ok;
}
