#include "FileLoad.h"

#include "Format.h"
#include "KeptWork.h"
#include "LockFile.h"
#include "MessageBox.h"
#include "NewFileOffer.h"
#include "SaveReports.h"
#include "UnattendedMessages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <tuple>

std::string FileLoad::Reason() const {
    return code != 0 ? std::string(std::strerror(code)) : std::string();
}

FileLoad FileLoad::Failed(const std::string& path, int code) {
    return {FileLoadState::Unreadable, code != 0 ? code : EIO, path};
}

const std::vector<uint8_t>& FileLoad::Bytes() const {
    static const std::vector<uint8_t> none;
    return bytes ? *bytes : none;
}

namespace {

// A file system's time granule (two seconds on FAT, often as much on network shares), with room
// for a network share's clock running behind the computer's.
constexpr int64_t kTimeGranuleNs = 10LL * 1000000000LL;

int64_t ClockNowNs() {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

FileIdentity IdentityOf(const struct stat& st) {
    FileIdentity id;
    id.known = true;
    id.device = static_cast<uint64_t>(st.st_dev);
    id.inode = static_cast<uint64_t>(st.st_ino);
    id.size = static_cast<int64_t>(st.st_size);
    id.changedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    id.statusChangedNs = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
    id.takenNs = ClockNowNs();
    return id;
}

}  // namespace

bool FileIdentity::operator==(const FileIdentity& other) const {
    return known == other.known && device == other.device && inode == other.inode && size == other.size &&
           changedNs == other.changedNs && statusChangedNs == other.statusChangedNs;
}

bool FileIdentity::Racy() const {
    if (!known) return true;
    return std::max(changedNs, statusChangedNs) > takenNs - kTimeGranuleNs;
}

FileIdentity FileIdentity::Of(const std::string& path, int& error) {
    error = 0;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return IdentityOf(st);
    if (errno != ENOENT && errno != ENOTDIR) error = errno;
    return FileIdentity();
}

FileLoad ReadUserFile(const std::string& path, std::vector<uint8_t>& bytes) {
    bytes.clear();
    if (path.empty()) return FileLoad::Absent(path, ENOENT);
    // Not blocking: a named pipe at the path must not hang the program.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        const int code = errno;
        // Nothing there, or a file where a folder on the way should be: no file to lose.
        if (code == ENOENT || code == ENOTDIR) return FileLoad::Absent(path, code);
        return FileLoad::Failed(path, code);
    }
    int why = 0;
    std::vector<uint8_t> read;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        why = errno;
    } else if (!S_ISREG(st.st_mode)) {
        why = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    } else {
        // One byte more than the size said, so that a file that grew meanwhile is read to its end.
        read.resize(static_cast<size_t>(std::max<off_t>(st.st_size, 0)) + 1);
        size_t filled = 0;
        for (;;) {
            if (filled == read.size()) read.resize(read.size() * 2);
            const ssize_t n = ::read(fd, read.data() + filled, read.size() - filled);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                why = errno;
                break;
            }
            if (n == 0) break;
            filled += static_cast<size_t>(n);
        }
        read.resize(filled);
        // The file as it was when its last byte was read: what a save compares with.
        if (why == 0 && ::fstat(fd, &st) != 0) why = errno;
    }
    ::close(fd);
    if (why != 0) return FileLoad::Failed(path, why);
    FileLoad load = FileLoad::Found(path);
    load.seen = IdentityOf(st);
    load.bytes = std::make_shared<const std::vector<uint8_t>>(read);
    bytes = std::move(read);
    return load;
}

namespace {

// The lists of this run that went to a new file (their own file -> the new file).
struct ListsOfRun {
    std::mutex mutex;
    // By the list's own file: the new file (kept) and the entry that tells the next start of it.
    std::map<std::string, KeptElsewhere> keptIn;
};

ListsOfRun& RunLists() {
    static ListsOfRun lists;
    return lists;
}

void KeepListInFileForRun(const KeptElsewhere& kept) {
    ListsOfRun& lists = RunLists();
    const std::lock_guard<std::mutex> hold(lists.mutex);
    lists.keptIn[kept.original] = kept;
}

constexpr const char* kCopySuffix = ".old";

}  // namespace

