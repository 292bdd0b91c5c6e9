/*
 * Joins the fixed product name and the build's version number.
 */
#include "ProgramVersion.h"

#ifndef CORVEX_VERSION
#error "CORVEX_VERSION comes from the build"
#endif

std::string ProductVersion() {
    return std::string("Corvex Pro v") + CORVEX_VERSION;
}
