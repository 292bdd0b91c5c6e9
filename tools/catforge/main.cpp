// Catforge: the catalogue preparation program.
#include "CatforgeApp.h"

int main(int argc, char** argv) {
    return CCatforgeApp::Run(argc, argv);
}
