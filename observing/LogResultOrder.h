// The orders of the observation results window: by date, by object name and by type name.
//
// Each comparison is three-way (<0, 0, >0 as a comes before, with or after b when the window's
// direction is +1) and is a strict weak order, so a stable sort keeps equal entries in the order
// the query gave them and either direction is the exact reverse of the other for unequal keys.
#pragma once

#include <string_view>
#include <vector>

class CObservingLog;

// The window's columns.
enum LogResultColumn { kResultDate = 0, kResultName = 1, kResultType = 2 };

// Newest first: >0 when b was observed later than a. Equal dates compare equal; a date that is
// not a number sorts as the oldest.
int CompareObservationDates(double julianDateA, double julianDateB);
// Catalogue order of object names: a name is split at its first blank or tab into a prefix and
// the rest, whose integer value is the name's number. Empty names come first (and are equal to
// each other). Names of the same prefix whose numbers are both above 0 go by number (M 31 before
// M 101), equal numbers by the whole name; other names of that prefix sort below or above the
// numbered ones as their rest sorts below or above "1", then by the whole name. Names of
// different prefixes go by prefix. Bytes compare as they are stored (case matters).
int CompareObservationNames(std::string_view a, std::string_view b);
// Type names byte by byte.
int CompareTypeNames(std::string_view a, std::string_view b);

// The comparison of two observations (by index) in a column.
int CompareLogResults(const CObservingLog& log, int indexA, int indexB, int column);
// Sorts observation indices stably by a column, direction +1 or -1.
void SortLogResults(const CObservingLog& log, std::vector<int>& indices, int column, int direction);
