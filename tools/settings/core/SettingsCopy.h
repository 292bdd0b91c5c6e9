// Prefcarry's copy: the listed settings of an older version (5 to 9) replace those of version 10,
// value by value. Only listed values are touched: a section the older version lacks is skipped
// whole (not even created in version 10), a value it lacks leaves version 10's value, and values
// the list does not name stay as they were. The older version's settings are only read: nothing
// is written over their file or beside it, not even a copy of it when part of it does not read.
//
// Settings live in one file per version ("Corvex Pro vN.ini"). Neither file is ever created: a
// missing one stops the copy with its message. Before anything is written, version 10's file is
// copied beside itself as "Corvex Pro v10.ini.bak" (or the first free ".bak.N"), never over an
// earlier backup (SettingsBackup.h); when that copy cannot be made nothing is copied. All changes
// then reach the file in one whole-file write.
//
// A number is copied as the integer the program itself reads from it (blanks, sign, digits; what
// follows the digits is ignored); a value without digits is not copied. A text longer than 1023
// bytes is not copied; a text is copied as the older version's file writes it, also where the
// settings class would read it as a list (a bare "0,0,64"; IniText.h). Values land under the
// names Corvex32 reads (SettingsLists.h).
#pragma once

#include <string>

// Runs the copy with its messages. True when version 10's file was written; backupPath then names
// the backup.
bool CopyOlderSettings(int sourceVersion, std::string& backupPath);
