#include "DatabaseFile.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "FileLoad.h"
#include "Format.h"
#include "LockFile.h"
#include "MessageBox.h"
#include "NewFileOffer.h"
#include "SaveReports.h"
#include "UnattendedMessages.h"
#include "Utility.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

// What is at a path, as far as a look can tell.
enum class PathState {
    Absent,   // nothing: the look said so
    Present,  // something, readable or not
    Unknown,  // the look itself failed (error): something may be there
};

PathState StateOf(const std::string& path, int& error) {
    struct stat st {};
    error = 0;
    if (::stat(path.c_str(), &st) == 0) return PathState::Present;
    error = errno;
    return error == ENOENT ? PathState::Absent : PathState::Unknown;
}

// The first lines of every message about a database file that could not be read: the system's
// reason on a line of its own, when it is known.
std::string CouldNotBeRead(const std::string& kind, const std::string& path, int error) {
    std::string text = StrFormat("The %s database\n\"%s\"\ncould not be read", kind.c_str(), path.c_str());
    text += error != 0 ? ":\n" + std::string(std::strerror(error)) + "\n" : std::string(". ");
    return text + "It will not be overwritten.";
}

// What the user is told of work that went to a new file, because its own file could not take it.
std::string KeptInNewFileText(const std::string& kind, const std::string& original, const std::string& kept) {
    return StrFormat("The %s could not be saved to\n\"%s\".\nIt was saved to\n\"%s\"\ninstead.", kind.c_str(),
                     original.c_str(), kept.c_str());
}

}  // namespace

void CDatabaseFileGuard::LoadSucceeded() {
    m_FailedPath.clear();
    m_FailedError = 0;
    m_FailedAtSave = false;
    m_Asked = false;
    m_Declined = false;
}

void CDatabaseFileGuard::LoadFailed(const std::string& path, int error) {
    m_FailedPath = path;
    m_FailedError = error;
    m_FailedAtSave = false;
    m_Asked = false;
    m_Declined = false;
}

void CDatabaseFileGuard::TakeReservedFile(std::string& path, const std::string& reserved, bool unattended) {
    m_KeptFrom = path;
    m_Reserved = reserved;
    m_KeptUnattended = unattended;
    path = reserved;  // the file that could not be read stays protected
}

void CDatabaseFileGuard::GiveBackReservedFile(std::string& path) {
    if (m_Reserved.empty() || path != m_Reserved) return;
    ReleaseReservedFile(m_Reserved);
    path = m_KeptFrom;
    m_Reserved.clear();
    m_KeptFrom.clear();
    // Asked again at the next save; at the end of the run the work is kept elsewhere.
    m_Asked = false;
}

void CDatabaseFileGuard::KeptInReservedFile(const std::string& path) {
    if (m_Reserved.empty() || path != m_Reserved) return;
    // The database is in it now: it is no longer a reservation for the next start to remove.
    ForgetReservedFile(path);
    if (m_KeptUnattended) ShowMessage(KeptInNewFileText(m_Kind, m_KeptFrom, path), MsgIcon::Warning);
    // Said again at the next start: the file that could not be read still holds what it held, and
    // the work of this run is in another file now. A file the user chose is said as one.
    RememberWorkKeptElsewhere({m_Kind, m_KeptFrom, path, "", !m_KeptUnattended});
    m_Reserved.clear();
    m_KeptFrom.clear();
}

