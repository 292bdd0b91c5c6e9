#include "SettingsLock.h"

#include "Format.h"
#include "MessageBox.h"
#include "ProfileFileText.h"
#include "ProfileLock.h"
#include "SettingsBackup.h"

namespace {
// Another tool holds the lock only while it reads and writes one small file.
constexpr int kOtherToolWaitMs = 5000;
}  // namespace

bool TakeSettingsLock(CProfileLock& lock, int version, const std::string& nothingDone) {
    ProfileLockHolders holders;
    if (lock.TakeForTool(kOtherToolWaitMs, holders) != CProfileLock::Result::Busy) return true;
    if (!holders.copies.empty())
        ShowMessage(
            StrFormat("Corvex Pro %d is running on these settings (%s).\nClose it, then try again. %s",
                      version, ProcessNames(holders.copies).c_str(), nothingDone.c_str()),
            MsgIcon::Error);
    else
        ShowMessage(StrFormat("Another settings tool (%s) is changing these settings.\nTry again when it has "
                              "finished. %s",
                              ProcessNames({holders.tool}).c_str(), nothingDone.c_str()),
                    MsgIcon::Error);
    return false;
}

bool BeginSettingsChange(CProfileLock& lock, const std::string& path, int version,
                         const std::string& nothingDone, std::string& backup) {
    if (!TakeSettingsLock(lock, version, nothingDone)) return false;
    // Nothing is changed: the lock goes before the user is told, so that Corvex32 can start while
    // the message is open.
    if (const std::string why = SettingsFileUnwritableReason(path); !why.empty()) {
        lock.Release();
        ShowMessage(StrFormat("The settings file\n\"%s\"\ncannot be changed (%s).\n%s", path.c_str(),
                              why.c_str(), nothingDone.c_str()),
                    MsgIcon::Error);
        return false;
    }
    std::string why;
    backup = MakeSettingsBackup(path, &why);
    if (backup.empty()) {
        lock.Release();
        ShowMessage(StrFormat("Unable to make a backup copy of the settings file\n\"%s\"\n(%s).\n%s",
                              path.c_str(), why.c_str(), nothingDone.c_str()),
                    MsgIcon::Error);
        return false;
    }
    return true;
}