std::string ListFileOfRun(const std::string& path) {
    ListsOfRun& lists = RunLists();
    const std::lock_guard<std::mutex> hold(lists.mutex);
    const auto it = lists.keptIn.find(path);
    return it == lists.keptIn.end() ? path : it->second.kept;
}

void BeginListFilesOfRun() {
    ListsOfRun& lists = RunLists();
    const std::lock_guard<std::mutex> hold(lists.mutex);
    lists.keptIn.clear();
}

void ListFileIsItsOwnAgain(const std::string& path) {
    std::vector<KeptElsewhere> told;
    {
        ListsOfRun& lists = RunLists();
        const std::lock_guard<std::mutex> hold(lists.mutex);
        if (const auto it = lists.keptIn.find(path); it != lists.keptIn.end()) {
            told.push_back(it->second);
            lists.keptIn.erase(it);
        }
    }
    // The new file no longer holds the list as it is: nothing to say of it at the next start.
    if (!told.empty()) ForgetWorkKeptElsewhere(told);
}

namespace {

// A new file that a copy of the program reserved for a list and has not written yet (the question
// that names it is open) holds no list: there is no file there yet, whatever a look shows.
FileLoad WithoutUnwrittenReservation(const FileLoad& load, bool empty) {
    if (load.Read() && empty && IsUnwrittenReservation(load.path)) return FileLoad::Absent(load.path, ENOENT);
    return load;
}

}  // namespace

FileLoad ReadUserList(const std::string& path, std::vector<uint8_t>& bytes) {
    const FileLoad load = ReadUserFile(ListFileOfRun(path), bytes);
    return WithoutUnwrittenReservation(load, bytes.empty());
}

FileLoad ReadUserListText(const std::string& path, std::string& text) {
    const FileLoad load = ReadUserFileText(ListFileOfRun(path), text);
    return WithoutUnwrittenReservation(load, text.empty());
}

std::string CopyNameBeforeReplace(const std::string& path) {
    return CopyNameBeside(path, kCopySuffix);
}

std::string NewerFileSaveNote(const std::string& what, const FileLoad& load) {
    if (load.state != FileLoadState::Newer) return std::string();
    return StrFormat(
        "If you change the %s, the file as it is now is first kept as\n\"%s\"\nand the %s is "
        "saved in its place.",
        what.c_str(), CopyNameBeforeReplace(load.path).c_str(), what.c_str());
}

bool SomethingMayBeAt(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) return true;
    // Nothing there, a file where a folder on the way should be, or a name no file can have.
    return errno != ENOENT && errno != ENOTDIR && errno != ENAMETOOLONG;
}

FileLoad ReadUserFileText(const std::string& path, std::string& text) {
    std::vector<uint8_t> bytes;
    const FileLoad load = ReadUserFile(path, bytes);
    text.assign(bytes.begin(), bytes.end());
    return load;
}

std::string FileNotReadText(const std::string& what, const FileLoad& load) {
    std::string text = StrFormat("The %s\n\"%s\"\n", what.c_str(), load.path.c_str());
    if (load.state == FileLoadState::Newer)
        return text + "was written by a newer version of Corvex, or is damaged.";
    text += "could not be read";
    return load.code != 0 ? text + ":\n" + load.Reason() : text + ".";
}

void ReportFileNotRead(const std::string& what, const FileLoad& load, const std::string& consequence) {
    if (load.MayBeWrittenOver()) return;
    std::string after = consequence;
    if (after.empty())
        after = load.state == FileLoadState::Newer
                    ? "The list is shown empty because of that. " + NewerFileSaveNote(what, load)
                    : std::string(
                          "The list is shown empty because of that, not because the file is. The file "
                          "is left as it is and will not be overwritten.");
    ShowMessage(FileNotReadText(what, load) + "\n\n" + after, MsgIcon::Warning);
}

void ReportFileNotReadOnce(const std::string& what, const FileLoad& load, const std::string& consequence) {
    if (load.MayBeWrittenOver()) return;
    static std::mutex mutex;
    static std::set<std::tuple<std::string, FileLoadState, int>> told;
    {
        const std::lock_guard<std::mutex> hold(mutex);
        if (!told.emplace(load.path, load.state, load.code).second) return;
    }
    ReportFileNotRead(what, load, consequence);
}