bool CDatabaseFileGuard::MayWrite(std::string& path) {
    if (m_FailedPath.empty() || path != m_FailedPath) return true;
    if (m_Asked) return false;
    m_Asked = true;  // the user is asked once

    int lookError = 0;
    const PathState state = StateOf(path, lookError);
    // Why the file could not be read: as the failed read said, or as a read says now.
    int reason = m_FailedError;
    if (reason == 0 && state == PathState::Unknown) reason = lookError;
    if (reason == 0 && state == PathState::Present) {
        std::vector<uint8_t> bytes;
        if (int error = 0; !ReadDatabaseFile(path, bytes, &error)) reason = error;
    }

    // Nobody can answer, or the end of the session came while the question was open: the data is
    // kept, and nothing that could not be read is overwritten.
    std::string reserved;
    const auto keepUnattended = [this, &path, &reserved, state] {
        m_Asked = false;
        // A missing file is made at its path: no new file was reserved for it.
        if (state == PathState::Absent) {
            m_FailedPath.clear();
            return true;
        }
        if (reserved.empty()) reserved = ReserveNewFileBeside(path);
        // No new file beside it: the end of the run keeps the work in a folder of the user's own.
        if (reserved.empty()) return false;
        TakeReservedFile(path, reserved, true);
        return true;
    };
    if (MessagesUnattended()) return keepUnattended();
    if (state == PathState::Absent) {
        const std::string question = StrFormat(
            "The %s database\n\"%s\"\ndoes not exist.\nDo you want to create it as a new %s database?",
            m_Kind.c_str(), path.c_str(), m_Kind.c_str());
        const MsgAnswer answer = ShowMessage(question, MsgIcon::Question, MsgButtons::YesNo);
        if (MessagesUnattended()) return keepUnattended();
        if (answer != MsgAnswer::Yes) {
            m_Declined = true;
            return false;
        }
        m_FailedPath.clear();  // nothing there to protect: the path may be created
        m_Asked = false;
        return true;
    }
    // The new file is made before the question names it: another copy asking at the same moment
    // names another.
    int reserveError = 0;
    reserved = ReserveNewFileBeside(path, &reserveError);
    if (reserved.empty()) {
        ShowMessage(CouldNotBeRead(m_Kind, path, reason) +
                        StrFormat("\nNo new file could be made beside it either:\n%s\n"
                                  "Your changes are kept in Corvex; when it ends, you can save them "
                                  "to another file.",
                                  std::strerror(reserveError)),
                    MsgIcon::Error);
        if (MessagesUnattended()) return keepUnattended();
        return false;
    }
    const std::string question =
        CouldNotBeRead(m_Kind, path, reason) +
        StrFormat("\nDo you want to save the %s to the new file\n\"%s\"?", m_Kind.c_str(), reserved.c_str());
    const MsgAnswer answer = ShowMessage(question, MsgIcon::Question, MsgButtons::YesNo);
    if (MessagesUnattended()) return keepUnattended();
    if (answer != MsgAnswer::Yes) {
        ReleaseReservedFile(reserved);
        m_Declined = true;
        return false;
    }
    TakeReservedFile(path, reserved, false);
    m_Asked = false;
    return true;
}

bool CDatabaseFileGuard::SaveShared(std::string& path, DatabaseFileBase& base, const SharedFileMerge& merge,
                                    const SharedFileContents& contents) {
    // A file that could not be read at an earlier save, whose contents before this copy knows: a
    // save that can read it now takes in what it holds and writes it again, unasked.
    bool readAgain = m_FailedAtSave && path == m_FailedPath && base.path == path;
    for (;;) {
        const bool guarded = !m_FailedPath.empty() && path == m_FailedPath;
        if (!readAgain && !MayWrite(path)) return false;
        // The file was not there, so the user let it be made (or nobody could be asked): this copy
        // never read it, and another copy may have made it since. It is read under the lock like
        // any file this copy knows, and whatever the other copy put there is taken in. So is the
        // new file reserved beside one that could not be read: empty as reserved, unless another
        // copy saved a database there while the question was open.
        if (guarded && base.path != path && (m_FailedPath.empty() || path == m_Reserved))
            base.SetAbsent(path);
        bool merged = false;
        SaveFailure failure;
        SharedFileMergeWords words;
        switch (SaveSharedFile(path, base, merged, merge, contents, &failure, &words)) {
            case SharedFileSave::Written:
                if (readAgain) LoadSucceeded();
                KeptInReservedFile(path);
                ReportUnconfirmedSave(m_Kind, path, failure);
                ReportMergeWords(m_Kind, path, words);
                return true;
            case SharedFileSave::WriteFailed:
            case SharedFileSave::Locked: {
                // Said of the file that was not written, which may be the new file the database was
                // going to, before the database takes its own path back.
                const std::string notWritten = path;
                GiveBackReservedFile(path);
                ReportSaveFailure(m_Kind, notWritten, failure);
                // What the merge kept is in memory, for the next save: said now, as that save finds
                // nothing more to say of it.
                ReportMergeWords(m_Kind, notWritten, words, false);
                return false;
            }
            case SharedFileSave::ReadFailed:
                // The user was asked when it first could not be read: now only told.
                if (readAgain) {
                    ReportUnreadableFile(m_Kind, path, failure.code);
                    return false;
                }
                // Guarded as any file that could not be read, with the reason: the question comes
                // now. This copy's idea of the file stays, for the merge once it reads again.
                LoadFailed(path, failure.code);
                m_FailedAtSave = base.path == path;
                break;
            case SharedFileSave::Unreadable:
                // The file became unreadable after this copy read it: it is guarded as any file
                // that could not be read, and the database goes elsewhere only with the user's word.
                LoadFailed(path);
                base = DatabaseFileBase();
                break;
        }
        readAgain = false;
    }
}

