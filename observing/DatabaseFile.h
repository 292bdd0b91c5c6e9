// What the observing-log and notes databases share about their files: a database file that could
// not be read is never written over, a save that fails is reported, and a file that another copy
// of the program wrote since this copy read it is not written over blindly.
//
// A whole-file database that failed to load (the file missing, foreign, cut short or unreadable)
// still lets the user work in memory. When it is next saved, the user is asked once: a missing
// file may be created at its path; an existing file that could not be read is left alone and the
// database goes to a new file beside it instead. Declining keeps the data in memory and writes
// nothing for the rest of the run.
//
// A save looks at the file before it writes, to take in what another copy wrote there; a file that
// left its place since this copy read it (deleted, moved away) may have been made again by a copy
// that never saw this copy's work, and is taken in as such (SharedFileMerge). A look
// that fails (a read error of the disk, no file handles left, the file made unreadable) is not
// taken for "nothing changed": the file is not written over, the user hears why, and it is guarded
// as a file that could not be read. As this copy knows what the file held before, it is written
// again, with the other copy's changes taken in, as soon as a save can read it.
//
// A save never writes without the file's lock (CDatabaseFileLock): when another copy holds it
// past the wait, nothing is written, the user hears which copy holds it, and the changes stay for
// the next save. A save that fails says why in the system's words, and keeps the changes too; at
// the end of the run they are offered a retry or another file, or kept in a new file when nobody
// can answer (SaveAtEndOfRun).
#pragma once

#include "FileLoad.h"
#include "FileRemovalWatch.h"
#include "KeptWork.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Whether the file at a database's path is still the one this copy read or wrote, in a later state.
enum class FileSince {
    Stayed,   // it stayed in its place: every writer since read it and wrote it back
    Left,     // it left its place (deleted, renamed away, gone with its folder), or is another file
              // now: it may have been made again by a copy that never saw this copy's records
    Unknown,  // nobody can tell: no watch was set when this copy read or wrote it (the kernel
              // refused one), so whatever befell it before the watch set since went unseen
};

// The database file as this copy of the program last read or wrote it.
struct DatabaseFileBase {
    std::string path;            // empty: no file read or written yet
    bool existed = false;        // false: there was no file at path
    std::vector<uint8_t> bytes;  // the file's contents then
    // The file as this copy last read or wrote it (FileLoad.h), when known: a save that finds it so
    // reads nothing. Unknown, the bytes tell.
    FileIdentity seen;
    // Whether the file has left its place since then (deleted, renamed away, gone with its folder).
    CFileRemovalWatch watch;
    // The watch was set before bytes were read or written, and has watched the file ever since.
    bool watchedSinceBytes = false;

    // The file as a read found it: watchedSince was started before the read, so that nothing that
    // befell the file after the read goes unseen.
    void Set(const std::string& filePath, std::vector<uint8_t> contents, CFileRemovalWatch watchedSince);
    // Contents that this copy itself has just put at filePath: watched from now on.
    void Set(const std::string& filePath, std::vector<uint8_t> contents);
    void SetAbsent(const std::string& filePath);
    // This copy has just written contents to the file at filePath (file: the file the save replaced,
    // as its lock names it, under that lock): only what befalls the file after this write counts from
    // now on, and the file as this write left it is the one seen.
    void Wrote(const std::string& filePath, const std::string& file, std::vector<uint8_t> contents);
    // This copy has read the file again, after MayHaveBeenMadeAgain looked, and taken in what it
    // holds (the file as found: ChangedOnDisk's onIdentity): what befell the file before that look
    // is of a file that these contents replace.
    void TookIn(const std::string& filePath, std::vector<uint8_t> contents, const FileIdentity& found);
    // Whether the file at filePath (file: as the save's lock names it) may have been made again
    // since this copy read or wrote it, so that it is no later state of the contents this copy
    // knows: it left its place meanwhile (or the kernel dropped its reports, or the watch is on
    // another file), or nobody can tell (no watch was set then). A copy that made it again never
    // saw what this copy added, and has deleted none of it. A watch that could not be set is set
    // now, on file, so that from this look on the file is watched again (the save that follows
    // under the same lock is then this copy's own arrival).
    FileSince MayHaveBeenMadeAgain(const std::string& file);

