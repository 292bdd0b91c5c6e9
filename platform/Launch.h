// Starting other programs: always with an argument list, never through a shell, so nothing in a
// file name or a user's text can change what runs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Splits a command line into words the way the command line of a desktop program reads: blanks
// and tabs separate outside double quotes; a '"' starts or ends a quoted part, within which ""
// stands for one '"'; a quoted part may be empty ("" alone is an empty argument). The quotes
// themselves are removed; nothing is expanded.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);
// Starts program with arguments, detached; false when it could not be started.
bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workingFolder = std::string());