bool ReadDatabaseFile(const std::string& path, std::vector<uint8_t>& bytes, int* error) {
    std::vector<uint8_t> read;
    const FileLoad load = ReadUserFile(path, read);
    if (error) *error = load.Read() ? 0 : load.code != 0 ? load.code : EIO;
    if (!load.Read()) return false;
    bytes = std::move(read);
    return true;
}

void ReportSaveFailure(const std::string& kind, const std::string& path, const SaveFailure& failure) {
    if (failure.locked) {
        // The lock is that of the file a save replaces: for a link, the file it links to.
        const std::string file =
            !failure.lockedFile.empty() && failure.lockedFile != path
                ? StrFormat("the file it links to,\n\"%s\",\n", failure.lockedFile.c_str())
                : std::string();
        const std::string saved = file.empty() ? "it\n" : file;
        const std::string lockFile = file.empty() ? "its lock file\n" : "the lock file of " + file;
        std::string holder;
        if (failure.holderPid != 0 && failure.holderIsCopy)
            holder = StrFormat("another copy of Corvex (process %lld) is saving %sand did not finish in time",
                               static_cast<long long>(failure.holderPid), saved.c_str());
        else if (failure.holderPid != 0)
            holder = StrFormat("another program (process %lld) holds %sand did not let it go in time",
                               static_cast<long long>(failure.holderPid), lockFile.c_str());
        else
            holder = StrFormat("another program holds %sand did not let it go in time", lockFile.c_str());
        ShowMessage(StrFormat("The %s\n\"%s\"\nwas not saved: %s. Nothing was written.\n"
                              "Your changes are kept and saved with the next change or when Corvex ends.",
                              kind.c_str(), path.c_str(), holder.c_str()),
                    MsgIcon::Warning);
        return;
    }
    // The program's own message, and the system's reason on a line of its own.
    FileSaveError error;
    error.step = FileSaveError::Step::Create;
    error.code = failure.code;
    error.folder = failure.folder;
    ShowMessage(SaveFailureText(StrFormat("Unable to create file\n\"%s\"", path.c_str()), path, error),
                MsgIcon::Error);
}

namespace {

// The lines of a list of records in a message: each on a line of its own, indented, and no more
// than a screen holds.
std::string RecordLines(const std::vector<std::string>& records) {
    constexpr size_t kShown = 15;
    std::string lines;
    for (size_t i = 0; i < records.size() && i < kShown; ++i)
        lines += "    " + records[i] + "\n";
    if (records.size() > kShown) lines += StrFormat("    and %zu more\n", records.size() - kShown);
    return lines;
}

}  // namespace

