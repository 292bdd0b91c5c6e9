// Corvex32: the planetarium's main program.
#include "ProgramMain.h"

int main(int argc, char** argv) {
    return RunCorvex32(argc, argv);
}
