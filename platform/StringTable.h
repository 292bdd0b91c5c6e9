// The numbered string table: texts the program refers to by resource id (menu prompts,
// constellation genitives, profile key names, column titles).
//
// Each library keeps the strings it owns in a sorted static array and adds it with
// AddStringTable (programs at start-up, tests in their fixtures); LoadResString looks through
// every added table. An id that is in no table gives an empty string. Texts are UTF-8.
#pragma once

#include <span>
#include <string>

struct StringResource {
    int id;
    const char* text;
};

// Adds a table (static storage; kept sorted by id, though one out of order is put in order for the
// search). Adding the same table twice has no effect.
void AddStringTable(std::span<const StringResource> table);
// Forgets every table (tests).
void ClearStringTables();
std::string LoadResString(int id);
// True when the id is in one of the tables.
bool HasResString(int id);
