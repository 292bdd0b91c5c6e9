#include "FileLoad.h"

#include "Format.h"
#include "KeptWork.h"
#include "MessageBox.h"
#include "SaveReports.h"
#include "UnattendedMessages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <tuple>

std::string FileLoad::Reason() const {
    return code != 0 ? std::string(std::strerror(code)) : std::string();
}

FileLoad FileLoad::Failed(const std::string& path, int code) {
    return {FileLoadState::Unreadable, code != 0 ? code : EIO, path};
}

FileLoad ReadUserFile(const std::string& path, std::vector<uint8_t>& bytes) {
    bytes.clear();
    if (path.empty()) return FileLoad::Absent(path, ENOENT);
    // Not blocking: a named pipe at the path must not hang the program.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        const int code = errno;
        // Nothing there, or a file where a folder on the way should be: no file to lose.
        if (code == ENOENT || code == ENOTDIR) return FileLoad::Absent(path, code);
        return FileLoad::Failed(path, code);
    }
    int why = 0;
    std::vector<uint8_t> read;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        why = errno;
    } else if (!S_ISREG(st.st_mode)) {
        why = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    } else {
        // One byte more than the size said, so that a file that grew meanwhile is read to its end.
        read.resize(static_cast<size_t>(std::max<off_t>(st.st_size, 0)) + 1);
        size_t filled = 0;
        for (;;) {
            if (filled == read.size()) read.resize(read.size() * 2);
            const ssize_t n = ::read(fd, read.data() + filled, read.size() - filled);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                why = errno;
                break;
            }
            if (n == 0) break;
            filled += static_cast<size_t>(n);
        }
        read.resize(filled);
    }
    ::close(fd);
    if (why != 0) return FileLoad::Failed(path, why);
    bytes = std::move(read);
    return FileLoad::Found(path);
}

bool SomethingMayBeAt(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) return true;
    // Nothing there, a file where a folder on the way should be, or a name no file can have.
    return errno != ENOENT && errno != ENOTDIR && errno != ENAMETOOLONG;
}

FileLoad ReadUserFileText(const std::string& path, std::string& text) {
    std::vector<uint8_t> bytes;
    const FileLoad load = ReadUserFile(path, bytes);
    text.assign(bytes.begin(), bytes.end());
    return load;
}

std::string FileNotReadText(const std::string& what, const FileLoad& load) {
    std::string text = StrFormat("The %s\n\"%s\"\n", what.c_str(), load.path.c_str());
    if (load.state == FileLoadState::Newer) return text + "was written by a newer version of Corvex.";
    text += "could not be read";
    return load.code != 0 ? text + ":\n" + load.Reason() : text + ".";
}

void ReportFileNotRead(const std::string& what, const FileLoad& load, const std::string& consequence) {
    if (load.MayBeWrittenOver()) return;
    const std::string after =
        consequence.empty() ? "The list is shown empty because of that, not because the file is. The file is "
                              "left as it is and will not be overwritten."
                            : consequence;
    ShowMessage(FileNotReadText(what, load) + "\n\n" + after, MsgIcon::Warning);
}

void ReportFileNotReadOnce(const std::string& what, const FileLoad& load, const std::string& consequence) {
    if (load.MayBeWrittenOver()) return;
    static std::mutex mutex;
    static std::set<std::tuple<std::string, FileLoadState, int>> told;
    {
        const std::lock_guard<std::mutex> hold(mutex);
        if (!told.emplace(load.path, load.state, load.code).second) return;
    }
    ReportFileNotRead(what, load, consequence);
}

namespace {

// Writes the list to the reserved file; on failure the file is given back.
bool WriteReserved(const std::string& what, const std::string& reserved, const ListWriter& write) {
    FileSaveError error;
    if (write(reserved, &error)) {
        // The list is in it now: it is no longer a reservation for the next start to remove.
        ForgetReservedFile(reserved);
        ReportUnconfirmedSave(what, reserved, error);
        return true;
    }
    ReleaseReservedFile(reserved);
    ShowMessage(
        SaveFailureText(StrFormat("Unable to create file\n\"%s\"", reserved.c_str()), reserved, error),
        MsgIcon::Error);
    return false;
}

}  // namespace