std::string BothTexts(const std::string& ours, const std::string& theirs) {
    return ours + "\r\n\r\n" + kOtherCopysText + "\r\n" + theirs;
}

void ReportMergeWords(const std::string& kind, const std::string& path, const SharedFileMergeWords& words,
                      bool written) {
    if (words.Empty()) return;
    std::string text;
    if (!words.keptAbsent.empty())
        text += StrFormat(
                    "The %s\n\"%s\"\nno longer held these entries, which this copy of Corvex had read "
                    "from it:\n",
                    kind.c_str(), path.c_str()) +
                RecordLines(words.keptAbsent) +
                "Corvex could not follow what happened to the file, so it cannot tell whether another copy "
                "deleted them or the file was deleted and made again. They have been kept; if you deleted "
                "them on purpose in another copy, delete them here again.";
    if (!words.bothChanged.empty()) {
        if (!text.empty()) text += "\n\n";
        text += StrFormat(
                    "While you changed the %s here, another copy of Corvex (or another program) "
                    "changed the same entries in\n\"%s\":\n",
                    kind.c_str(), path.c_str()) +
                RecordLines(words.bothChanged) +
                (written ? "What you changed here stands."
                         : "What you changed here stands in Corvex, and goes to the file with the next save "
                           "that can write it.");
    }
    ShowMessage(text, MsgIcon::Warning);
}

void ReportUnreadableFile(const std::string& kind, const std::string& path, int error) {
    ShowMessage(
        StrFormat("The %s\n\"%s\"\ncould not be read:\n%s\nIt was not saved, so that nothing another "
                  "copy of Corvex wrote to it is lost.\nYour changes are kept and saved as soon as the "
                  "file can be read.",
                  kind.c_str(), path.c_str(), std::strerror(error != 0 ? error : EIO)),
        MsgIcon::Warning);
}

void ReportUnconfirmedSave(const std::string& kind, const std::string& path, const SaveFailure& failure) {
    if (failure.unconfirmed == 0) return;
    FileSaveError error;
    error.step = FileSaveError::Step::SyncFolder;
    error.code = failure.unconfirmed;
    ReportUnconfirmedSave(kind, path, error);
}

void DatabaseFileBase::Set(const std::string& filePath, std::vector<uint8_t> contents,
                           CFileRemovalWatch watchedSince) {
    path = filePath;
    existed = true;
    bytes = std::move(contents);
    seen = FileIdentity();
    watch = std::move(watchedSince);
    watchedSinceBytes = watch.Watching();
}

void DatabaseFileBase::Set(const std::string& filePath, std::vector<uint8_t> contents) {
    path = filePath;
    existed = true;
    bytes = std::move(contents);
    seen = FileIdentity();
    watch.Start(filePath);
    watchedSinceBytes = watch.Watching();
}

void DatabaseFileBase::SetAbsent(const std::string& filePath) {
    path = filePath;
    existed = false;
    bytes.clear();
    seen = FileIdentity();
    // Nothing known of the file: whatever is there later is taken whole, watched or not.
    watch.Stop();
    watchedSinceBytes = false;
}

void DatabaseFileBase::Wrote(const std::string& filePath, const std::string& file,
                             std::vector<uint8_t> contents) {
    path = filePath;
    existed = true;
    bytes = std::move(contents);
    // The file's departures before this write are of a file that this one replaced.
    if (!file.empty() && watch.File() == file)
        watch.Arrived();
    else
        watch.Start(filePath);
    // A watch set again before this write (MayHaveBeenMadeAgain) has seen it.
    watchedSinceBytes = watch.Watching();
    // The file as this write left it, looked at under the save's lock: no other copy has written it
    // since.
    int lookError = 0;
    seen = FileIdentity::Of(file, lookError);
}

void DatabaseFileBase::TookIn(const std::string& filePath, std::vector<uint8_t> contents,
                              const FileIdentity& found) {
    path = filePath;
    existed = true;
    bytes = std::move(contents);
    seen = found;
    watch.Forget();
    // The look before this read set a watch that could not be set before.
    watchedSinceBytes = watch.Watching();
}

