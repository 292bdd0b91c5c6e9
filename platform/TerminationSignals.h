// The signals that end a program from outside, turned into a call on the event loop: SIGTERM (the
// desktop session ending at logout, or kill), SIGHUP (the terminal that started the program going
// away) and SIGINT (Ctrl+C in that terminal). The program then ends through its own exit sequence
// and saves what it holds, instead of being cut off.
//
// The signal handler itself only writes the signal's number into a pipe; a socket notifier on the
// pipe calls the handler given here from the event loop, where anything may be done. The handler
// runs once per signal received, also from a nested event loop (a modal dialog). The same signal
// received a second time ends the process at once, by that signal's default action, whatever the
// first one's end is doing (even when the event loop does not run); a different signal is handed
// on as the first one was.
#pragma once

#include <functional>

// Installs the handler for SIGTERM, SIGHUP and SIGINT; needs a QCoreApplication. False when the
// pipe or the signal handlers could not be set up (the signals then keep their default action).
bool InstallTerminationHandler(std::function<void(int signal)> handler);
