#include "TargetList.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "Codec.h"
#include "FileLoad.h"
#include "Format.h"
#include "MessageBox.h"
#include "NameCompare.h"
#include "Profile.h"
#include "SaveReports.h"
#include "UnattendedMessages.h"
#include "Utility.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

constexpr const char* kSection = "TargetList";
constexpr const char* kUntitled = "Untitled";
constexpr const char* kSaveFilter = "Target List Files (*.tgl)|*.tgl|All Files (*.*)|*.*||";
constexpr const char* kOpenFilter = "Target List Files (*.tgl)|*.tgl|All files (*.*)|*.*||";
constexpr size_t kNameColumns = 32;  // the name field of a line
constexpr size_t kNameKept = 31;     // characters of it that are read back
constexpr int kUntitledCandidates = 1000;

// The file's lines without their line ends (LF or CR LF).
std::vector<std::string_view> SplitLines(const std::vector<uint8_t>& bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::vector<std::string_view> lines;
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// One "%d" of scanf: blanks, an optional sign, at least one digit; false when there is none or
// the value does not fit an int.
bool ScanInt(std::string_view text, size_t& pos, int& value) {
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos] == '-';
        ++pos;
    }
    if (pos >= text.size() || !std::isdigit(static_cast<unsigned char>(text[pos]))) return false;
    long long v = 0;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        v = v * 10 + (text[pos] - '0');
        if (v > static_cast<long long>(INT_MAX) + 1) return false;
        ++pos;
    }
    if (negative) v = -v;
    if (v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

// A write refused because the user may not write the file or its folder: trying again cannot help.
bool RefusedByPermission(int code) {
    return code == EACCES || code == EPERM;
}

// What entries are matched by, as Add keeps them apart: the type, and the name without regard to
// case (its bytes folded as CompareNamesNoCase folds them).
std::string MatchKey(const TargetListEntry& entry) {
    std::string key(sizeof entry.type, '\0');
    std::memcpy(key.data(), &entry.type, sizeof entry.type);
    key.reserve(key.size() + entry.name.size());
    for (const char c : entry.name)
        key.push_back(static_cast<char>(FoldNameByte(static_cast<unsigned char>(c))));
    return key;
}

// Numbers (places of entries) by key: a table of keys looked up by their hash, made once large
// enough for every key it is to hold. The keys are views of strings that outlive it, never empty.
class KeyTable {
public:
    explicit KeyTable(size_t most) {
        size_t size = 16;
        while (size < 2 * most)
            size *= 2;
        m_Slots.resize(size);
    }
    // The number of the key, or null.
    size_t* Find(std::string_view key) {
        Slot& slot = SlotOf(key);
        return slot.key.empty() ? nullptr : &slot.value;
    }
    // The number of the key; a key not there yet takes value.
    size_t& Insert(std::string_view key, size_t value) {
        Slot& slot = SlotOf(key);
        if (slot.key.empty()) slot = {key, value};
        return slot.value;
    }

private:
    struct Slot {
        std::string_view key;
        size_t value = 0;
    };
    Slot& SlotOf(std::string_view key) {
        const size_t mask = m_Slots.size() - 1;
        size_t at = std::hash<std::string_view>()(key) & mask;
        while (!m_Slots[at].key.empty() && m_Slots[at].key != key)
            at = (at + 1) & mask;
        return m_Slots[at];
    }
    std::vector<Slot> m_Slots;
};

// The name of a list file without its folder and extension ("Spring" for ".../Spring.tgl"), as a
// title (Windows-1252, as titles are kept).
std::string TitleOfFileName(const std::string& path) {
    const fs::path name = fs::path(path).filename();
    const std::string stem = name.stem().string();
    return Utf8ToCp1252(stem.empty() ? name.string() : stem);
}

}  // namespace

CTargetList::CTargetList() = default;
CTargetList::~CTargetList() = default;

