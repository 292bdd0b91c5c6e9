#include "DatabaseFile.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "Format.h"
#include "LockFile.h"
#include "MessageBox.h"
#include "UnattendedMessages.h"

#include <utility>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool PathExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::path(path), ec);
}

}  // namespace

void CDatabaseFileGuard::LoadSucceeded() {
    m_FailedPath.clear();
    m_Declined = false;
}

void CDatabaseFileGuard::LoadFailed(const std::string& path) {
    m_FailedPath = path;
    m_Declined = false;
}

bool CDatabaseFileGuard::MayWrite(std::string& path) {
    if (m_FailedPath.empty() || path != m_FailedPath) return true;
    if (m_Declined) return false;
    m_Declined = true;  // the user is asked once

    // Nobody can answer, or the end of the session came while the question was open: the data is
    // kept, and nothing that could not be read is overwritten.
    const auto keepUnattended = [this, &path] {
        if (PathExists(path)) {
            const std::string newPath = NewFileNameBeside(path);
            if (newPath.empty()) return false;
            path = newPath;
        } else {
            m_FailedPath.clear();
        }
        m_Declined = false;
        return true;
    };
    if (MessagesUnattended()) return keepUnattended();
    if (!PathExists(path)) {
        const std::string question = StrFormat(
            "The %s database\n\"%s\"\ndoes not exist.\nDo you want to create it as a new %s database?",
            m_Kind.c_str(), path.c_str(), m_Kind.c_str());
        const MsgAnswer answer = ShowMessage(question, MsgIcon::Question, MsgButtons::YesNo);
        if (MessagesUnattended()) return keepUnattended();
        if (answer != MsgAnswer::Yes) return false;
        m_FailedPath.clear();  // nothing there to protect: the path may be created
    } else {
        const std::string newPath = NewFileNameBeside(path);
        if (newPath.empty()) {
            ShowMessage(StrFormat("The %s database\n\"%s\"\ncould not be read. It will not be overwritten.",
                                  m_Kind.c_str(), path.c_str()),
                        MsgIcon::Error);
            return false;
        }
        const std::string question = StrFormat(
            "The %s database\n\"%s\"\ncould not be read. It will not be overwritten.\n"
            "Do you want to save the %s to the new file\n\"%s\"?",
            m_Kind.c_str(), path.c_str(), m_Kind.c_str(), newPath.c_str());
        const MsgAnswer answer = ShowMessage(question, MsgIcon::Question, MsgButtons::YesNo);
        if (MessagesUnattended()) return keepUnattended();
        if (answer != MsgAnswer::Yes) return false;
        path = newPath;  // the unreadable file stays protected
    }
    m_Declined = false;
    return true;
}

bool CDatabaseFileGuard::SaveShared(std::string& path, DatabaseFileBase& base, const SharedFileMerge& merge,
                                    const SharedFileContents& contents) {
    for (;;) {
        if (!MayWrite(path)) return false;
        bool merged = false;
        switch (SaveSharedFile(path, base, merged, merge, contents)) {
            case SharedFileSave::Written:
                return true;
            case SharedFileSave::WriteFailed:
                ReportDatabaseWriteFailure(path);
                return false;
            case SharedFileSave::Unreadable:
                // The file became unreadable after this copy read it: it is guarded as any file
                // that could not be read, and the database goes elsewhere only with the user's word.
                LoadFailed(path);
                base = DatabaseFileBase();
                break;
        }
    }
}

bool ReadDatabaseFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::error_code ec;
    if (path.empty() || !fs::is_regular_file(fs::path(path), ec)) return false;
    return ReadWholeFile(path, bytes);
}

void ReportDatabaseWriteFailure(const std::string& path) {
    ShowMessage(StrFormat("Unable to create file\n\"%s\"", path.c_str()), MsgIcon::Error);
}

void DatabaseFileBase::Set(const std::string& filePath, std::vector<uint8_t> contents) {
    path = filePath;
    existed = true;
    bytes = std::move(contents);
}

void DatabaseFileBase::SetAbsent(const std::string& filePath) {
    path = filePath;
    existed = false;
    bytes.clear();
}

SharedFileSave SaveSharedFile(const std::string& path, DatabaseFileBase& base, bool& merged,
                              const SharedFileMerge& merge, const SharedFileContents& contents) {
    merged = false;
    CDatabaseFileLock lock(path);
    std::vector<uint8_t> onDisk;
    if (base.ChangedOnDisk(path, onDisk)) {
        if (!merge(onDisk, base.existed ? base.bytes : std::vector<uint8_t>()))
            return SharedFileSave::Unreadable;
        base.Set(path, std::move(onDisk));
        merged = true;
    }
    std::vector<uint8_t> bytes = contents();
    if (path.empty() || !SaveFileAtomically(path, bytes)) return SharedFileSave::WriteFailed;
    base.Set(path, std::move(bytes));
    return SharedFileSave::Written;
}

bool DatabaseFileBase::ChangedOnDisk(const std::string& filePath, std::vector<uint8_t>& onDisk) const {
    if (path.empty() || filePath != path) return false;
    if (!ReadDatabaseFile(filePath, onDisk)) return false;
    return !existed || onDisk != bytes;
}

std::string NewFileNameBeside(const std::string& path) {
    const fs::path original(path);
    const std::string stem = original.stem().string();
    const std::string extension = original.extension().string();
    for (int n = 1; n <= 1000; ++n) {
        const fs::path candidate =
            original.parent_path() / StrFormat("%s (%d)%s", stem.c_str(), n, extension.c_str());
        if (!PathExists(candidate.string())) return candidate.string();
    }
    return std::string();
}