    // What a look at the file before a save finds.
    enum class Look {
        Unchanged,   // what this copy last saw there; or no file at all; or a file this copy never
                     // read or wrote (a path just chosen), which is not looked at
        Changed,     // something else: another copy of the program wrote it (onDisk holds it)
        Unreadable,  // a file is there, but it could not be read (error: the system's reason), so
                     // nobody can tell what it holds: it must not be written over
    };
    // filePath is the database's path; file is the file a save to it replaces, as the save's lock
    // names it (the file a link names, for a link), which is the one read. One answer with every
    // list of the user's (FileChangedSince): the same file with the same size and times is
    // unchanged; otherwise the bytes tell, so that a file touched, or restored with the same bytes,
    // is not taken for another copy's. onIdentity receives the file as found (for TookIn).
    Look ChangedOnDisk(const std::string& filePath, const std::string& file, std::vector<uint8_t>& onDisk,
                       int& error, FileIdentity* onIdentity = nullptr) const;
};

// What a merge of another copy's file leaves for the user to hear, once the save is done.
struct SharedFileMergeWords {
    // Records this copy read that the file no longer held, which the merge kept (FileSince::Left
    // and Unknown), each as the user knows it ("M 42, observed 12 Mar 2026 22:15", "the note on
    // M 31"). Said only when the watch could not tell whether another copy deleted them.
    std::vector<std::string> keptAbsent;
    // The file shows that it was made again (a table's next id below the one read): no copy that
    // deleted anything from it had read this copy's file, so what it lacks is kept without a word.
    bool madeAgain = false;
    // Records that this copy and the other both changed since this copy read them, in ways that do
    // not go together, each with what became of the other copy's change (both texts kept in the
    // note, or the other copy's words that this copy's replaced).
    std::vector<std::string> bothChanged;
    bool Empty() const { return keptAbsent.empty() && bothChanged.empty(); }
};

// The line between this copy's text and another copy's, where both wrote one text that keeps both.
inline constexpr char kOtherCopysText[] = "Written meanwhile in another copy of Corvex:";
// A text (a note, an observation's notes, comments) that two copies wrote: this copy's, then the
// other copy's under kOtherCopysText, with the stored texts' line ends.
std::string BothTexts(const std::string& ours, const std::string& theirs);

// Takes another copy's changes in: merge(onDisk, baseBytes, since, words), false when onDisk
// cannot be read. One rule for every database, by since:
//   - Stayed: onDisk is a later state of baseBytes. A record of baseBytes that onDisk lacks was
//     deleted by the other copy.
//   - Left: the file left its place since this copy saw baseBytes there, and may have been made
//     again from what another copy held, which never saw this copy's records. Unknown: nobody can
//     tell (no watch was set, or the folder is on a network file system, where the kernel does not
//     see another computer's changes); a deletion and a file made again look alike, so the merge
//     takes the side that loses nothing. With either, a record of baseBytes that onDisk lacks is
//     this copy's to keep (it goes into words.keptAbsent), and records under one id are one only
//     when they are surely the same record (the log: an observation by its time, equipment and
//     sites by the observations made with them). The save says what was kept, once, when since
//     was Unknown and the merge did not find the file made again (words.madeAgain).
// With any since, a record both copies changed keeps both texts, or says the other copy's
// (words.bothChanged).
using SharedFileMerge =
    std::function<bool(const std::vector<uint8_t>& onDisk, const std::vector<uint8_t>& baseBytes,
                       FileSince since, SharedFileMergeWords& words)>;
// The database's whole file as it is to be written.
using SharedFileContents = std::function<std::vector<uint8_t>()>;

