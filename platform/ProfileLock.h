// The lock of a profile: one version's settings file, shared by the copies of Corvex32 that run on
// it, and taken whole by a settings tool while it reads and changes the file.
//
// The lock lives in the lock file beside the settings file ("Corvex Pro v10.lock" beside
// "Corvex Pro v10.ini") as POSIX record locks, which the kernel holds for the process that took
// them and drops when that process ends, however it ends. A lock therefore never outlives its
// holder: no age, process id or program name has to be judged, and a lock file left behind (a
// crash, a settings folder that has become read-only) holds nothing and is simply used again.
//
// Each running copy of the program holds a read lock on the one byte at the offset of its own
// process id, so the locks themselves say which copies run, also after the copy that started
// first has ended; the kernel names each holder. A settings tool holds a write lock on the whole
// file, which no copy shares: while a copy runs the tool keeps off, and a copy that starts while a
// tool is at work waits for it.
//
// Record locks belong to the process, not to a descriptor: a process loses them all when it
// closes any descriptor of the lock file. Only this class opens the file, and a process holds at
// most one lock object per profile.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Who holds a profile's lock besides this process.
struct ProfileLockHolders {
    std::vector<int64_t> copies;  // the process ids of running copies of the program, ascending
    int64_t tool = 0;             // the process id of a settings tool at work; 0 when none
};

class CProfileLock {
public:
    enum class Result {
        Taken,       // held by this object
        Busy,        // held by others (see holders); for a copy of the program: a tool at work
        Unavailable  // no lock file could be opened or made here (nobody else can lock it either)
    };

    // The lock file of the settings file at settingsPath: the same folder and name, ".lock" (of the
    // file the link names, when settingsPath is a symbolic link).
    static std::string PathFor(const std::string& settingsPath);

    explicit CProfileLock(std::string lockPath);
    ~CProfileLock();
    CProfileLock(const CProfileLock&) = delete;
    CProfileLock& operator=(const CProfileLock&) = delete;

    // For a copy of the program, for its whole run: shared with the other copies, whose process
    // ids come back in holders. A settings tool at work is waited for up to waitMs milliseconds;
    // Busy (holders.tool) when it is still at work then.
    Result ShareForProgram(int waitMs, ProfileLockHolders& holders);
    // For a settings tool, while it reads and writes the settings file: taken only when no copy
    // of the program runs (Busy at once, holders.copies). Another tool is waited for up to waitMs
    // milliseconds (Busy, holders.tool, when it is still at work then).
    Result TakeForTool(int waitMs, ProfileLockHolders& holders);
    // Gives the lock up; the last holder removes the lock file (where the folder allows).
    void Release();
    bool Held() const { return m_Held; }
    const std::string& Path() const { return m_Path; }

private:
    Result Take(bool tool, int waitMs, ProfileLockHolders& holders);
    bool Open();
    void Close();

    std::string m_Path;
    int m_Fd = -1;
    bool m_Writable = false;
    bool m_Held = false;
};

// The copies named for a message: "process 12" or "processes 12, 34" (an id the kernel could not
// give, from another container, as "another process").
std::string ProcessNames(const std::vector<int64_t>& processes);
