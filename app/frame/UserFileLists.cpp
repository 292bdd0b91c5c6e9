#include "UserFileLists.h"

#include "Format.h"
#include "MessageBox.h"
#include "OverlayFile.h"
#include "SaveReports.h"

#include <algorithm>

void LoadCatalogListFile(const CatalogHeaderReader& readHeader) {
    UserCatalogList.clear();
    UnreadCatalogRecords.clear();
    std::vector<FileListRecord> records;
    if (!ReadFileList(UserCatalogListPath(), records)) return;
    for (const FileListRecord& r : records) {
        CatalogListEntry entry;
        entry.Path = r.path;
        entry.LevelLow = r.LevelLow;
        entry.LevelHigh = r.LevelHigh;
        // Catalogues whose header does not read are left out without a word, and kept for the file.
        if (readHeader && readHeader(r.path, entry.Name, entry.Description))
            UserCatalogList.push_back(entry);
        else
            UnreadCatalogRecords.push_back(r);
    }
}

void LoadOverlayListFile() {
    OverlayList.clear();
    std::vector<FileListRecord> records;
    if (!ReadFileList(OverlayListPath(), records)) return;
    for (const FileListRecord& r : records) {
        ExternalFileEntry entry;
        entry.path = r.path;
        entry.LevelLow = r.LevelLow;
        entry.LevelHigh = r.LevelHigh;
        if (ReadOverlayTitle(r.path, entry.title)) OverlayList.push_back(entry);
    }
}

namespace {
// A list that cannot be written is said with the reason; one the system could not confirm, too.
bool SaveList(const std::string& path, const std::vector<FileListRecord>& records, const char* kind) {
    FileSaveError error;
    if (WriteFileList(path, records, &error)) {
        ReportUnconfirmedSave(kind, path, error);
        return true;
    }
    ShowMessage(SaveFailureText(StrFormat("Unable to create file\n\"%s\"", path.c_str()), path, error),
                MsgIcon::Error);
    return false;
}
}  // namespace

bool SaveCatalogListFile() {
    std::vector<FileListRecord> records;
    for (const CatalogListEntry& e : UserCatalogList)
        records.push_back({e.Path, e.LevelLow, e.LevelHigh});
    // The catalogues that could not be read at start-up follow unchanged, unless the list names
    // their file again.
    for (const FileListRecord& r : UnreadCatalogRecords)
        if (std::none_of(UserCatalogList.begin(), UserCatalogList.end(),
                         [&r](const CatalogListEntry& e) { return e.Path == r.path; }))
            records.push_back(r);
    return SaveList(UserCatalogListPath(), records, "list of user data catalogs");
}

bool SaveOverlayListFile() {
    std::vector<FileListRecord> records;
    for (const ExternalFileEntry& e : OverlayList)
        records.push_back({e.path, e.LevelLow, e.LevelHigh});
    return SaveList(OverlayListPath(), records, "list of overlay files");
}