std::string CTargetList::TargetFolder() {
    std::string folder;
    GetDataFileName("Target/", folder);
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string CTargetList::FullPath(const std::string& path) {
    if (path.empty()) return path;
    const std::string native = ToNativePath(path);
    if (native.front() == '/') return native;
    return TargetFolder() + native;
}

std::string CTargetList::CachePath(const std::string& path) {
    const std::string full = FullPath(path);
    if (full.empty()) return full;
    // Only a dot in the file name itself starts an extension; a dot in a folder name
    // (".local") must not turn the cache into a file elsewhere.
    const size_t slash = full.rfind('/');
    const size_t dot = full.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return full + ".tgc";
    return full.substr(0, dot + 1) + "tgc";
}

bool CTargetList::ParseLine(std::string_view line, TargetListEntry& entry) {
    if (line.size() <= kNameColumns) return false;
    int numbers[5];
    size_t pos = kNameColumns;
    // Each number is a 16-bit field of the file; one that does not fit is damaged (it would be
    // saved as another number).
    for (int& number : numbers)
        if (!ScanInt(line, pos, number) || number < INT16_MIN || number > INT16_MAX) return false;
    std::string_view name = line.substr(0, kNameKept);
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    entry.name = std::string(name);
    entry.type = numbers[0];
    entry.observed = numbers[1] != 0;
    entry.year = numbers[2];
    entry.month = numbers[3];
    entry.day = numbers[4];
    return true;
}

std::string CTargetList::FormatLine(const TargetListEntry& entry) {
    std::string line = entry.name.substr(0, std::min(entry.name.size(), kNameColumns));
    line.resize(kNameColumns, ' ');
    const bool observed = entry.observed;
    line += StrFormat("%4hd %1hd %4hd %02hd %02hd", static_cast<short>(entry.type),
                      static_cast<short>(observed), static_cast<short>(observed ? entry.year : 0),
                      static_cast<short>(observed ? entry.month : 0),
                      static_cast<short>(observed ? entry.day : 0));
    return line;
}

void CTargetList::LoadSettings() {
    m_Path = GetProfileString(kSection, "Path", "");
    m_bHasPath = !m_Path.empty();
    m_Load = FileLoad();
    m_NotRead = NotRead();
    Reset();
}

void CTargetList::Reset() {
    m_Entries.clear();
    m_Title = kUntitled;
    m_bHasList = false;
    m_Cursor = 0;
}

void CTargetList::ParseFile(const std::vector<uint8_t>& bytes, std::string& title,
                            std::vector<TargetListEntry>& entries) {
    const std::vector<std::string_view> lines = SplitLines(bytes);
    if (!lines.empty()) title = std::string(lines.front());
    for (size_t i = 1; i < lines.size(); ++i) {
        TargetListEntry entry;
        if (ParseLine(lines[i], entry)) entries.push_back(std::move(entry));
    }
}

bool CTargetList::Load() {
    Reset();
    m_Load = FileLoad();
    if (m_Path.empty()) return false;
    std::vector<uint8_t> bytes;
    const std::string full = FullPath(m_Path);
    // Set before the read: a file deleted and made again just after it is not taken for a later
    // state of this one.
    CFileRemovalWatch watch;
    watch.Start(full);
    const FileLoad load = ReadUserFile(full, bytes);
    if (load.Read()) {
        TakeFile(full, std::move(bytes), std::move(watch));
        return true;
    }
    m_Load = load;
    // No file: a new list may take the path's place.
    if (load.state == FileLoadState::Missing) return false;
    // Something is there that could not be read. The list stays that file's, empty because of
    // that, so that nothing this run does takes the user's list away: no new list in its place,
    // no save over it, and the profile still names it for the next start.
    m_NotRead = NotRead{full, {}, false};
    m_Base = DatabaseFileBase();
    m_bHasList = true;
    m_bModified = false;
    // Its own title is the file's first line, which could not be read: the list goes by its file's
    // name, in the window, in the words of an object added and in a new file that takes its changes.
    m_Title = TitleOfFileName(full);
    ReportFileNotRead("target list", load);
    return false;
}

void CTargetList::TakeFile(const std::string& full, std::vector<uint8_t> bytes, CFileRemovalWatch watch) {
    ParseFile(bytes, m_Title, m_Entries);
    m_Base.Set(full, std::move(bytes), std::move(watch));
    m_Load = FileLoad::Found(full);
    m_NotRead = NotRead();
    m_bHasList = true;
    m_bModified = false;
}

bool CTargetList::FileNotRead() const {
    return m_bHasList && !m_Load.MayBeWrittenOver() && m_Load.path == FullPath(m_Path);
}

std::vector<uint8_t> CTargetList::FileBytes() const {
    std::string text = m_Title + "\r\n";
    for (const TargetListEntry& entry : m_Entries)
        text += FormatLine(entry) + "\r\n";
    return std::vector<uint8_t>(text.begin(), text.end());
}

bool CTargetList::Save(bool reportErrors) {
    return SaveList(reportErrors) == ListSave::Written;
}

CTargetList::ListSave CTargetList::SaveList(bool reportErrors) {
    if (!m_bHasPath) return ListSave::Failed;
    const std::string full = FullPath(m_Path);
    // The entries are not the file's: whatever it holds would be lost under them.
    if (FileNotRead()) return SaveBesideFileNotRead(m_Load, reportErrors);
    bool merged = false;
    SaveFailure failure;
    SharedFileMergeWords words;
    const SharedFileSave saved = SaveSharedFile(
        full, m_Base, merged,
        [this](const std::vector<uint8_t>& onDisk, const std::vector<uint8_t>& base, FileSince since,
               SharedFileMergeWords& said) {
            std::string title = kUntitled;
            std::vector<TargetListEntry> entries;
            ParseFile(onDisk, title, entries);
            MergeInto(std::move(title), std::move(entries), base, since != FileSince::Stayed, said);
            return true;
        },
        [this] { return FileBytes(); }, &failure, &words);
    // The other copy's entries are now this list's: the charts show them too.
    if (merged) Notify();
    // Not written over: another copy's entries may be in it. The next save that can read the file
    // takes them in.
    if (saved == SharedFileSave::ReadFailed)
        return SaveBesideFileNotRead(FileLoad::Failed(full, failure.code), reportErrors);
    // A file that refused the list before, which went to a new file beside it: it goes there again.
    if (saved == SharedFileSave::WriteFailed && m_NotRead.path == full && !m_NotRead.keptIn.empty())
        return WriteWholeTo(m_NotRead.keptIn, reportErrors) ? ListSave::Written : ListSave::Failed;
    // The entries kept are in the list now, written or not: said once, whichever way the save went.
    const auto sayWhatWasMerged = [&] {
        ReportMergeWords("target list", full, words, saved == SharedFileSave::Written);
    };
    if (saved != SharedFileSave::Written) {
        sayWhatWasMerged();
        if (reportErrors && saved == SharedFileSave::WriteFailed && m_HeldFailure)
            *m_HeldFailure = {
                SaveRefusedText(full, {FileSaveError::Step::Create, failure.code, failure.folder}),
                RefusedByPermission(failure.code)};
        else if (reportErrors)
            ReportSaveFailure("target list", full, failure);
        return ListSave::Failed;
    }
    if (reportErrors) ReportUnconfirmedSave("target list", full, failure);
    sayWhatWasMerged();
    // Read and written again: a new file that took the list meanwhile stays as it is.
    if (m_NotRead.path == full) m_NotRead = NotRead();
    DeleteCache();
    m_bModified = false;
    return ListSave::Written;
}

bool CTargetList::WriteWholeTo(const std::string& path, bool reportErrors) {
    FileSaveError error;
    if (!SaveFileAtomically(path, FileBytes(), &error)) {
        if (reportErrors && m_HeldFailure)
            *m_HeldFailure = {SaveRefusedText(path, error), RefusedByPermission(error.code)};
        else if (reportErrors)
            ShowMessage(
                SaveFailureText(StrFormat("Unable to create file\n\"%s\"", path.c_str()), path, error),
                MsgIcon::Error);
        return false;
    }
    if (reportErrors) ReportUnconfirmedSave("target list", path, error);
    m_bModified = false;
    return true;
}

CTargetList::ListSave CTargetList::SaveBesideFileNotRead(const FileLoad& load, bool reportErrors) {
    if (m_NotRead.path != load.path) m_NotRead = NotRead{load.path, {}, false};
    // Not read at the load: the list holds only what was added since, and is never the file's. A
    // file that only a save could not read is tried again at every save, and the end of the run
    // keeps the changes that wait for it.
    const bool notReadAtLoad = FileNotRead();
    // The new file the user took for the list: this run's own, written whole.
    if (!m_NotRead.keptIn.empty())
        return WriteWholeTo(m_NotRead.keptIn, reportErrors) ? ListSave::Written : ListSave::Failed;
    if (m_NotRead.declined) {
        if (notReadAtLoad) return ListSave::Declined;
        if (reportErrors) ReportUnreadableFile("target list", load.path, load.code);
        return ListSave::Failed;
    }
    // The question needs someone to see it; a silent save writes nothing.
    if (!reportErrors) return ListSave::Failed;
    const std::vector<uint8_t> bytes = FileBytes();
    const ListWriter write = [&bytes](const std::string& path, FileSaveError* error) {
        return SaveFileAtomically(path, bytes, error);
    };
    std::string kept;
    switch (SaveInsteadOfFileNotRead("target list", load, write, &kept)) {
        case NotReadSave::KeptInNewFile:
            m_NotRead.keptIn = kept;
            m_bModified = false;
            return ListSave::Written;
        case NotReadSave::Declined:
            m_NotRead.declined = true;
            return notReadAtLoad ? ListSave::Declined : ListSave::Failed;
        case NotReadSave::Failed:
            break;
    }
    return ListSave::Failed;
}

void CTargetList::MergeInto(std::string title, std::vector<TargetListEntry> entries,
                            const std::vector<uint8_t>& base, bool mayBeMadeAgain,
                            SharedFileMergeWords& words) {
    std::string baseTitle = kUntitled;
    std::vector<TargetListEntry> baseEntries;
    if (!base.empty()) ParseFile(base, baseTitle, baseEntries);

    const auto same = [](const TargetListEntry& a, const TargetListEntry& b) {
        return a.name == b.name && a.type == b.type && a.observed == b.observed &&
               (!a.observed || (a.day == b.day && a.month == b.month && a.year == b.year));
    };
    const auto keysOf = [](const std::vector<TargetListEntry>& list) {
        std::vector<std::string> keys;
        keys.reserve(list.size());
        for (const TargetListEntry& entry : list)
            keys.push_back(MatchKey(entry));
        return keys;
    };
    // The first entry of each key in a list.
    const auto firstOf = [](const std::vector<std::string>& keys) {
        KeyTable first(keys.size());
        for (size_t i = 0; i < keys.size(); ++i)
            first.Insert(keys[i], i);
        return first;
    };

    // A list that may have been made again from another copy's (deleted and written anew, or
    // nobody could watch it) never saw this copy's: an entry it lacks is this copy's to keep, not
    // one the other copy removed. An entry it holds is the same object's, merged as ever (the copy
    // that marked it since wins).
    const std::vector<std::string> theirKeys = keysOf(entries);
    const std::vector<std::string> ourKeys = keysOf(m_Entries);
    KeyTable firstHere = firstOf(ourKeys);
    if (mayBeMadeAgain) {
        KeyTable held = firstOf(theirKeys);
        std::erase_if(baseEntries, [&](const TargetListEntry& before) {
            if (held.Find(MatchKey(before))) return false;
            const size_t* here = firstHere.Find(MatchKey(before));
            if (here && same(m_Entries[*here], before)) words.keptAbsent.push_back(before.name);
            return true;
        });
    }
    const std::vector<std::string> baseKeys = keysOf(baseEntries);
    KeyTable firstBefore = firstOf(baseKeys);
    // The entries of the other copy's list that are still there, key by key in list order (the
    // first of each key, and after each the next of its key): each key's first is the one a change
    // of this copy's applies to.
    constexpr size_t kNone = static_cast<size_t>(-1);
    KeyTable there(theirKeys.size() + ourKeys.size());
    std::vector<size_t> next(entries.size(), kNone);
    for (size_t i = entries.size(); i-- > 0;) {
        size_t& first = there.Insert(theirKeys[i], i);
        if (first != i) {
            next[i] = first;
            first = i;
        }
    }
    std::vector<bool> removed(entries.size());

    // Removed here: gone from the file's list too, unless the other copy changed the entry since
    // this copy read it (marked it observed, say), which shows it is still wanted.
    for (size_t i = 0; i < baseEntries.size(); ++i) {
        if (firstHere.Find(baseKeys[i])) continue;
        size_t* const found = there.Find(baseKeys[i]);
        if (!found || *found == kNone) continue;
        const size_t at = *found;
        if (!same(entries[at], baseEntries[i])) continue;
        removed[at] = true;
        *found = next[at];
    }
    // Added or marked here: this copy's entry, in place of the other copy's when it has one.
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        const TargetListEntry& entry = m_Entries[i];
        const size_t* const before = firstBefore.Find(ourKeys[i]);
        if (before && same(baseEntries[*before], entry)) continue;
        size_t& at = there.Insert(ourKeys[i], kNone);
        if (at != kNone) {
            entries[at] = entry;
        } else {
            at = entries.size();
            entries.push_back(entry);
            removed.push_back(false);
        }
    }
    size_t kept = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (removed[i]) continue;
        if (kept != i) entries[kept] = std::move(entries[i]);
        ++kept;
    }
    entries.resize(kept);
    if (m_Title != baseTitle) title = m_Title;

    m_Title = std::move(title);
    m_Entries = std::move(entries);
    m_Cursor = 0;
}

