// Lock files beside the files they guard, so that copies of the program running at once on one
// profile know of each other: a database holds one while it reads, merges and writes its file, so
// that two copies saving at the same moment (both told to end when the user logs out) take turns.
//
// The lock is the kernel's lock (flock) on the lock file, which the holder keeps open: the kernel
// drops it when the holder ends, however it ends. A lock file that nobody has locked therefore
// holds nothing, whatever process id it names (ids are reused, and in a sandbox the program has the
// same id at every start), and it is taken over as it is. The file names the holder for messages:
// its process id, program name and host, one a line.
//
// A file has one lock however it is reached: the lock of a file is named after the file that its
// save replaces (LockFilePathFor), so that a symbolic link and the file it names share it.
//
// The file at the path is the lock only while its holder has it locked: a taker locks the file it
// opened and then checks that this file is still the one at the path, and a holder removes the
// file before it lets go of its lock. So nobody ever removes a file another process holds, and two
// takers never both believe they hold the lock.
#pragma once

#include <cstdint>
#include <string>

class CLockFile {
public:
    explicit CLockFile(const std::string& path);
    ~CLockFile();
    CLockFile(const CLockFile&) = delete;
    CLockFile& operator=(const CLockFile&) = delete;

    // Takes the lock, waiting up to waitMs milliseconds for another holder to release it (0: not
    // at all). False when another process holds it (Error() is then 0), or when no lock file can
    // be made or locked here (Error() says why, as errno).
    bool TryLock(int waitMs = 0);
    void Unlock();
    bool IsLocked() const { return m_Fd >= 0; }
    // Why the last TryLock could make or lock no file (errno); 0 after a TryLock that succeeded
    // or found the lock held.
    int Error() const { return m_Error; }
    // The process id of the process that holds the lock now, as the system's table of locks names
    // it (another program that took the file with flock writes nothing in it), else as the file
    // names it; 0 when there is none, when this object holds it, or when neither can tell.
    int64_t HolderPid() const;
    const std::string& Path() const { return m_Path; }

private:
    enum class Attempt { Taken, Held, Retry, Failed };
    Attempt TryOnce();

    std::string m_Path;
    int m_Fd = -1;
    int m_Error = 0;
};

// The lock file of the file at path: "<file>.lock" beside the file that a save to path replaces
// (FileReplacedBySave, AtomicSave.h), which is path itself unless path is a symbolic link.
std::string LockFilePathFor(const std::string& path);
// The same; empty, with the system's reason in error, when a look at path fails so that nobody can
// tell which file a save to it replaces (FileReplacedBySave): no lock can be named then.
std::string LockFilePathFor(const std::string& path, int& error);

// The process that holds a lock on a file (device and inode: as fstat gives them), as the kernel's
// table of locks names it: table is the text of /proc/locks, one line a lock,
// "12: FLOCK  ADVISORY  WRITE 4711 fe:00:10953028 0 EOF" (the holder's process id as this process
// sees it, then the file as its device, in hexadecimal, and inode), and "12: -> FLOCK ..." for a
// process that waits for it. A lock taken with flock, as every taker of a lock file takes it, before
// any other kind on the same file. Where the table names the file by another device than a look at
// it gives (btrfs, overlayfs name the device of the whole file system), the one flock on the inode
// is taken, when the table holds no other flock on that inode. 0 when the table names no holder
// this process can see.
int64_t HolderInLockTable(const std::string& table, uint64_t device, uint64_t inode);

// True when process pid runs this same program (the same program file), as a copy of this program
// holding a lock would; false for another program, and for a process that does not run.
bool IsCopyOfThisProgram(int64_t pid);

// The lock that a database takes around reading, merging and writing its file at path: the file
// LockFilePathFor(path), "<path>.lock" beside it (beside the file a link names, for a link). A lock that
// another process holds is waited for, with the busy pointer shown (BusyCursor.h), up to a bound generous for
// a small file; a save that still has no lock writes nothing. Nothing is written without the lock: a holder
// that hangs is another copy's business, and a folder that cannot take the lock file cannot take the file
// either.
class CDatabaseFileLock {
public:
    explicit CDatabaseFileLock(const std::string& path);
    bool Locked() const { return m_Lock.IsLocked(); }
    // When not Locked: true when another process holds the lock (HolderPid names it, 0 when it
    // could not be told, and HolderIsCopy says whether it is a copy of this program); otherwise no
    // lock file could be made, and Error() says why, as errno.
    bool Held() const { return m_Held; }
    int64_t HolderPid() const { return m_Holder; }
    bool HolderIsCopy() const { return m_HolderIsCopy; }
    int Error() const { return m_Error; }
    // When not Locked: a look at the file failed (Error() says why), so that nobody can tell which
    // file a save to it replaces, nor name its lock; the file may be there, and cannot be read.
    bool LookFailed() const { return m_LookError != 0; }
    // When no lock file could be made beside a file that is there: the folder that took no new
    // file (as FileSaveError::folder, AtomicSave.h), for the message; empty otherwise.
    const std::string& NewFileFolder() const { return m_NewFileFolder; }
    // The file this lock guards, as the save replaces it (the file a link names, for a link):
    // what the save under this lock writes, so that the lock and the write name one file even
    // when a link is pointed elsewhere meanwhile. Empty when the look failed.
    std::string File() const;

    // How long a save waits for another copy's lock, in milliseconds (tests shorten it); the
    // previous bound is returned.
    static int SetWaitMs(int waitMs);

private:
    int m_LookError = 0;  // why the lock file could not be named; before m_Lock, which names it
    CLockFile m_Lock;
    bool m_Held = false;
    int64_t m_Holder = 0;
    bool m_HolderIsCopy = false;
    int m_Error = 0;
    std::string m_NewFileFolder;
};
