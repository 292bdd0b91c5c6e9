// The main program's numbered strings (string table of its resources).
#pragma once

#include "StringTable.h"

#include <span>

std::span<const StringResource> ProgramStringTable();