FileSince DatabaseFileBase::MayHaveBeenMadeAgain(const std::string& file) {
    // Another file than the one watched: the file this copy knew is not at the path any more.
    if (!watch.File().empty() && watch.File() != file) return FileSince::Left;
    if (watch.Watching()) {
        // A departure seen, also by a watch set only after the read, is one.
        if (watch.Left()) return FileSince::Left;
        return watchedSinceBytes ? FileSince::Stayed : FileSince::Unknown;
    }
    // No watch (the kernel refused it): one now, so that what befalls the file from here on is seen.
    watch.Start(file);
    return FileSince::Unknown;
}

SharedFileSave SaveSharedFile(const std::string& path, DatabaseFileBase& base, bool& merged,
                              const SharedFileMerge& merge, const SharedFileContents& contents,
                              SaveFailure* failure, SharedFileMergeWords* words) {
    merged = false;
    SaveFailure none;
    SaveFailure& why = failure ? *failure : none;
    why = SaveFailure();
    SharedFileMergeWords unsaid;
    SharedFileMergeWords& said = words ? *words : unsaid;
    said = SharedFileMergeWords();
    if (path.empty()) {
        why.code = ENOENT;
        return SharedFileSave::WriteFailed;
    }
    CDatabaseFileLock lock(path);
    // A look at the file that failed: whatever another copy wrote there cannot be read.
    if (!lock.Locked() && lock.LookFailed()) {
        why.code = lock.Error();
        return SharedFileSave::ReadFailed;
    }
    if (!lock.Locked()) {
        // Without the lock another copy may be between its look at the file and its write:
        // nothing is written, and the changes wait for the next save.
        why.locked = lock.Held();
        why.holderPid = lock.HolderPid();
        why.holderIsCopy = lock.HolderIsCopy();
        why.lockedFile = lock.File();
        why.code = lock.Error();
        why.folder = lock.NewFileFolder();
        return why.locked ? SharedFileSave::Locked : SharedFileSave::WriteFailed;
    }
    // The file is named once, as the lock names it (the file a link names, for a link): the look at
    // what another copy wrote and the write are of that one file, even when a link is pointed
    // elsewhere meanwhile.
    const std::string file = lock.File();
    // Looked at first, so that a departure during the read below counts as well.
    const FileSince since = base.MayHaveBeenMadeAgain(file);
    std::vector<uint8_t> onDisk;
    int readError = 0;
    FileIdentity onIdentity;
    switch (base.ChangedOnDisk(path, file, onDisk, readError, &onIdentity)) {
        case DatabaseFileBase::Look::Unchanged:
            break;
        case DatabaseFileBase::Look::Unreadable:
            // Whatever another copy wrote there would be lost under this copy's file.
            why.code = readError;
            return SharedFileSave::ReadFailed;
        case DatabaseFileBase::Look::Changed:
            if (!merge(onDisk, base.existed ? base.bytes : std::vector<uint8_t>(), since, said)) {
                said = SharedFileMergeWords();
                return SharedFileSave::Unreadable;
            }
            // What a file that left its place lacks was deleted by nobody who knew it: kept without
            // a word. Only where nobody could tell is the user to hear it, so that a deletion made on
            // purpose elsewhere can be made again.
            if (since != FileSince::Unknown || said.madeAgain) said.keptAbsent.clear();
            base.TookIn(path, std::move(onDisk), onIdentity);
            merged = true;
            break;
    }
    std::vector<uint8_t> bytes = contents();
    FileSaveError error;
    if (!SaveFileAtomically(file, bytes, &error)) {
        why.code = error.code;
        why.folder = error.folder;
        return SharedFileSave::WriteFailed;
    }
    // The file holds these bytes, also when its folder could not be synced: the next save must
    // not take them for another copy's.
    if (error.Unconfirmed()) why.unconfirmed = error.code;
    base.Wrote(path, file, std::move(bytes));
    return SharedFileSave::Written;
}

