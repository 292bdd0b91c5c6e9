// A settings file as bytes: for the settings tools, which change it line by line rather than
// through the settings class (which writes every line anew), and for copies kept of a settings
// file before anything changes it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class CLockFile;
struct FileSaveError;

// Replaces the settings file at path with text, as it stands, holding the lock file the settings
// class takes while it writes (path + ".lock"), so that no settings object of this or another
// program writes the file meanwhile. False when the lock could not be had or the file could not
// be written, with the system's reason in error; the file is then as it was.
bool SaveProfileFileText(const std::string& path, std::string_view text, std::string* error = nullptr);

// Takes the lock file that every writer of the settings file at path holds while it reads and
// replaces the file (path + ".lock", LockFile.h; beside the file a link names, for a link): the
// settings tools, and every copy of the program as it saves. Waits a few seconds for another
// writer, with the busy pointer shown (BusyCursor.h); a lock file left by a writer that has gone is
// taken over. Null when the lock could not be had, with the reason in error: the system's words
// when no lock file could be made, or when a look at path fails so that nobody can tell which file
// a save to it replaces (no lock is then taken beside a link); else that another program is
// writing the file whose lock it holds. file, when given, receives the file the lock guards, as the
// save replaces it: what the writer under the lock reads and writes, so that the lock, the read and
// the write name one file even when a link is pointed elsewhere meanwhile (empty when the look
// failed). failure, when given, receives the system's refusal as a save's is told
// (SaveFailureText, SaveReports.h): its error number, and, when the file is there but its folder
// took no lock file beside it, that folder (of the file a link names, for a link); no error number
// when another program holds the lock. The lock goes with the object returned.
std::unique_ptr<CLockFile> LockSettingsFile(const std::string& path, std::string* error = nullptr,
                                            std::string* file = nullptr, FileSaveError* failure = nullptr);
// Waits, as a save of the settings file at path waits for the file's lock (LockSettingsFile), for
// another program that holds it to let it go, with the busy pointer shown; waiting, when given, is
// called first when there is a wait. Nothing is written. True when the lock is free now, or when no
// lock can be had here at all (a save says why); false when another program still holds it after
// the wait.
bool WaitForSettingsFileWriter(const std::string& path, const std::function<void()>& waiting = {});
// How long a writer of a settings file waits for another writer's lock, in milliseconds (tests
// shorten it); the previous bound is returned.
int SetSettingsFileLockWaitMs(int waitMs);

// The whole of a file; false when it cannot be read, with the system's error number in error
// (ENOENT when there is no file, EISDIR when a folder stands there).
bool ReadSettingsFile(const std::string& path, std::string& bytes, int* error = nullptr);

// The text of a settings file after the UTF-8 byte-order mark that text editors put before its
// first line, when it has one: the settings class reports a file that starts with one followed by
// a section name as badly formed, though it reads every value in it.
std::string_view SettingsTextPastByteOrderMark(std::string_view text);

// The lines of a settings file that read as they stand, the byte-order mark read past: section
// names, "key=value" lines, comments and blank lines in UTF-8 (any character, control characters
// and DEL among them), with every quote closed on its own line and no line carried on to the next
// by a backslash. Stray bytes on a damaged disk make lines that are none of these; a quote left
// open would run on over the lines after it, and a backslash at the end would join the next line
// to it. `dropped` (if given) says whether any line was left out.
std::string SettingsLinesThatRead(std::string_view text, bool* dropped = nullptr);

// Of the lines of a settings file that read as they stand (SettingsLinesThatRead), those the
// settings class may read otherwise than it writes back what it read, each ended by a line feed
// and under the section name it stands under: a line with an escape ("\" in a value, "%" in a
// name), a value of a type of the settings class's own ("@Variant(...)"), or the character of the
// byte-order mark (U+FEFF), which the settings class drops where a run of text in a value begins;
// and every line of a section whose name holds one. Every other line comes back as it was read,
// whatever characters it holds (tried with every character in every place of a line). Empty when
// there are none.
std::string SettingsLinesThatMayNotReadBack(std::string_view text);

// The system's words for an error number, as the middle of a sentence ("no space left on device").
std::string SettingsErrorReason(int error);

// Copies the settings file at path beside itself, byte for byte, as path + suffix or, when that
// name is taken, the first free path + suffix + ".1", ".2", ... up to ".1000". The copy is created
// exclusively (an earlier copy is never written over: it may be the only one of the settings wanted
// back), with the file's permissions, and reaches the disk before this returns. The name made;
// empty when no copy could be made, with the system's reason in error (nothing half-written is
// left).
std::string KeepSettingsCopy(const std::string& path, const std::string& suffix,
                             std::string* error = nullptr);
// The same for bytes already read from the file at path (those judged, not the file as it may be
// now), with the file's permissions.
std::string KeepSettingsBytesCopy(const std::string& path, const std::string& bytes,
                                  const std::string& suffix, std::string* error);

// Why the settings file at path cannot be replaced by a whole-file write: the file, or its folder
// (where the new file is made before it takes the old one's place), may not be written. The
// system's words in lower case ("permission denied", "read-only file system"); empty when it can.
std::string SettingsFileUnwritableReason(const std::string& path);
