#include "SettingsReset.h"

#include "Format.h"
#include "MessageBox.h"
#include "Profile.h"
#include "SettingsBackup.h"
#include "SettingsLists.h"

bool ResetVersionSettings(int version) {
    CProfile profile(VersionProfileName(version));
    if (!profile.Exists()) {
        ShowMessage(MissingSettingsMessage(profile.FilePath()), MsgIcon::Error);
        return false;
    }
    const std::string backup = MakeSettingsBackup(profile.FilePath());
    if (backup.empty()) {
        ShowMessage(
            StrFormat("Unable to make a backup copy of the settings file\n\"%s\".\nNothing has been reset.",
                      profile.FilePath().c_str()),
            MsgIcon::Error);
        return false;
    }
    // Both spellings of the renamed sections, and the program's own toolbar section.
    for (const std::string& section : SettingsResetSections())
        profile.DeleteSection(section);
    for (const std::string& section : ProgramOnlyResetSections())
        profile.DeleteSection(section);
    for (const std::string& value : SettingsResetPreferences())
        profile.DeleteKey("Preferences", value);
    if (!profile.Sync()) {
        ShowMessage(StrFormat("Unable to save the settings to the file\n\"%s\"", profile.FilePath().c_str()),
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
