#include "DatabaseFile.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "Format.h"
#include "LockFile.h"
#include "MessageBox.h"
#include "SaveReports.h"
#include "UnattendedMessages.h"
#include "Utility.h"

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

bool PathExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::path(path), ec);
}

}  // namespace

void CDatabaseFileGuard::LoadSucceeded() {
    m_FailedPath.clear();
    m_Declined = false;
}

void CDatabaseFileGuard::LoadFailed(const std::string& path) {
    m_FailedPath = path;
    m_Declined = false;
}

bool CDatabaseFileGuard::MayWrite(std::string& path) {
    if (m_FailedPath.empty() || path != m_FailedPath) return true;
    if (m_Declined) return false;
    m_Declined = true;  // the user is asked once

    // Nobody can answer, or the end of the session came while the question was open: the data is
    // kept, and nothing that could not be read is overwritten.
    const auto keepUnattended = [this, &path] {
        if (PathExists(path)) {
            const std::string newPath = NewFileNameBeside(path);
            if (newPath.empty()) return false;
            path = newPath;
        } else {
            m_FailedPath.clear();
        }
        m_Declined = false;
        return true;
    };
    if (MessagesUnattended()) return keepUnattended();
    if (!PathExists(path)) {
        const std::string question = StrFormat(
            "The %s database\n\"%s\"\ndoes not exist.\nDo you want to create it as a new %s database?",
            m_Kind.c_str(), path.c_str(), m_Kind.c_str());
        const MsgAnswer answer = ShowMessage(question, MsgIcon::Question, MsgButtons::YesNo);
        if (MessagesUnattended()) return keepUnattended();
        if (answer != MsgAnswer::Yes) return false;
        m_FailedPath.clear();  // nothing there to protect: the path may be created
    } else {
        const std::string newPath = NewFileNameBeside(path);
        if (newPath.empty()) {
            ShowMessage(StrFormat("The %s database\n\"%s\"\ncould not be read. It will not be overwritten.",
                                  m_Kind.c_str(), path.c_str()),
                        MsgIcon::Error);
            return false;
        }
        const std::string question = StrFormat(
            "The %s database\n\"%s\"\ncould not be read. It will not be overwritten.\n"
            "Do you want to save the %s to the new file\n\"%s\"?",
            m_Kind.c_str(), path.c_str(), m_Kind.c_str(), newPath.c_str());
        const MsgAnswer answer = ShowMessage(question, MsgIcon::Question, MsgButtons::YesNo);
        if (MessagesUnattended()) return keepUnattended();
        if (answer != MsgAnswer::Yes) return false;
        path = newPath;  // the unreadable file stays protected
    }
    m_Declined = false;
    return true;
}

bool CDatabaseFileGuard::SaveShared(std::string& path, DatabaseFileBase& base, const SharedFileMerge& merge,
                                    const SharedFileContents& contents) {
    for (;;) {
        if (!MayWrite(path)) return false;
        bool merged = false;
        SaveFailure failure;
        switch (SaveSharedFile(path, base, merged, merge, contents, &failure)) {
            case SharedFileSave::Written:
                ReportUnconfirmedSave(m_Kind, path, failure);
                return true;
            case SharedFileSave::WriteFailed:
            case SharedFileSave::Locked:
                ReportSaveFailure(m_Kind, path, failure);
                return false;
            case SharedFileSave::Unreadable:
                // The file became unreadable after this copy read it: it is guarded as any file
                // that could not be read, and the database goes elsewhere only with the user's word.
                LoadFailed(path);
                base = DatabaseFileBase();
                break;
        }
    }
}

bool ReadDatabaseFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::error_code ec;
    if (path.empty() || !fs::is_regular_file(fs::path(path), ec)) return false;
    return ReadWholeFile(path, bytes);
}