namespace {

// The first look at file before a save: Gone for nothing there (or a folder, which holds no list:
// the save is refused there, and says so), LookFailed when the look fails; else st is the file.
bool LookAt(const std::string& file, struct stat& st, FileSinceRead& since, int& error) {
    error = 0;
    if (::stat(file.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode)) return true;
        since = FileSinceRead::Gone;
        return false;
    }
    if (errno == ENOENT || errno == ENOTDIR) {
        since = FileSinceRead::Gone;
    } else {
        error = errno;
        since = FileSinceRead::LookFailed;
    }
    return false;
}

// Reads the file that a look found there: what it holds now. Gone when it left meanwhile.
FileSinceRead ReadWhatIsThere(const std::string& file, std::vector<uint8_t>& now, FileIdentity& nowIdentity,
                              int& error) {
    const FileLoad read = ReadUserFile(file, now);
    if (read.state == FileLoadState::Missing) return FileSinceRead::Gone;
    if (!read.Read()) {
        error = read.code;
        return FileSinceRead::LookFailed;
    }
    nowIdentity = read.seen;
    return FileSinceRead::Changed;
}

}  // namespace

FileSinceRead FileChangedSince(const FileIdentity& seen, const std::vector<uint8_t>& bytesSeen,
                               const std::string& file, std::vector<uint8_t>& now, FileIdentity& nowIdentity,
                               int& error) {
    now.clear();
    nowIdentity = FileIdentity();
    struct stat st {};
    FileSinceRead since = FileSinceRead::Gone;
    if (!LookAt(file, st, since, error)) return since;
    nowIdentity = IdentityOf(st);
    const bool sameIdentity = seen.known && nowIdentity == seen;
    if (sameIdentity && !seen.Racy()) return FileSinceRead::AsRead;
    // The identity alone does not tell (taken in the time granule of the file's last change, or
    // not known): the bytes do. Bytes that cannot be read leave the file unknown (LookFailed),
    // never taken for the file as read.
    since = ReadWhatIsThere(file, now, nowIdentity, error);
    if (since != FileSinceRead::Changed) return since;
    return now == bytesSeen ? FileSinceRead::AsRead : FileSinceRead::Changed;
}

FileSinceRead LookSinceRead(const FileLoad& load, const std::string& file, std::vector<uint8_t>& now,
                            int& error) {
    now.clear();
    FileIdentity nowIdentity;
    const bool sameFile = load.path == file;
    // The user agreed to replace whatever is there.
    if (sameFile && load.replaceAgreed) {
        struct stat st {};
        FileSinceRead since = FileSinceRead::Gone;
        return LookAt(file, st, since, error) ? FileSinceRead::AsRead : since;
    }
    // The file as a read found it, and its bytes then: a newer version's file, too, which the reader
    // put aside.
    if (sameFile && load.bytes && (load.state == FileLoadState::Read || load.state == FileLoadState::Newer))
        return FileChangedSince(load.seen, *load.bytes, file, now, nowIdentity, error);
    // Nothing known of this file as it was: whatever is there now was made or changed by another.
    struct stat st {};
    FileSinceRead since = FileSinceRead::Gone;
    if (!LookAt(file, st, since, error)) return since;
    return ReadWhatIsThere(file, now, nowIdentity, error);
}

