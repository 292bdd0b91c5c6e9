#include "ProfileFileText.h"

#include "AtomicSave.h"
#include "BusyCursor.h"
#include "LockFile.h"
#include "SaveReports.h"

#include <QString>
#include <QUtf8StringView>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

namespace {

// How long to wait for a settings object elsewhere (the program itself, when it was left
// running) to finish writing the same file.
int g_LockWaitMs = 10000;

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
    bool ok = fstat(fd, &info) == 0;
    if (ok && !S_ISREG(info.st_mode)) {
        ok = false;
        errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    }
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

// Whether one line of a settings file (without its line break) reads as it stands, on its own.
//
// The settings class reads the file as UTF-8: a byte that is not part of a UTF-8 character is
// replaced as it is read (a value of the older code pages, "caf\xE9", even reads as empty), so
// it cannot come back. Every other character reads as it is, control characters and DEL among
// them: the settings class writes DEL as it is and the others as escapes, and reads both forms
// back as the character. It reads a quote as running on to the matching one, over line breaks,
// takes the character after a backslash as an escape (a backslash at the end joins the next line
// to this one), and ends a line at a semicolon outside quotes. A line it takes no value from is
// a section name in brackets, a comment (";" first) or blank (blanks and tabs); any other line
// without "=" makes it report the file as badly formed.
bool LineReads(std::string_view line) {
    if (!QUtf8StringView(line).isValidUtf8()) return false;
    // The settings class writes a NUL as an escape; NULs as they are are what a disk leaves of a
    // file that it lost part of (a crash as it was written), where the lines they stand for are gone.
    if (line.find('\0') != std::string_view::npos) return false;
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos || line[start] == ';') return true;
    bool quoted = false;
    bool equals = false;
    size_t end = line.size();
    for (size_t i = start; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\\') {
            if (++i == line.size()) return false;  // carried on to the next line
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == '=' && !quoted) {
            equals = true;
        } else if (c == ';' && !quoted) {
            end = i;  // the rest is a comment
            break;
        }
    }
    if (quoted) return false;
    if (line[start] == '[') return line.substr(0, end).find(']', start) != std::string_view::npos;
    return equals;
}

}  // namespace

std::string SettingsErrorReason(int error) {
    return Reason(error);
}

std::unique_ptr<CLockFile> LockSettingsFile(const std::string& path, std::string* error, std::string* file,
                                            FileSaveError* failure) {
    if (file) file->clear();
    if (failure) *failure = FileSaveError();
    const auto refused = [&](int code, const std::string& folder) {
        if (error) *error = Reason(code);
        if (failure) {
            failure->step = FileSaveError::Step::Create;
            failure->code = code;
            failure->folder = folder;
        }
    };
    // The lock of the file a save replaces (the file a link names). A look that fails cannot tell
    // which file that is: a lock beside the link would not be the one that a writer reaching the
    // file another way takes, and one settings file would have two locks. No lock, then.
    int lookError = 0;
    const std::string locked = FileReplacedBySave(path, lookError);
    if (locked.empty()) {
        refused(lookError != 0 ? lookError : EIO, std::string());
        return nullptr;
    }
    if (file) *file = locked;
    auto lock = std::make_unique<CLockFile>(locked + ".lock");
    if (lock->TryLock(0)) return lock;
    if (lock->Error() == 0 && g_LockWaitMs > 0) {
        // Another writer is at work: the user sees that the program waits for it.
        const CBusyCursor busy;
        if (lock->TryLock(g_LockWaitMs)) return lock;
    }
    if (lock->Error() != 0) {
        // No lock file could be made (a full disk, a folder that takes no new file): the system's
        // reason. When none is there and the file it guards is, what the folder refused is a new
        // file beside that file, in the folder of the file a link names.
        struct stat info {};
        const bool newFileRefused = ::lstat(lock->Path().c_str(), &info) != 0 && errno == ENOENT &&
                                    ::stat(locked.c_str(), &info) == 0;
        refused(lock->Error(), newFileRefused ? FolderOfFile(locked) : std::string());
        return nullptr;
    }
    // Held by another writer past the wait (of the file it names, for a link).
    if (error) {
        if (locked == path)
            *error = "another program is writing it";
        else
            *error = "another program is writing the file it links to,\n\"" + locked + "\"";
    }
    return nullptr;
}

bool WaitForSettingsFileWriter(const std::string& path, const std::function<void()>& waiting) {
    int lookError = 0;
    const std::string locked = FileReplacedBySave(path, lookError);
    if (locked.empty()) return true;
    // Taken and let go at once: a writer that comes now is a moment's wait for the save.
    CLockFile lock(locked + ".lock");
    if (lock.TryLock(0) || lock.Error() != 0) return true;
    if (g_LockWaitMs <= 0) return false;
    if (waiting) waiting();
    const CBusyCursor busy;
    return lock.TryLock(g_LockWaitMs) || lock.Error() != 0;
}

