// Whole-file saves that neither a crash nor a power cut leaves half done: the bytes go to a new
// file beside the target, which is synced to the disk and renamed over the target; then the
// folder is synced, so that the rename itself survives a power cut. A save that fails leaves the
// target as it was and no temporary file behind, and says why in the system's own words
// ("No space left on device", "Permission denied").
//
// A file the user made read-only is not replaced (writing it in place would be refused too); the
// new file takes the mode, owner and group of the file it replaces (where the file system cannot
// give it a mode, it stays as it was made, for the user alone, when that is no more open than the
// old file), and a symbolic link keeps pointing at the file it names, which is the one replaced
// (made, when it is not there yet).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Why a whole-file save failed: the step and the system's error number (errno) at that step.
//
// One step is no failure: SyncFolder comes with a save that succeeded. The new file is in place
// and holds every byte, but its folder could not be synced (a folder that may be written but not
// read, a network share), so the system could not confirm that the new name reaches the disk: a
// power cut may yet bring the old file back. The save is done; the caller may say so.
struct FileSaveError {
    enum class Step {
        None,
        Create,      // the temporary file beside the target could not be made
        Write,       // its bytes could not all be written or synced
        Replace,     // it could not be put in the target's place
        SyncFolder,  // saved, but the folder's sync failed (code says why)
    };
    Step step = Step::None;
    int code = 0;
    // At the Create or Write step of a save over a file that is there: the folder in which the new
    // file that was to take its place could not be made, or made whole (a folder that takes no new
    // file, a full disk), so that a message names that new file rather than the file that is
    // there. Empty otherwise.
    std::string folder;
    // The system's wording of code ("No space left on device"); empty when nothing failed.
    std::string Reason() const;
    // Saved, but the folder holding the new name could not be synced.
    bool Unconfirmed() const { return step == Step::SyncFolder; }
};

// The folder that holds the file at path, as path writes it: what comes before its last '/' ("/"
// for a file of the root, "." for a name without a folder).
std::string FolderOfFile(const std::string& path);

// The file that a save to path replaces: path itself, or, when path is a symbolic link, the file
// that the link names (through every link of a chain, each relative one read from its own folder,
// as the system reads them), also when that file does not exist yet. Its folder is then given
// without links. Every lock of a file is taken on this name (LockFile.h), so that a copy of the
// program that opens a link and one that opens the file it names share one lock.
std::string FileReplacedBySave(const std::string& path);
// The same, except where a look at path, or at a link on the way, fails for another reason than
// that nothing is there (an I/O error, no file handles left): then nobody can tell whether path is
// a link, nor which file a save replaces, and the answer is empty, with the system's reason in
// error. A save, and a lock of the file, then fail rather than take path itself for the file.
std::string FileReplacedBySave(const std::string& path, int& error);

// True when the file holds the bytes (error then says Unconfirmed when the folder's sync failed).
bool SaveFileAtomically(const std::string& path, const void* data, size_t size, FileSaveError* error);
// The same, with error (if given) receiving only the system's reason of a failure.
bool SaveFileAtomically(const std::string& path, const void* data, size_t size, std::string* error = nullptr);

inline bool SaveFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                               std::string* error = nullptr) {
    return SaveFileAtomically(path, bytes.data(), bytes.size(), error);
}
inline bool SaveFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                               FileSaveError* error) {
    return SaveFileAtomically(path, bytes.data(), bytes.size(), error);
}
inline bool SaveFileAtomically(const std::string& path, std::string_view text, std::string* error = nullptr) {
    return SaveFileAtomically(path, text.data(), text.size(), error);
}
inline bool SaveFileAtomically(const std::string& path, std::string_view text, FileSaveError* error) {
    return SaveFileAtomically(path, text.data(), text.size(), error);
}

// Makes a new file at path, which must not exist yet, with the bytes given and the permissions of
// mode (under the process's umask): the bytes reach the disk before this returns, and the folder
// is synced after (as far as the file system allows; a folder that cannot be synced makes the save
// Unconfirmed, not failed). A name already taken fails at the Create step with EEXIST and is left
// alone; after any other failure nothing is left at path.
bool SaveNewFile(const std::string& path, const void* data, size_t size, unsigned mode,
                 FileSaveError* error = nullptr);

// Keeps a copy of a file as it is (its bytes given) in a new file beside it at path + suffix, or
// path + suffix + ".1", ".2", ... when that name is taken (an earlier copy is never written over),
// made as SaveNewFile makes one, with the permissions of mode. The copy's name (error then says
// Unconfirmed when its folder's sync failed); empty when no copy could be made (error says why).
std::string SaveCopyBeside(const std::string& path, const void* data, size_t size, unsigned mode,
                           const std::string& suffix, FileSaveError* error = nullptr);
// The name SaveCopyBeside gives a copy of the file at path now: the first of its names that
// nothing holds.
std::string CopyNameBeside(const std::string& path, const std::string& suffix);

// Makes the renames and new names in folder durable: its own sync, as far as the file system
// allows (one that cannot sync a folder keeps its names by other means). 0, or the system's error.
int SyncFolder(const std::string& folder);

// For files that another library writes whole under a temporary name beside their target (a
// picture, a download): syncs the temporary file, renames it over target and syncs the folder
// (Unconfirmed when that fails). On failure the temporary file is removed and target is as it was.
bool MoveFileIntoPlace(const std::string& temporary, const std::string& target,
                       FileSaveError* error = nullptr);