namespace {

// Another copy's list, kept beside the list's own file before this copy's save replaces it.
struct OtherCopysList {
    std::string copy;     // the new file that holds it; empty when none could (the user was told)
    FileSaveError error;  // what the system could not confirm of that file
};

// How the change another copy of the program made to a file of the list is said, without its stop:
// to a file this copy read (ChangedSinceRead), or to the new file it reserved for the list
// (SavedToReservedFile).
std::string ChangedSinceRead(const std::string& what, const std::string& file) {
    return StrFormat("The %s\n\"%s\"\nwas changed by another copy of Corvex after it was read here",
                     what.c_str(), file.c_str());
}
std::string SavedToReservedFile(const std::string& what, const std::string& reserved) {
    return StrFormat(
        "Another copy of Corvex saved to the new file\n\"%s\"\nbefore your changes to the %s were "
        "saved there",
        reserved.c_str(), what.c_str());
}

// Keeps the list as another copy of the program saved it to a file of the list (bytes; changed
// says how) in a new file beside the list's own file (path), named as the list's new files are
// ("Finder (2).dat", also when the file is the new file of the run), before this copy's save
// replaces it. The user hears where once the save is done (SayOtherCopysListKept), when nobody
// waits for the file's lock. When no new file could take it, the user is told at once, and nothing
// may replace the file.
OtherCopysList KeepOtherCopysList(const std::string& what, const std::string& path,
                                  const std::string& changed, const std::vector<uint8_t>& bytes) {
    int reserveError = 0;
    OtherCopysList kept;
    const std::string copy = ReserveNewFileBeside(path, &reserveError);
    if (!copy.empty() && SaveFileAtomically(copy, bytes, &kept.error)) {
        ForgetReservedFile(copy);
        kept.copy = copy;
        return kept;
    }
    if (!copy.empty()) ReleaseReservedFile(copy);
    const int why = !copy.empty() ? (kept.error.code != 0 ? kept.error.code : EIO)
                                  : (reserveError != 0 ? reserveError : EIO);
    ShowMessage(changed + StrFormat(", and its list could not be kept beside it:\n%s\nSo it is left as it "
                                    "is, and your changes to the %s are not saved.",
                                    std::strerror(why), what.c_str()),
                MsgIcon::Error);
    return OtherCopysList();
}

// Says where the other copy's list went (changed: how it came there), and, when this copy's save
// replaced the file (saved), that the list as the user changed it is there.
void SayOtherCopysListKept(const std::string& what, const std::string& file, const std::string& changed,
                           const OtherCopysList& kept, bool saved) {
    if (kept.copy.empty()) return;
    ReportUnconfirmedSave(what, kept.copy, kept.error);
    std::string text =
        changed +
        StrFormat(".\n\nSo that neither change is lost, the %s as the other copy saved it is kept in\n\"%s\"",
                  what.c_str(), kept.copy.c_str());
    text += saved
                ? StrFormat("\nand the %s as you changed it is saved to\n\"%s\".", what.c_str(), file.c_str())
                : std::string(".");
    ShowMessage(text, MsgIcon::Warning);
}

// Writes the list to the new file reserved for it beside path (the list's own file), as every save
// of a list writes: under the file's lock, after a look at it. Reserved, it is the empty file made
// before the question named it; another copy that took the name meanwhile (typed, or chosen in a
// save dialog) saved something else there, which is kept in a further new file beside path before
// the list replaces it, and said. written, when given, receives the file as the save left it,
// looked at under the lock, so that the next save of the list knows what another copy does to it.
// On failure (said) the file holds nothing of the list; it is given back while it is still the
// empty file reserved.
bool WriteReserved(const std::string& what, const std::string& path, const std::string& reserved,
                   const ListWriter& write, FileLoad* written) {
    std::optional<CDatabaseFileLock> lock(std::in_place, reserved);
    if (!lock->Locked() && lock->Held()) {
        // Another copy is saving to it this moment: left to it. Still empty, it goes at the next
        // start, as a reservation nothing was written to.
        ReportListLockHeld(what, *lock, reserved);
        return false;
    }
    // Without a lock file (a folder that takes no new file) the save goes on: such a folder takes
    // no save either, and the save's failure says so.
    std::vector<uint8_t> now;
    FileIdentity nowIdentity;
    int lookError = 0;
    const FileSinceRead since = FileChangedSince(FileIdentity(), {}, reserved, now, nowIdentity, lookError);
    if (since == FileSinceRead::LookFailed) {
        lock.reset();
        ShowMessage(StrFormat("The new file\n\"%s\"\ncould not be read before your changes to the %s were "
                              "saved there:\n%s\nSo it is left as it is, and your changes to the %s are not "
                              "saved.",
                              reserved.c_str(), what.c_str(), std::strerror(lookError != 0 ? lookError : EIO),
                              what.c_str()),
                    MsgIcon::Error);
        return false;
    }
    const std::string changed = SavedToReservedFile(what, reserved);
    OtherCopysList other;
    if (since == FileSinceRead::Changed) {
        // What is there is the other copy's now, no reservation of this one to give back.
        ForgetReservedFile(reserved);
        other = KeepOtherCopysList(what, path, changed, now);
        if (other.copy.empty()) return false;
    }
    FileSaveError error;
    if (!write(reserved, &error)) {
        if (since != FileSinceRead::Changed) ReleaseReservedFile(reserved);
        lock.reset();
        SayOtherCopysListKept(what, reserved, changed, other, false);
        ShowMessage(
            SaveFailureText(StrFormat("Unable to create file\n\"%s\"", reserved.c_str()), reserved, error),
            MsgIcon::Error);
        return false;
    }
    // The list is in it now: it is no longer a reservation for the next start to remove.
    ForgetReservedFile(reserved);
    if (written) {
        std::vector<uint8_t> bytes;
        *written = ReadUserFile(reserved, bytes);
    }
    lock.reset();
    SayOtherCopysListKept(what, reserved, changed, other, true);
    ReportUnconfirmedSave(what, reserved, error);
    return true;
}

// Why a list's own file cannot take it, as the offer of a new file says it: the lines that say why,
// then what joins them to the question, and to the words that not even a new file could be made.
struct WhyNotItsFile {
    std::string lines;
    std::string beforeQuestion;
    std::string beforeNoNewFile;
    // What the new file holds, for the next start (KeptElsewhere::what): empty for the list as the
    // user has it.
    std::string holds = {};
};

// Offers the user a new file beside the list's own file (path), which cannot take the list. The
// new file is reserved before the question names it; Yes writes the list to it and makes it the
// list's file for the rest of the run, and the next start says where it is. While nobody can
// answer, the list goes there unasked. written, when given, receives the new file as the list was
// written to it (WriteReserved); it is left as it was when nothing was.
NotReadSave OfferNewFileBeside(const std::string& what, const std::string& path, const WhyNotItsFile& why,
                               const ListWriter& write, std::string* kept, FileLoad* written = nullptr) {
    if (kept) kept->clear();
    // Made before the question names it: another copy asking at the same moment names another.
    int reserveError = 0;
    const std::string reserved = ReserveNewFileBeside(path, &reserveError);
    if (reserved.empty()) {
        ShowMessage(
            why.lines + why.beforeNoNewFile +
                StrFormat("no new file could be made beside it either:\n%s\nYour changes to the %s are "
                          "not saved.",
                          std::strerror(reserveError != 0 ? reserveError : EIO), what.c_str()),
            MsgIcon::Error);
        return NotReadSave::Failed;
    }
    const auto keep = [&](bool chosen) {
        KeptElsewhere entry{what, path, reserved, "", chosen, why.holds};
        entry.id = RememberWorkKeptElsewhere(entry);
        KeepListInFileForRun(entry);
        if (kept) *kept = reserved;
        return NotReadSave::KeptInNewFile;
    };
    // Nobody can answer (the end of a session), or the end came while the question was open: the
    // changes go to the new file, and the next start names it.
    const auto keepUnattended = [&] {
        if (!WriteReserved(what, path, reserved, write, written)) {
            RememberWorkKeptElsewhere({what, path, "", ""});
            return NotReadSave::Failed;
        }
        ShowMessage(StrFormat("The %s could not be saved to\n\"%s\".\nIt was saved to\n\"%s\"\ninstead.",
                              what.c_str(), path.c_str(), reserved.c_str()),
                    MsgIcon::Warning);
        return keep(false);
    };
    if (MessagesUnattended()) return keepUnattended();
    const std::string question = why.lines + why.beforeQuestion + "Do you want to " +
                                 NewFileOfferWords(what, reserved) + "?\n" + NewFileKeptNote(what, path);
    const MsgAnswer answer = ShowMessage(question, MsgIcon::Question, MsgButtons::YesNo);
    if (MessagesUnattended()) return keepUnattended();
    if (answer != MsgAnswer::Yes) {
        // Given back under its lock: a save another copy makes to that name is never removed.
        const CDatabaseFileLock lock(reserved);
        if (lock.Locked() || !lock.Held()) ReleaseReservedFile(reserved);
        return NotReadSave::Declined;
    }
    if (!WriteReserved(what, path, reserved, write, written)) return NotReadSave::Failed;
    return keep(true);
}

ListSave FromNotReadSave(NotReadSave saved) {
    switch (saved) {
        case NotReadSave::KeptInNewFile:
            return ListSave::KeptInNewFile;
        case NotReadSave::Declined:
            return ListSave::Declined;
        case NotReadSave::Failed:
            break;
    }
    return ListSave::Failed;
}

// Keeps bytes, the file at path as it is now, in a new file beside it (CopyNameBeforeReplace), with
// the file's permissions. The copy's name; empty when none could be made (why: the system's reason).
std::string KeepCopy(const std::string& what, const std::string& path, const std::vector<uint8_t>& bytes,
                     int& why) {
    struct stat st {};
    const unsigned mode = ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0600;
    FileSaveError failure;
    const std::string copy = SaveCopyBeside(path, bytes.data(), bytes.size(), mode, kCopySuffix, &failure);
    if (copy.empty())
        why = failure.code != 0 ? failure.code : EIO;
    else
        ReportUnconfirmedSave(StrFormat("copy of the %s", what.c_str()), copy, failure);
    return copy;
}

}  // namespace

