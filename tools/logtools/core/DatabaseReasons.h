// Why a database file the tools were given did not load, in words for the message that says so:
// the system's reason when the file could not be read ("Permission denied", "No such file or
// directory", "Is a directory", "Input/output error"), else that the file holds no database of
// the kind expected.
#pragma once

#include <string>

// The reason, for a line of its own under "Unable to ..."; `database` names what the file was to
// hold ("an observing log database"). Looks at the file again after the load failed.
std::string WhyDatabaseDidNotLoad(const std::string& path, const char* database);
