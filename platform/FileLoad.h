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
// (SaveInsteadOfFileNotRead), as the observing log does.
#pragma once

#include "AtomicSave.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum class FileLoadState { Read, Missing, Unreadable, Newer };

struct FileLoad {
    FileLoadState state = FileLoadState::Missing;
    // The system's reason (errno) when the file is Unreadable, or when a look found it Missing
    // (ENOENT, ENOTDIR); 0 otherwise.
    int code = 0;
    // The file that was read, or looked for.
    std::string path;

    bool Read() const { return state == FileLoadState::Read; }
    // Nothing that the user could lose is there: the file was read, or there was none.
    bool MayBeWrittenOver() const { return state == FileLoadState::Read || state == FileLoadState::Missing; }
    // The system's wording of code ("Permission denied"); empty without one.
    std::string Reason() const;

    static FileLoad Found(const std::string& path) { return {FileLoadState::Read, 0, path}; }
    static FileLoad Absent(const std::string& path, int code = 0) {
        return {FileLoadState::Missing, code, path};
    }
    static FileLoad Failed(const std::string& path, int code);
    static FileLoad NewerVersion(const std::string& path) { return {FileLoadState::Newer, 0, path}; }
};

// Reads the whole regular file at path into bytes (emptied unless it was read). Missing when
// nothing is there (ENOENT) or a folder on the way is a file (ENOTDIR); Unreadable, with the
// system's reason, for everything else that stops the read: a folder (EISDIR), a device or a
// pipe (EINVAL; opened without blocking, so a named pipe never hangs the program), a permission,
// an I/O error, no file handles. Never Newer: that is the reader's to say.
FileLoad ReadUserFile(const std::string& path, std::vector<uint8_t>& bytes);
// The same, as text (the file's bytes as they are).
FileLoad ReadUserFileText(const std::string& path, std::string& text);

// Whether anything may be at path: a file, a folder or a link (also one that names nothing). Only
// a look that finds nothing there says no; a look that fails otherwise (a folder that may not be
// searched, an I/O error, no file handles) may hide a file of the user's, so a save asks before it
// replaces one, and a name is not taken for a free one.
bool SomethingMayBeAt(const std::string& path);

// The first lines of every message about a file that was not read: "The <what>\n"<path>"\ncould
// not be read:\n<reason>" or "...\nwas written by a newer version of Corvex.". what names the
// file for the user ("finder list", "comet catalog", "search history").
std::string FileNotReadText(const std::string& what, const FileLoad& load);

// Tells the user, once for this load, that the file was not read and why, and what that means:
// consequence, on lines of its own (empty: the list shown is empty because of that, and the file is
// left as it is). Nothing for a file that was read or missing.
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
// whether to save the list there; Yes writes it (declined, the new file is given back). While
// nobody can answer (the end of a session) the list goes to the new file unasked, the user is told
// where, and the next start says it again. The file that was not read stays the list's file: the
// program reads it again next time.
NotReadSave SaveInsteadOfFileNotRead(const std::string& what, const FileLoad& load, const ListWriter& write,
                                     std::string* kept = nullptr);

// How one save of a list came out.
enum class ListSave {
    Saved,          // its file holds the list
    KeptInNewFile,  // its file was not read: the list is in a new file beside it (kept)
    Declined,       // its file was not read, and the user chose not to save the list elsewhere
    Failed,         // nothing was written; the user was told why
};

// One save of a list, loaded as load, to its file at path. A file that was not read is never
// written over (SaveInsteadOfFileNotRead): the new file the user takes for the list is given in
// kept, and while kept names one the run's later saves of the list go there, never to path.
// Otherwise write replaces the file: a failure is said in the program's words (cannotCreate, before
// the file's name; empty: "Unable to create file") with the system's reason, and a save the system
// could not confirm is said of the list (SaveReports.h).
ListSave SaveUserList(const std::string& what, const FileLoad& load, const std::string& path,
                      const ListWriter& write, std::string* kept = nullptr,
                      const std::string& cannotCreate = {});
