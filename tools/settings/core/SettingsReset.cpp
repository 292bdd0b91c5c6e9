#include "SettingsReset.h"

#include "Format.h"
#include "IniText.h"
#include "MessageBox.h"
#include "Profile.h"
#include "ProfileFileText.h"
#include "SettingsBackup.h"
#include "SettingsLists.h"

bool ResetVersionSettings(int version) {
    const CProfile profile(VersionProfileName(version));
    const std::string path = profile.FilePath();
    if (!profile.Exists()) {
        ShowMessage(MissingSettingsMessage(path), MsgIcon::Error);
        return false;
    }
    const std::string backup = MakeSettingsBackup(path);
    if (backup.empty()) {
        ShowMessage(
            StrFormat("Unable to make a backup copy of the settings file\n\"%s\".\nNothing has been reset.",
                      path.c_str()),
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
    std::string text;
    if (!ReadSettingsFile(path, text) || !SaveProfileFileText(path, IniTextWithout(text, sections, values))) {
        ShowMessage(StrFormat("Unable to save the settings to the file\n\"%s\"", path.c_str()),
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