bool CreateDatabaseFileIfAbsent(const std::string& path, const SharedFileContents& contents, int* error) {
    int none = 0;
    int& why = error ? *error : none;
    why = 0;
    // Two first starts at once both find no file; the lock makes the look and the write one step,
    // so the second finds the first one's file and keeps it. A file already there needs no lock
    // (and no wait while another copy saves it).
    // A file whose presence a look cannot tell is taken as there: never written over unread.
    int lookError = 0;
    if (StateOf(path, lookError) != PathState::Absent) return false;
    CDatabaseFileLock lock(path);
    if (!lock.Locked()) {
        // Held by another copy, which is making or saving the file: whatever it leaves is read.
        if (!lock.Held()) why = lock.Error() != 0 ? lock.Error() : EIO;
        return false;
    }
    // The file the lock guards (the file a link names): the one looked at is the one made.
    const std::string file = lock.File();
    if (StateOf(file, lookError) != PathState::Absent) return false;
    FileSaveError saveError;
    if (SaveFileAtomically(file, contents(), &saveError)) return true;
    why = saveError.code != 0 ? saveError.code : EIO;
    return false;
}

bool NamesSameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    std::error_code ec;
    const fs::path pathA = fs::absolute(a, ec);
    if (ec) return false;
    const fs::path pathB = fs::absolute(b, ec);
    if (ec) return false;
    const fs::path nameA = pathA.filename(), nameB = pathB.filename();
    if (nameA.empty() || nameA == "." || nameA == ".." || nameA != nameB) return false;
    // The folders as the file system knows them: a link or a second mount of one folder is that
    // folder, and a ".." after a link leads where the system takes it, not where the text does.
    struct stat folderA {};
    struct stat folderB {};
    if (::stat(pathA.parent_path().c_str(), &folderA) == 0 &&
        ::stat(pathB.parent_path().c_str(), &folderB) == 0)
        return folderA.st_dev == folderB.st_dev && folderA.st_ino == folderB.st_ino;
    return pathA.lexically_normal() == pathB.lexically_normal();
}

DatabaseFileBase::Look DatabaseFileBase::ChangedOnDisk(const std::string& filePath, const std::string& file,
                                                       std::vector<uint8_t>& onDisk, int& error,
                                                       FileIdentity* onIdentity) const {
    error = 0;
    onDisk.clear();
    if (path.empty() || filePath != path) return Look::Unchanged;
    if (existed) {
        FileIdentity now;
        switch (FileChangedSince(seen, bytes, file, onDisk, now, error)) {
            case FileSinceRead::AsRead:
            case FileSinceRead::Gone:  // nothing to lose
                error = 0;
                return Look::Unchanged;
            case FileSinceRead::Changed:
                if (onIdentity) *onIdentity = now;
                return Look::Changed;
            case FileSinceRead::LookFailed:
                break;
        }
        // Anything that stops the look or the read leaves the file unknown.
        if (error == 0) error = EIO;
        return Look::Unreadable;
    }
    // There was none: whatever is there now another copy made. An empty file (a new file reserved
    // for a save) holds nothing to lose.
    if (!ReadDatabaseFile(file, onDisk, &error)) {
        if (error == ENOENT) {
            error = 0;
            return Look::Unchanged;
        }
        return Look::Unreadable;
    }
    if (onDisk.empty()) return Look::Unchanged;
    if (onIdentity) {
        int lookError = 0;
        *onIdentity = FileIdentity::Of(file, lookError);
    }
    return Look::Changed;
}

