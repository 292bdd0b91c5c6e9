// The lists a user keeps in files that the user names: report item sets, ephemeris item selections
// and eclipse-line lists (a name typed in the dialog, the file "<name><extension>" in a folder of
// the program's), horizon files and quick catalogs (a file chosen in a save dialog). What their
// saves share besides SaveUserList (FileLoad.h):
//   - a dialog keeps each file as it read it, or could not, as it told the user (CFilesRead).
//     What such a file holds was never shown: a save the user confirms replaces it, but the
//     question says so (NotReadReplaceQuestion); a save that asks nothing never writes over it;
//   - the save of a file the user named, and agreed to replace when it was there
//     (SaveNamedListFile): a name no file can have gets the program's advice about file names; a
//     file that is there but takes no save (read-only, another user's) is said with the file and
//     the system's reason, and the new file beside it is offered, as for every list.
// The new file that a copy reserved for a list while its question is open is none of these files
// yet: no list of them shows it (IsUnwrittenReservation, KeptWork.h; the file dialogs through
// HideUnwrittenReservations), and read by its name (ReadUserList) it is no file.
#pragma once

#include "AtomicSave.h"
#include "FileLoad.h"

#include <string>
#include <vector>

// Whether two names are one file: the same path, or two ways to the same file (a link, "..").
bool SameFile(const std::string& a, const std::string& b);

// The question before a save replaces the file of load, which could not be read (Unreadable or
// Newer): FileNotReadText's lines, that Corvex has not shown what the file holds, and "Do you want
// to <verb> it?" (verb as the program's question for any other file has it: "overwrite",
// "replace").
std::string NotReadReplaceQuestion(const std::string& what, const FileLoad& load, const std::string& verb);

// The files a dialog has read (or tried to), each as its last read found it, so that a save knows
// a file that it could not read, and a file that another copy of the program changed since.
class CFilesRead {
public:
    // A read of the file at load.path (also one that failed, or found nothing there): kept in
    // place of what the dialog knew of that file.
    void Note(FileLoad load);
    // A save wrote the file of written (the load that SaveUserList or SaveNamedListFile brought up
    // to date, taken with the write under the file's lock): known as written from now on, in place
    // of what the dialog knew of that file.
    void Saved(FileLoad written) { Note(std::move(written)); }
    // How the file at path (or at another name of the same file) was last found, when it could not
    // be read; null when it was read, or this dialog never tried.
    const FileLoad* NotReadAt(const std::string& path) const;
    // The load a save is given for the list whose own file is at path: the last read or save of
    // the file that holds the list this run (ListFileOfRun), which the save then brings up to date.
    // A file this dialog never read nor wrote is one the user agreed to replace (the question came
    // when the list was named), or the new file this copy made for the list this run
    // (FileLoad::ReplaceAgreed). The reference lasts until the next call of this object.
    FileLoad& LoadOf(const std::string& path);
    // Asks before a save replaces the file at path, when something may be there
    // (SomethingMayBeAt): question, the program's words for any file of that name, or for a file
    // this dialog could not read NotReadReplaceQuestion's. True when the save may go on: nothing is
    // there, or the user said Yes.
    bool MayReplace(const std::string& what, const std::string& path, const std::string& question,
                    const std::string& verb = "overwrite") const;

private:
    std::vector<FileLoad> m_Loads;
};

// Whether a save failed for the name the new file was to have, as the system said it while making
// or placing the file: too long (ENAMETOOLONG), characters the file system does not take in a name
// (EINVAL, EILSEQ), a folder in name that is not there (ENOENT). Not for a file that is there, its
// folder, a permission or the disk.
bool SaveRefusedTheName(const std::string& name, const FileSaveError& error);

// Writes a list to the file at path that the user named (name, as typed), after the user agreed to
// replace it if it was there. A file that the caller's load read or wrote itself is saved as every
// list is (SaveUserList): what another copy saved there since is kept beside it, and said, before
// the save replaces it. load is what the caller knows of the file that holds the list this
// run (CFilesRead::LoadOf(path)); the save brings it up to date: the file as written, taken with the
// write under the file's lock (CDatabaseFileLock), so that a later save knows what another copy
// does to it meanwhile. Saved, the file is the list's own again for the run
// (ListFileIsItsOwnAgain). A save that fails is said, and nothing is written:
//   - for the name (SaveRefusedTheName), in nameRefused, the program's words with its advice about
//     file names, and the system's reason (when nameRefused is empty, as any other failure);
//   - for a file that is there (read-only, another user's, in a folder that takes no new file in
//     its place): with the file and the system's reason, and the user is offered the new file
//     beside it (SaveUserList), which then holds the list for the run (KeptInNewFile, kept);
//   - else no file could be made there: with the file and the system's reason (SaveRefusedText);
//   - another process that holds the file's lock past the wait is named, as every list save names it.
// A list that went to a new file earlier in the run and whose own file refuses the save again is
// saved in that new file (KeptInNewFile), which is this copy's own: as load knows it, it is written
// without a word of another copy. merge, when given, takes in what was saved to the file since
// load read it, as SaveUserList's merge does.
ListSave SaveNamedListFile(const std::string& what, FileLoad& load, const std::string& path,
                           const std::string& name, const ListWriter& write,
                           const std::string& nameRefused = {}, std::string* kept = nullptr,
                           const ListMerge& merge = {});
