// A settings file written whole as text, for the tools that change it line by line rather than
// through the settings class (which writes every line anew).
#pragma once

#include <string>
#include <string_view>

// Replaces the settings file at path with text, as it stands, holding the lock file the settings
// class takes while it writes (path + ".lock"), so that no settings object of this or another
// program writes the file meanwhile. False when the lock could not be had or the file could not
// be written; the file is then as it was.
bool SaveProfileFileText(const std::string& path, std::string_view text);