bool CTargetList::SaveAs() {
    const TargetListFileRequest request{TargetFolder(), m_Path.empty() ? m_Path : FullPath(m_Path),
                                        kSaveFilter, "tgl"};
    std::string chosen;
    if (!m_Host || !m_Host->ChooseSaveFile(request, chosen) || chosen.empty()) return false;
    m_Path = chosen;
    m_bHasPath = true;
    return Save(true);
}

bool CTargetList::SaveWithPrompt() {
    if (!m_bHasList) return true;
    // A list the user chose not to keep in a new file beside one that could not be read is let go.
    if (m_bHasPath) return SaveList(true) != ListSave::Failed;
    if (MessagesUnattended()) return SaveUnattended();
    const MsgAnswer answer = ShowMessage(
        "The current target list does not have a filename.\nUnless you save the list to file, it will be "
        "lost.\nDo you want to save the list?\n",
        MsgIcon::Question, MsgButtons::YesNo);
    // The end of the session came while the question, or the save dialog after it, was open: the
    // list is kept as if the end had come a moment before.
    if (MessagesUnattended()) return SaveUnattended();
    if (answer != MsgAnswer::Yes) return true;
    const bool saved = SaveAs();
    if (!saved && MessagesUnattended()) return SaveUnattended();
    return saved;
}

