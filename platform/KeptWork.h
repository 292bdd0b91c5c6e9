// Work kept where nobody could be asked: at the end of a session (logout, a signal) a file that
// cannot be written, or a document with unsaved changes, goes to a new file of the user's own
// rather than being lost, and the next start says where it went.
//
// The new file is made exclusively (never over a file that is there) for the user alone
// (rw-------: a log names the places the user observes from), in the first folder that takes it;
// never in the system's temporary folder, which others may read and the next boot may clear.
#pragma once

#include <functional>
#include <string>
#include <vector>

// A name for a new file beside path that nothing holds yet, neither a file nor a link (also one
// that names nothing): "Log (1).cdb", "Log (2).cdb", ...; empty when none of the first thousand
// candidates is free. Only a name: another copy of the program may take it the next moment;
// ReserveNewFile takes it.
std::string NewFileNameBeside(const std::string& path);

// Reserves a new file of folder for kept work: named name when plainName is set and that name is
// free, else "<stem> (1)<ext>", "(2)", ... It is made empty, exclusively (two copies of the program
// that keep work at the same moment never share a name, and neither writes over the other's file)
// and for the user alone, with the permissions the work keeps when a save replaces it. The path;
// empty when the folder takes no new file (error, when given, receives the system's reason).
// Until the work is written to it (ForgetReservedFile) or it is given back (ReleaseReservedFile),
// this process holds it, so that another copy starting meanwhile leaves it alone, and it is noted,
// on the disk, for the next start, which removes it if this process is killed before either
// (RemoveReservedFilesLeftBehind). The notes name the user's files: they lie in a folder of the
// program's data folder that only the user may open, which goes again once it holds no note.
std::string ReserveNewFile(const std::string& folder, const std::string& name, bool plainName,
                           int* error = nullptr);
// The same beside path, named as NewFileNameBeside names one.
std::string ReserveNewFileBeside(const std::string& path, int* error = nullptr);
// Gives back a reserved file that nothing was written to: removed while it is still empty.
void ReleaseReservedFile(const std::string& path);
// The reserved file holds the work now (or the caller has removed it): it is the caller's, and no
// longer a reservation to remove at the next start.
void ForgetReservedFile(const std::string& path);
// Whether the file at path is a new file reserved as ReserveNewFile reserves one that nothing has
// been written to yet: still the empty file made at its name, held by this process or by another
// copy that runs (its question that names the file is open), or noted by a run that was ended
// before it wrote it or gave it back. Such a file holds nothing of the user's, and no list shows
// it, or reads it, as one of the user's stored files. An empty file that nobody reserved, or a
// reserved one that the work has been written to, is not one.
bool IsUnwrittenReservation(const std::string& path);
// At the start: removes every file that a run of the program reserved and never wrote, because it
// was ended (killed, the machine stopped) while the question that named the file was open: what is
// still the empty file, for the user alone, that the run made at that name. A file another copy
// that runs now has reserved is left alone, and so is anything else at that name. The notes'
// folder, and the notes that stay, are closed to others where an earlier run left them open.
void RemoveReservedFilesLeftBehind();

// The folders of the user's own where work whose own place is defaultFolder may go, in this order:
// that folder, the program's data folder (userDataFolder), the home folder; without the system's
// temporary folder, and each once.
std::vector<std::string> SpareFolders(const std::string& defaultFolder, const std::string& userDataFolder);

// A folder where work may be kept.
struct KeepingFolder {
    std::string path;
    bool make = false;  // made when missing (a folder of the user's own; not the work's own folder,
                        // which may lie on a drive that is not there)
};

// Puts work in a new file: in the first of folders that takes one, reserved as ReserveNewFile
// reserves it, then filled by write(path), which may replace it whole. The path; empty when no
// folder took the work (nothing is left behind then).
std::string KeepWorkInNewFile(const std::vector<KeepingFolder>& folders, const std::string& name,
                              bool plainName, const std::function<bool(const std::string& path)>& write);

// Work that a run kept in another file than its own, or could not keep in any file, because its
// own file could not take it.
struct KeptElsewhere {
    std::string kind;       // "observing log", "notes", "target list", "chart", "world map"
    std::string original;   // the file it could not be saved to (a map window: its file, or its title;
                            // empty for a target list that had no file yet)
    std::string kept;       // the file that holds it now; empty when no file could take it: lost
    std::string id;         // which entry of the profile remembers it (WorkKeptElsewhere)
    bool chosen = false;    // the user chose the new file, asked while the program ran; else it was
                            // kept where nobody could be asked
    std::string what = {};  // what it held that had not been saved, as the kind's messages name it (a
                            // map window: "annotations", "annotations and tracks", or what became of
                            // the marks its file held: "tracks removed"); empty where the kind says
                            // it, and in entries of runs that did not say
    bool Lost() const { return kept.empty(); }
};

// The what of a list's new file that holds only the entries the user saved while the list's file of
// the run, notRead, could not be read (the list was shown without that file's entries, or with
// the ones Corvex stood in for them), not the list that file holds: they belong in the list there.
std::string WhatSavedWhileNotRead(const std::string& notRead);
// For an entry whose new file holds only that (WhatSavedWhileNotRead), the file that could not be
// read; empty for any other entry (its new file holds the list as the user had it).
std::string NotReadWhileKept(const KeptElsewhere& kept);
// The what of a list's new file that holds the whole list as the program kept it in use after the
// list's file of the run, notRead, could not be read (the keyboard shortcuts, the add-ins), with the
// changes saved since: all that file held, and more.
std::string WhatKeptWholeAfterNotRead(const std::string& notRead);
// For such an entry, the file that could not be read; empty for any other.
std::string NotReadKeptWhole(const KeptElsewhere& kept);
// Remembers it in the program's profile, so that the next start says where it went, or that it
// was lost. Two copies of the program ending at once keep an entry each. The entry's id, for
// ForgetWorkKeptElsewhere.
std::string RememberWorkKeptElsewhere(const KeptElsewhere& kept);
// What the last runs kept elsewhere or lost and have not told at a start yet, in the order it
// happened.
std::vector<KeptElsewhere> WorkKeptElsewhere();
// Forgets these entries, once the user has been told of them.
void ForgetWorkKeptElsewhere(const std::vector<KeptElsewhere>& told);