int SetSettingsFileLockWaitMs(int waitMs) {
    return std::exchange(g_LockWaitMs, waitMs);
}

bool SaveProfileFileText(const std::string& path, std::string_view text, std::string* error) {
    // Made before the lock, so that it ends after it: what the system could not confirm is said
    // with the lock let go, since the message waits for the user and the other writers need not.
    CDeferredSaveReports reports;
    // The file is named once: the one whose lock is held is the one written.
    std::string file;
    const std::unique_ptr<CLockFile> lock = LockSettingsFile(path, error, &file);
    if (!lock) return false;
    FileSaveError failure;
    if (SaveFileAtomically(file, text, &failure)) {
        ReportUnconfirmedSave("settings file", path, failure);
        return true;
    }
    if (error) *error = Lowered(failure.Reason());
    return false;
}

bool ReadSettingsFile(const std::string& path, std::string& bytes, int* error) {
    std::vector<char> read;
    mode_t mode = 0;
    if (!ReadAll(path, read, mode)) {
        if (error) *error = errno;
        return false;
    }
    bytes.assign(read.begin(), read.end());
    return true;
}

std::string_view SettingsTextPastByteOrderMark(std::string_view text) {
    // Text editors put one before the first line; it belongs to the file, not to the line.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    return text;
}

std::string SettingsLinesThatRead(std::string_view text, bool* dropped) {
    if (dropped) *dropped = false;
    std::string kept;
    text = SettingsTextPastByteOrderMark(text);
    // The settings class ends a line at a carriage return as at a line feed.
    while (!text.empty()) {
        const size_t end = text.find_first_of("\r\n");
        const std::string_view line = text.substr(0, end);
        if (LineReads(line)) {
            kept.append(line);
            kept += '\n';
        } else if (dropped) {
            *dropped = true;
        }
        if (end == std::string_view::npos) break;
        size_t next = end + 1;
        if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
        text.remove_prefix(next);
    }
    return kept;
}

std::string SettingsLinesThatMayNotReadBack(std::string_view text) {
    const auto mayNotReadBack = [](std::string_view line) {
        return line.find_first_of("\\%@") != std::string_view::npos ||
               line.find("\xEF\xBB\xBF") != std::string_view::npos;
    };
    std::string lines;
    std::string_view heading;
    bool headingGiven = false;
    bool wholeSection = false;
    text = SettingsTextPastByteOrderMark(text);
    while (!text.empty()) {
        const size_t end = text.find_first_of("\r\n");
        const std::string_view line = text.substr(0, end);
        const size_t start = line.find_first_not_of(" \t");
        if (start != std::string_view::npos && line[start] == '[') {
            heading = line;
            headingGiven = false;
            wholeSection = mayNotReadBack(line);
        } else if (start != std::string_view::npos && line[start] != ';' &&
                   (wholeSection || mayNotReadBack(line))) {
            if (!headingGiven && !heading.empty()) {
                lines.append(heading);
                lines += '\n';
                headingGiven = true;
            }
            lines.append(line);
            lines += '\n';
        }
        if (end == std::string_view::npos) break;
        size_t next = end + 1;
        if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
        text.remove_prefix(next);
    }
    return lines;
}

namespace {

std::string KeepCopy(const std::string& path, const char* data, size_t size, mode_t mode,
                     const std::string& suffix, std::string* error) {
    FileSaveError failure;
    const std::string copy = SaveCopyBeside(path, data, size, mode, suffix, &failure);
    if (copy.empty()) {
        if (error) *error = Reason(failure.code != 0 ? failure.code : EEXIST);
        return copy;
    }
    ReportUnconfirmedSave("copy of the settings file", copy, failure);
    return copy;
}

}  // namespace

std::string KeepSettingsCopy(const std::string& path, const std::string& suffix, std::string* error) {
    std::vector<char> bytes;
    mode_t mode = 0600;
    if (!ReadAll(path, bytes, mode)) {
        if (error) *error = Reason(errno);
        return std::string();
    }
    return KeepCopy(path, bytes.data(), bytes.size(), mode, suffix, error);
}

std::string KeepSettingsBytesCopy(const std::string& path, const std::string& bytes,
                                  const std::string& suffix, std::string* error) {
    struct stat info {};
    const mode_t mode = stat(path.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0600;
    return KeepCopy(path, bytes.data(), bytes.size(), mode, suffix, error);
}

std::string SettingsFileUnwritableReason(const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0 && errno != ENOENT) return Reason(errno);
    if (fd >= 0) close(fd);
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) != 0) return Reason(errno);
    return std::string();
}
