// Starting other programs: always with an argument list, never through a shell, so nothing in a
// file name or a user's text can change what runs.
#pragma once

#include <string>
#include <vector>

// Splits a command line into program and arguments: blanks separate, double quotes group,
// and "" inside quotes stands for one quote.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);
// Starts program with arguments, detached; false when it could not be started.
bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workingFolder = std::string());
