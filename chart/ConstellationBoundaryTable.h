// The compiled-in constellation boundary table ("CONSTBND"), generated from the Roman (1987)
// table by data/constellations/make_boundary_table.py. Layout in ConstellationBoundaryTable.cpp.
#pragma once

#include <span>

// The raw little-endian bytes: 8-byte records ended by one whose constellation index is 99.
std::span<const unsigned char> ConstellationBoundaryTable();
