#include "LockFile.h"

#include "BusyCursor.h"

#include <QLockFile>
#include <QString>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace {
// A database save holds its lock for as long as reading and writing a small file take; another
// copy waits this long before its save gives up, keeping its changes for the next one.
int g_DatabaseLockWaitMs = 10000;

// Why no lock file can be made at lockPath: the system's error on making and filling a file
// like it there (a read-only folder, a full disk); EAGAIN when that works.
int LockFileError(const std::string& lockPath) {
    std::string probe = lockPath + ".XXXXXX";
    const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    // As much as a lock file holds (a process id, a host and a program name).
    const char filling[128] = {};
    int code = EAGAIN;
    for (size_t written = 0; written < sizeof filling;) {
        const ssize_t n = ::write(fd, filling + written, sizeof filling - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            code = n < 0 ? errno : ENOSPC;
            break;
        }
        written += static_cast<size_t>(n);
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return code;
}
bool HolderRuns(int64_t pid) {
    return pid > 0 && !(::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
}
}  // namespace

CLockFile::CLockFile(const std::string& path)
    : m_Path(path), m_Lock(std::make_unique<QLockFile>(QString::fromStdString(path))) {
    // Only a holder that no longer runs makes a lock stale: a copy of the program may run for
    // days.
    m_Lock->setStaleLockTime(0);
}

CLockFile::~CLockFile() = default;

bool CLockFile::TryLock(int waitMs) {
    if (m_Lock->isLocked()) return true;
    return m_Lock->tryLock(waitMs);
}

void CLockFile::Unlock() {
    if (m_Lock->isLocked()) m_Lock->unlock();
}

bool CLockFile::IsLocked() const {
    return m_Lock->isLocked();
}

int64_t CLockFile::HolderPid() const {
    if (m_Lock->isLocked() || m_Lock->error() != QLockFile::LockFailedError) return 0;
    qint64 pid = 0;
    QString host, application;
    if (!m_Lock->getLockInfo(&pid, &host, &application)) return 0;
    // The holder keeps the lock file open with a lock the kernel drops when it ends: a file that
    // anyone may lock was left by a holder that has gone (where it could not be removed), whatever
    // process now has its number.
    const int fd = open(m_Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return pid;
    const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);
    return held ? pid : 0;
}

CDatabaseFileLock::CDatabaseFileLock(const std::string& path) : m_Lock(path + ".lock") {
    // A database without a file has nothing to guard (and ".lock" would land in the current folder).
    if (path.empty()) {
        m_Error = ENOENT;
        return;
    }
    if (m_Lock.TryLock(0)) return;
    if (HolderRuns(m_Lock.HolderPid())) {
        // Another copy is saving: the user sees that the program waits for it.
        const CBusyCursor busy;
        if (m_Lock.TryLock(g_DatabaseLockWaitMs)) return;
    }
    // A lock file left by a process that has ended, which could not be removed, names nobody.
    m_Holder = HolderRuns(m_Lock.HolderPid()) ? m_Lock.HolderPid() : 0;
    if (m_Holder == 0) m_Error = LockFileError(m_Lock.Path());
}

int CDatabaseFileLock::SetWaitMs(int waitMs) {
    return std::exchange(g_DatabaseLockWaitMs, waitMs);
}
