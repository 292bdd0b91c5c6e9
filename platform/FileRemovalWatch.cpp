#include "FileRemovalWatch.h"

#include "AtomicSave.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// A new file under the name: a save's rename onto it, or a file made there.
constexpr uint32_t kNameArrived = IN_CREATE | IN_MOVED_TO;
// The name deleted, or renamed away (to the trash, say).
constexpr uint32_t kNameLeft = IN_DELETE | IN_MOVED_FROM;
// The folder deleted, moved or unmounted; IN_IGNORED follows when the watch itself is gone.
constexpr uint32_t kFolderLeft = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED;
// What every watch of a folder asks of the kernel: one mask, as the kernel keeps one per folder.
constexpr uint32_t kFolderMask = kNameArrived | kNameLeft | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// Whether the folder's files may be changed by another computer, where the kernel's reports do not
// reach: a network file system (NFS, SMB/CIFS, 9P, AFS, Ceph, Coda), a cluster file system shared by
// several computers (GFS2, OCFS2), or one served by a program in user space (FUSE: sshfs and the
// like). The watch on such a folder sees this computer's changes only. Where the type cannot be
// told, the folder is taken as local, as it nearly always is.
bool SharedWithOtherComputers(const std::string& folder) {
    struct statfs fs {};
    if (::statfs(folder.c_str(), &fs) != 0) return false;
    // The types' magic numbers (linux/magic.h and the file systems' own sources).
    constexpr unsigned long kShared[] = {
        0x6969,      // NFS
        0x517B,      // SMB
        0xFF534D42,  // CIFS
        0xFE534D42,  // SMB2 (the kernel's SMB 3 client)
        0x01021997,  // 9P (v9fs)
        0x5346414F,  // AFS (OpenAFS)
        0x6B414653,  // AFS (kAFS)
        0x00C36400,  // Ceph
        0x73757245,  // Coda
        0x01161970,  // GFS2
        0x7461636F,  // OCFS2
        0x65735546,  // FUSE
    };
    const auto type = static_cast<unsigned long>(static_cast<uint32_t>(fs.f_type));
    return std::find(std::begin(kShared), std::end(kShared), type) != std::end(kShared);
}

}  // namespace

// What the reports read so far said of one watch's name and folder, in the order that counts: a
// departure before the first new file under the name (which a save of this process forgets), the
// first new file, a departure after it.
struct CFileRemovalWatch::Share {
    std::string name;
    int folder = -1;  // the kernel's watch of the folder; -1 once the kernel dropped it
    bool leftBefore = false;
    bool arrived = false;
    bool leftAfter = false;
    bool folderLeft = false;  // the folder went, or reports were dropped or could not be read

    void NameLeft() { (arrived ? leftAfter : leftBefore) = true; }
    void Taken() { leftBefore = arrived = leftAfter = folderLeft = false; }
};

namespace {

// The process's one inotify instance and the watches sharing it, folder by folder.
class Instance {
public:
    using Share = CFileRemovalWatch::Share;

    std::mutex mutex;

    // A watch of name in folder: the kernel's watch of the folder, shared. Null, with error set,
    // when the kernel refuses it (or the instance).
    Share* Add(const std::string& folder, const std::string& name, int& error) {
        if (m_Fd < 0) {
            m_Fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            if (m_Fd < 0) {
                error = errno;
                return nullptr;
            }
        }
        // The kernel gives one folder one watch in an instance, and its number again.
        const int wd = ::inotify_add_watch(m_Fd, folder.c_str(), kFolderMask);
        if (wd < 0) {
            error = errno;
            CloseWhenUnused();
            return nullptr;
        }
        // Reports that wait already are of what came before this watch: they go to the others.
        Read();
        auto share = new Share;
        share->name = name;
        share->folder = wd;
        m_Folders[wd].push_back(share);
        return share;
    }

    void Remove(Share* share) {
        if (share->folder >= 0) {
            const auto found = m_Folders.find(share->folder);
            if (found != m_Folders.end()) {
                std::vector<Share*>& shares = found->second;
                shares.erase(std::remove(shares.begin(), shares.end(), share), shares.end());
                if (shares.empty()) {
                    ::inotify_rm_watch(m_Fd, found->first);
                    m_Folders.erase(found);
                }
            }
        }
        delete share;
        CloseWhenUnused();
    }

    // Reads every report waiting and hands each to the watches it concerns.
    void Read() {
        if (m_Fd < 0) return;
        // Whole reports only: the kernel never splits one across reads of a buffer this size.
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(m_Fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                // Nothing more waiting; any other failure leaves the reports unknown.
                if (errno != EAGAIN && errno != EWOULDBLOCK) EveryFolderLeft();
                return;
            }
            if (got == 0) return;
            for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                Hand(*event);
            }
        }
    }

