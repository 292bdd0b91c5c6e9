// How a file of the user's was found when the program read it, for every file that the program
// reads and later writes whole: a list of instruments, a catalogue, a target list, the program's
// own lists kept between runs. One answer for all of them, so that no reader takes a read that
// failed for "no file" or for "an empty list":
//   - Read: the file's bytes were read whole (whether they make sense is the reader's to say);
//   - Missing: there is no file (nothing is lost by making one);
//   - Unreadable: something is there but could not be read (a disk or network error, no file
//     handles left, a permission): nobody can tell what it holds, so it is never written over;
//   - Newer: a newer version of the program wrote it, in a form this one does not know: never
//     written over either.
// A list opened from a file that was not read is empty because of that, not because the file is:
// the user is told so, with the system's reason (ReportFileNotRead). A save of that list leaves
// the file as it is and offers the user a new file beside it for what they changed
// (SaveInsteadOfFileNotRead), as the observing log does. A file that a newer version wrote, or
// that is damaged, is kept as it is in a copy beside it before a save replaces it. A list whose
// file takes no save (a read-only file, a folder that refuses new files) is offered the new file
// beside it too. Once a list has gone to a new file, that file is the list's for the rest of the
// run: it is read from there (ReadUserList) and saved there, and the next start says where it is.
//
// A load remembers which file it read (device and inode, size and time of the last change) and
// what it held, so that a save knows a file that changed since: another copy of the program on the
// same profile saved the list meanwhile. The save takes that copy's changes in before it writes
// (ListMerge), or keeps that copy's list in a new file beside it and says so; it never writes
// over it without a word.
#pragma once

#include "AtomicSave.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

enum class FileLoadState { Read, Missing, Unreadable, Newer };

// Which file a read found, and as it was then: its device and inode (a save by rename makes a new
// one), its size, the time its bytes were last changed and the time its status was last changed
// (every write moves it, also one whose modification time is set back afterwards, as a copy
// restored with its old times is). Not known for a load that no read made.
struct FileIdentity {
    bool known = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t changedNs = 0;        // the time of the last change of its bytes, nanoseconds since 1970
    int64_t statusChangedNs = 0;  // the time of the last change of its status (ctime), the same
    // When this identity was taken, by the computer's clock (nanoseconds since 1970): not the
    // file's, and no part of the comparison.
    int64_t takenNs = 0;

    // The same file with the same size and times: both known and alike (takenNs aside).
    bool operator==(const FileIdentity& other) const;
    // Whether a write made since this identity was taken may have left it as it is: the file was
    // changed within the time granule of its file system, or of the computer's clock against a
    // network share's, before the identity was taken (or after it, by a clock ahead of ours). A
    // file system that keeps its times to two seconds or coarser (FAT, many network shares) gives
    // an in-place rewrite of the same size in that moment the same times.
    bool Racy() const;
    // The file at path as it is now (following links); not known when nothing is there. error
    // receives the system's reason when a look fails otherwise (0 when it does not).
    static FileIdentity Of(const std::string& path, int& error);
};

struct FileLoad {
    FileLoadState state = FileLoadState::Missing;
    // The system's reason (errno) when the file is Unreadable, or when a look found it Missing
    // (ENOENT, ENOTDIR); 0 otherwise.
    int code = 0;
    // The file that was read, or looked for.
    std::string path;
    // The file as the read found it, and its bytes then (for a file that was read, also one the
    // reader then found Newer): what a save takes another copy's changes against.
    FileIdentity seen = {};
    std::shared_ptr<const std::vector<uint8_t>> bytes = {};
    // The user chose the file in a save dialog and agreed there to replace whatever it holds: a
    // save writes it without a look at what it holds now (ReplaceAgreed).
    bool replaceAgreed = false;
    // The read failed, and the caller keeps the whole list as an earlier read of the list gave it
    // (the keyboard shortcuts and add-ins in use), not an empty one: a new file that takes the list
    // then holds all of it, not only what was added since.
    bool listKeptWhole = false;