namespace {

std::string FileNameOf(const std::string& path) {
    return fs::path(path).filename().string();
}

// Nobody can be asked: the work goes to the first new file that takes it, beside its own file,
// then in the spare folders.
bool KeepElsewhere(const EndOfRunSave& file, const std::string& original) {
    // The work's own folder is not made when missing (on a drive that is not there, it would be
    // made on the wrong one); a spare folder of the user's own is.
    std::vector<KeepingFolder> folders{{fs::path(original).parent_path().string(), false}};
    for (const std::string& spare : file.spareFolders)
        folders.push_back({spare, true});
    const std::string kept = KeepWorkInNewFile(folders, FileNameOf(original), false, file.saveTo);
    if (!kept.empty()) {
        ShowMessage(KeptInNewFileText(file.kind, original, kept), MsgIcon::Warning);
        // Said again at the next start: at the end of a session nobody may have seen it.
        RememberWorkKeptElsewhere({file.kind, original, kept, ""});
        return true;
    }
    ShowMessage(StrFormat("The %s could not be saved to\n\"%s\"\nnor to any other file. Its changes of this "
                          "run are lost.",
                          file.kind.c_str(), original.c_str()),
                MsgIcon::Error);
    // Said at the next start too: at the end of a session nobody may have seen it.
    RememberWorkKeptElsewhere({file.kind, original, "", ""});
    return false;
}

}  // namespace

std::vector<std::string> SpareFoldersOf(const std::string& defaultFolder) {
    return SpareFolders(defaultFolder, GetUserDataFolder());
}

bool SaveAtEndOfRun(const EndOfRunSave& file) {
    return file.save() || KeepAfterFailedSave(file);
}

bool KeepAfterFailedSave(const EndOfRunSave& file) {
    const std::string original = file.path();
    const auto failure = [&file] { return file.takeFailure ? file.takeFailure() : std::string(); };
    if (!file.chooseFile || MessagesUnattended()) {
        if (const std::string said = failure(); !said.empty()) ShowMessage(said, MsgIcon::Error);
        return KeepElsewhere(file, original);
    }
    // The new file beside a file that refuses the save, made before the first question names it
    // (another copy asking at the same moment names another) and offered until it is taken, or
    // given back.
    std::string beside = file.keepBeside ? ReserveNewFileBeside(original) : std::string();
    const auto giveBack = [&beside] {
        if (!beside.empty()) ReleaseReservedFile(beside);
        beside.clear();
    };
    for (;;) {
        // The failure held back for it is said here, once.
        const std::string why = failure();
        const std::string question =
            (why.empty()
                 ? StrFormat("The %s could not be saved to\n\"%s\".", file.kind.c_str(), file.path().c_str())
                 : StrFormat("The %s could not be saved:\n%s", file.kind.c_str(), why.c_str())) +
            "\nYour changes are still in Corvex.\n\n" +
            (beside.empty() ? std::string("Retry: try the same file again.\n")
                            : "Save to New File: " + NewFileOfferWords(file.kind, beside) + ".\n" +
                                  NewFileKeptNote(file.kind, original) + "\n") +
            "Save As: choose another file.\nCancel: keep Corvex open.";
        const MsgAnswer answer =
            beside.empty()
                ? ShowMessage(question, MsgIcon::Warning, MsgButtons::RetrySaveAsCancel, MsgAnswer::Retry)
                : ShowMessage(question, MsgIcon::Warning, MsgButtons::NewFileSaveAsCancel,
                              MsgAnswer::NewFile);
        switch (answer) {
            case MsgAnswer::Retry:
                if (file.save()) return true;
                break;
            case MsgAnswer::NewFile:
                if (file.keepBeside(beside)) {
                    // It holds the work now: no reservation for the next start to clear away, but a
                    // file to name there, as the user was told.
                    ForgetReservedFile(beside);
                    RememberWorkKeptElsewhere({file.kind, original, beside, "", true});
                    return true;
                }
                // It took nothing: the next question offers a retry.
                giveBack();
                break;
            case MsgAnswer::SaveAs: {
                const std::string chosen = file.chooseFile();
                if (!chosen.empty() && file.saveTo(chosen)) {
                    giveBack();
                    return true;
                }
                break;
            }
            default:
                giveBack();
                // A session that ends while the question is open keeps the work all the same.
                if (MessagesUnattended()) return KeepElsewhere(file, original);
                return false;
        }
    }
}
