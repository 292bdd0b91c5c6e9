#include "SettingsBackup.h"

std::string MakeSettingsBackup(const std::string& path) {
    return KeepSettingsCopy(path, ".bak");
}
