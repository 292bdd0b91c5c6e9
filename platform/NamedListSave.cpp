#include "NamedListSave.h"

#include "LockFile.h"
#include "MessageBox.h"
#include "SaveReports.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

bool SameFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    if (a.empty() || b.empty()) return false;
    if (a == b || fs::path(a).lexically_normal() == fs::path(b).lexically_normal()) return true;
    std::error_code ec;
    return fs::equivalent(a, b, ec);
}

std::string NotReadReplaceQuestion(const std::string& what, const FileLoad& load, const std::string& verb) {
    return FileNotReadText(what, load) + "\n\nCorvex has not shown you what it holds.\nDo you want to " +
           verb + " it?";
}

void CFilesRead::Note(FileLoad load) {
    std::erase_if(m_Loads, [&](const FileLoad& known) { return SameFile(known.path, load.path); });
    m_Loads.push_back(std::move(load));
}

const FileLoad* CFilesRead::NotReadAt(const std::string& path) const {
    const auto it = std::find_if(m_Loads.begin(), m_Loads.end(), [&](const FileLoad& load) {
        return !load.MayBeWrittenOver() && SameFile(load.path, path);
    });
    return it == m_Loads.end() ? nullptr : &*it;
}

FileLoad& CFilesRead::LoadOf(const std::string& path) {
    const std::string file = ListFileOfRun(path);
    const auto it = std::find_if(m_Loads.begin(), m_Loads.end(),
                                 [&](const FileLoad& load) { return SameFile(load.path, file); });
    if (it != m_Loads.end()) return *it;
    m_Loads.push_back(FileLoad::ReplaceAgreed(file));
    return m_Loads.back();
}

bool CFilesRead::MayReplace(const std::string& what, const std::string& path, const std::string& question,
                            const std::string& verb) const {
    // A look that fails may hide the user's file: asked as for one that is there.
    if (!SomethingMayBeAt(path)) return true;
    const FileLoad* notRead = NotReadAt(path);
    return ShowMessage(notRead ? NotReadReplaceQuestion(what, *notRead, verb) : question, MsgIcon::Question,
                       MsgButtons::YesNo) == MsgAnswer::Yes;
}

bool SaveRefusedTheName(const std::string& name, const FileSaveError& error) {
    // A write or a sync that fails is the disk's; only making the file, or putting it in its place,
    // is refused for its name.
    if (error.step != FileSaveError::Step::Create && error.step != FileSaveError::Step::Replace) return false;
    switch (error.code) {
        case ENAMETOOLONG:
        case EINVAL:  // a character a file system of another system's rules does not take
        case EILSEQ:  // bytes that are no name in the file system's encoding
            return true;
        case ENOENT:
            // Only a name with a folder in it can name a folder that is not there.
            return name.find('/') != std::string::npos;
        default:
            return false;
    }
}

ListSave SaveNamedListFile(const std::string& what, FileLoad& load, const std::string& path,
                           const std::string& name, const ListWriter& write, const std::string& nameRefused,
                           std::string* kept, const ListMerge& merge) {
    if (kept) kept->clear();
    // The file the dialog read or wrote itself: the user agreed to replace the list as the dialog
    // knows it, not what another copy saved there since, which is kept beside it with a word
    // (SaveUserList), as on every save of the list.
    if (ListFileOfRun(path) == path && load.path == path && load.bytes && !load.replaceAgreed &&
        (load.state == FileLoadState::Read || load.state == FileLoadState::Newer))
        return SaveUserList(what, load, path, write, kept, {}, merge);
    const bool there = SomethingMayBeAt(path);
    FileSaveError error;
    bool written = false;
    {
        // Under the file's lock, as every save of a list: the file as written is what the next save
        // compares with, and no other copy's save lands between the write and that look.
        CDatabaseFileLock lock(path);
        if (!lock.Locked() && lock.Held()) {
            ReportListLockHeld(what, lock, path);
            return ListSave::Failed;
        }
        written = write(path, &error);
        if (written) {
            std::vector<uint8_t> bytes;
            load = ReadUserFile(path, bytes);
        }
    }
    if (written) {
        ReportUnconfirmedSave(what, path, error);
        // The user's file holds the list now: a new file that took it earlier in the run gives way.
        ListFileIsItsOwnAgain(path);
        return ListSave::Saved;
    }
    if (!nameRefused.empty() && SaveRefusedTheName(name, error)) {
        ShowMessage(SaveFailureText(nameRefused, path, error), MsgIcon::Error);
        return ListSave::Failed;
    }
    if (!there) {
        // Nothing beside which a new file would make sense: the folder, or the disk, took none.
        ShowMessage(SaveRefusedText(path, error), MsgIcon::Error);
        return ListSave::Failed;
    }
    // The file refuses the save: said, and the new file beside it offered. The failure just seen
    // is SaveUserList's own try at the file, which is not written to twice.
    bool tried = false;
    const ListWriter again = [&](const std::string& file, FileSaveError* failure) {
        if (!tried && file == path) {
            tried = true;
            if (failure) *failure = error;
            return false;
        }
        return write(file, failure);
    };
    // The user agreed to replace the file named; a new file this copy made for the list earlier in
    // the run is this copy's own, as the caller knows it.
    const bool ownFile = ListFileOfRun(path) == path;
    FileLoad agreed = FileLoad::ReplaceAgreed(path);
    FileLoad& known = ownFile ? agreed : load;
    const ListSave saved = SaveUserList(what, known, path, again, kept, {}, merge);
    if (ownFile && ListSaved(saved)) load = agreed;
    // Saved in the new file that holds the list this run, not in the file the user named.
    if (saved == ListSave::Saved && ListFileOfRun(path) != path) return ListSave::KeptInNewFile;
    return saved;
}
