// The user data catalogs of a chart document.
#pragma once

#include "DataCatalogEntry.h"

class CDataCatalogSet {
public:
    // Fills every member of an entry after Name, Path and the levels from the file named by its
    // Path, and sets Loaded. A file that cannot be opened, or whose header is damaged (it ends
    // early, a count is negative or exceeds the file, the record size or the hour index do not
    // fit the records, or the records lie beyond 32-bit file offsets), leaves the entry with Loaded 0, no
    // fields and no records. Nothing is reported: the file passed ReadDataCatalogHeader when it entered the
    // catalog list.
    static void LoadCatalogHeader(DataCatalogEntry& entry);
};