bool CTargetList::SaveUnattended() {
    // Nobody can be asked for a name: the list goes to a new file of the "Target" folder, made for
    // it alone under the first free "Untitled" name (or, when every one is taken, "Untitled (1).tgl"
    // and on), so that another copy ending at the same moment never takes the same file; the next
    // start says where it went.
    const std::string free = FreeUntitledName();
    const std::string reserved =
        ReserveNewFile(TargetFolder(), free.empty() ? std::string("Untitled.tgl") : free, !free.empty());
    if (reserved.empty()) return false;
    m_Path = fs::path(reserved).filename().string();
    m_bHasPath = true;
    m_Base.Set(FullPath(m_Path), {});  // made empty just now, for this list alone
    if (!Save(true)) {
        // The end of the run keeps it in a folder of the user's own (KeepAfterFailedSave).
        ReleaseReservedFile(reserved);
        return false;
    }
    // It holds the list now: no longer a reservation for the next start to clear away.
    ForgetReservedFile(reserved);
    RememberWorkKeptElsewhere({"target list", "", FullPath(m_Path), ""});
    return true;
}

bool CTargetList::IsUnusedNewList() const {
    return m_Entries.empty() && m_Title == kUntitled && (!m_bHasPath || !SomethingMayBeAt(FullPath(m_Path)));
}

