#pragma once

// How long the program takes from its start to the first chart on screen, for the start-up
// benchmark (app/bench/StartupBench.cpp). With the environment variable CORVEX_STARTUP_TIMING set,
// the end of the first paint that shows a computed chart writes one line to the error output:
//
//     corvex32 startup: painted <CLOCK_MONOTONIC ns> since-exec <ms> cpu <ms>
//
// the monotonic stamp for a launcher that noted its own before starting the program, the time
// since the kernel started the process (to the kernel's clock tick, 10 ms) as a check, and the
// processor time the program has used so far (all its threads), which a busy machine disturbs
// less. With the value "quit" the program then closes its main frame, as the user would. Without
// the variable nothing happens beyond one look at the environment.
void NoteChartPainted();
