#include "KeptWork.h"

#include "AtomicSave.h"
#include "FileLoad.h"
#include "Format.h"
#include "Profile.h"
#include "TempFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kKeptSection = "KeptElsewhere";
// Begins the what of a list's new file that holds only what was saved while the file named after
// it could not be read.
constexpr const char* kSavedWhileNotRead = "saved while this could not be read: ";
// Begins the what of a list's new file that holds the whole list in use after the file named after
// it could not be read.
constexpr const char* kKeptWholeAfterNotRead = "the whole list in use after this could not be read: ";

// The file named after prefix in kept's what; empty when its what does not begin so.
std::string FileAfter(const char* prefix, const KeptElsewhere& kept) {
    const std::string begin = prefix;
    if (kept.what.size() <= begin.size() || kept.what.compare(0, begin.size(), begin) != 0)
        return std::string();
    return kept.what.substr(begin.size());
}
// Bounds the entries read back, whatever the count in the profile says.
constexpr int kMostKept = 100;

std::string WithoutTrailingSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

long long NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A new file this process has reserved and not yet written or given back. It stays open and locked
// (flock) while it is reserved: a copy of the program that starts meanwhile finds the lock and
// leaves the file alone, and the kernel lets go of it when this process ends, however it ends. A
// note of it waits for the next start, in case this process is killed first.
struct Reservation {
    int fd = -1;
    bool known = false;  // device and inode were seen
    dev_t device = 0;
    ino_t inode = 0;
    std::string note;  // the note's file; empty when none could be made
};

std::mutex g_ReservationsMutex;

std::map<std::string, Reservation>& Reservations() {
    static std::map<std::string, Reservation> reservations;
    return reservations;
}

bool IsFile(const struct stat& st, dev_t device, ino_t inode) {
    return st.st_dev == device && st.st_ino == inode;
}

// Where the reserved files are noted until they are written or given back: a folder of the
// program's own data folder (as the utility library names it).
std::string NotesFolder() {
    std::string base;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
        base = data;
    else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        base = std::string(home) + "/.local/share";
    else
        return std::string();
    return WithoutTrailingSlash(base) + "/" + kProfileOrganisation + "/" + kProfileApplication + "/Reserved";
}

