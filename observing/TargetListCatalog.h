// The target-list catalogue of a chart document: the targets of the current target list that lie
// in the chart's field. Finding and placing them belongs to the target-list layer's subsystem;
// until it is built no target is collected.
//
// Profile section "TargetList": CatLevelLow (-1), CatLevelHigh (-1).
#pragma once

#include <cstdint>
#include <string>

class CMapDoc;
class CMapProjection;

class CTargetListCatalog {
public:
    CTargetListCatalog();
    void SaveSettings() const;

    // Switched on inside the level range; a range holding -1 leaves the switch.
    void SetLevel(int level);
    // Empties the targets in the field.
    void Invalidate() { Computed = false; }
    // Collects the targets in the field of the document's chart; 1.
    int Collect(CMapDoc& document, const CMapProjection& projection) { return 1; }
    // A visible entry's name (false when there is no such entry) and ObjectType (9999 then).
    bool GetEntryName(int entry, std::string& name) const { return false; }
    int GetEntryType(int entry) const { return 9999; }

    int LevelLow = -1, LevelHigh = -1;
    bool Active = false;
    bool Computed = false;
};
