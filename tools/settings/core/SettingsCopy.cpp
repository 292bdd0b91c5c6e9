#include "SettingsCopy.h"

#include "Format.h"
#include "MessageBox.h"
#include "Profile.h"
#include "SettingsLists.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace {

constexpr int kTargetVersion = 10;
constexpr size_t kLongestText = 1023;  // bytes

bool HasSection(const CProfile& profile, const std::string& section) {
    const std::vector<std::string> sections = profile.Sections();
    return std::find(sections.begin(), sections.end(), section) != sections.end();
}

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

bool CopyOlderSettings(int sourceVersion, std::string& backupPath) {
    backupPath.clear();
    // The settings class would create a file on its first write, so whether a version is
    // installed is asked of the file itself, before anything is opened for writing.
    const CProfile source(VersionProfileName(sourceVersion));
    if (!source.Exists()) {
        ShowMessage(MissingSettingsMessage(source.FilePath()), MsgIcon::Error);
        return false;
    }
    CProfile target(VersionProfileName(kTargetVersion));
    if (!target.Exists()) {
        ShowMessage(StrFormat("Unable to open the Corvex Pro 10 settings file\n\"%s\".\nStart Corvex Pro 10 "
                              "once and close it, then copy the settings again.",
                              target.FilePath().c_str()),
                    MsgIcon::Error);
        return false;
    }
    backupPath = MakeSettingsBackup(target.FilePath());
    if (backupPath.empty()) {
        ShowMessage(
            StrFormat("Unable to make a backup copy of the settings file\n\"%s\".\nNothing has been copied.",
                      target.FilePath().c_str()),
            MsgIcon::Error);
        return false;
    }

    for (const SettingsCopySection& section : SettingsCopyList()) {
        // The older versions' name first, then the program's, where the two differ.
        const std::string programName = ProgramSectionName(section.name);
        std::string sourceName = section.name;
        if (!HasSection(source, sourceName)) {
            sourceName = programName;
            if (programName == section.name || !HasSection(source, sourceName)) continue;
        }
        for (const SettingsCopyValue& value : section.values) {
            if (!source.HasKey(sourceName, value.name)) continue;
            const std::string stored = source.GetString(sourceName, value.name);
            if (value.text) {
                if (stored.size() <= kLongestText) target.WriteString(programName, value.name, stored);
            } else {
                int number = 0;
                if (ParseProfileInt(stored, number)) target.WriteInt(programName, value.name, number);
            }
        }
    }
    if (!target.Sync()) {
        ShowMessage(StrFormat("Unable to save the settings to the file\n\"%s\"", target.FilePath().c_str()),
                    MsgIcon::Error);
        return false;
    }
    ShowMessage(
        StrFormat("Your Corvex settings have been copied to Corvex Pro 10. Please refer to the notes "
                  "accompanying this program for information about transferring other files from an "
                  "older version of the program.\n\nThe settings of Corvex Pro 10 as they were before "
                  "have been kept in the file\n\"%s\".",
                  backupPath.c_str()),
        MsgIcon::Information);
    return true;
}
