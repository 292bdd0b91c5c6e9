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
// "<path>.lock" beside it. A lock that another copy of the program holds is waited for, with the
// busy pointer shown (BusyCursor.h), up to a bound generous for a small file; a save that still
// has no lock writes nothing. Nothing is written without the lock: a holder that hangs is another
// copy's business, and a folder that cannot take the lock file cannot take the file either.
class CDatabaseFileLock {
public:
    explicit CDatabaseFileLock(const std::string& path);
    bool Locked() const { return m_Lock.IsLocked(); }
    // When not Locked: the process id of the copy that holds the lock, or 0 when the lock file
    // could not be made (then Error() says why, as errno).
    int64_t HolderPid() const { return m_Holder; }
    int Error() const { return m_Error; }

    // How long a save waits for another copy's lock, in milliseconds (tests shorten it); the
    // previous bound is returned.
    static int SetWaitMs(int waitMs);

private:
    CLockFile m_Lock;
    int64_t m_Holder = 0;
    int m_Error = 0;
};
