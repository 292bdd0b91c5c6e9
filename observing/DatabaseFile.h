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
#include <string>
#include <vector>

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
    bool MayWrite(std::string& path);
    bool HasFailedLoad() const { return !m_FailedPath.empty(); }

private:
    std::string m_Kind;
    std::string m_FailedPath;
    bool m_Declined = false;
};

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

// Reads a whole regular file; false when it is missing, not a regular file or unreadable.
bool ReadDatabaseFile(const std::string& path, std::vector<uint8_t>& bytes);

// Writes the bytes over path as one whole-file replacement (temporary file and rename). A failure
// is reported ("Unable to create file ...") and leaves the old file as it was.
bool WriteDatabaseFile(const std::string& path, const std::vector<uint8_t>& bytes);
// The report of a failed write, for callers that write while holding the file's lock and report
// after releasing it.
void ReportDatabaseWriteFailure(const std::string& path);

// A name for a new file beside path that does not exist yet ("Log (1).cdb", "Log (2).cdb", ...);
// empty when none of the first thousand candidates is free.
std::string NewFileNameBeside(const std::string& path);
