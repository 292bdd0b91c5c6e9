// The user's data catalogs and overlay files, one list of each for the whole run: the main frame
// reads them when it is created and writes back at its close what changed; each chart takes them
// as they stand when the chart is made.
#pragma once

#include "ExternalFileList.h"

#include <functional>
#include <string>
#include <vector>

extern std::vector<CatalogListEntry> UserCatalogList;
// The catalog list file's records whose catalogue could not be read at start-up (a file on a disk
// not mounted): left out of the list and the charts, and written back as they were.
extern std::vector<FileListRecord> UnreadCatalogRecords;
extern std::vector<ExternalFileEntry> OverlayList;

// A user data catalog's title and notes, read silently; false leaves the catalogue out of the list.
using CatalogHeaderReader =
    std::function<bool(const std::string& path, std::string& name, std::string& description)>;

// Reads "usercat.dat" into UserCatalogList: the catalogues whose header reads, with their titles
// and notes; the others go to UnreadCatalogRecords.
void LoadCatalogListFile(const CatalogHeaderReader& readHeader);
// Reads "overlay.dat" into OverlayList, each overlay with the title its file gives.
void LoadOverlayListFile();
// Write "usercat.dat" and "overlay.dat": a file that cannot be written is said with the reason,
// and a save the system could not confirm is said.
bool SaveCatalogListFile();
bool SaveOverlayListFile();
