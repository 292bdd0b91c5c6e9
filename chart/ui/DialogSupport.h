// Small pieces the settings dialogs share: whole numbers typed into edit fields, checked as the
// dialogs' data exchange checked them, and settings written through to the profile file.
#pragma once

#include <string>

class QLineEdit;

// The edit's text as a whole number from low to high. Otherwise the user is told "Please enter an
// integer between low and high.", the edit gets the focus with its text selected, and the result
// is false.
bool ReadIntegerField(QLineEdit* edit, int low, int high, int& value);

// When the settings are written: during the run, because the user asked for it (File > Save
// Defaults), or as the program ends.
enum class SettingsCommit { Now, Asked, AtExit };

// Writes the profile's pending changes to its file now; when the file cannot be written the user
// is told so, why, and what it means for the session's settings. False then. A failure is told
// once: a later save that fails the same way, with none saved between, says nothing more, unless
// the user asked for the save. A settings file left as it was on purpose (it was damaged and
// no copy of it could be kept, or it could not be read at the start, which the start said) is
// mentioned when the user asked for the settings to be written, and as the program ends, when the
// settings of the run are lost.
bool CommitSettings(SettingsCommit when = SettingsCommit::Now);
