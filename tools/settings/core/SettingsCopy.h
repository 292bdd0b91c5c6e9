// Prefcarry's copy: the listed settings of an older version (5 to 9) replace those of version 10,
// value by value. Only listed values are touched: a section the older version lacks is skipped
// whole (not even created in version 10), a value it lacks leaves version 10's value, and values
// the list does not name stay as they were. The older version's settings are only read.
//
// Settings live in one file per version ("Corvex Pro vN.ini"). Neither file is ever created: a
// missing one stops the copy with its message. Before anything is written, version 10's file is
// copied beside itself as "Corvex Pro v10.ini.bak" (or the first free ".bak.N"), never over an
// earlier backup; when that copy cannot be made nothing is copied. All changes then reach the file
// in one whole-file write.
//
// A number is copied as the integer the program itself reads from it (blanks, sign, digits; what
// follows the digits is ignored); a value without digits is not copied. A text longer than 1023
// bytes is not copied.
#pragma once

#include <string>

// Runs the copy with its messages. True when version 10's file was written; backupPath then names
// the backup.
bool CopyOlderSettings(int sourceVersion, std::string& backupPath);

// Copies path to the first free name of path + ".bak", path + ".bak.1", path + ".bak.2", ...,
// creating it exclusively. The name made, or empty when no backup could be made.
std::string MakeSettingsBackup(const std::string& path);
