#include "FileRemovalWatch.h"

#include "AtomicSave.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace {

// A new file under the name: a save's rename onto it, or a file made there.
constexpr uint32_t kNameArrived = IN_CREATE | IN_MOVED_TO;
// The name deleted, or renamed away (to the trash, say).
constexpr uint32_t kNameLeft = IN_DELETE | IN_MOVED_FROM;
// The folder deleted, moved or unmounted; IN_IGNORED follows when the watch itself is gone.
constexpr uint32_t kFolderLeft = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED;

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
    m_Fd = std::exchange(other.m_Fd, -1);
    m_Wd = std::exchange(other.m_Wd, -1);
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
    if (m_Fd >= 0) ::close(m_Fd);
    m_Fd = -1;
    m_Wd = -1;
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

    m_Fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_Fd < 0) {
        m_Error = errno;
        return false;
    }
    m_Wd = ::inotify_add_watch(m_Fd, m_Folder.c_str(),
                               kNameArrived | kNameLeft | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR);
    // The folder as it is watched: should the path come to lead to another folder (one of the folders
    // above it renamed, and a new one made in its place), the watch sees nothing of that one.
    struct stat folder {};
    if (m_Wd < 0 || ::stat(m_Folder.c_str(), &folder) != 0) {
        m_Error = errno;
        Close();
        return false;
    }
    m_FolderDevice = static_cast<uint64_t>(folder.st_dev);
    m_FolderInode = static_cast<uint64_t>(folder.st_ino);
    return true;
}

bool CFileRemovalWatch::Left() {
    if (m_Fd < 0) return true;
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
    if (m_Fd < 0) return;
    Drain(true);
    if (m_FolderLeft) Renew();
}

void CFileRemovalWatch::Forget() {
    if (m_Fd < 0) return;
    m_NameLeft = false;
    if (m_FolderLeft) Renew();
}

void CFileRemovalWatch::Renew() {
    // The file as resolved: a link that names another file now is its holder's business (File()).
    const std::string file = m_File;
    Start(file);
}

void CFileRemovalWatch::Drain(bool arrival) {
    // Whole reports only: the kernel never splits one across reads of a buffer this size.
    alignas(inotify_event) char buffer[4096];
    bool arrivalSeen = false;
    for (;;) {
        const ssize_t got = ::read(m_Fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // Nothing more waiting; any other failure leaves the reports unknown.
            if (errno != EAGAIN && errno != EWOULDBLOCK) m_FolderLeft = true;
            return;
        }
        if (got == 0) return;
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            // Reports the kernel had no room for may have said anything.
            if (event->mask & IN_Q_OVERFLOW) {
                m_FolderLeft = true;
                continue;
            }
            if (event->wd != m_Wd) continue;
            if (event->mask & kFolderLeft) {
                m_FolderLeft = true;
                continue;
            }
            if (event->len == 0 || m_Name != event->name) continue;
            if (event->mask & kNameArrived) {
                // The first new file under the name since this process's save began is that save's.
                if (arrival && !arrivalSeen) {
                    arrivalSeen = true;
                    m_NameLeft = false;
                }
            } else if (event->mask & kNameLeft) {
                m_NameLeft = true;
            }
        }
    }
}
