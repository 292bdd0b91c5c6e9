#include "SettingsBackup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace {

// Writes the whole of bytes to fd.
bool WriteAll(int fd, const std::vector<char>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool ReadAll(const std::string& path, std::vector<char>& bytes, mode_t& mode) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    mode = info.st_mode & 0777;
    bytes.clear();
    char buffer[65536];
    while (ok) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    close(fd);
    return ok;
}

}  // namespace

std::string MakeSettingsBackup(const std::string& path) {
    std::vector<char> bytes;
    mode_t mode = 0600;
    if (!ReadAll(path, bytes, mode)) return std::string();
    for (int n = 0; n <= 1000; ++n) {
        const std::string name = n == 0 ? path + ".bak" : path + ".bak." + std::to_string(n);
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == EEXIST) continue;  // an earlier backup: never written over
            return std::string();
        }
        const bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
        if (close(fd) != 0 || !written) {
            unlink(name.c_str());
            return std::string();
        }
        return name;
    }
    return std::string();
}

bool ReadSettingsFile(const std::string& path, std::string& bytes) {
    std::vector<char> read;
    mode_t mode = 0;
    if (!ReadAll(path, read, mode)) return false;
    bytes.assign(read.begin(), read.end());
    return true;
}
