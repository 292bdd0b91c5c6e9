// The pointer that tells the user to wait while the program cannot answer (a save waiting for
// another copy of the program to finish with a file). platform has no windows: the UI installs
// the handler that changes the pointer (InstallQtBusyCursor of platform_ui); without one nothing
// is shown.
#pragma once

#include <functional>

// Called with true when a wait begins and with false when it ends; waits may nest.
using BusyCursorHandler = std::function<void(bool busy)>;

// Installs a handler and returns the one it replaces (an empty handler shows nothing).
BusyCursorHandler SetBusyCursorHandler(BusyCursorHandler handler);

// Shows the busy pointer for its lifetime.
class CBusyCursor {
public:
    CBusyCursor();
    ~CBusyCursor();
    CBusyCursor(const CBusyCursor&) = delete;
    CBusyCursor& operator=(const CBusyCursor&) = delete;
};