// The notes folder, closed to everyone but the user: each note names a file of the user's, and the
// folder it lies in. Made (rwx------) when make is set and it is missing; one that an earlier run
// made open to others (rwxr-xr-x) is closed. Empty when there is none, or it is no folder of the
// user's own that can be closed (a link, another user's, a file system that keeps no modes): then
// no note goes there and none is taken from there.
std::string PrivateNotesFolder(bool make) {
    const std::string folder = NotesFolder();
    if (folder.empty()) return std::string();
    if (make) {
        std::error_code ec;
        fs::create_directories(fs::path(folder).parent_path(), ec);
        ::mkdir(folder.c_str(), 0700);
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::string();
    struct stat st {};
    bool own = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
    // Made under the umask, or by an earlier run: set whole, as the umask cannot narrow a chmod.
    if (own && (st.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0) own = false;
    ::close(fd);
    return own ? folder : std::string();
}

// Removes the notes folder when no note is left in it: a copy of the program whose reservation is
// noted there keeps it (a folder that holds anything is not removed).
void RemoveNotesFolderIfEmpty(const std::string& folder) {
    if (!folder.empty()) ::rmdir(folder.c_str());
}

// Notes the reserved file at path, as it was made (st), for the next start: a file of its own, for
// the user alone, named by when and by which process it was made, that is there whole or not at
// all, and reaches the disk before this returns. Its path; empty when no note could be made.
std::string NoteReservation(const std::string& path, const struct stat& st) {
    static int notedThisRun = 0;
    const std::string name =
        StrFormat("%014lld-%07d-%03d", NowMs(), static_cast<int>(::getpid()), ++notedThisRun);
    const std::string text = StrFormat("%llu %llu\n", static_cast<unsigned long long>(st.st_dev),
                                       static_cast<unsigned long long>(st.st_ino)) +
                             path;
    // Another copy whose last note went removes the empty folder: it may go between being made here
    // and the note being begun in it, and is made again. Once the note is begun, the folder holds it.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::string folder = PrivateNotesFolder(true);
        if (folder.empty()) return std::string();
        const std::string note = folder + "/" + name;
        // Written whole, for the user alone, under a name that starts with a dot, which a start
        // passes over while its writer runs, then renamed.
        const std::string writing = folder + "/." + name;
        FileSaveError failure;
        if (!SaveNewFile(writing, text.data(), text.size(), 0600, &failure)) {
            if (failure.step == FileSaveError::Step::Create && failure.code == ENOENT) continue;
            // A full disk: the folder made for the note goes again.
            RemoveNotesFolderIfEmpty(folder);
            return std::string();
        }
        if (::rename(writing.c_str(), note.c_str()) != 0) {
            ::unlink(writing.c_str());
            RemoveNotesFolderIfEmpty(folder);
            return std::string();
        }
        // The new name reaches the disk too.
        SyncFolder(folder);
        return note;
    }
    return std::string();
}

// Ends the reservation of it->first: the file is no longer held, nor noted.
void Forget(std::map<std::string, Reservation>::iterator it) {
    if (it->second.fd >= 0) ::close(it->second.fd);
    if (!it->second.note.empty()) {
        ::unlink(it->second.note.c_str());
        RemoveNotesFolderIfEmpty(fs::path(it->second.note).parent_path().string());
    }
    Reservations().erase(it);
}

// Forgets the reservations whose file is no longer the empty file reserved at its name (a save has
// put the work in its place, or it was removed): they are nobody's reservation any more.
void ForgetWhatIsNoLongerReserved() {
    auto& reservations = Reservations();
    for (auto it = reservations.begin(); it != reservations.end();) {
        struct stat st {};
        const bool same = it->second.known && ::lstat(it->first.c_str(), &st) == 0 &&
                          IsFile(st, it->second.device, it->second.inode) && st.st_size == 0;
        if (same) {
            ++it;
            continue;
        }
        const auto next = std::next(it);
        Forget(it);
        it = next;
    }
}

// Holds the file just reserved at path and notes it for the next start.
void HoldReservation(const std::string& path) {
    auto& reservations = Reservations();
    if (const auto old = reservations.find(path); old != reservations.end()) Forget(old);
    Reservation reservation;
    reservation.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    struct stat st {};
    if (reservation.fd >= 0 && ::fstat(reservation.fd, &st) == 0) {
        // On a file system without locks the note and the look at the file still tell the next
        // start what to remove; only a copy that starts while this one asks could not tell.
        ::flock(reservation.fd, LOCK_EX | LOCK_NB);
        reservation.known = true;
        reservation.device = st.st_dev;
        reservation.inode = st.st_ino;
        reservation.note = NoteReservation(path, st);
    }
    reservations[path] = std::move(reservation);
}

// What a note says: the reserved file's device and inode as it was made, and its path.
struct NotedFile {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    std::string path;
};

// The note's text, "<device> <inode>\n<path>"; false for a text that is no note of a reservation.
bool ParseNote(const std::string& text, NotedFile& noted) {
    int used = 0;
    const size_t end = text.find('\n');
    if (end == std::string::npos ||
        std::sscanf(text.c_str(), "%llu %llu%n", &noted.device, &noted.inode, &used) != 2 ||
        static_cast<size_t>(used) != end || end + 1 >= text.size())
        return false;
    noted.path = text.substr(end + 1);
    return true;
}

// The notes in folder, by their paths; without the ones still being written (a name that starts
// with a dot), which unfinished receives when given.
std::vector<std::string> NotesIn(const std::string& folder, std::vector<std::string>* unfinished = nullptr) {
    std::vector<std::string> notes;
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty()) continue;
        if (name[0] != '.')
            notes.push_back(it->path().string());
        else if (unfinished)
            unfinished->push_back(it->path().string());
    }
    return notes;
}