// Why a save of a database file wrote nothing, or what a save that wrote it could not confirm.
struct SaveFailure {
    bool locked = false;        // another process held the file's lock past the wait
    int64_t holderPid = 0;      // that process, 0 when it could not be told
    bool holderIsCopy = false;  // it runs this program (another copy of Corvex)
    int code = 0;               // otherwise the system's reason (errno); 0 when nothing failed
    // When the file is there and its folder took no new file to take its place: that folder
    // (FileSaveError::folder), which the message names.
    std::string folder;
    // After a save that wrote the file: why its folder could not be synced (errno), so that the
    // system could not confirm that the new file reaches the disk; 0 when it could.
    int unconfirmed = 0;
    // When locked: the file whose lock it held, the file the save replaces (the file a link
    // names, for a link), which the message names when it is not the database's path.
    std::string lockedFile;
};

// Says that the database (kind: "observing log", "notes", "target list") was not saved to path:
// which copy of the program, or which other program, holds its lock (and, for a link, the file it
// links to, whose lock that is), or "Unable to create file"
// (or, for a file that is there, the new file its folder could not take: SaveFailureText) with the
// system's reason.
void ReportSaveFailure(const std::string& kind, const std::string& path, const SaveFailure& failure);
// After a save that wrote path: says that the system could not confirm that the file reached the
// disk, and why, when failure.unconfirmed says so, once a run for each file, as every save of the
// user's work says it (SaveReports.h); nothing otherwise.
void ReportUnconfirmedSave(const std::string& kind, const std::string& path, const SaveFailure& failure);
// Says what a merge of another copy's file into the database (kind: "observing log", "notes",
// "target list") at path left for the user to hear: the records kept that the file no longer held,
// and the records both copies changed. One message, nothing when words is empty. written: whether
// the save that merged them reached the file; when it did not, the merge is said to stand in the
// program until a save can write it.
void ReportMergeWords(const std::string& kind, const std::string& path, const SharedFileMergeWords& words,
                      bool written = true);
// Says that the database (kind) was not saved because its file could not be read (error: the
// system's reason), so that what another copy wrote there is not lost; the changes are kept.
void ReportUnreadableFile(const std::string& kind, const std::string& path, int error);

class CDatabaseFileGuard {
public:
    // kind names the database in the questions: "observing log", "notes".
    explicit CDatabaseFileGuard(const char* kind) : m_Kind(kind) {}

    // Loading path succeeded: that file may be written again.
    void LoadSucceeded();
    // Loading path failed (error: the system's reason when the file could not be read, 0 when it
    // was missing or not a database): it must not be written over without the user's word.
    void LoadFailed(const std::string& path, int error = 0);
    // True when a save to path may go ahead. When the user accepts a new file instead of one that
    // could not be read, path becomes that file; the caller adopts it as the database's path.
    // While nobody can answer, and when the end of the session interrupts the question, the data
    // is kept as a Yes would keep it, in a new file beside one that could not be read. The new
    // file is reserved (ReserveNewFile) before the question names it, so that two copies asking
    // at once never name, nor write, the same file; declined, it is given back.
    bool MayWrite(std::string& path);
    bool HasFailedLoad() const { return !m_FailedPath.empty(); }
    // After a load that failed: the file, and the system's reason it could not be read (ENOENT or
    // ENOTDIR when there was none; 0 when it was read but held no database).
    const std::string& FailedPath() const { return m_FailedPath; }
    int FailedError() const { return m_FailedError; }
    // The user declined writing the file that could not be read at the start: nothing is saved
    // for the rest of the run, by the user's choice. (A file that could not be read at a save is
    // another matter: the changes wait for a save that can read it, and the end of the run keeps
    // them. So is a file beside which no new file could be made: nobody declined anything.)
    bool Declined() const { return m_Declined && !m_FailedAtSave; }
    // One whole-file save of the guarded database at path: asked for as MayWrite asks (path may
    // become the new file the user accepted), then written as SaveSharedFile writes, another
    // copy's changes taken in first. A file that turned unreadable, or that could not be read at
    // all, since this copy read it is guarded as any file that could not be read, and the question
    // comes again, with the system's reason; a failed write, or a lock that another copy holds, is
    // reported. A file that was missing when it was let be made is read all the same before it is
    // written, as another copy may have made it meanwhile. True when the file holds contents().
    // Work that went to a new file in place of its own is remembered for the next start
    // (RememberWorkKeptElsewhere).
    bool SaveShared(std::string& path, DatabaseFileBase& base, const SharedFileMerge& merge,
                    const SharedFileContents& contents);
    const std::string& Kind() const { return m_Kind; }

private:
    // The database goes to the reserved new file in place of path (unattended: nobody was asked).
    void TakeReservedFile(std::string& path, const std::string& reserved, bool unattended);
    // A save to the reserved file failed: it is given back and the database's path is its own
    // again, to be kept at the end of the run.
    void GiveBackReservedFile(std::string& path);
    // A save to the reserved file succeeded: said and remembered.
    void KeptInReservedFile(const std::string& path);