std::string SaveRefusedText(const std::string& path, const FileSaveError& error,
                            const std::string& cannotCreate) {
    int lookError = 0;
    std::string refused = FileReplacedBySave(path, lookError);
    if (refused.empty()) refused = path;
    // A file that is there could not be written; where nothing is, or a folder stands in its
    // place, none could be made.
    struct stat st {};
    const bool fileThere =
        ::lstat(refused.c_str(), &st) == 0 ? !S_ISDIR(st.st_mode) : SomethingMayBeAt(refused);
    const std::string words = !cannotCreate.empty() ? cannotCreate
                              : fileThere           ? std::string("Unable to write file")
                                                    : std::string("Unable to create file");
    return SaveFailureText(StrFormat("%s\n\"%s\"", words.c_str(), refused.c_str()), refused, error);
}

void ReportListLockHeld(const std::string& what, const CDatabaseFileLock& lock, const std::string& file) {
    // A holder that is no copy of Corvex (or one that cannot be told) is named as a program.
    const char* holder =
        lock.HolderIsCopy() || lock.HolderPid() == 0 ? "another copy of Corvex is" : "another program is";
    ShowMessage(StrFormat("The %s was not saved: %s saving\n\"%s\"\njust now. Please try again in a moment.",
                          what.c_str(), holder, file.c_str()),
                MsgIcon::Error);
}