ListSave SaveUserList(const std::string& what, const FileLoad& load, const std::string& path,
                      const ListWriter& write, std::string* kept, const std::string& cannotCreate) {
    // The new file the user took for the list earlier in the run: its own, written whole.
    if (kept && !kept->empty()) {
        const std::string keptIn = *kept;
        return SaveUserList(what, FileLoad::Found(keptIn), keptIn, write, nullptr, cannotCreate);
    }
    if (!load.MayBeWrittenOver() && load.path == path) {
        switch (SaveInsteadOfFileNotRead(what, load, write, kept)) {
            case NotReadSave::KeptInNewFile:
                return ListSave::KeptInNewFile;
            case NotReadSave::Declined:
                return ListSave::Declined;
            case NotReadSave::Failed:
                return ListSave::Failed;
        }
    }
    FileSaveError error;
    if (!write(path, &error)) {
        const std::string words =
            StrFormat("%s\n\"%s\"", cannotCreate.empty() ? "Unable to create file" : cannotCreate.c_str(),
                      path.c_str());
        ShowMessage(SaveFailureText(words, path, error), MsgIcon::Error);
        return ListSave::Failed;
    }
    ReportUnconfirmedSave(what, path, error);
    return ListSave::Saved;
}

NotReadSave SaveInsteadOfFileNotRead(const std::string& what, const FileLoad& load, const ListWriter& write,
                                     std::string* kept) {
    if (kept) kept->clear();
    // Made before the question names it: another copy asking at the same moment names another.
    int reserveError = 0;
    const std::string reserved = ReserveNewFileBeside(load.path, &reserveError);
    if (reserved.empty()) {
        ShowMessage(FileNotReadText(what, load) +
                        StrFormat("\nIt will not be overwritten, and no new file could be made beside it "
                                  "either:\n%s\nYour changes to the %s are not saved.",
                                  std::strerror(reserveError != 0 ? reserveError : EIO), what.c_str()),
                    MsgIcon::Error);
        return NotReadSave::Failed;
    }
    // Nobody can answer (the end of a session), or the end came while the question was open: the
    // changes go to the new file, and the next start names it.
    const auto keepUnattended = [&] {
        if (!WriteReserved(what, reserved, write)) {
            RememberWorkKeptElsewhere({what, load.path, "", ""});
            return NotReadSave::Failed;
        }
        ShowMessage(StrFormat("The %s could not be saved to\n\"%s\".\nIt was saved to\n\"%s\"\ninstead.",
                              what.c_str(), load.path.c_str(), reserved.c_str()),
                    MsgIcon::Warning);
        RememberWorkKeptElsewhere({what, load.path, reserved, ""});
        if (kept) *kept = reserved;
        return NotReadSave::KeptInNewFile;
    };
    if (MessagesUnattended()) return keepUnattended();
    const std::string question =
        FileNotReadText(what, load) +
        StrFormat(
            "\nIt will not be overwritten.\n\nDo you want to save the %s as you changed it to the new "
            "file\n\"%s\"?\n(Corvex goes on reading the %s from\n\"%s\".)",
            what.c_str(), reserved.c_str(), what.c_str(), load.path.c_str());
    const MsgAnswer answer = ShowMessage(question, MsgIcon::Question, MsgButtons::YesNo);
    if (MessagesUnattended()) return keepUnattended();
    if (answer != MsgAnswer::Yes) {
        ReleaseReservedFile(reserved);
        return NotReadSave::Declined;
    }
    if (!WriteReserved(what, reserved, write)) return NotReadSave::Failed;
    if (kept) *kept = reserved;
    return NotReadSave::KeptInNewFile;
}
