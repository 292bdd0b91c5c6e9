#include "UserFileLists.h"

#include "Format.h"
#include "ListMerge.h"
#include "MessageBox.h"
#include "OverlayFile.h"
#include "SaveReports.h"
#include "UnattendedMessages.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

std::vector<FileListRecord> UnreadOverlayRecords;
FileLoad CatalogListLoad;
FileLoad OverlayListLoad;

namespace {

// The two list files' records as the start read them, in the files' order: the places of the
// records kept for the files (UnreadCatalogRecords, UnreadOverlayRecords).
std::vector<FileListRecord> CatalogFileRecords;
std::vector<FileListRecord> OverlayFileRecords;
// The reader of the catalogues' headers the start used: a catalogue that another copy of the
// program added to the list is read as the start reads the others.
CatalogHeaderReader CatalogHeaders;

// An overlay of the list whose file the start could not read, and why, for the start's words.
struct OverlayNotRead {
    std::string path;
    std::string why;
};
std::vector<OverlayNotRead> OverlaysNotRead;

// Whether an overlay file that a read did not find (load: Missing) is not there at all, so that it
// leaves the list: only when its folder is there and the file is not in it. A folder missing on
// the way may be a drive or a network folder that is not mounted now, and a folder that a look
// cannot reach tells nothing: such an overlay may come back, and is kept. why says what keeps it.
bool OverlayGone(const std::string& path, const FileLoad& load, std::string& why) {
    why = load.Reason();
    if (load.state != FileLoadState::Missing) return false;
    // A file where a folder on the way should be: nothing says the overlay is gone for good.
    if (load.code != ENOENT) return false;
    const std::string folder = FolderOfFile(path);
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return true;
        why = std::strerror(ENOTDIR);
        return false;
    }
    const int error = errno;
    why =
        error == ENOENT || error == ENOTDIR
            ? StrFormat("Its folder\n\"%s\"\nis not there. Is the drive it is on connected?", folder.c_str())
            : std::string(std::strerror(error));
    return false;
}

}  // namespace

void LoadCatalogListFile(const CatalogHeaderReader& readHeader) {
    UserCatalogList.clear();
    UnreadCatalogRecords.clear();
    CatalogHeaders = readHeader;
    std::vector<FileListRecord> records;
    CatalogListLoad = LoadFileList(UserCatalogListPath(), records);
    CatalogFileRecords = records;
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
    OverlaysNotRead.clear();
    std::vector<FileListRecord> records;
    OverlayListLoad = LoadFileList(OverlayListPath(), records);
    OverlayFileRecords = records;
    for (const FileListRecord& r : records) {
        ExternalFileEntry entry;
        entry.path = r.path;
        entry.LevelLow = r.LevelLow;
        entry.LevelHigh = r.LevelHigh;
        const FileLoad load = LoadOverlayTitle(r.path, entry.title);
        if (load.Read()) {
            OverlayList.push_back(entry);
            continue;
        }
        // An overlay whose file is gone leaves the list; one that cannot be read now is left out of
        // the list and the charts, said at the start, and kept for the file in its place.
        std::string why;
        if (OverlayGone(r.path, load, why)) continue;
        UnreadOverlayRecords.push_back(r);
        OverlaysNotRead.push_back({r.path, why});
    }
}

void ReportListsNotRead() {
    ReportFileNotRead(kCatalogListName, CatalogListLoad);
    ReportFileNotRead(kOverlayListName, OverlayListLoad);
}

void ReportOverlaysNotRead() {
    if (OverlaysNotRead.empty()) return;
    std::string text;
    if (OverlaysNotRead.size() == 1) {
        const OverlayNotRead& o = OverlaysNotRead.front();
        text =
            StrFormat("The overlay file\n\"%s\"\ncould not be read:\n%s\n\n", o.path.c_str(), o.why.c_str()) +
            "It is left out of the Overlays list and the charts until Corvex can read it at a later "
            "start. The list keeps its place.";
    } else {
        text = "These overlay files could not be read:";
        for (const OverlayNotRead& o : OverlaysNotRead)
            text += StrFormat("\n\n\"%s\"\n%s", o.path.c_str(), o.why.c_str());
        text +=
            "\n\nThey are left out of the Overlays list and the charts until Corvex can read them at a later "
            "start. The list keeps their places.";
    }
    ShowMessage(text, MsgIcon::Warning);
}

