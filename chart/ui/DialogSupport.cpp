#include "DialogSupport.h"

#include "Format.h"
#include "MessageBox.h"
#include "Profile.h"

#include <QLineEdit>

bool ReadIntegerField(QLineEdit* edit, int low, int high, int& value) {
    bool ok = false;
    const qlonglong number = edit->text().trimmed().toLongLong(&ok);
    if (ok && number >= low && number <= high) {
        value = static_cast<int>(number);
        return true;
    }
    ShowMessage(StrFormat("Please enter an integer between %d and %d.", low, high), MsgIcon::Error);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    return false;
}

bool CommitSettings(SettingsCommit when) {
    CProfile& profile = AppProfile();
    if (profile.Sync()) return true;
    if (profile.WritesWithheld()) {
        if (when != SettingsCommit::Now) {
            if (profile.WasDamaged() && profile.DamagedCopy().empty())
                ShowMessage(
                    StrFormat("The settings of this session have not been saved: part of the settings file\n"
                              "\"%s\"\ncould not be read, and no copy of it as it was could be made (%s), "
                              "so Corvex has left the file as it is.",
                              profile.FilePath().c_str(), profile.SyncError().c_str()),
                    MsgIcon::Warning);
            else
                ShowMessage(StrFormat("The settings of this session have not been saved: the settings file\n"
                                      "\"%s\"\ncould not be read when Corvex started:\n%s\n\nCorvex has "
                                      "left the file as it is.",
                                      profile.FilePath().c_str(), profile.SyncError().c_str()),
                            MsgIcon::Warning);
        }
        return false;
    }
    ShowMessage(StrFormat("Unable to save the settings to the file\n\"%s\"\n(%s).",
                          profile.FilePath().c_str(), profile.SyncError().c_str()),
                MsgIcon::Error);
    return false;
}