    bool Read() const { return state == FileLoadState::Read; }
    // Nothing that the user could lose is there: the file was read, or there was none.
    bool MayBeWrittenOver() const { return state == FileLoadState::Read || state == FileLoadState::Missing; }
    // The system's wording of code ("Permission denied"); empty without one.
    std::string Reason() const;

    // A read of path, as a reader that has made sense of the bytes says it; without the read's
    // identity and bytes, a save takes the file for one that changed since (LookSinceRead).
    static FileLoad Found(const std::string& path) { return {FileLoadState::Read, 0, path}; }
    // The file at path, which the user agreed to replace whatever it holds.
    static FileLoad ReplaceAgreed(const std::string& path) {
        FileLoad load = Found(path);
        load.replaceAgreed = true;
        return load;
    }
    static FileLoad Absent(const std::string& path, int code = 0) {
        return {FileLoadState::Missing, code, path};
    }
    static FileLoad Failed(const std::string& path, int code);
    static FileLoad NewerVersion(const std::string& path) { return {FileLoadState::Newer, 0, path}; }
    // The same read, of a file whose bytes the reader cannot make sense of (a newer version's, or
    // damaged): Newer, with the file as the read found it.
    FileLoad AsNewer() const {
        FileLoad newer = *this;
        newer.state = FileLoadState::Newer;
        newer.code = 0;
        return newer;
    }
    // The bytes the read found (empty without a read).
    const std::vector<uint8_t>& Bytes() const;
};

// Reads the whole regular file at path into bytes (emptied unless it was read). Missing when
// nothing is there (ENOENT) or a folder on the way is a file (ENOTDIR); Unreadable, with the
// system's reason, for everything else that stops the read: a folder (EISDIR), a device or a
// pipe (EINVAL; opened without blocking, so a named pipe never hangs the program), a permission,
// an I/O error, no file handles. Never Newer: that is the reader's to say.
FileLoad ReadUserFile(const std::string& path, std::vector<uint8_t>& bytes);
// The same, as text (the file's bytes as they are).
FileLoad ReadUserFileText(const std::string& path, std::string& text);

// What a look at a file finds against the file as a read found it.
enum class FileSinceRead {
    AsRead,      // still as read: the same file, or one whose bytes are those read
    Gone,        // nothing there (or a folder in its place): nothing to lose
    Changed,     // something else: another copy of the program saved it, or made it where none was
    LookFailed,  // something is there that could not be looked at or read (error says why)
};

// Has the file at file changed since it was found as seen, holding bytesSeen? One answer for every
// file the program reads and later writes whole. The identity first: the same file with the same
// size and times is unchanged, unless the read was so close to its last change that a write within
// the file system's time granule could have kept them (FileIdentity::Racy). Then the bytes: a file
// whose bytes are those read is unchanged, whatever its identity (touched, restored from a backup,
// saved again with the same contents). Where the identity does not tell and the bytes cannot be
// read, the file is unknown (LookFailed), never taken for unchanged; so is an unknown identity
// (seen.known false) without the bytes. now receives the file's bytes whenever the look read them
// (always for Changed), nowIdentity the file as looked at (unknown for Gone), error the system's
// reason for LookFailed (0 otherwise).
FileSinceRead FileChangedSince(const FileIdentity& seen, const std::vector<uint8_t>& bytesSeen,
                               const std::string& file, std::vector<uint8_t>& now, FileIdentity& nowIdentity,
                               int& error);
// The same for a list as load found it: a load of another file than file, or of none, finds file
// Changed when something is there (another copy made it); a load the user agreed to replace finds
// it AsRead; a load that could not be read finds it Changed.
FileSinceRead LookSinceRead(const FileLoad& load, const std::string& file, std::vector<uint8_t>& now,
                            int& error);

