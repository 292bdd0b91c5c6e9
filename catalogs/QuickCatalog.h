// The quick catalog of a chart document: the entries of the user's quick catalog file that lie in
// the chart's field. Reading the file belongs to the quick-catalog subsystem; until it is built no
// entry is collected.
//
// Profile section "QuickCat": Path (the file, empty for none), LevelLow (0), LevelHigh (9).
#pragma once

#include "VisibleObjectRow.h"

#include <cstdint>
#include <string>
#include <vector>

class CMapProjection;
class CObserverDoc;
class CSolarSystem;

class CQuickCatalog {
public:
    CQuickCatalog();
    // Writes LevelLow and LevelHigh.
    void SaveSettings() const;
    // When neither end of the range is -1, switches the catalogue on inside its inclusive range.
    void SetLevel(int level);
    // Empties the entries in the field.
    void Invalidate() { Computed = 0; }
    // Collects the entries in the field (nothing while switched off or already collected); true.
    bool Collect(CObserverDoc& observer, CSolarSystem* solarSystem, const CMapProjection& projection);
    // Appends a row per entry in the field while switched on (none are collected yet).
    void ListVisible(std::vector<VisibleObjectRow>& rows) const {}
    // A visible entry's name (false when there is no such entry) and ObjectType (9999 then).
    bool GetEntryName(int entry, std::string& name) const { return false; }
    int GetEntryType(int entry) const { return 9999; }

    std::string Path;
    int32_t LevelLow = 0, LevelHigh = 9;
    int32_t Active = 0;
    int32_t Computed = 0;
};
