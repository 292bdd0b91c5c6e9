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

bool CommitSettings() {
    CProfile& profile = AppProfile();
    if (profile.Sync()) return true;
    ShowMessage(StrFormat("Unable to save the settings to the file\n\"%s\"", profile.FilePath().c_str()),
                MsgIcon::Error);
    return false;
}
