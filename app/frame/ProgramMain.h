// Corvex32's main program, as a function: the program itself runs it, and a test program runs it
// with a step of its own once start-up is over.
#pragma once

#include <functional>

class CCorvexApp;

// Runs Corvex32 with its command line: the application, its start-up, the event loop and its
// shut-down. `started`, when given, is called with the application once start-up succeeded, just
// before the event loop runs. Returns the program's exit code.
int RunCorvex32(int argc, char** argv, const std::function<void(CCorvexApp&)>& started = {});