// A list's file for the rest of the run: the new file beside the list's own file (path) that took
// the list earlier in this run, because its own could not be read or written; path otherwise.
std::string ListFileOfRun(const std::string& path);
// A new run of the program begins (the program's start): no list has gone to a new file yet.
void BeginListFilesOfRun();
// The list's own file at path holds the list again (the user chose it in a save dialog and agreed
// to replace it): the rest of the run reads and saves the list there, and the next start says
// nothing of the new file it went to before.
void ListFileIsItsOwnAgain(const std::string& path);
// Reads the list whose own file is at path from the file that holds it this run (ListFileOfRun),
// as ReadUserFile reads: the answer names the file read. A new file that a copy of the program
// reserved for its changes and has not written yet (IsUnwrittenReservation, KeptWork.h: its
// question that names the file is open) holds no list: Missing, as there is no file there yet.
FileLoad ReadUserList(const std::string& path, std::vector<uint8_t>& bytes);
FileLoad ReadUserListText(const std::string& path, std::string& text);

// The name under which the file at path is kept, as it is, before a save replaces a list file
// that a newer version wrote or that is damaged: "Finder.dat.old", or "Finder.dat.old.1", ... when
// that name is taken (an earlier copy is never written over).
std::string CopyNameBeforeReplace(const std::string& path);
// What a save does to such a file (load: Newer), in the words of the messages that say it was not
// read: "If you change the <what>, the file as it is now is first kept as\n"<copy>"\nand the <what>
// is saved in its place."; empty for any other load.
std::string NewerFileSaveNote(const std::string& what, const FileLoad& load);

// Whether anything may be at path: a file, a folder or a link (also one that names nothing). Only
// a look that finds nothing there says no; a look that fails otherwise (a folder that may not be
// searched, an I/O error, no file handles) may hide a file of the user's, so a save asks before it
// replaces one, and a name is not taken for a free one.
bool SomethingMayBeAt(const std::string& path);

// The first lines of every message about a file that was not read: "The <what>\n"<path>"\ncould
// not be read:\n<reason>" or "...\nwas written by a newer version of Corvex, or is damaged.". what
// names the file for the user ("finder list", "comet catalog", "search history").
std::string FileNotReadText(const std::string& what, const FileLoad& load);

// Tells the user, once for this load, that the file was not read and why, and what that means:
// consequence, on lines of its own (empty: the list shown is empty because of that, and the file is
// left as it is; for a file a newer version wrote, or that is damaged, what a save of the list does
// to it, NewerFileSaveNote). Nothing for a file that was read or missing.
void ReportFileNotRead(const std::string& what, const FileLoad& load, const std::string& consequence = {});
// The same, once a run for each file and reason: for a file that every chart reads again as it is
// made (a horizon profile, the catalogue prefix list), which would otherwise be said at each chart.
void ReportFileNotReadOnce(const std::string& what, const FileLoad& load,
                           const std::string& consequence = {});

// How a save of a list whose file was not read came out.
enum class NotReadSave {
    KeptInNewFile,  // the list is in a new file beside the one not read (kept says which)
    Declined,       // the user chose not to save it; nothing was written
    Failed,         // no new file could take it; the user was told why, nothing was written
};

// Writes the list's bytes to path (a new file made for the user alone, whose mode a save keeps);
// error says why it failed.
using ListWriter = std::function<bool(const std::string& path, FileSaveError* error)>;

// A save of what the user changed in a list whose file was not read (load: Unreadable or Newer):
// the file is never written over. A new file beside it is reserved for the user alone
// (ReserveNewFileBeside: "Finder (1).dat") before the question names it, and the user is asked
// whether to save the list there; Yes writes it as every save of a list writes, under the file's
// lock after a look at it: what another copy saved there while the question was open (it found the
// name free of any list) is kept in a further new file beside it, and said. Declined, the new file
// is given back. While
// nobody can answer (the end of a session) the list goes to the new file unasked, the user is told
// where. Either way the new file is the list's for the rest of the run (ListFileOfRun), and the
// next start says where it is. The file that was not read stays the list's own file: the program
// reads it again at the next start.
NotReadSave SaveInsteadOfFileNotRead(const std::string& what, const FileLoad& load, const ListWriter& write,
                                     std::string* kept = nullptr);

