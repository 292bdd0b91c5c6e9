// What the observing-log and notes databases share about their files: a database file that could
// not be read is never written over, a save that fails is reported, and a file that another copy
// of the program wrote since this copy read it is not written over blindly.
//
// A whole-file database that failed to load (the file missing, foreign, cut short or unreadable)
// still lets the user work in memory. When it is next saved, the user is asked once: a missing
// file may be created at its path; an existing file that could not be read is left alone and the
// database goes to a new file beside it instead. Declining keeps the data in memory and writes
// nothing for the rest of the run.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The database file as this copy of the program last read or wrote it.
struct DatabaseFileBase {
    std::string path;            // empty: no file read or written yet
    bool existed = false;        // false: there was no file at path
    std::vector<uint8_t> bytes;  // the file's contents then

    void Set(const std::string& filePath, std::vector<uint8_t> contents);
    void SetAbsent(const std::string& filePath);
    // True when the file at filePath holds something other than what this copy last saw there, so
    // another copy of the program wrote it; onDisk then receives its bytes. False for a file this
    // copy never read or wrote (a path just chosen) and for a file that is gone.
    bool ChangedOnDisk(const std::string& filePath, std::vector<uint8_t>& onDisk) const;
};

// Takes another copy's changes in: merge(onDisk, baseBytes), false when onDisk cannot be read.
using SharedFileMerge =
    std::function<bool(const std::vector<uint8_t>& onDisk, const std::vector<uint8_t>& baseBytes)>;
// The database's whole file as it is to be written.
using SharedFileContents = std::function<std::vector<uint8_t>()>;

class CDatabaseFileGuard {
public:
    // kind names the database in the questions: "observing log", "notes".
    explicit CDatabaseFileGuard(const char* kind) : m_Kind(kind) {}

    // Loading path succeeded: that file may be written again.
    void LoadSucceeded();
    // Loading path failed: it must not be written over without the user's word.
    void LoadFailed(const std::string& path);
    // True when a save to path may go ahead. When the user accepts a new file instead of one that
    // could not be read, path becomes that file; the caller adopts it as the database's path.
    // While nobody can answer, and when the end of the session interrupts the question, the data
    // is kept as a Yes would keep it, in a new file beside one that could not be read.
    bool MayWrite(std::string& path);
    bool HasFailedLoad() const { return !m_FailedPath.empty(); }
    // One whole-file save of the guarded database at path: asked for as MayWrite asks (path may
    // become the new file the user accepted), then written as SaveSharedFile writes, another
    // copy's changes taken in first. A file that turned unreadable since this copy read it is
    // guarded as any file that could not be read, and the question comes again; a failed write is
    // reported. True when the file holds contents().
    bool SaveShared(std::string& path, DatabaseFileBase& base, const SharedFileMerge& merge,
                    const SharedFileContents& contents);

private:
    std::string m_Kind;
    std::string m_FailedPath;
    bool m_Declined = false;
};

// How a save of a file that other copies of the program may write as well came out.
enum class SharedFileSave {
    Written,      // the file holds contents(); base is what was written
    WriteFailed,  // the file is as it was; nothing has been reported yet
    Unreadable    // the file changed on disk into something merge could not read; nothing written
};

// One whole-file save under the file's lock, so that the look at the file, the merge and the write
// are one step for each copy: when the file at path is no longer what base last saw, another copy
// wrote it, and merge(onDisk, baseBytes) takes that copy's changes in first (baseBytes: the file as
// this copy last saw it, empty when there was none; false: onDisk cannot be read). Then contents()
// replaces the file. merged tells whether another copy's changes were taken in.
SharedFileSave SaveSharedFile(const std::string& path, DatabaseFileBase& base, bool& merged,
                              const SharedFileMerge& merge, const SharedFileContents& contents);

// Reads a whole regular file; false when it is missing, not a regular file or unreadable.
bool ReadDatabaseFile(const std::string& path, std::vector<uint8_t>& bytes);

// The report of a failed write ("Unable to create file ..."), for callers that write while holding
// the file's lock and report after releasing it.
void ReportDatabaseWriteFailure(const std::string& path);

// A name for a new file beside path that does not exist yet ("Log (1).cdb", "Log (2).cdb", ...);
// empty when none of the first thousand candidates is free.
std::string NewFileNameBeside(const std::string& path);
