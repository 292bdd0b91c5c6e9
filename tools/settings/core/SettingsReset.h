// Cleanslate's reset: deletes the listed sections and "Preferences" values of one version (5 to
// 10), so that the version starts from its built-in defaults. The other "Preferences" values (the
// data folders among them), sections the list does not name, and every other version's settings
// stay as they were. A missing settings file stops the reset with its message and is not created.
//
// The reset asks nothing (Enter runs it), so before anything is deleted the file is copied beside
// itself ("Corvex Pro vN.ini.bak", or the first free ".bak.N", never over an earlier backup;
// SettingsBackup.h), and the done message names the copy; when that copy cannot be made nothing
// is deleted. The changes then reach the file in one whole-file write, made as text
// (IniTextWithout in IniText.h) under the settings class's lock file: every line the reset does
// not delete stays byte for byte as it was, with its quotes, bare commas, comments and line ends,
// which the settings class would rewrite.
#pragma once

// Runs the reset with its messages. True when the version's file was written.
bool ResetVersionSettings(int version);
