/*
 * Keeps page files in a private folder and gives the path of the style sheet they link. A page
 * write asks PageFolder for a checked folder, creates a fresh temporary file there, fills it, and
 * then drops the previous page. A missing style sheet is filled through the same helpers. Stale
 * pages are cleared once per process, and the colour mode comes from a callback held in a
 * function-local static.
 */
#include "PageFiles.h"

#include "TempFile.h"
#include "Utility.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <utility>

namespace {

constexpr time_t kStalePageAgeSeconds = 24 * 60 * 60;

// The static is built on the first call, so the source can be set or read during start-up whatever
// the order of initialisation.
std::function<int()>& ColourModeSource() {
    static std::function<int()> source;
    return source;
}

bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        // A write may take fewer bytes than asked, so each pass continues from done; an
        // interrupted call is repeated.
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes data into a file that MakeTempFile has just created; false (and the file removed)
// when any byte could not be written.
bool FillNewFile(const std::string& path, const std::string& data) {
    // There is no O_CREAT: the file must already exist, and O_NOFOLLOW refuses a symbolic link in
    // its place.
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    bool ok = fd >= 0 && WriteAll(fd, data);
    // Closing can report a delayed write error, so it counts towards success.
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    if (!ok) ::unlink(path.c_str());
    return ok;
}

bool EndsWith(const char* name, const char* suffix) {
    const size_t n = std::strlen(name), s = std::strlen(suffix);
    // The length test comes first, or the pointer would start before a short name.
    return n >= s && std::strcmp(name + n - s, suffix) == 0;
}

// Pages left behind by a run that ended without closing its windows.
void RemoveStalePages(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const time_t now = std::time(nullptr);
    while (dirent* e = ::readdir(dir)) {
        if (!EndsWith(e->d_name, ".htm")) continue;
        const std::string path = folder + "/" + e->d_name;
        struct stat st {};
        // lstat judges a link itself, not its target.
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            now - st.st_mtime > kStalePageAgeSeconds)
            ::unlink(path.c_str());
    }
    ::closedir(dir);
}

}  // namespace

std::string PageFolder() {
    std::string folder;
    GetDataFileName("Pages", folder);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::string();
    struct stat st {};
    // mkdir accepts an existing name, so its kind and owner are checked here.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return std::string();
    if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) return std::string();
    static std::once_flag cleaned;
    std::call_once(cleaned, [&folder] { RemoveStalePages(folder); });
    return folder;
}

bool CHtmlPageFile::Write(const std::string& html) {
    const std::string folder = PageFolder();
    if (folder.empty()) return false;
    const std::string path = MakeTempFile(m_prefix, ".htm", folder);
    if (path.empty() || !FillNewFile(path, html)) return false;
    // Must come before m_path changes, because Remove unlinks the path stored there.
    Remove();
    m_path = path;
    m_written = true;
    return true;
}

void CHtmlPageFile::Remove() {
    if (m_written) ::unlink(m_path.c_str());
    m_written = false;
}

void SetPageColourModeSource(std::function<int()> source) {
    ColourModeSource() = std::move(source);
}

int PageColourMode() {
    const auto& source = ColourModeSource();
    return source ? source() : 0;
}

std::string StyleSheetPath(int colourMode) {
    std::string path;
    GetDataFileName(colourMode == 2 ? "red.css" : "normal.css", path);
    struct stat st {};
    // Only a missing sheet is written; after other errors the path is returned as it is.
    if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) {
        // Written beside the target and then linked to its name, so a page never links half a
        // sheet and a sheet that appeared meanwhile is not replaced.
        const std::string folder = path.substr(0, path.find_last_of('/'));
        const std::string temp = MakeTempFile(".css", ".tmp", folder);
        if (!temp.empty() && FillNewFile(temp, DefaultStyleSheet(colourMode))) {
            ::link(temp.c_str(), path.c_str());
            ::unlink(temp.c_str());
        }
    }
    return path;
}
