// Temporary files, always created (exclusively) by the system, never by guessing a free name.
#pragma once

#include <string>

// Creates a new empty file named prefix + unique part + suffix in folder (empty: the system's
// temporary folder) and returns its path; empty when it could not be created. The caller owns the
// file and removes it when done.
std::string MakeTempFile(const std::string& prefix, const std::string& suffix = std::string(),
                         const std::string& folder = std::string());
// The system's temporary folder, without a trailing separator.
std::string TempFolder();
