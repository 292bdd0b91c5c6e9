// The user's data catalogs and overlay files, one list of each for the whole run: the main frame
// reads them when it is created and writes back at its close what changed; each chart takes them
// as they stand when the chart is made.
#pragma once

#include "ExternalFileList.h"

#include <vector>

extern std::vector<CatalogListEntry> UserCatalogList;
// The catalog list file's records whose catalogue could not be read at start-up (a file on a disk
// not mounted): left out of the list and the charts, and written back as they were.
extern std::vector<FileListRecord> UnreadCatalogRecords;
extern std::vector<ExternalFileEntry> OverlayList;
