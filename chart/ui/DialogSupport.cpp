#include "DialogSupport.h"

#include "Format.h"
#include "MessageBox.h"
#include "Profile.h"
#include "SaveReports.h"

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
    // Said once: a file that refuses every save (one the user may not write) would otherwise be
    // said at every click that keeps a setting, and again as Corvex ends. What the user asked for
    // is answered every time.
    if (when != SettingsCommit::Asked && profile.SyncFailureTold()) return false;
    const FileSaveError& failure = profile.SyncFailure();
    const std::string& file = profile.SyncFailedFile();
    // A refusal of the system names the file or the folder that refused (of the file a link names,
    // for a link), with the system's reason, as every save says it.
    std::string text =
        failure.code != 0
            ? SaveFailureText(StrFormat("Unable to save the settings to the file\n\"%s\"", file.c_str()),
                              file, failure)
            : StrFormat("Unable to save the settings to the file\n\"%s\"\n(%s).", profile.FilePath().c_str(),
                        profile.SyncError().c_str());
    text += when == SettingsCommit::AtExit
                ? "\n\nThe settings of this session have not been saved."
                : "\n\nCorvex keeps the settings you change until it ends, but they will not be saved "
                  "unless the file can be written by then.";
    profile.SetSyncFailureTold();
    ShowMessage(text, MsgIcon::Error);
    return false;
}
