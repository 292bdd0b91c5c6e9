#include "SettingsReset.h"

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

#include <cerrno>

namespace {
constexpr const char* kNothingReset = "Nothing has been reset.";
}  // namespace

bool ResetVersionSettings(int version) {
    // Nothing of the file is read before the lock is held.
    const std::string path = ProfileFilePath(VersionProfileName(version));
    if (const int error = SettingsFileLookup(path); error != 0) {
        ShowMessage(error == ENOENT ? MissingSettingsMessage(path)
                                    : UnreachableSettingsMessage(path, error, kNothingReset),
                    MsgIcon::Error);
        return false;
    }
    // Made before the lock, so that it ends after it: a save the system could not confirm (the
    // backup's, the file's) is said once Corvex32 may start, as every message of the tool is.
    CDeferredSaveReports reports;
    CProfileLock lock(CProfileLock::PathFor(path));
    std::string backup;
    if (!BeginSettingsChange(lock, path, version, kNothingReset, backup)) return false;
    std::string text;
    if (int error = 0; !ReadSettingsFile(path, text, &error)) {
        unlink(backup.c_str());
        CDeferredSaveReports::Withdraw(backup);
        lock.Release();
        reports.End();
        // Gone since the backup was made, or unreadable: the system's reason for the second.
        ShowMessage(error == ENOENT
                        ? MissingSettingsMessage(path)
                        : StrFormat("Unable to read the settings file\n\"%s\"\n(%s).\n%s", path.c_str(),
                                    SettingsErrorReason(error).c_str(), kNothingReset),
                    MsgIcon::Error);
        return false;
    }
    // Both spellings of the renamed sections, and the program's own toolbar section.
    std::vector<std::string> sections = SettingsResetSections();
    for (const std::string& section : ProgramOnlyResetSections())
        sections.push_back(section);
    std::vector<std::pair<std::string, std::string>> values;
    for (const std::string& value : SettingsResetPreferences())
        values.emplace_back("Preferences", value);
    // The file is changed as text: what stays keeps every byte it had, which the settings class,
    // writing every line anew, would not.
    std::string why;
    const bool saved = SaveProfileFileText(path, IniTextWithout(text, sections, values), &why);
    // The file is as it was: its backup would only be one more copy of it.
    if (!saved) {
        unlink(backup.c_str());
        CDeferredSaveReports::Withdraw(backup);
    }
    // The file is written: Corvex32 may start on it while the messages below are open.
    lock.Release();
    reports.End();
    if (!saved) {
        ShowMessage(StrFormat("Unable to save the settings to the file\n\"%s\"\n(%s).\n%s", path.c_str(),
                              why.c_str(), kNothingReset),
                    MsgIcon::Error);
        return false;
    }
    ShowMessage(
        StrFormat("Successfully reset data.\n\nThe settings of Corvex Pro %d as they were before have "
                  "been kept in the file\n\"%s\".",
                  version, backup.c_str()),
        MsgIcon::Information);
    return true;
}