enum class LeftBehind {
    Removed,   // the empty file the note names was removed
    NotThere,  // nothing, or something else, is at the name now: the note is done with
    InUse,     // another copy that runs holds it: its question is open
    Unknown,   // the file could not be looked at: the note waits for another start
};

// The file a note names, reserved at path as device and inode: removed when it is still that
// file, empty, for this user alone, and held by nobody.
LeftBehind RemoveIfLeftBehind(const std::string& path, dev_t device, ino_t inode) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // Nothing there (or a link in its place, which O_NOFOLLOW refuses): nothing to remove.
        const int code = errno;
        return code == ENOENT || code == ENOTDIR || code == ELOOP ? LeftBehind::NotThere
                                                                  : LeftBehind::Unknown;
    }
    LeftBehind result = LeftBehind::NotThere;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        result = errno == EWOULDBLOCK ? LeftBehind::InUse : LeftBehind::Unknown;
    } else {
        // Locked here: no copy holds it, and none can reserve its name while it is there. Removed
        // only while it is still the one at the name.
        struct stat held {};
        struct stat there {};
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_size == 0 &&
            held.st_uid == ::geteuid() && (held.st_mode & 07777 & ~0600) == 0 &&
            IsFile(held, device, inode) && ::lstat(path.c_str(), &there) == 0 &&
            IsFile(there, held.st_dev, held.st_ino))
            result = ::unlink(path.c_str()) == 0 ? LeftBehind::Removed : LeftBehind::Unknown;
    }
    ::close(fd);
    return result;
}

}  // namespace

std::string NewFileNameBeside(const std::string& path) {
    const fs::path original(path);
    const std::string stem = original.stem().string();
    const std::string extension = original.extension().string();
    for (int n = 1; n <= 1000; ++n) {
        const fs::path candidate =
            original.parent_path() / StrFormat("%s (%d)%s", stem.c_str(), n, extension.c_str());
        // Free when nothing at all is there: a link that names nothing holds its name too (a new
        // file cannot be made at it), and a look that fails leaves the making to say why.
        struct stat st {};
        if (::lstat(candidate.c_str(), &st) != 0) return candidate.string();
    }
    return std::string();
}

std::string ReserveNewFile(const std::string& folder, const std::string& name, bool plainName, int* error) {
    const std::string path = (fs::path(folder) / name).string();
    int why = EEXIST;
    const std::lock_guard<std::mutex> hold(g_ReservationsMutex);
    ForgetWhatIsNoLongerReserved();
    // A name found free may be taken by another copy before this one makes it: the next is tried.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const std::string candidate = plainName && attempt == 0 ? path : NewFileNameBeside(path);
        if (candidate.empty()) break;
        FileSaveError failure;
        if (SaveNewFile(candidate, "", 0, 0600, &failure)) {
            HoldReservation(candidate);
            return candidate;
        }
        why = failure.code;
        if (failure.step != FileSaveError::Step::Create || failure.code != EEXIST) break;
    }
    if (error) *error = why;
    return std::string();
}

std::string ReserveNewFileBeside(const std::string& path, int* error) {
    const fs::path original(path);
    return ReserveNewFile(original.parent_path().string(), original.filename().string(), false, error);
}

void ReleaseReservedFile(const std::string& path) {
    if (path.empty()) return;
    const std::lock_guard<std::mutex> hold(g_ReservationsMutex);
    auto& reservations = Reservations();
    const auto it = reservations.find(path);
    struct stat st {};
    // Removed while it is still held here, so that no other copy takes the name meanwhile; and
    // only while it is still the empty file reserved.
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0 &&
        (it == reservations.end() || !it->second.known || IsFile(st, it->second.device, it->second.inode)))
        ::unlink(path.c_str());
    if (it != reservations.end()) Forget(it);
}

void ForgetReservedFile(const std::string& path) {
    const std::lock_guard<std::mutex> hold(g_ReservationsMutex);
    if (const auto it = Reservations().find(path); it != Reservations().end()) Forget(it);
}