bool CTargetList::Open(QWidget* owner) {
    if (m_bModified && !IsUnusedNewList() && !SaveWithPrompt()) return false;
    const TargetListFileRequest request{TargetFolder(), std::string(), kOpenFilter, "tgl"};
    std::string chosen;
    if (!m_Host || !m_Host->ChooseOpenFile(request, owner, chosen) || chosen.empty()) return false;
    // Read before the list shown is let go: a file that cannot be read leaves it as it was.
    const std::string full = FullPath(chosen);
    std::vector<uint8_t> bytes;
    CFileRemovalWatch watch;
    watch.Start(full);
    const FileLoad load = ReadUserFile(full, bytes);
    if (!load.Read()) {
        ShowMessage(FileNotReadText("target list", load) + "\n\nThe current target list is left as it was.",
                    MsgIcon::Warning);
        return false;
    }
    m_Path = chosen;
    m_bHasPath = true;
    Reset();
    TakeFile(full, std::move(bytes), std::move(watch));
    Notify();
    return true;
}

bool CTargetList::New() {
    if (m_bHasList && m_bModified && !IsUnusedNewList() && !SaveWithPrompt()) return false;
    Reset();
    m_bHasList = true;
    m_bModified = true;
    m_Title = kUntitled;
    // A new list never takes over the file of an earlier untitled list.
    m_Path = FreeUntitledName();
    m_bHasPath = !m_Path.empty();
    // There is no file yet; should another copy of the program make one under this name first,
    // the two lists are merged when this one is saved.
    m_Base.SetAbsent(FullPath(m_Path));
    m_Load = FileLoad::Absent(FullPath(m_Path));
    m_NotRead = NotRead();
    Notify();
    return true;
}