namespace {

// The offer of a new file beside path (the list's own file) for a list whose file of the run, as
// load found it, was not read: never written over. listFromIt: the list was loaded from that read,
// so it lacks what the file holds, and the new file holds only what the user saves now. written
// receives the new file as the list was written to it.
ListSave OfferInsteadOfFileNotRead(const std::string& what, const FileLoad& load, const std::string& path,
                                   const ListWriter& write, std::string* kept, FileLoad* written,
                                   bool listFromIt = false) {
    // Said from load before the offer writes anything to written, which may be load itself.
    const WhyNotItsFile why{FileNotReadText(what, load) + "\nIt will not be overwritten", ".\n\n", ", and ",
                            !listFromIt          ? std::string()
                            : load.listKeptWhole ? WhatKeptWholeAfterNotRead(load.path)
                                                 : WhatSavedWhileNotRead(load.path)};
    return FromNotReadSave(OfferNewFileBeside(what, path, why, write, kept, written));
}

// The list saved to file, the list's file of the run, under the file's lock.
ListSave SaveListToFileOfRun(const std::string& what, FileLoad& load, const std::string& path,
                             const std::string& file, const ListWriter& write, std::string* kept,
                             const std::string& cannotCreate, const ListMerge& merge) {
    // Not read when the list was loaded: whatever it holds was never shown, so it is never written
    // over, whichever file of the list it is.
    if (load.path == file && load.state == FileLoadState::Unreadable)
        return OfferInsteadOfFileNotRead(what, load, path, write, kept, &load, true);

    std::optional<CDatabaseFileLock> lock(std::in_place, file);
    if (!lock->Locked() && lock->LookFailed())
        return OfferInsteadOfFileNotRead(what, FileLoad::Failed(file, lock->Error()), path, write, kept,
                                         &load);
    if (!lock->Locked() && lock->Held()) {
        ReportListLockHeld(what, *lock, file);
        return ListSave::Failed;
    }
    // Without a lock file (a folder that takes no new file) the save goes on: such a folder takes
    // no save either, and the save's failure says so.

    int lookError = 0;
    std::vector<uint8_t> now;
    const FileSinceRead since = LookSinceRead(load, file, now, lookError);
    if (since == FileSinceRead::LookFailed)
        return OfferInsteadOfFileNotRead(what, FileLoad::Failed(file, lookError), path, write, kept, &load);
    std::string copy;
    OtherCopysList other;
    if (since == FileSinceRead::Changed) {
        if (!(merge && merge(now, load.Bytes()))) {
            other = KeepOtherCopysList(what, path, ChangedSinceRead(what, file), now);
            if (other.copy.empty()) return ListSave::Failed;
        }
    } else if (since == FileSinceRead::AsRead && load.state == FileLoadState::Newer) {
        // The program cannot make sense of it. The user's change replaces it, but only once it is
        // kept as it is, in case it holds something of worth.
        std::vector<uint8_t> bytes;
        const FileLoad found = ReadUserFile(file, bytes);
        if (found.state == FileLoadState::Unreadable)
            return OfferInsteadOfFileNotRead(what, found, path, write, kept, &load);
        if (found.Read()) {
            int why = 0;
            copy = KeepCopy(what, file, bytes, why);
            if (copy.empty()) {
                ShowMessage(FileNotReadText(what, load) +
                                StrFormat("\nNo copy of it could be made beside it:\n%s\nso it is left as it "
                                          "is, and your changes to the %s are not saved.",
                                          std::strerror(why), what.c_str()),
                            MsgIcon::Error);
                return ListSave::Failed;
            }
        }
    }
    FileSaveError error;
    if (write(file, &error)) {
        // The list's file as this save left it, looked at under the lock, before another copy can
        // save it: the next save of the list compares with it.
        std::vector<uint8_t> written;
        load = ReadUserFile(file, written);
        // What is said of the save waits for the user: another copy may save meanwhile.
        lock.reset();
        SayOtherCopysListKept(what, file, ChangedSinceRead(what, file), other, true);
        ReportUnconfirmedSave(what, file, error);
        return ListSave::Saved;
    }
    lock.reset();
    SayOtherCopysListKept(what, file, ChangedSinceRead(what, file), other, false);
    // Not replaced: the file is still as the copy holds it.
    if (!copy.empty()) ::unlink(copy.c_str());
    // One new file a list and run: a refusal there is said, and the change waits for the user.
    if (file != path) {
        ShowMessage(SaveRefusedText(file, error, cannotCreate), MsgIcon::Error);
        return ListSave::Failed;
    }
    return FromNotReadSave(OfferNewFileBeside(
        what, path, {SaveRefusedText(path, error, cannotCreate), "\n\n", "\n\nAnd "}, write, kept, &load));
}

}  // namespace

ListSave SaveUserList(const std::string& what, FileLoad& load, const std::string& path,
                      const ListWriter& write, std::string* kept, const std::string& cannotCreate,
                      const ListMerge& merge) {
    if (kept) kept->clear();
    const std::string file = ListFileOfRun(path);
    if (kept && file != path) *kept = file;
    // The list that went to a new file: load is that file as written, the list's now.
    return SaveListToFileOfRun(what, load, path, file, write, kept, cannotCreate, merge);
}

ListSave SaveUserList(const std::string& what, const FileLoad& load, const std::string& path,
                      const ListWriter& write, std::string* kept, const std::string& cannotCreate,
                      const ListMerge& merge) {
    FileLoad copy = load;
    return SaveUserList(what, copy, path, write, kept, cannotCreate, merge);
}

NotReadSave SaveInsteadOfFileNotRead(const std::string& what, const FileLoad& load, const ListWriter& write,
                                     std::string* kept) {
    return OfferNewFileBeside(
        what, load.path, {FileNotReadText(what, load) + "\nIt will not be overwritten", ".\n\n", ", and "},
        write, kept);
}
