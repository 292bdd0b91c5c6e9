#include "SettingsCopy.h"

#include "Format.h"
#include "IniText.h"
#include "MessageBox.h"
#include "Profile.h"
#include "ProfileFileText.h"
#include "ProfileLock.h"
#include "SaveReports.h"
#include "SettingsBackup.h"
#include "SettingsLists.h"
#include "SettingsLock.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace {

constexpr int kTargetVersion = 10;
constexpr const char* kNothingCopied = "Nothing has been copied.";
constexpr size_t kLongestText = 1023;  // bytes

bool HasSection(const CProfile& profile, const std::string& section) {
    const std::vector<std::string> sections = profile.Sections();
    return std::find(sections.begin(), sections.end(), section) != sections.end();
}

}  // namespace

bool CopyOlderSettings(int sourceVersion, std::string& backupPath) {
    backupPath.clear();
    // The settings class would create a file on its first write, so whether a version is
    // installed is asked of the file itself, before anything is opened for writing; nothing of
    // version 10's file is read before its lock is held.
    // The older version's file is only read: nothing is ever written over it or beside it, not
    // even a copy of it when part of it does not read (those lines are not copied).
    const CProfile source(VersionProfileName(sourceVersion), kProfileOrganisation, ProfileAccess::ReadOnly);
    if (const int error = SettingsFileLookup(source.FilePath()); error != 0) {
        ShowMessage(error == ENOENT ? MissingSettingsMessage(source.FilePath())
                                    : UnreachableSettingsMessage(source.FilePath(), error, kNothingCopied),
                    MsgIcon::Error);
        return false;
    }
    // An older version's file that cannot be read would copy nothing and say it was done.
    std::string sourceText;
    int readError = source.ReadError();
    if (readError == 0 && !ReadSettingsFile(source.FilePath(), sourceText, &readError) && readError == 0)
        readError = EIO;
    // Read, but with no room to take its settings from it: they would read as none.
    const std::string why = readError != 0 ? SettingsErrorReason(readError) : source.UnreadReason();
    if (!why.empty()) {
        ShowMessage(StrFormat("Unable to read the settings file\n\"%s\"\n(%s).\n%s",
                              source.FilePath().c_str(), why.c_str(), kNothingCopied),
                    MsgIcon::Error);
        return false;
    }
    const std::string targetPath = ProfileFilePath(VersionProfileName(kTargetVersion));
    if (const int error = SettingsFileLookup(targetPath); error != 0) {
        ShowMessage(error == ENOENT
                        ? StrFormat("Unable to open the Corvex Pro 10 settings file\n\"%s\".\nStart "
                                    "Corvex Pro 10 once and close it, then copy the settings again.",
                                    targetPath.c_str())
                        : UnreachableSettingsMessage(targetPath, error, kNothingCopied),
                    MsgIcon::Error);
        return false;
    }
    // Made before the lock, so that it ends after it: a save the system could not confirm (the
    // backup's, the file's) is said once Corvex32 may start, as every message of the tool is.
    CDeferredSaveReports reports;
    CProfileLock lock(CProfileLock::PathFor(targetPath));
    if (!BeginSettingsChange(lock, targetPath, kTargetVersion, kNothingCopied, backupPath)) return false;
    CProfile target(VersionProfileName(kTargetVersion));

    for (const SettingsCopySection& section : SettingsCopyList()) {
        if (!section.copied) continue;
        // The older versions' name first, then the program's, where the two differ.
        const std::string programName = ProgramSectionName(section.name);
        std::string sourceName = section.name;
        if (!HasSection(source, sourceName)) {
            sourceName = programName;
            if (programName == section.name || !HasSection(source, sourceName)) continue;
        }
        for (const SettingsCopyValue& value : section.values) {
            // Values too: the older versions' name first, then the program's, which already
            // holds the program's meaning.
            const std::string programValue = ProgramValueName(value);
            std::string sourceValue = value.name;
            bool olderMeaning = true;
            if (!source.HasKey(sourceName, sourceValue)) {
                sourceValue = programValue;
                olderMeaning = false;
                if (programValue == value.name || !source.HasKey(sourceName, sourceValue)) continue;
            }
            std::string stored = source.GetString(sourceName, sourceValue);
            if (value.text) {
                std::string written;
                if (IniListValueAsWritten(sourceText, sourceName, sourceValue, written)) stored = written;
                if (stored.size() <= kLongestText) target.WriteString(programName, programValue, stored);
            } else {
                int number = 0;
                if (!ParseProfileInt(stored, number)) continue;
                if (value.onOff && olderMeaning) number = number != 0 ? 1 : 0;
                target.WriteInt(programName, programValue, number);
            }
        }
    }
    const bool saved = target.Sync();
    if (!saved) {
        // The file is as it was, and stays so: its backup would only be one more copy of it.
        target.DropChanges();
        unlink(backupPath.c_str());
        CDeferredSaveReports::Withdraw(backupPath);
    }
    // The file is written: Corvex32 may start on it while the messages below are open.
    lock.Release();
    reports.End();
    if (!saved) {
        backupPath.clear();
        ShowMessage(StrFormat("Unable to save the settings to the file\n\"%s\"\n(%s).",
                              target.FilePath().c_str(), target.SyncError().c_str()),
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
