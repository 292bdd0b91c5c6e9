#include "DatabaseReasons.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::string SystemReason(int code) {
    return std::strerror(code);
}

// The system's reason why the file cannot be read whole; empty when it can.
std::string ReadFailure(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return SystemReason(errno);
    if (S_ISDIR(info.st_mode)) return SystemReason(EISDIR);
    if (!S_ISREG(info.st_mode)) return "It is not a file.";
    // Not blocked by a file that turned into a pipe meanwhile.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return SystemReason(errno);
    char buffer[65536];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) != 0) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int code = errno;
            ::close(fd);
            return SystemReason(code);
        }
    }
    ::close(fd);
    return std::string();
}

}  // namespace

std::string WhyDatabaseDidNotLoad(const std::string& path, const char* database) {
    if (path.empty()) return SystemReason(ENOENT);
    std::string reason = ReadFailure(path);
    if (reason.empty()) reason = std::string("The file is not ") + database + ", or it is damaged.";
    return reason;
}