namespace {

bool SameRecord(const FileListRecord& a, const FileListRecord& b) {
    return a.path == b.path && a.LevelLow == b.LevelLow && a.LevelHigh == b.LevelHigh;
}

// The list's records with those kept for the file that the list does not name again, each in its
// place: after the nearest record before it in the file (file: its records as read) that is still
// written, or first when there is none. A kept record that the file did not hold goes last.
std::vector<FileListRecord> WithKeptRecords(std::vector<FileListRecord> records,
                                            const std::vector<FileListRecord>& kept,
                                            const std::vector<FileListRecord>& file) {
    // Where a record of path is in a list; its size when there is none.
    const auto indexOf = [](const std::vector<FileListRecord>& in, const std::string& path) {
        return static_cast<size_t>(
            std::find_if(in.begin(), in.end(), [&path](const FileListRecord& e) { return e.path == path; }) -
            in.begin());
    };
    const std::vector<FileListRecord> listed = records;
    // Each of the file's records stands for one kept record at most (a file may name a path twice).
    std::vector<bool> placed(file.size(), false);
    for (const FileListRecord& r : kept) {
        if (indexOf(listed, r.path) < listed.size()) continue;
        size_t at = 0;
        while (at < file.size() && (placed[at] || !SameRecord(file[at], r)))
            ++at;
        if (at == file.size()) {
            records.push_back(r);
            continue;
        }
        placed[at] = true;
        size_t where = 0;
        for (size_t i = at; i-- > 0;)
            if (const size_t before = indexOf(records, file[i].path); before < records.size()) {
                where = before + 1;
                break;
            }
        records.insert(records.begin() + static_cast<std::ptrdiff_t>(where), r);
    }
    return records;
}

// The records of a list read again after a merge with what another copy of the program saved
// (records): each that the list or its kept records hold stays as it was there (with its title);
// each that the other copy added is taken as the start takes it (read: its title, false when its
// file cannot be read now, which keeps it for the file).
template <class Entry, class RecordOf, class Read>
void TakeMergedRecords(const std::vector<FileListRecord>& records, std::vector<Entry>& list,
                       std::vector<FileListRecord>& unread, RecordOf recordOf, Read read) {
    std::vector<bool> inList(list.size(), false), inUnread(unread.size(), false);
    std::vector<Entry> taken;
    std::vector<FileListRecord> kept;
    for (const FileListRecord& r : records) {
        const std::string key = FileListRecordBytes(r);
        bool found = false;
        for (size_t i = 0; i < list.size() && !found; ++i)
            if (!inList[i] && FileListRecordBytes(recordOf(list[i])) == key) {
                inList[i] = found = true;
                taken.push_back(list[i]);
            }
        for (size_t i = 0; i < unread.size() && !found; ++i)
            if (!inUnread[i] && FileListRecordBytes(unread[i]) == key) {
                inUnread[i] = found = true;
                kept.push_back(unread[i]);
            }
        if (found) continue;
        Entry entry;
        if (read(r, entry))
            taken.push_back(std::move(entry));
        else
            kept.push_back(r);
    }
    list = std::move(taken);
    unread = std::move(kept);
}

// A list that cannot be written is said with the reason; one the system could not confirm, too. A
// list whose file was not read goes to a new file beside it, with the user's word, never over it.
// Another copy of the program that saved the list since this one read it keeps what it saved: its
// additions stay and its deletions go, with this copy's changes on top (records, and merged, then
// say what was written). load becomes the file as written.
bool SaveList(const std::string& path, std::vector<FileListRecord>& records, const char* kind, FileLoad& load,
              bool& merged) {
    merged = false;
    const ListWriter write = [&records](const std::string& file, FileSaveError* error) {
        return WriteFileList(file, records, error);
    };
    // A base that is no list (a damaged file, one of a newer version) held no entry of its own.
    const auto parse = [](const std::vector<uint8_t>& bytes, std::vector<FileListRecord>& list) {
        return ParseFileList(bytes, list);
    };
    const ListMerge merge = ListMergeOf(records, parse, FileListRecordBytes, {.merged = &merged});
    return ListSaved(SaveUserList(kind, load, path, write, nullptr, {}, merge));
}

}  // namespace

bool SaveCatalogListFile() {
    std::vector<FileListRecord> records;
    for (const CatalogListEntry& e : UserCatalogList)
        records.push_back({e.Path, e.LevelLow, e.LevelHigh});
    // The catalogues that could not be read at start-up are written back unchanged in their places,
    // unless the list names their file again.
    records = WithKeptRecords(std::move(records), UnreadCatalogRecords, CatalogFileRecords);
    bool merged = false;
    const bool saved = SaveList(UserCatalogListPath(), records, kCatalogListName, CatalogListLoad, merged);
    if (merged)
        TakeMergedRecords(
            records, UserCatalogList, UnreadCatalogRecords,
            [](const CatalogListEntry& e) {
                return FileListRecord{e.Path, e.LevelLow, e.LevelHigh};
            },
            [](const FileListRecord& r, CatalogListEntry& e) {
                e = {"", "", r.path, r.LevelLow, r.LevelHigh};
                return CatalogHeaders && CatalogHeaders(r.path, e.Name, e.Description);
            });
    // The places of the records kept for the file, at the next save.
    if (saved || merged) CatalogFileRecords = records;
    return saved;
}

bool SaveOverlayListFile() {
    std::vector<FileListRecord> records;
    for (const ExternalFileEntry& e : OverlayList)
        records.push_back({e.path, e.LevelLow, e.LevelHigh});
    // So do the overlays whose file could not be read.
    records = WithKeptRecords(std::move(records), UnreadOverlayRecords, OverlayFileRecords);
    bool merged = false;
    const bool saved = SaveList(OverlayListPath(), records, kOverlayListName, OverlayListLoad, merged);
    if (merged)
        TakeMergedRecords(
            records, OverlayList, UnreadOverlayRecords,
            [](const ExternalFileEntry& e) {
                return FileListRecord{e.path, e.LevelLow, e.LevelHigh};
            },
            [](const FileListRecord& r, ExternalFileEntry& e) {
                e = {"", r.path, r.LevelLow, r.LevelHigh};
                return LoadOverlayTitle(r.path, e.title).Read();
            });
    if (saved || merged) OverlayFileRecords = records;
    return saved;
}

bool EndWithListNotSaved(const char* what) {
    if (MessagesUnattended()) return true;
    const std::string question = StrFormat(
        "Your changes to the %s have not been saved. If Corvex ends now, they are lost.\n\nDo you want to "
        "end Corvex all the same?\n\nYes: end Corvex without them.\nNo: keep Corvex open. It tries to save "
        "them again when you next end it.",
        what);
    return ShowMessage(question, MsgIcon::Warning, MsgButtons::YesNo, MsgAnswer::No) == MsgAnswer::Yes;
}