std::string CTargetList::FreeUntitledName() {
    for (int n = 0; n < kUntitledCandidates; ++n) {
        const std::string candidate = n == 0 ? std::string("Untitled.tgl") : StrFormat("Untitled%d.tgl", n);
        if (!SomethingMayBeAt(FullPath(candidate))) return candidate;
    }
    return std::string();
}

bool CTargetList::OnAppClose() {
    bool kept = true;
    if (m_bHasList && m_bModified) {
        // A write that fails is said once, in the question that follows it.
        HeldFailure failure;
        HeldFailure* const outer = std::exchange(m_HeldFailure, &failure);
        kept = SaveWithPrompt();
        // A list whose file could not be written is not dropped: the user may try again or
        // choose another file, and without anyone to ask it goes to a new file.
        if (!kept && m_bHasPath && m_bModified) {
            EndOfRunSave file = EndOfRun();
            // A file the user may not write refuses a retry as well: a new file beside it is
            // offered in its place. (A full disk may take the retry once room is made.)
            if (failure.refused && !FileNotRead())
                file.keepBeside = [this](const std::string& path) {
                    if (!WriteWholeTo(path, true)) return false;
                    // Its later saves of the run go there when its own file refuses them still.
                    m_NotRead = NotRead{FullPath(m_Path), path, false};
                    return true;
                };
            file.takeFailure = [&failure] { return std::exchange(failure.words, std::string()); };
            kept = KeepAfterFailedSave(file);
        } else if (!failure.words.empty()) {
            ShowMessage(failure.words, MsgIcon::Error);
        }
        m_HeldFailure = outer;
    }
    // A list whose file could not be read is still that file's, wherever its changes went (see
    // EndOfRun): the next start reads the user's list again.
    if (m_bHasPath) WriteProfileString(kSection, "Path", m_Path);
    return kept;
}

