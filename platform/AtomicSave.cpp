#include "AtomicSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool Fail(FileSaveError* error, FileSaveError::Step step, int code) {
    if (error) {
        error->step = step;
        error->code = code != 0 ? code : EIO;
    }
    return false;
}

// The mode a file made with 0666 gets under this process's umask. Read from the kernel's status
// of the process, because asking umask() means setting it, which another thread's new file might
// meet half way.
mode_t NewFileMode() {
    mode_t mask = 022;
    bool known = false;
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            unsigned value = 0;
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                mask = static_cast<mode_t>(value);
                known = true;
                break;
            }
        }
        std::fclose(status);
    }
    if (!known) {
        mask = ::umask(022);
        ::umask(mask);
    }
    return 0666 & ~mask;
}

bool WriteAll(int fd, const char* p, size_t size, int& code) {
    size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, p + written, size - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            code = errno;
            return false;
        }
        if (n == 0) {
            code = ENOSPC;
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

int SyncFd(int fd) {
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

// A save that is done, whose folder could not be synced (code: why; 0 when it was).
void NoteFolderSync(FileSaveError* error, int code) {
    if (error && code != 0) {
        error->step = FileSaveError::Step::SyncFolder;
        error->code = code;
    }
}

// Syncs temporary, renames it over target and syncs the folder; removes temporary on failure.
bool PutInPlace(int fd, const std::string& temporary, const std::string& target, FileSaveError* error) {
    int code = SyncFd(fd);
    if (::close(fd) != 0 && code == 0) code = errno;
    if (code != 0) {
        ::unlink(temporary.c_str());
        return Fail(error, FileSaveError::Step::Write, code);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        code = errno;
        ::unlink(temporary.c_str());
        return Fail(error, FileSaveError::Step::Replace, code);
    }
    // Until the folder reaches the disk, a power cut may bring the old name back; but the file is
    // in place now, and every later look at target finds the new bytes: the save is done.
    NoteFolderSync(error, SyncFolder(FolderOfFile(target)));
    return true;
}

}  // namespace

std::string FolderOfFile(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string FileReplacedBySave(const std::string& path) {
    int error = 0;
    const std::string file = FileReplacedBySave(path, error);
    return error == 0 ? file : path;
}

std::string FileReplacedBySave(const std::string& path, int& error) {
    error = 0;
    // The system follows at most 40 links in a row, and gives up beyond (ELOOP): so does this.
    constexpr int kMostLinks = 40;
    std::string file = path;
    int links = 0;
    for (;; ++links) {
        struct stat info {};
        if (::lstat(file.c_str(), &info) != 0) {
            // Nothing there: path, or the file a link names, is made by the save (a folder on the
            // way that is a file holds nothing either). A look that fails otherwise cannot tell
            // whether this is a link.
            if (errno == ENOENT || errno == ENOTDIR) break;
            error = errno;
            return std::string();
        }
        if (!S_ISLNK(info.st_mode)) break;
        if (links == kMostLinks) return path;
        char target[PATH_MAX];
        const ssize_t n = ::readlink(file.c_str(), target, sizeof target);
        if (n < 0 || static_cast<size_t>(n) >= sizeof target) {
            error = n < 0 ? errno : ENAMETOOLONG;
            return std::string();
        }
        if (n == 0) return path;
        std::string next(target, static_cast<size_t>(n));
        // A relative link is read from the folder that holds it.
        if (next[0] != '/') {
            const size_t slash = file.rfind('/');
            if (slash != std::string::npos) next = file.substr(0, slash + 1) + next;
        }
        file = std::move(next);
    }
    if (links == 0) return path;
    // The file a link names (also one yet to be made, a link's target that is missing), in its
    // folder named without links or "..", as every other way to reach it names it.
    const size_t slash = file.rfind('/');
    const std::string folder = FolderOfFile(file);
    const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    char resolved[PATH_MAX];
    if (name.empty() || name == "." || name == ".." || !::realpath(folder.c_str(), resolved)) return file;
    const std::string real = resolved;
    return (real == "/" ? real : real + "/") + name;
}

std::string FileSaveError::Reason() const {
    return code != 0 ? std::string(std::strerror(code)) : std::string();
}

bool SaveFileAtomically(const std::string& path, const void* data, size_t size, FileSaveError* error) {
    if (error) *error = FileSaveError();
    if (path.empty()) return Fail(error, FileSaveError::Step::Create, ENOENT);
    int lookError = 0;
    const std::string target = FileReplacedBySave(path, lookError);
    if (target.empty()) return Fail(error, FileSaveError::Step::Create, lookError);

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    // A file that a look cannot tell about may be there, with a mode of its own to keep.
    if (!exists && errno != ENOENT) return Fail(error, FileSaveError::Step::Create, errno);
    if (exists && S_ISDIR(old.st_mode)) return Fail(error, FileSaveError::Step::Create, EISDIR);
    // A read-only file stays as it is: the user (or the system) said it is not to be written.
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return Fail(error, FileSaveError::Step::Create, errno);

    const std::string folder = FolderOfFile(target);
    const size_t slash = target.rfind('/');
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string temporary = folder + "/." + name + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    // For a file that is there, what a failure could not make is its successor in this folder.
    const auto newFileFailed = [&](FileSaveError::Step step, int code) {
        if (exists && error) error->folder = folder;
        return Fail(error, step, code);
    };
    if (fd < 0) return newFileFailed(FileSaveError::Step::Create, errno);

    // The new file takes the place of the old one with its mode, owner and group (the owner only
    // where the system lets this process give it away).
    if (exists) {
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
            if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
                // Not this process's to give: the file becomes its own, as any new file.
            }
        // Not as new files are made: a file only the user may read stays so. The new file was made
        // for the user alone; a file system that keeps no modes, or refuses to change one (some
        // network and FUSE mounts), leaves it so, which is no more open than the old file, unless
        // the old one was closed even to its owner (r--------): then it is not replaced.
        if (::fchmod(fd, old.st_mode & 07777) != 0) {
            const int code = errno;
            struct stat made {};
            if (::fstat(fd, &made) != 0 || (made.st_mode & 07777 & ~(old.st_mode & 07777)) != 0) {
                ::close(fd);
                ::unlink(temporary.c_str());
                return Fail(error, FileSaveError::Step::Create, code);
            }
        }
    } else {
        ::fchmod(fd, NewFileMode());
    }

    int code = 0;
    if (!WriteAll(fd, static_cast<const char*>(data), size, code)) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return newFileFailed(FileSaveError::Step::Write, code);
    }
    if (PutInPlace(fd, temporary, target, error)) return true;
    if (error && error->step == FileSaveError::Step::Write) return newFileFailed(error->step, error->code);
    return false;
}

