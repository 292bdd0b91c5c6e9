#include "LockFile.h"

#include <QLockFile>
#include <QString>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace {
// A database save holds its lock for as long as reading and writing a small file take; another
// copy waits this long before it saves without the lock.
constexpr int kDatabaseLockWaitMs = 10000;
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
    if (!path.empty()) m_Lock.TryLock(kDatabaseLockWaitMs);
}