    std::string m_Kind;
    std::string m_FailedPath;
    int m_FailedError = 0;        // why m_FailedPath could not be read (errno); 0: not known
    bool m_FailedAtSave = false;  // it could not be read at a save, after this copy had read it
    bool m_Asked = false;         // the question about m_FailedPath came: it is not asked again
    bool m_Declined = false;      // and the user answered No
    std::string m_Reserved;       // the new file the database is being saved to in place of m_KeptFrom
    std::string m_KeptFrom;
    bool m_KeptUnattended = false;
};

// How a save of a file that other copies of the program may write as well came out.
enum class SharedFileSave {
    Written,      // the file holds contents(); base is what was written (failure.unconfirmed says
                  // when its folder could not be synced; nothing has been reported yet)
    WriteFailed,  // the file is as it was (failure says why); nothing has been reported yet
    Unreadable,   // the file changed on disk into something merge could not read; nothing written
    ReadFailed,   // the file is there but could not be read (failure.code says why); nothing was
                  // written over it, nothing reported yet
    Locked        // another process held the file's lock past the wait (failure.holderPid); nothing
                  // written, nothing reported yet
};

// One whole-file save under the file's lock, so that the look at the file, the merge and the write
// are one step for each copy: when the file at path is no longer what base last saw, another copy
// wrote it, and merge(onDisk, baseBytes, since) takes that copy's changes in first (baseBytes:
// the file as this copy last saw it, empty when there was none; since: whether the file left its
// place since, DatabaseFileBase::MayHaveBeenMadeAgain; false: onDisk cannot be read). Then contents()
// replaces the file. merged tells whether another copy's changes were taken in. Without the lock
// nothing is read, merged or written; a file that this copy read before and cannot read now is not
// written over (ReadFailed).
// words (when given) receives what the merge leaves for the user to hear (ReportMergeWords), whatever
// became of the write: the records kept are in memory either way.
SharedFileSave SaveSharedFile(const std::string& path, DatabaseFileBase& base, bool& merged,
                              const SharedFileMerge& merge, const SharedFileContents& contents,
                              SaveFailure* failure = nullptr, SharedFileMergeWords* words = nullptr);

// Makes the first file of a database at path, as a fresh profile starts with it, under the file's
// lock like every save: true when this call made it. A file that is there already, or that another
// copy makes while this one waits for the lock, is left as it is, and so is one whose presence
// cannot be told (a look at it fails); nothing is made without the lock. When a missing file could
// not be made, error (when given) receives the system's reason; it is 0 otherwise.
bool CreateDatabaseFileIfAbsent(const std::string& path, const SharedFileContents& contents,
                                int* error = nullptr);

// Whether two paths name one file in one folder, whether or not the file is there: the same name
// in the same folder, however each path reaches that folder (a link, a bind mount, "..", a doubled
// "/"). The folders are compared as the file system knows them when both are there, and by their
// written paths (made absolute and normal) when either is missing.
bool NamesSameFile(const std::string& a, const std::string& b);

