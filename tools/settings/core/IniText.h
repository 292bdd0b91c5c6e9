// A value of a settings file as the file holds it, for the values the settings class cannot give
// back as they were written.
//
// QSettings reads a value with a comma outside double quotes as a list of texts ("0,0,64" as 0, 0
// and 64), and such a list reads back as an empty text. It writes a text holding a comma between
// quotes itself, but the older versions' files may hold such texts bare (written by hand or by
// other programs), and Corvex32 wants the text. The file's lines are taken as QSettings takes
// them: a line goes on past a line break inside quotes or after a backslash; ";" outside quotes
// starts a comment; a section name may repeat; the last of several equal keys counts; "%XX" in a
// section or key name stands for the byte XX.
#pragma once

#include <string>
#include <string_view>

// True when the value `key` of `section` in the settings file text `file` holds a comma outside
// double quotes; `text` is then the value as written, from after "=" to the end of the line or
// the comment, without the blanks around it (quotes and backslashes stay as they stand).
bool IniListValueAsWritten(std::string_view file, std::string_view section, std::string_view key,
                           std::string& text);
