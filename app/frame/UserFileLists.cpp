#include "UserFileLists.h"

#include "Format.h"
#include "MessageBox.h"
#include "OverlayFile.h"
#include "SaveReports.h"

#include <algorithm>

std::vector<FileListRecord> UnreadOverlayRecords;
FileLoad CatalogListLoad;
FileLoad OverlayListLoad;

void LoadCatalogListFile(const CatalogHeaderReader& readHeader) {
    UserCatalogList.clear();
    UnreadCatalogRecords.clear();
    std::vector<FileListRecord> records;
    CatalogListLoad = LoadFileList(UserCatalogListPath(), records);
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
    UnreadOverlayRecords.clear();
    std::vector<FileListRecord> records;
    OverlayListLoad = LoadFileList(OverlayListPath(), records);
    for (const FileListRecord& r : records) {
        ExternalFileEntry entry;
        entry.path = r.path;
        entry.LevelLow = r.LevelLow;
        entry.LevelHigh = r.LevelHigh;
        // An overlay whose file cannot be read now is left out without a word, and kept for the file.
        if (LoadOverlayTitle(r.path, entry.title).Read())
            OverlayList.push_back(entry);
        else
            UnreadOverlayRecords.push_back(r);
    }
}

void ReportListsNotRead() {
    ReportFileNotRead(kCatalogListName, CatalogListLoad);
    ReportFileNotRead(kOverlayListName, OverlayListLoad);
}

namespace {

// The list's records, then those kept for the file that the list does not name again.
std::vector<FileListRecord> WithKeptRecords(std::vector<FileListRecord> records,
                                            const std::vector<FileListRecord>& kept) {
    const size_t listed = records.size();
    for (const FileListRecord& r : kept)
        if (std::none_of(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(listed),
                         [&r](const FileListRecord& e) { return e.path == r.path; }))
            records.push_back(r);
    return records;
}

// A list that cannot be written is said with the reason; one the system could not confirm, too. A
// list whose file was not read goes to a new file beside it, with the user's word, never over it.
bool SaveList(const std::string& path, const std::vector<FileListRecord>& records, const char* kind,
              const FileLoad& load) {
    const ListSave saved =
        SaveUserList(kind, load, path, [&records](const std::string& file, FileSaveError* error) {
            return WriteFileList(file, records, error);
        });
    return saved == ListSave::Saved || saved == ListSave::KeptInNewFile;
}

}  // namespace

bool SaveCatalogListFile() {
    std::vector<FileListRecord> records;
    for (const CatalogListEntry& e : UserCatalogList)
        records.push_back({e.Path, e.LevelLow, e.LevelHigh});
    // The catalogues that could not be read at start-up follow unchanged, unless the list names
    // their file again.
    return SaveList(UserCatalogListPath(), WithKeptRecords(std::move(records), UnreadCatalogRecords),
                    kCatalogListName, CatalogListLoad);
}

bool SaveOverlayListFile() {
    std::vector<FileListRecord> records;
    for (const ExternalFileEntry& e : OverlayList)
        records.push_back({e.path, e.LevelLow, e.LevelHigh});
    // So do the overlays whose file could not be read.
    return SaveList(OverlayListPath(), WithKeptRecords(std::move(records), UnreadOverlayRecords),
                    kOverlayListName, OverlayListLoad);
}
