// The user data catalogs of a chart document: one entry per catalogue of the program's catalog
// list, switched on by its level range. Collecting the objects of the field belongs to the data
// catalog subsystem; until it is built nothing is collected.
#pragma once

#include "DataCatalogEntry.h"

#include <string>
#include <vector>

class CMapProjection;
class CObserverDoc;
class CSolarSystem;

class CDataCatalogSet {
public:
    // View level 0..9: every entry whose range holds no -1 is switched on inside its range.
    void SetLevel(int level) {
        for (DataCatalogEntry& e : Entries)
            if (e.LevelLow != -1 && e.LevelHigh != -1)
                e.Active = (level >= e.LevelLow && level <= e.LevelHigh);
    }
    // The time, place or field changed: the objects are collected again.
    void Invalidate() {
        for (DataCatalogEntry& e : Entries)
            e.Computed = 0;
    }
    // Collects the objects of the switched-on catalogues in the field; true when one was read now.
    bool CollectInField(CObserverDoc& observer, CSolarSystem* solarSystem, const CMapProjection& projection,
                        const std::string& nameFilter) {
        return false;
    }

    // Found object n: its name ("(Unnamed object)" for one without) and ObjectType; false and 9999
    // when there is no such object.
    bool GetFoundObjectName(int n, std::string& name) const { return false; }
    int GetFoundObjectType(int n) const { return 9999; }

    std::vector<DataCatalogEntry> Entries;

    // Fills every member of an entry after Name, Path and the levels from the file named by its
    // Path, and sets Loaded. A file that cannot be opened, or whose header is damaged (it ends
    // early, a count is negative or exceeds the file, the record size or the hour index do not
    // fit the records, or the records lie beyond 32-bit file offsets), leaves the entry with Loaded 0, no
    // fields and no records. Nothing is reported: the file passed ReadDataCatalogHeader when it entered the
    // catalog list.
    static void LoadCatalogHeader(DataCatalogEntry& entry);
};
