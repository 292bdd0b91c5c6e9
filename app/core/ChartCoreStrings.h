// The numbered strings that the chart core's own code looks up (LoadResString): the constellation
// genitives 224..311. Programs add the table at start-up, tests in their fixtures.
#pragma once

#include "StringTable.h"

#include <span>

std::span<const StringResource> ChartCoreStringTable();