// The words of a save to path that failed (error): the file that refused it (for a link, the file
// it names), "Unable to write file" when a file is there and "Unable to create file" when none is
// (or cannotCreate, the caller's own words, when given), or the folder that took no new file to
// put in its place (SaveFailureText); then the system's reason on a line of its own.
std::string SaveRefusedText(const std::string& path, const FileSaveError& error,
                            const std::string& cannotCreate = {});

class CDatabaseFileLock;
// Says that the list (what) was not saved to file because another process held its lock past the
// wait (lock: not Locked, and Held): another copy of Corvex, or another program.
void ReportListLockHeld(const std::string& what, const CDatabaseFileLock& lock, const std::string& file);

// How one save of a list came out.
enum class ListSave {
    Saved,          // its file holds the list
    KeptInNewFile,  // its file was not read, or refused the save: the list is in a new file beside it
    Declined,       // its file was not read, or refused the save, and the user chose not to save the
                    // list elsewhere: nothing was written
    Failed,         // nothing was written; the user was told why
};

// The list is in a file after the save: its own, or the new one.
inline bool ListSaved(ListSave saved) {
    return saved == ListSave::Saved || saved == ListSave::KeptInNewFile;
}

// Takes in what another copy of the program saved to the list's file since this copy read it: now
// is the file as it is, base the list's file as this copy read it (the load's bytes; empty when
// there was none). That may be another file than now's: a list read from the list the program
// ships, before the user had one of their own. Afterwards the list that the save's writer writes holds the
// other copy's entries as that copy left them (its additions there, its deletions gone) with this copy's
// changes on top (MergeListRecords, ListMerge.h). False when now cannot be read as the list: the
// list is then left as it was.
using ListMerge = std::function<bool(const std::vector<uint8_t>& now, const std::vector<uint8_t>& base)>;

// One save of a list, loaded as load, to its own file at path. The file it goes to is the list's
// file of the run (ListFileOfRun): its own, or the new file a save took earlier in the run.
//   - A file that could not be read when the list was loaded (load: Unreadable) is never written
//     over, whichever file of the list it is: the change is offered a new file beside path
//     (SaveInsteadOfFileNotRead), a further one when the file not read is itself the new file of
//     the run.
//   - The look at the file, the merge and the write are one step under the file's lock
//     (CDatabaseFileLock), which every copy of the program takes to save it. A file that changed
//     since load read it (another copy saved it, or made it where there was none) is read again:
//     merge, when given, takes the other copy's changes in before the write; without merge, or
//     when the file cannot be read as the list, the other copy's list is first kept as it is in a
//     new file beside it and the user is told where. A file that cannot be read then is not
//     written over (the change is offered a new file). A file gone since is nothing to lose.
//   - A file that a newer version wrote, or that is damaged (load: Newer), is first kept as it is
//     beside it (CopyNameBeforeReplace); no copy, no save.
//   - When the file, or its folder, refuses the write (a read-only file, a link into a folder that
//     is not there), the failure is said with the file or folder that refused (for a link, the file
//     it names) and the system's reason, in the program's words (cannotCreate, before the file's
//     name; empty: "Unable to write file" for a file that is there, "Unable to create file" for
//     one that is not), and the user is offered the new file beside path for the list. A refusal
//     by the new file of the run is said, and nothing is written.
// A save the system could not confirm is said of the list (SaveReports.h). After a save, load is
// the file as written (the list's file of the run), so that the next save of the same list knows
// it. kept, when given, receives the new file that holds the list for the rest of the run (taken in
// this save or an earlier one); it is emptied while the list has none.
ListSave SaveUserList(const std::string& what, FileLoad& load, const std::string& path,
                      const ListWriter& write, std::string* kept = nullptr,
                      const std::string& cannotCreate = {}, const ListMerge& merge = {});
// The same for a caller that keeps no load between saves (a load made for this save).
ListSave SaveUserList(const std::string& what, const FileLoad& load, const std::string& path,
                      const ListWriter& write, std::string* kept = nullptr,
                      const std::string& cannotCreate = {}, const ListMerge& merge = {});
