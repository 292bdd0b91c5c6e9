#include "ProfileLock.h"

#include "AtomicSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

namespace {

// A copy's byte lies at the offset of its process id; Linux gives ids up to 2^22.
constexpr off_t kLastProcessOffset = off_t{1} << 22;
// How many locks one look at the file reports at most (every copy is one).
constexpr int kMostHolders = 4096;
// How often a waiting claim looks again.
constexpr auto kPollInterval = std::chrono::milliseconds(20);

int SetLock(int fd, short type, off_t start, off_t length) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;  // 0: to the end of any file
    for (;;) {
        if (fcntl(fd, F_SETLK, &lock) == 0) return 0;
        if (errno != EINTR) return errno;
    }
}

void AddHolder(std::vector<int64_t>& list, int64_t pid) {
    if (std::find(list.begin(), list.end(), pid) == list.end()) list.push_back(pid);
}

// Collects the locks other processes hold on the bytes first..last of the file (last < 0: to the
// end of any file). F_GETLK reports one conflicting lock at a time, with its range and holder:
// the range left of it is searched the same way, then the search goes on right of it.
void CollectHolders(int fd, off_t first, off_t last, ProfileLockHolders& holders, int& budget) {
    while (budget-- > 0 && (last < 0 || first <= last)) {
        struct flock probe {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        probe.l_start = first;
        probe.l_len = last < 0 ? 0 : last - first + 1;
        if (fcntl(fd, F_GETLK, &probe) != 0 || probe.l_type == F_UNLCK) return;
        if (probe.l_type == F_WRLCK)
            holders.tool = probe.l_pid;
        else
            AddHolder(holders.copies, probe.l_pid);
        if (probe.l_start > first) CollectHolders(fd, first, probe.l_start - 1, holders, budget);
        if (probe.l_len == 0) return;  // the lock found runs to the end of any file
        first = std::max(first, probe.l_start + probe.l_len);
    }
}

ProfileLockHolders OtherHolders(int fd) {
    ProfileLockHolders holders;
    int budget = kMostHolders;
    CollectHolders(fd, 0, -1, holders, budget);
    std::sort(holders.copies.begin(), holders.copies.end());
    return holders;
}

// Whether fd is still the file at path: the last holder of a lock removes the file, and a
// process that opened it just before then holds a lock on a file nobody else will see.
bool IsFileAt(int fd, const std::string& path) {
    struct stat open {
    }, named{};
    return fstat(fd, &open) == 0 && stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

}  // namespace

std::string CProfileLock::PathFor(const std::string& settingsPath) {
    // Beside the file that a save replaces: a settings file that is a link to another shares the
    // lock of the file it names.
    return std::filesystem::path(FileReplacedBySave(settingsPath)).replace_extension(".lock").string();
}

CProfileLock::CProfileLock(std::string lockPath) : m_Path(std::move(lockPath)) {}

CProfileLock::~CProfileLock() {
    Release();
}

bool CProfileLock::Open() {
    if (m_Fd >= 0) return true;
    m_Fd = open(m_Path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_Fd < 0 && errno == ENOENT) {
        // The program's first start: its settings folder does not exist yet.
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(m_Path).parent_path(), ec);
        m_Fd = open(m_Path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    }
    m_Writable = m_Fd >= 0;
    // A lock file that may only be read (another user's, or in a folder that has become
    // read-only) still takes the read locks of the copies.
    if (m_Fd < 0) m_Fd = open(m_Path.c_str(), O_RDONLY | O_CLOEXEC);
    return m_Fd >= 0;
}

void CProfileLock::Close() {
    if (m_Fd >= 0) close(m_Fd);
    m_Fd = -1;
    m_Held = false;
}

CProfileLock::Result CProfileLock::ShareForProgram(int waitMs, ProfileLockHolders& holders) {
    return Take(false, waitMs, holders);
}

CProfileLock::Result CProfileLock::TakeForTool(int waitMs, ProfileLockHolders& holders) {
    return Take(true, waitMs, holders);
}

CProfileLock::Result CProfileLock::Take(bool tool, int waitMs, ProfileLockHolders& holders) {
    holders = ProfileLockHolders();
    if (m_Held) return Result::Taken;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(waitMs, 0));
    const off_t own = static_cast<off_t>(getpid());
    for (;;) {
        if (!Open()) return Result::Unavailable;
        int error = 0;
        if (tool)
            error = m_Writable ? SetLock(m_Fd, F_WRLCK, 0, 0) : EBADF;
        else
            error = own > 0 && own <= kLastProcessOffset ? SetLock(m_Fd, F_RDLCK, own, 1) : EINVAL;
        if (error == 0) {
            if (!IsFileAt(m_Fd, m_Path)) {
                Close();  // removed by its last holder meanwhile: the next one is the lock
                continue;
            }
            m_Held = true;
            holders = OtherHolders(m_Fd);
            return Result::Taken;
        }
        holders = OtherHolders(m_Fd);
        if (error != EAGAIN && error != EACCES) {
            // The file takes no lock of this kind (a tool on a file it may only read, a file system
            // without record locks): nobody holds one that could be waited for, only the copies
            // that run can be named.
            Close();
            return holders.copies.empty() && holders.tool == 0 ? Result::Unavailable : Result::Busy;
        }
        // A copy of the program runs for hours: a tool does not wait for it.
        if (tool && !holders.copies.empty()) return Result::Busy;
        if (std::chrono::steady_clock::now() >= deadline) return Result::Busy;
        std::this_thread::sleep_for(kPollInterval);
    }
}

void CProfileLock::Release() {
    if (m_Fd < 0) return;
    // The last holder removes the file, while it holds the whole of it so that nobody else holds
    // a lock there; one who opened it meanwhile finds it gone once locked, and starts again.
    if (m_Held && m_Writable && SetLock(m_Fd, F_WRLCK, 0, 0) == 0 && IsFileAt(m_Fd, m_Path))
        unlink(m_Path.c_str());
    Close();
}

std::string ProcessNames(const std::vector<int64_t>& processes) {
    std::vector<int64_t> known;
    for (const int64_t pid : processes)
        if (pid > 0) known.push_back(pid);
    std::sort(known.begin(), known.end());
    if (known.empty()) return "another process";
    std::string names = known.size() == 1 ? "process " : "processes ";
    for (size_t i = 0; i < known.size(); ++i)
        names += (i ? ", " : "") + std::to_string(known[i]);
    return names;
}
