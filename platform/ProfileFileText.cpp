#include "ProfileFileText.h"

#include "AtomicSave.h"

#include <QLockFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

// How long to wait for a settings object elsewhere (the program itself, when it was left
// running) to finish writing the same file.
constexpr int kLockWaitMs = 10000;
// How many numbered copies beside one settings file are tried before giving up.
constexpr int kMostCopies = 1000;

// The system's words, as the middle of a sentence.
std::string Lowered(std::string text) {
    if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

std::string Reason(int error) {
    return Lowered(std::strerror(error));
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
    const int saved = errno;
    close(fd);
    errno = saved;
    return ok;
}

}  // namespace

bool SaveProfileFileText(const std::string& path, std::string_view text, std::string* error) {
    QLockFile lock(QString::fromStdString(path) + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockWaitMs)) {
        if (error) {
            switch (lock.error()) {
                case QLockFile::LockFailedError:
                    *error = "another program is writing it";
                    break;
                case QLockFile::PermissionError:
                    *error = Reason(EACCES);
                    break;
                default:
                    *error = "its lock file could not be written";
                    break;
            }
        }
        return false;
    }
    std::string why;
    if (SaveFileAtomically(path, text, &why)) return true;
    if (error) *error = Lowered(why);
    return false;
}

bool ReadSettingsFile(const std::string& path, std::string& bytes) {
    std::vector<char> read;
    mode_t mode = 0;
    if (!ReadAll(path, read, mode)) return false;
    bytes.assign(read.begin(), read.end());
    return true;
}

std::string KeepSettingsCopy(const std::string& path, const std::string& suffix, std::string* error) {
    std::vector<char> bytes;
    mode_t mode = 0600;
    if (!ReadAll(path, bytes, mode)) {
        if (error) *error = Reason(errno);
        return std::string();
    }
    for (int n = 0; n <= kMostCopies; ++n) {
        const std::string name = n == 0 ? path + suffix : path + suffix + "." + std::to_string(n);
        FileSaveError failure;
        if (SaveNewFile(name, bytes.data(), bytes.size(), mode, &failure)) return name;
        // An earlier copy is never written over.
        if (failure.step == FileSaveError::Step::Create && failure.code == EEXIST) continue;
        if (error) *error = Reason(failure.code);
        return std::string();
    }
    if (error) *error = Reason(EEXIST);
    return std::string();
}

std::string SettingsFileUnwritableReason(const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0 && errno != ENOENT) return Reason(errno);
    if (fd >= 0) close(fd);
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) != 0) return Reason(errno);
    return std::string();
}
