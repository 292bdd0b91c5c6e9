#include "SettingsBackup.h"

std::string MakeSettingsBackup(const std::string& path, std::string* error) {
    return KeepSettingsCopy(path, ".bak", error);
}