bool IsUnwrittenReservation(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != 0)
        return false;
    {
        const std::lock_guard<std::mutex> hold(g_ReservationsMutex);
        for (const auto& [reserved, reservation] : Reservations())
            if (reservation.known && IsFile(st, reservation.device, reservation.inode)) return true;
    }
    // Another copy's, or one that a run ended before it wrote it left: its note names the file as
    // it was made, at a name that still leads to it.
    if (const std::string folder = PrivateNotesFolder(false); !folder.empty()) {
        for (const std::string& note : NotesIn(folder)) {
            std::string text;
            NotedFile noted;
            if (!ReadUserFileText(note, text).Read() || !ParseNote(text, noted)) continue;
            struct stat there {};
            if (IsFile(st, static_cast<dev_t>(noted.device), static_cast<ino_t>(noted.inode)) &&
                ::lstat(noted.path.c_str(), &there) == 0 && IsFile(there, st.st_dev, st.st_ino))
                return true;
        }
    }
    // A copy whose note could not be made (a full disk) still holds its file locked while it asks.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    bool held = false;
    struct stat opened {};
    if (::fstat(fd, &opened) == 0 && IsFile(opened, st.st_dev, st.st_ino) && opened.st_size == 0)
        held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

void RemoveReservedFilesLeftBehind() {
    // An earlier run may have left the folder open to others: closed before any note is read.
    const std::string folder = PrivateNotesFolder(false);
    if (folder.empty()) return;
    // A name that starts with a dot is a note still being written.
    std::vector<std::string> unfinished;
    std::vector<std::string> notes = NotesIn(folder, &unfinished);
    std::sort(notes.begin(), notes.end());
    const std::lock_guard<std::mutex> hold(g_ReservationsMutex);
    for (const std::string& writing : unfinished) {
        // A note being written is renamed whole by its writer. One begun by a process that has
        // ended was left by a copy killed while it wrote it, and notes nothing.
        long long ms = 0;
        int pid = 0;
        if (std::sscanf(fs::path(writing).filename().c_str(), ".%lld-%d-", &ms, &pid) != 2 || pid <= 0 ||
            ::kill(pid, 0) == 0 || errno != ESRCH)
            continue;
        struct stat st {};
        if (::lstat(writing.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(writing.c_str());
    }
    for (const std::string& note : notes) {
        // This process's own reservations are live.
        if (std::any_of(Reservations().begin(), Reservations().end(),
                        [&note](const auto& r) { return r.second.note == note; }))
            continue;
        // A note that stays (its file is held by a copy that runs) is the user's alone too, as an
        // earlier run may have made it open to others.
        if (const int fd = ::open(note.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
            fd >= 0) {
            struct stat st {};
            if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                (st.st_mode & 07777) != 0600)
                ::fchmod(fd, 0600);
            ::close(fd);
        }
        std::string text;
        if (!ReadUserFileText(note, text).Read()) continue;
        NotedFile noted;
        if (!ParseNote(text, noted)) {
            ::unlink(note.c_str());  // no note of a reservation
            continue;
        }
        switch (RemoveIfLeftBehind(noted.path, static_cast<dev_t>(noted.device),
                                   static_cast<ino_t>(noted.inode))) {
            case LeftBehind::Removed:
            case LeftBehind::NotThere:
                ::unlink(note.c_str());
                break;
            case LeftBehind::InUse:
            case LeftBehind::Unknown:
                break;
        }
    }
    RemoveNotesFolderIfEmpty(folder);
}

std::vector<std::string> SpareFolders(const std::string& defaultFolder, const std::string& userDataFolder) {
    const std::string temporary = WithoutTrailingSlash(TempFolder());
    std::vector<std::string> folders;
    const auto add = [&](const std::string& folder) {
        const std::string f = WithoutTrailingSlash(folder);
        if (f.empty() || f == temporary || f == "/tmp") return;
        if (std::find(folders.begin(), folders.end(), f) == folders.end()) folders.push_back(f);
    };
    add(defaultFolder);
    add(userDataFolder);
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') add(home);
    return folders;
}

std::string KeepWorkInNewFile(const std::vector<KeepingFolder>& folders, const std::string& name,
                              bool plainName, const std::function<bool(const std::string& path)>& write) {
    // A folder named twice is tried again only when it may now be made (the work's own folder is
    // often the first spare folder too).
    std::vector<KeepingFolder> tried;
    for (const KeepingFolder& folder : folders) {
        if (folder.path.empty()) continue;
        const auto same = std::find_if(tried.begin(), tried.end(),
                                       [&folder](const KeepingFolder& t) { return t.path == folder.path; });
        if (same != tried.end() && (same->make || !folder.make)) continue;
        tried.push_back(folder);
        std::error_code ec;
        if (folder.make) fs::create_directories(folder.path, ec);
        const std::string candidate = ReserveNewFile(folder.path, name, plainName);
        if (candidate.empty()) continue;
        if (write(candidate)) {
            ForgetReservedFile(candidate);
            return candidate;
        }
        // Left as it was reserved, or the whole file the failed write left in its place: either
        // way it holds nothing of the work.
        fs::remove(candidate, ec);
        ForgetReservedFile(candidate);
    }
    return std::string();
}

std::string WhatSavedWhileNotRead(const std::string& notRead) {
    return kSavedWhileNotRead + notRead;
}

std::string NotReadWhileKept(const KeptElsewhere& kept) {
    return FileAfter(kSavedWhileNotRead, kept);
}

std::string WhatKeptWholeAfterNotRead(const std::string& notRead) {
    return kKeptWholeAfterNotRead + notRead;
}

std::string NotReadKeptWhole(const KeptElsewhere& kept) {
    return FileAfter(kKeptWholeAfterNotRead, kept);
}

std::string RememberWorkKeptElsewhere(const KeptElsewhere& kept) {
    // Each entry under keys of its own, named by when and by which process it was kept: two copies
    // of the program ending at once (both told to end at logout) share the settings file, whose
    // saves merge their keys, and neither entry may take the other's place. The names sort in the
    // order the work was kept.
    static int keptThisRun = 0;
    const std::string id =
        StrFormat("%014lld-%07d-%03d", NowMs(), static_cast<int>(::getpid()), ++keptThisRun);
    WriteProfileString(kKeptSection, "Kind" + id, kept.kind);
    WriteProfileString(kKeptSection, "From" + id, kept.original);
    if (!kept.Lost()) WriteProfileString(kKeptSection, "To" + id, kept.kept);
    if (kept.chosen) WriteProfileString(kKeptSection, "Chosen" + id, "1");
    if (!kept.what.empty()) WriteProfileString(kKeptSection, "What" + id, kept.what);
    return id;
}

std::vector<KeptElsewhere> WorkKeptElsewhere() {
    // Every entry has its kind; work that no file took has no "To".
    std::vector<std::string> ids;
    for (const std::string& key : AppProfile().Keys(kKeptSection))
        if (key.rfind("Kind", 0) == 0) ids.push_back(key.substr(4));
    std::sort(ids.begin(), ids.end());
    if (ids.size() > static_cast<size_t>(kMostKept)) ids.resize(kMostKept);
    std::vector<KeptElsewhere> kept;
    for (const std::string& id : ids) {
        KeptElsewhere k{GetProfileString(kKeptSection, "Kind" + id),
                        GetProfileString(kKeptSection, "From" + id),
                        GetProfileString(kKeptSection, "To" + id),
                        id,
                        GetProfileString(kKeptSection, "Chosen" + id) == "1",
                        GetProfileString(kKeptSection, "What" + id)};
        if (!k.kind.empty()) kept.push_back(std::move(k));
    }
    return kept;
}

void ForgetWorkKeptElsewhere(const std::vector<KeptElsewhere>& told) {
    for (const KeptElsewhere& k : told)
        for (const char* field : {"Kind", "From", "To", "Chosen", "What"})
            AppProfile().DeleteKey(kKeptSection, field + k.id);
}