private:
    void Hand(const inotify_event& event) {
        // Reports the kernel had no room for may have said anything, of any folder.
        if (event.mask & IN_Q_OVERFLOW) {
            EveryFolderLeft();
            return;
        }
        // A folder no watch holds any more (its last watch stopped since).
        const auto found = m_Folders.find(event.wd);
        if (found == m_Folders.end()) return;
        if (event.mask & kFolderLeft) {
            for (Share* share : found->second)
                share->folderLeft = true;
            // The kernel's watch is gone: a watch of the folder at its path is a new one.
            if (event.mask & IN_IGNORED) {
                for (Share* share : found->second)
                    share->folder = -1;
                m_Folders.erase(found);
            }
            return;
        }
        if (event.len == 0) return;
        for (Share* share : found->second) {
            if (share->name != event.name) continue;
            if (event.mask & kNameArrived)
                share->arrived = true;
            else if (event.mask & kNameLeft)
                share->NameLeft();
        }
    }

    void EveryFolderLeft() {
        for (auto& [wd, shares] : m_Folders)
            for (Share* share : shares)
                share->folderLeft = true;
    }

    // The instance is let go with its last watch: a process that watches nothing holds none.
    void CloseWhenUnused() {
        if (!m_Folders.empty() || m_Fd < 0) return;
        ::close(m_Fd);
        m_Fd = -1;
    }

    int m_Fd = -1;
    std::map<int, std::vector<Share*>> m_Folders;  // the kernel's watch of a folder -> the watches of it
};

// Never destroyed: a watch may outlive the static objects at the end of the process.
Instance& TheInstance() {
    static Instance* instance = new Instance;
    return *instance;
}

}  // namespace

CFileRemovalWatch::~CFileRemovalWatch() {
    Close();
}

CFileRemovalWatch::CFileRemovalWatch(CFileRemovalWatch&& other) noexcept {
    *this = std::move(other);
}

CFileRemovalWatch& CFileRemovalWatch::operator=(CFileRemovalWatch&& other) noexcept {
    if (this == &other) return *this;
    Close();
    m_Watch = std::exchange(other.m_Watch, nullptr);
    m_File = std::move(other.m_File);
    m_Folder = std::move(other.m_Folder);
    m_Name = std::move(other.m_Name);
    m_FolderDevice = other.m_FolderDevice;
    m_FolderInode = other.m_FolderInode;
    m_NameLeft = other.m_NameLeft;
    m_FolderLeft = other.m_FolderLeft;
    m_Error = other.m_Error;
    other.m_File.clear();
    return *this;
}

void CFileRemovalWatch::Close() {
    if (!m_Watch) return;
    Instance& instance = TheInstance();
    const std::lock_guard<std::mutex> lock(instance.mutex);
    instance.Remove(std::exchange(m_Watch, nullptr));
}

void CFileRemovalWatch::Stop() {
    Close();
    m_File.clear();
    m_Folder.clear();
    m_Name.clear();
    m_NameLeft = false;
    m_FolderLeft = false;
    m_Error = 0;
}

bool CFileRemovalWatch::Start(const std::string& path) {
    Stop();
    // The file a save replaces, whose folder sees the rename: for a link, the file it names.
    int error = 0;
    m_File = FileReplacedBySave(path, error);
    if (m_File.empty()) {
        m_Error = error != 0 ? error : ENOENT;
        return false;
    }
    m_Folder = FolderOfFile(m_File);
    const size_t slash = m_File.rfind('/');
    m_Name = slash == std::string::npos ? m_File : m_File.substr(slash + 1);

    // Another computer may write the file, and the kernel would report none of it: no watch, so
    // that the file counts as one whose past nobody can tell.
    if (SharedWithOtherComputers(m_Folder)) {
        m_Error = EREMOTE;
        return false;
    }
    Instance& instance = TheInstance();
    const std::lock_guard<std::mutex> lock(instance.mutex);
    Share* share = instance.Add(m_Folder, m_Name, m_Error);
    if (!share) return false;
    m_Watch = share;
    // The folder as it is watched: should the path come to lead to another folder (one of the folders
    // above it renamed, and a new one made in its place), the watch sees nothing of that one.
    struct stat folder {};
    if (::stat(m_Folder.c_str(), &folder) != 0) {
        m_Error = errno;
        instance.Remove(std::exchange(m_Watch, nullptr));
        return false;
    }
    m_FolderDevice = static_cast<uint64_t>(folder.st_dev);
    m_FolderInode = static_cast<uint64_t>(folder.st_ino);
    return true;
}

bool CFileRemovalWatch::Left() {
    if (!m_Watch) return true;
    Drain(false);
    if (!m_FolderLeft) {
        struct stat folder {};
        if (::stat(m_Folder.c_str(), &folder) != 0 ||
            static_cast<uint64_t>(folder.st_dev) != m_FolderDevice ||
            static_cast<uint64_t>(folder.st_ino) != m_FolderInode)
            m_FolderLeft = true;
    }
    return m_NameLeft || m_FolderLeft;
}

void CFileRemovalWatch::Arrived() {
    if (!m_Watch) return;
    Drain(true);
    if (m_FolderLeft) Renew();
}

void CFileRemovalWatch::Forget() {
    if (!m_Watch) return;
    m_NameLeft = false;
    if (m_FolderLeft) Renew();
}

void CFileRemovalWatch::Renew() {
    // The file as resolved: a link that names another file now is its holder's business (File()).
    const std::string file = m_File;
    Start(file);
}

void CFileRemovalWatch::Drain(bool arrival) {
    Instance& instance = TheInstance();
    const std::lock_guard<std::mutex> lock(instance.mutex);
    instance.Read();
    Share& reported = *m_Watch;
    if (reported.folderLeft) m_FolderLeft = true;
    // The first new file under the name since this process's save began is that save's.
    if (arrival && reported.arrived)
        m_NameLeft = reported.leftAfter;
    else if (reported.leftBefore || reported.leftAfter)
        m_NameLeft = true;
    reported.Taken();
}