void ReportSaveFailure(const std::string& kind, const std::string& path, const SaveFailure& failure) {
    if (failure.locked) {
        std::string holder;
        if (failure.holderPid != 0 && failure.holderIsCopy)
            holder =
                StrFormat("another copy of Corvex (process %lld) is saving it\nand did not finish in time",
                          static_cast<long long>(failure.holderPid));
        else if (failure.holderPid != 0)
            holder =
                StrFormat("another program (process %lld) holds its lock file\nand did not let it go in time",
                          static_cast<long long>(failure.holderPid));
        else
            holder = "another program holds its lock file\nand did not let it go in time";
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

void ReportUnconfirmedSave(const std::string& kind, const std::string& path, const SaveFailure& failure) {
    if (failure.unconfirmed == 0) return;
    FileSaveError error;
    error.step = FileSaveError::Step::SyncFolder;
    error.code = failure.unconfirmed;
    ReportUnconfirmedSave(kind, path, error);
}

void DatabaseFileBase::Set(const std::string& filePath, std::vector<uint8_t> contents) {
    path = filePath;
    existed = true;
    bytes = std::move(contents);
}

void DatabaseFileBase::SetAbsent(const std::string& filePath) {
    path = filePath;
    existed = false;
    bytes.clear();
}

SharedFileSave SaveSharedFile(const std::string& path, DatabaseFileBase& base, bool& merged,
                              const SharedFileMerge& merge, const SharedFileContents& contents,
                              SaveFailure* failure) {
    merged = false;
    SaveFailure none;
    SaveFailure& why = failure ? *failure : none;
    why = SaveFailure();
    if (path.empty()) {
        why.code = ENOENT;
        return SharedFileSave::WriteFailed;
    }
    CDatabaseFileLock lock(path);
    if (!lock.Locked()) {
        // Without the lock another copy may be between its look at the file and its write:
        // nothing is written, and the changes wait for the next save.
        why.locked = lock.Held();
        why.holderPid = lock.HolderPid();
        why.holderIsCopy = lock.HolderIsCopy();
        why.code = lock.Error();
        why.folder = lock.NewFileFolder();
        return why.locked ? SharedFileSave::Locked : SharedFileSave::WriteFailed;
    }
    std::vector<uint8_t> onDisk;
    if (base.ChangedOnDisk(path, onDisk)) {
        if (!merge(onDisk, base.existed ? base.bytes : std::vector<uint8_t>()))
            return SharedFileSave::Unreadable;
        base.Set(path, std::move(onDisk));
        merged = true;
    }
    std::vector<uint8_t> bytes = contents();
    FileSaveError error;
    if (!SaveFileAtomically(path, bytes, &error)) {
        why.code = error.code;
        why.folder = error.folder;
        return SharedFileSave::WriteFailed;
    }
    // The file holds these bytes, also when its folder could not be synced: the next save must
    // not take them for another copy's.
    if (error.Unconfirmed()) why.unconfirmed = error.code;
    base.Set(path, std::move(bytes));
    return SharedFileSave::Written;
}

bool CreateDatabaseFileIfAbsent(const std::string& path, const SharedFileContents& contents) {
    // Two first starts at once both find no file; the lock makes the look and the write one step,
    // so the second finds the first one's file and keeps it. A file already there needs no lock
    // (and no wait while another copy saves it).
    if (PathExists(path)) return false;
    CDatabaseFileLock lock(path);
    if (!lock.Locked() || PathExists(path)) return false;
    return SaveFileAtomically(path, contents());
}

bool DatabaseFileBase::ChangedOnDisk(const std::string& filePath, std::vector<uint8_t>& onDisk) const {
    if (path.empty() || filePath != path) return false;
    if (!ReadDatabaseFile(filePath, onDisk)) return false;
    return !existed || onDisk != bytes;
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
        ShowMessage(StrFormat("The %s could not be saved to\n\"%s\".\nIt was saved to\n\"%s\"\ninstead.",
                              file.kind.c_str(), original.c_str(), kept.c_str()),
                    MsgIcon::Warning);
        // Said again at the next start: at the end of a session nobody may have seen it.
        RememberWorkKeptElsewhere({file.kind, original, kept, ""});
        return true;
    }
    ShowMessage(StrFormat("The %s could not be saved to\n\"%s\"\nnor to any other file. Its changes of this "
                          "run are lost.",
                          file.kind.c_str(), original.c_str()),
                MsgIcon::Error);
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
    if (!file.chooseFile || MessagesUnattended()) return KeepElsewhere(file, original);
    for (;;) {
        const std::string question = StrFormat(
            "The %s could not be saved to\n\"%s\".\nYour changes are still in Corvex.\n\n"
            "Retry: try the same file again.\nSave As: choose another file.\nCancel: keep Corvex open.",
            file.kind.c_str(), file.path().c_str());
        switch (ShowMessage(question, MsgIcon::Warning, MsgButtons::RetrySaveAsCancel, MsgAnswer::Retry)) {
            case MsgAnswer::Retry:
                if (file.save()) return true;
                break;
            case MsgAnswer::SaveAs: {
                const std::string chosen = file.chooseFile();
                if (!chosen.empty() && file.saveTo(chosen)) return true;
                break;
            }
            default:
                // A session that ends while the question is open keeps the work all the same.
                if (MessagesUnattended()) return KeepElsewhere(file, original);
                return false;
        }
    }
}
