// A settings file as bytes: for the settings tools, which change it line by line rather than
// through the settings class (which writes every line anew), and for copies kept of a settings
// file before anything changes it.
#pragma once

#include <string>
#include <string_view>

// Replaces the settings file at path with text, as it stands, holding the lock file the settings
// class takes while it writes (path + ".lock"), so that no settings object of this or another
// program writes the file meanwhile. False when the lock could not be had or the file could not
// be written, with the system's reason in error; the file is then as it was.
bool SaveProfileFileText(const std::string& path, std::string_view text, std::string* error = nullptr);

// The whole of a file; false when it cannot be read.
bool ReadSettingsFile(const std::string& path, std::string& bytes);

// Copies the settings file at path beside itself, byte for byte, as path + suffix or, when that
// name is taken, the first free path + suffix + ".1", ".2", ... up to ".1000". The copy is created
// exclusively (an earlier copy is never written over: it may be the only one of the settings wanted
// back), with the file's permissions, and reaches the disk before this returns. The name made;
// empty when no copy could be made, with the system's reason in error (nothing half-written is
// left).
std::string KeepSettingsCopy(const std::string& path, const std::string& suffix,
                             std::string* error = nullptr);

// Why the settings file at path cannot be replaced by a whole-file write: the file, or its folder
// (where the new file is made before it takes the old one's place), may not be written. The
// system's words in lower case ("permission denied", "read-only file system"); empty when it can.
std::string SettingsFileUnwritableReason(const std::string& path);
