// The program's version, given by the build.
#pragma once

#include <string>

// "Corvex Pro v" and the build's version number ("Corvex Pro v10.0.0").
std::string ProductVersion();