bool CTargetList::SaveTo(const std::string& path) {
    const std::string previous = m_Path;
    const bool hadPath = m_bHasPath;
    m_Path = path;
    m_bHasPath = true;
    if (Save(true)) return true;
    m_Path = previous;
    m_bHasPath = hadPath;
    return false;
}

EndOfRunSave CTargetList::EndOfRun() {
    EndOfRunSave file;
    file.kind = "target list";
    file.path = [this] { return FullPath(m_Path); };
    // Declined by the user, it is where the user wants it.
    file.save = [this] { return SaveList(true) != ListSave::Failed; };
    file.saveTo = [this](const std::string& path) {
        if (!FileNotRead()) return SaveTo(path);
        // The changes of a list whose file could not be read go to the other file, but the list
        // stays its own file's: that file holds what the user had.
        return WriteWholeTo(path, true);
    };
    if (m_Host)
        file.chooseFile = [this] {
            const TargetListFileRequest request{TargetFolder(), FullPath(m_Path), kSaveFilter, "tgl"};
            std::string chosen;
            return m_Host && m_Host->ChooseSaveFile(request, chosen) ? chosen : std::string();
        };
    file.spareFolders = SpareFoldersOf(TargetFolder());
    return file;
}

void CTargetList::SetTitle(const std::string& title) {
    if (title == m_Title) return;
    m_Title = title;
    m_bModified = true;
}

bool CTargetList::GetFirst(std::string& name, int& type, bool& observed, int& day, int& month, int& year) {
    if (!m_bHasList) Load();
    if (!m_bHasList) New();
    if (m_Entries.empty()) return false;
    m_Cursor = 0;
    const TargetListEntry& entry = m_Entries.front();
    name = entry.name;
    type = entry.type;
    observed = entry.observed;
    day = entry.day;
    month = entry.month;
    year = entry.year;
    return true;
}

bool CTargetList::GetNext(std::string& name, int& type, bool& observed, int& day, int& month, int& year) {
    if (!m_bHasList || m_Cursor + 1 >= static_cast<int>(m_Entries.size())) return false;
    const TargetListEntry& entry = m_Entries[static_cast<size_t>(++m_Cursor)];
    name = entry.name;
    type = entry.type;
    observed = entry.observed;
    day = entry.day;
    month = entry.month;
    year = entry.year;
    return true;
}

int CTargetList::FindNoCase(const std::string& name, int type) const {
    for (size_t i = 0; i < m_Entries.size(); ++i)
        if (m_Entries[i].type == type && NamesEqualNoCase(m_Entries[i].name, name))
            return static_cast<int>(i);
    return -1;
}

int CTargetList::FindExact(const std::string& name, int type) const {
    for (size_t i = 0; i < m_Entries.size(); ++i)
        if (m_Entries[i].type == type && m_Entries[i].name == name) return static_cast<int>(i);
    return -1;
}

void CTargetList::ReadAtStart() {
    if (!m_bHasList && m_bHasPath) Load();
}

void CTargetList::EnsureList() {
    if (!m_bHasList && m_bHasPath) Load();
    if (!m_bHasList) New();
}

