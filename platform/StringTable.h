// The numbered string table: texts the program refers to by resource id (menu prompts,
// constellation genitives, profile key names, column titles).
//
// Each program registers its table at start-up (and tests register it in their fixtures);
// LoadResString of an id that is not in the table gives an empty string. Texts are UTF-8.
#pragma once

#include <span>
#include <string>

struct StringResource {
    int id;
    const char* text;
};

// Registers the table used by LoadResString. The entries must be sorted by id and outlive the
// program (they are static arrays).
void SetStringTable(std::span<const StringResource> table);
std::string LoadResString(int id);
// True when the id is in the table.
bool HasResString(int id);