// Reads a whole regular file; false when it is missing, not a regular file or unreadable, with the
// system's reason in error when given (ENOENT: there is no file).
bool ReadDatabaseFile(const std::string& path, std::vector<uint8_t>& bytes, int* error = nullptr);

// A file that holds work of this run, as the end of the run saves it.
struct EndOfRunSave {
    std::string kind;  // "observing log", "notes", "target list"
    // The file it is saved to.
    std::function<std::string()> path;
    // One save as any other (a failure reported); true when the work is where it belongs, also
    // when the user chose earlier in the run not to write it.
    std::function<bool()> save;
    // The same to another file, which then stays the work's file; on failure the file stays.
    std::function<bool(const std::string& path)> saveTo;
    // Asks the user for another file (empty: cancelled); unset when nobody is there to ask.
    std::function<std::string()> chooseFile;
    // The words of the last save's failure, when that save held them back for the question that
    // follows it, so that they are said once (taking them empties them); unset, or empty, when the
    // save said them itself.
    std::function<std::string()> takeFailure;
    // Where the work goes, in this order, when its own folder takes nothing and nobody can be
    // asked (SpareFoldersOf): folders of the user's own.
    std::vector<std::string> spareFolders;
    // Set when the file refused the save (a file or link the user may not write): a retry would be
    // refused again, so the question offers a new file beside it instead ("Summer (1).tgl"), as the
    // program's lists do. keepBeside(newFile) writes the work there for the rest of the run; the
    // refusing file stays the work's own, which the next start reads again, saying where the work
    // went. False when it could not (the failure is held for the next question, as save's is).
    std::function<bool(const std::string& newFile)> keepBeside;
};

// The end of the run's save: save(). When that fails and someone can answer, the user is asked
// to try again (or, with keepBeside, to save to a new file beside it, made before the question
// names it), to save to another file (chooseFile) or to cancel the end (false: the program
// stays open with the work). When nobody can answer (messages unattended, or no chooseFile), the
// work goes to the first new file that takes it, beside its own file and then in each spare
// folder, made for the user alone (rw-------: a log names the places the user observes from), and
// the user is told where: at once (on stderr while unattended) and once more at the next start
// (WorkKeptElsewhere). False, with the user told, when no file took it.
bool SaveAtEndOfRun(const EndOfRunSave& file);
// The same after save() has failed once (and said why): the question, or the new file.
bool KeepAfterFailedSave(const EndOfRunSave& file);

// The spare folders of work whose file is by default in defaultFolder: that folder, then the
// program's data folder (GetUserDataFolder), then the user's home folder; never the system's
// temporary folder, which others may read and the next boot may clear.
std::vector<std::string> SpareFoldersOf(const std::string& defaultFolder);

// A whole-file database (the observing log, the notes) saved to another file, which becomes its
// file when the save succeeds; on failure its file stays.
template <class Database>
bool SaveDatabaseTo(Database& database, const std::string& path) {
    const std::string previous = database.GetPath();
    database.SetPath(path);
    if (database.Save()) return true;
    database.SetPath(previous);
    return false;
}

// The end of the run's save (SaveAtEndOfRun) of a whole-file database; kind names it.
template <class Database>
bool SaveDatabaseAtEndOfRun(Database& database, const char* kind,
                            const std::function<std::string()>& chooseFile) {
    if (!database.IsModified()) return true;
    EndOfRunSave file;
    file.kind = kind;
    file.path = [&database] { return database.GetPath(); };
    file.save = [&database] { return database.SaveIfModified(false) || database.SaveDeclined(); };
    file.saveTo = [&database](const std::string& path) { return SaveDatabaseTo(database, path); };
    file.chooseFile = chooseFile;
    file.spareFolders = SpareFoldersOf(std::filesystem::path(Database::DefaultPath()).parent_path().string());
    return SaveAtEndOfRun(file);
}
