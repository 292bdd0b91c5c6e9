#include "LockFile.h"

#include "AtomicSave.h"
#include "BusyCursor.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <thread>
#include <utility>

namespace {
// A database save holds its lock for as long as reading and writing a small file take; another
// copy waits this long before its save gives up, keeping its changes for the next one.
int g_DatabaseLockWaitMs = 10000;

// Takers that keep finding the file at the path replaced under them (other copies taking and
// letting go the lock quickly) wait between attempts like any taker of a held lock, after this
// many quick attempts.
constexpr int kQuickAttempts = 100;

std::string ReadLink(const std::string& link) {
    char target[PATH_MAX];
    const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
    if (n <= 0) return std::string();
    std::string text(target, static_cast<size_t>(n));
    // A program file replaced while it runs (an update) is shown as deleted; it is the same program.
    constexpr std::string_view kDeleted = " (deleted)";
    if (text.size() > kDeleted.size() &&
        text.compare(text.size() - kDeleted.size(), kDeleted.size(), kDeleted) == 0)
        text.resize(text.size() - kDeleted.size());
    return text;
}

std::string ReadSmallFile(const std::string& path) {
    std::string text;
    if (FILE* file = std::fopen(path.c_str(), "re")) {
        char buffer[256];
        size_t n;
        while (text.size() < 4096 && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            text.append(buffer, n);
        std::fclose(file);
    }
    return text;
}

// What the lock file says of its holder, in the layout other lock files on this system use: the
// process id, the program's name and the host, one a line.
std::string HolderLines() {
    const std::string program = ReadLink("/proc/self/exe");
    const size_t slash = program.rfind('/');
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
    return std::to_string(::getpid()) + '\n' +
           (slash == std::string::npos ? program : program.substr(slash + 1)) + '\n' + host + '\n';
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True when the file open as fd is the one at path now.
bool StillAt(int fd, const std::string& path) {
    struct stat open {
    }, there{};
    return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &there) == 0 && SameFile(open, there);
}

// Writes the whole text at the start of fd, which then holds nothing else; errno on failure.
int WriteWhole(int fd, const std::string& text) {
    if (::ftruncate(fd, 0) != 0) return errno;
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n =
            ::pwrite(fd, text.data() + written, text.size() - written, static_cast<off_t>(written));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return ENOSPC;
        written += static_cast<size_t>(n);
    }
    return 0;
}

// The kernel's table of locks (HolderInLockTable); empty where it cannot be read (no /proc).
std::string ReadLockTable() {
    std::string text;
    if (FILE* table = std::fopen("/proc/locks", "re")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, table)) > 0)
            text.append(buffer, n);
        std::fclose(table);
    }
    return text;
}

}  // namespace

std::string LockFilePathFor(const std::string& path) {
    return FileReplacedBySave(path) + ".lock";
}

std::string LockFilePathFor(const std::string& path, int& error) {
    const std::string file = FileReplacedBySave(path, error);
    return file.empty() ? std::string() : file + ".lock";
}

CLockFile::CLockFile(const std::string& path) : m_Path(path) {}

CLockFile::~CLockFile() {
    Unlock();
}

CLockFile::Attempt CLockFile::TryOnce() {
    int fd = ::open(m_Path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    bool writable = fd >= 0;
    if (fd < 0) {
        const int code = errno;
        // A lock file this user may not write (left by another user's copy) can still be locked,
        // and replaced once it is.
        if (code == EACCES) fd = ::open(m_Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            m_Error = code;
            return Attempt::Failed;
        }
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int code = errno;
        ::close(fd);
        if (code == EWOULDBLOCK) return Attempt::Held;
        if (code == EINTR) return Attempt::Retry;
        m_Error = code;
        return Attempt::Failed;
    }
    // Locked. A holder removes its file before it lets go, so the file locked here may be one that
    // has just left the path: only the file at the path is the lock.
    if (!StillAt(fd, m_Path)) {
        ::close(fd);
        return Attempt::Retry;
    }
    // Nobody holds this file: its holder has gone, whatever process id it names now. It is taken
    // over as it is, or replaced when this user may not write it.
    if (!writable) {
        const int code = ::unlink(m_Path.c_str()) == 0 ? 0 : errno;
        ::close(fd);
        if (code == 0) return Attempt::Retry;
        m_Error = code;
        return Attempt::Failed;
    }
    if (const int code = WriteWhole(fd, HolderLines()); code != 0) {
        // A disk too full for a few bytes takes no database either.
        ::unlink(m_Path.c_str());
        ::close(fd);
        m_Error = code;
        return Attempt::Failed;
    }
    m_Fd = fd;
    return Attempt::Taken;
}

bool CLockFile::TryLock(int waitMs) {
    if (IsLocked()) return true;
    m_Error = 0;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(waitMs, 0));
    int pauseMs = 10;
    for (int quick = 0;;) {
        switch (TryOnce()) {
            case Attempt::Taken:
                return true;
            case Attempt::Failed:
                return false;
            case Attempt::Retry:
                if (++quick < kQuickAttempts) continue;
                break;
            case Attempt::Held:
                break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min<int64_t>(pauseMs, left.count())));
        pauseMs = std::min(pauseMs * 2, 200);
        quick = 0;
    }
}

void CLockFile::Unlock() {
    if (m_Fd < 0) return;
    // Removed while it is still locked: a taker that opened it meanwhile finds, once it has the
    // lock, that it is no longer the file at the path. (A folder that has become read-only keeps
    // it; it holds nothing once closed.)
    if (StillAt(m_Fd, m_Path)) ::unlink(m_Path.c_str());
    ::close(m_Fd);
    m_Fd = -1;
}

