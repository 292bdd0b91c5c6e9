// The backup copy both settings tools make of a settings file before they change it.
//
// The copy goes beside the file as path + ".bak", or, when that name is taken, the first free one
// of path + ".bak.1", ".bak.2", ... up to ".bak.1000". An earlier backup is never written over:
// after a reset, or a copy from an older version, the earlier backup may be the only copy of the
// settings the user wants back, and a second run (or Cleanslate after Prefcarry) would otherwise
// replace it with the file that run started from.
#pragma once

#include "ProfileFileText.h"

#include <string>

// Copies path to the first free backup name, creating it exclusively with the file's permissions.
// The name made, or empty when no backup could be made (nothing half-written is left then; error,
// when given, receives the system's reason in lower case: "no space left on device").
std::string MakeSettingsBackup(const std::string& path, std::string* error = nullptr);
