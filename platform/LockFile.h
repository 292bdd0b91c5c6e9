// Lock files beside the files they guard, so that copies of the program running at once on one
// profile know of each other: the program holds one on its profile for its whole run, and a
// database holds one while it reads, merges and writes its file, so that two copies saving at the
// same moment (both told to end when the user logs out) take turns.
//
// A lock left behind by a process that has ended is taken over; a lock held by a running process
// never goes stale with age. The lock file is removed when the lock is released.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class QLockFile;

class CLockFile {
public:
    explicit CLockFile(const std::string& path);
    ~CLockFile();
    CLockFile(const CLockFile&) = delete;
    CLockFile& operator=(const CLockFile&) = delete;

    // Takes the lock, waiting up to waitMs milliseconds for another holder to release it (0: not
    // at all). False when another running process holds it, or when the lock file cannot be made.
    bool TryLock(int waitMs = 0);
    void Unlock();
    bool IsLocked() const;
    // The process id of the holder that made TryLock fail; 0 when there is none, it is unknown,
    // or it has gone (its lock file left where it could not be removed).
    int64_t HolderPid() const;
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
    std::unique_ptr<QLockFile> m_Lock;
};

// The lock that a database takes around reading, merging and writing its file at path: the file
// "<path>.lock" beside it, waited for with a generous bound. When it cannot be had (the folder
// is read-only, or a holder hangs), the save goes ahead without it.
class CDatabaseFileLock {
public:
    explicit CDatabaseFileLock(const std::string& path);
    bool Locked() const { return m_Lock.IsLocked(); }

private:
    CLockFile m_Lock;
};
