// The user's data catalogs and overlay files, one list of each for the whole run: the main frame
// reads them when it is created and writes back at its close what changed; each chart takes them
// as they stand when the chart is made.
//
// A list whose file could not be read at the start (a disk or network error, no file handles left,
// a permission), or that a newer Corvex wrote, is shown empty because of that, and the start says
// so once, with the system's reason. Its file is never written over: what the user changed in the
// list goes to a new file beside it, with the user's word (SaveInsteadOfFileNotRead). An entry
// whose own file cannot be read (a catalogue or an overlay on a disk not mounted) is left out of
// the list and the charts, and kept for the file in its place; the start says each such overlay,
// with the reason (a catalogue is left out silently). An overlay whose file is not there at all
// (its folder is there, the file is not) leaves the list, silently.
#pragma once

#include "ExternalFileList.h"
#include "FileLoad.h"

#include <functional>
#include <string>
#include <vector>

extern std::vector<CatalogListEntry> UserCatalogList;
// The catalog list file's records whose catalogue could not be read at start-up (a file on a disk
// not mounted): left out of the list and the charts, and written back as they were.
extern std::vector<FileListRecord> UnreadCatalogRecords;
extern std::vector<ExternalFileEntry> OverlayList;
// The same for the overlay list: the records whose overlay file could not be read at start-up
// (not those whose file is gone).
extern std::vector<FileListRecord> UnreadOverlayRecords;
// How "usercat.dat" and "overlay.dat" were found when they were read.
extern FileLoad CatalogListLoad;
extern FileLoad OverlayListLoad;

// The two lists as the user knows them, in the program's messages.
inline constexpr const char* kCatalogListName = "list of user data catalogs";
inline constexpr const char* kOverlayListName = "list of overlay files";

// A user data catalog's title and notes, read silently; false leaves the catalogue out of the list.
using CatalogHeaderReader =
    std::function<bool(const std::string& path, std::string& name, std::string& description)>;

// Reads "usercat.dat" into UserCatalogList: the catalogues whose header reads, with their titles
// and notes; the others go to UnreadCatalogRecords.
void LoadCatalogListFile(const CatalogHeaderReader& readHeader);
// Reads "overlay.dat" into OverlayList, each overlay with the title its file gives; the overlays
// whose file cannot be read go to UnreadOverlayRecords, and those whose file is gone are dropped.
// A file is gone only when a look finds its folder and the file not in it: one whose folder is
// missing (a drive or network folder not mounted) or cannot be looked at is kept.
void LoadOverlayListFile();
// Says, once for the start, each of the two list files that could not be read, and why.
void ReportListsNotRead();
// Says, once for the start, the overlays of the list whose file could not be read, and why, in
// one message.
void ReportOverlaysNotRead();
// Write "usercat.dat" and "overlay.dat", with the records kept for the file in their places (after
// the record that came before each in the file, as far as the list still names it): a file that
// cannot be written is said with the reason, and a save the system could not confirm is said. A
// file that could not be read when it was loaded is not written over: the user is asked whether to
// keep the list in a new file beside it. A list file that another copy of Corvex on the same
// profile saved since this one read it is merged: that copy's additions stay and its deletions go,
// with this copy's changes on top, and the list here becomes the list as written (a catalogue or
// overlay the other copy added read as the start reads them). True when the list was written (to
// its file or to the new one).
bool SaveCatalogListFile();
bool SaveOverlayListFile();
// The end of the run with one of the two lists changed and not saved (its save failed and said
// why, or the user chose not to keep it in a new file): ended now, the change is lost. The user is
// asked whether to end all the same; false (No) keeps Corvex open with the change, which the next
// end tries to save again. While nobody can answer (the end of a session) the program ends: the
// save has already put the list in a new file, when any took it.
bool EndWithListNotSaved(const char* what);