bool SaveFileAtomically(const std::string& path, const void* data, size_t size, std::string* error) {
    FileSaveError failure;
    const bool saved = SaveFileAtomically(path, data, size, &failure);
    if (!saved && error) *error = failure.Reason();
    return saved;
}

int SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int code = SyncFd(fd);
    ::close(fd);
    // A file system that cannot sync a folder (EINVAL) keeps its names by other means.
    return code == EINVAL ? 0 : code;
}

bool SaveNewFile(const std::string& path, const void* data, size_t size, unsigned mode,
                 FileSaveError* error) {
    if (error) *error = FileSaveError();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0) return Fail(error, FileSaveError::Step::Create, errno);
    int code = 0;
    if (!WriteAll(fd, static_cast<const char*>(data), size, code) || (code = SyncFd(fd)) != 0) {
        ::close(fd);
        ::unlink(path.c_str());
        return Fail(error, FileSaveError::Step::Write, code);
    }
    if (::close(fd) != 0) {
        code = errno;
        ::unlink(path.c_str());
        return Fail(error, FileSaveError::Step::Write, code);
    }
    NoteFolderSync(error, SyncFolder(FolderOfFile(path)));
    return true;
}

bool MoveFileIntoPlace(const std::string& temporary, const std::string& target, FileSaveError* error) {
    if (error) *error = FileSaveError();
    const int fd = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        ::unlink(temporary.c_str());
        return Fail(error, FileSaveError::Step::Write, code);
    }
    int lookError = 0;
    const std::string replaced = FileReplacedBySave(target, lookError);
    if (replaced.empty()) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return Fail(error, FileSaveError::Step::Replace, lookError);
    }
    return PutInPlace(fd, temporary, replaced, error);
}

namespace {

constexpr int kMostCopies = 1000;

std::string CopyName(const std::string& path, const std::string& suffix, int n) {
    return n == 0 ? path + suffix : path + suffix + "." + std::to_string(n);
}

}  // namespace

std::string SaveCopyBeside(const std::string& path, const void* data, size_t size, unsigned mode,
                           const std::string& suffix, FileSaveError* error) {
    FileSaveError failure;
    for (int n = 0; n <= kMostCopies; ++n) {
        const std::string name = CopyName(path, suffix, n);
        if (SaveNewFile(name, data, size, mode, &failure)) {
            if (error) *error = failure;
            return name;
        }
        // An earlier copy is never written over.
        if (failure.step != FileSaveError::Step::Create || failure.code != EEXIST) break;
    }
    if (error) *error = failure;
    return std::string();
}

std::string CopyNameBeside(const std::string& path, const std::string& suffix) {
    for (int n = 0; n <= kMostCopies; ++n) {
        const std::string name = CopyName(path, suffix, n);
        struct stat st {};
        if (::lstat(name.c_str(), &st) != 0 && errno == ENOENT) return name;
    }
    return CopyName(path, suffix, 0);
}