int64_t CLockFile::HolderPid() const {
    if (IsLocked()) return 0;
    const int fd = ::open(m_Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return 0;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    struct stat file {};
    const bool known = ::fstat(fd, &file) == 0;
    ::close(fd);
    if (!held) return 0;
    // The system knows who holds the lock: a lock file that another program took with flock names
    // nobody, or still names the copy that left it behind; and a holder in another process
    // namespace (a sandbox) wrote an id that means another process here.
    if (known)
        if (const int64_t holder = HolderInLockTable(ReadLockTable(), file.st_dev, file.st_ino); holder != 0)
            return holder;
    const std::string text = ReadSmallFile(m_Path);
    int64_t pid = 0;
    size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && pid < (int64_t{1} << 40); ++i)
        pid = pid * 10 + (text[i] - '0');
    return i > 0 && (i == text.size() || text[i] == '\n') ? pid : 0;
}

int64_t HolderInLockTable(const std::string& table, uint64_t device, uint64_t inode) {
    char wanted[64];
    std::snprintf(wanted, sizeof wanted, "%02x:%02x:%llu", ::major(device), ::minor(device),
                  static_cast<unsigned long long>(inode));
    const std::string wantedInode = ":" + std::to_string(inode);
    int64_t flockHolder = 0;
    int64_t otherHolder = 0;
    // Flocks on the inode under another device: on btrfs and overlayfs the table names the device
    // of the file system as a whole, not the one a look at the file gives.
    int64_t inodeHolder = 0;
    int inodeFlocks = 0;
    size_t start = 0;
    while (flockHolder == 0 && start < table.size()) {
        size_t end = table.find('\n', start);
        if (end == std::string::npos) end = table.size();
        const std::string line = table.substr(start, end - start);
        start = end + 1;
        if (line.find("->") != std::string::npos) continue;  // waits for the lock, holds none
        char kind[16], mode[16], access[16], file[64];
        long long pid = 0;
        if (std::sscanf(line.c_str(), "%*d: %15s %15s %15s %lld %63s", kind, mode, access, &pid, file) != 5)
            continue;
        if (pid <= 0) continue;
        const bool flock = std::strcmp(kind, "FLOCK") == 0;
        if (std::strcmp(file, wanted) == 0) {
            if (flock)
                flockHolder = pid;
            else if (otherHolder == 0)
                otherHolder = pid;
            continue;
        }
        const std::string_view named(file);
        if (flock && named.size() > wantedInode.size() && named.ends_with(wantedInode) &&
            named.find(':') < named.size() - wantedInode.size()) {
            inodeHolder = pid;
            ++inodeFlocks;
        }
    }
    if (flockHolder != 0) return flockHolder;
    if (otherHolder != 0) return otherHolder;
    // Only when one flock alone could be the file's: the same inode on two devices names neither.
    return inodeFlocks == 1 ? inodeHolder : 0;
}

bool IsCopyOfThisProgram(int64_t pid) {
    if (pid <= 0 || pid > INT_MAX) return false;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return false;
    const std::string proc = "/proc/" + std::to_string(pid);
    const std::string program = ReadLink(proc + "/exe");
    const std::string own = ReadLink("/proc/self/exe");
    if (!program.empty() && !own.empty()) return program == own;
    // Another user's process does not show its program file: its name must do.
    const std::string name = ReadSmallFile(proc + "/comm");
    const std::string ownName = ReadSmallFile("/proc/self/comm");
    if (!name.empty() && !ownName.empty()) return name == ownName;
    return true;  // nothing tells: the lock files beside the databases are the program's own
}

std::string CDatabaseFileLock::File() const {
    const std::string& lock = m_Lock.Path();
    constexpr size_t kSuffix = sizeof ".lock" - 1;
    return lock.size() > kSuffix ? lock.substr(0, lock.size() - kSuffix) : std::string();
}

CDatabaseFileLock::CDatabaseFileLock(const std::string& path) : m_Lock(LockFilePathFor(path, m_LookError)) {
    // A database without a file has nothing to guard (and ".lock" would land in the current folder).
    if (path.empty()) {
        m_Error = ENOENT;
        return;
    }
    // Whether path is a link could not be told: a lock beside it might not be the one every other
    // way to the file takes, while the save a moment later replaces the file the link names.
    if (m_LookError != 0) {
        m_Error = m_LookError;
        return;
    }
    if (m_Lock.TryLock(0)) return;
    if (m_Lock.Error() == 0) {
        // Another copy is saving: the user sees that the program waits for it.
        const CBusyCursor busy;
        if (m_Lock.TryLock(g_DatabaseLockWaitMs)) return;
    }
    if (m_Lock.Error() != 0) {
        m_Error = m_Lock.Error();
        // No lock file is there: none could be made, and the file it guards is there, so what
        // the folder refused is a new file beside it.
        struct stat info {};
        if (::lstat(m_Lock.Path().c_str(), &info) != 0 && errno == ENOENT &&
            ::stat(File().c_str(), &info) == 0)
            m_NewFileFolder = FolderOfFile(m_Lock.Path());
        return;
    }
    m_Held = true;
    m_Holder = m_Lock.HolderPid();
    m_HolderIsCopy = m_Holder != 0 && IsCopyOfThisProgram(m_Holder);
}

int CDatabaseFileLock::SetWaitMs(int waitMs) {
    return std::exchange(g_DatabaseLockWaitMs, waitMs);
}