bool CTargetList::Add(const std::string& name, int type, bool verbose, bool notify) {
    EnsureList();
    if (FindNoCase(name, type) >= 0) {
        if (verbose) ShowAlreadyListed(name);
        return false;
    }
    TargetListEntry entry;
    entry.name = name;
    entry.type = type;
    m_Entries.push_back(std::move(entry));
    if (notify) MarkModified();
    if (verbose)
        ShowMessage(StrFormat("The object \"%s\" has been added to the\ntarget list \"%s\".",
                              Cp1252ToUtf8(name).c_str(), Cp1252ToUtf8(m_Title).c_str()),
                    MsgIcon::Information);
    return true;
}

void CTargetList::ShowAlreadyListed(const std::string& name) const {
    ShowMessage(StrFormat("The object \"%s\" is already in the\ntarget list \"%s\".",
                          Cp1252ToUtf8(name).c_str(), Cp1252ToUtf8(m_Title).c_str()),
                MsgIcon::Warning);
}

bool CTargetList::Remove(const std::string& name, int type, bool notify) {
    if (!m_bHasList && m_bHasPath) Load();
    const int index = FindNoCase(name, type);
    if (index < 0) return false;
    m_Entries.erase(m_Entries.begin() + index);
    if (notify) MarkModified();
    return true;
}

bool CTargetList::MarkObserved(const std::string& name, int type, int day, int month, int year, bool notify) {
    if (!m_bHasList) return false;
    const int index = FindExact(name, type);
    if (index < 0) return false;
    TargetListEntry& entry = m_Entries[static_cast<size_t>(index)];
    entry.observed = true;
    entry.day = day;
    entry.month = month;
    entry.year = year;
    if (notify) MarkModified();
    return true;
}

bool CTargetList::MarkNotObserved(const std::string& name, int type, bool notify) {
    if (!m_bHasList) return false;
    const int index = FindExact(name, type);
    if (index < 0) return false;
    TargetListEntry& entry = m_Entries[static_cast<size_t>(index)];
    entry.observed = false;
    entry.day = 0;
    entry.month = 0;
    entry.year = 0;
    if (notify) MarkModified();
    return true;
}

void CTargetList::MarkModified() {
    m_bModified = true;
    DeleteCache();
    Notify();
}

void CTargetList::DeleteCache() {
    const std::string cache = CachePath(m_Path);
    if (cache.empty()) return;
    std::error_code ec;
    if (fs::is_regular_file(fs::path(cache), ec)) fs::remove(fs::path(cache), ec);
}

void CTargetList::Notify() {
    if (m_Host) m_Host->TargetListChanged();
}

bool CTargetList::Merge(const std::string& path, int mode) {
    std::vector<uint8_t> bytes;
    const std::string full = FullPath(path);
    std::error_code ec;
    if (full.empty() || !fs::is_regular_file(fs::path(full), ec) || !ReadWholeFile(full, bytes)) {
        ShowMessage(StrFormat("Unable to open file\n\"%s\"", path.c_str()), MsgIcon::Error);
        return false;
    }
    EnsureList();
    const std::vector<std::string_view> lines = SplitLines(bytes);
    for (size_t i = 1; i < lines.size(); ++i) {  // line 1 is the other list's title
        TargetListEntry line;
        if (!ParseLine(lines[i], line)) continue;
        const int index = FindNoCase(line.name, line.type);
        if (index < 0) {
            if (Add(line.name, line.type, false, false) && line.observed)
                MarkObserved(line.name, line.type, line.day, line.month, line.year, false);
            continue;
        }
        TargetListEntry& entry = m_Entries[static_cast<size_t>(index)];
        if (!line.observed) continue;  // an unobserved line never clears a date
        bool take = !entry.observed;
        if (entry.observed) {
            const long long existing = entry.year * 10000LL + entry.month * 100LL + entry.day;
            const long long merged = line.year * 10000LL + line.month * 100LL + line.day;
            take = mode == 0 ? merged < existing : merged > existing;
        }
        if (take) {
            entry.observed = true;
            entry.day = line.day;
            entry.month = line.month;
            entry.year = line.year;
        }
    }
    MarkModified();
    return true;
}
