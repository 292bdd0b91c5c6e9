// Settings files read and changed as text, line by line, where the settings class would not give
// back or keep what the file holds.
//
// QSettings reads a value with a comma outside double quotes as a list of texts ("0,0,64" as 0, 0
// and 64), and such a list reads back as an empty text. It writes a text holding a comma between
// quotes itself, but the older versions' files may hold such texts bare (written by hand or by
// other programs), and Corvex32 wants the text. And when it saves a file it writes every line
// anew: bare commas become lists of quoted texts, what follows ";" is dropped, comments, blank
// lines and CR LF line ends are lost.
//
// The file's lines are taken as QSettings takes them: a line goes on past a line break inside
// quotes or after a backslash; ";" outside quotes starts a comment, which runs to the end of the
// line; "=" inside quotes is part of the key; blanks and tabs around a section or key name are
// not part of it; a section name may repeat; the last of several equal keys counts; in a section
// or key name "%XX" and "%UXXXX" stand for the character of that hexadecimal code and "\" for the
// "/" between a group and what it holds; "[General]" (in any case) holds the values outside every
// section. Names are compared with regard to case, as the settings class does on this system.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// True when the value `key` of `section` in the settings file text `file` holds a comma outside
// double quotes; `text` is then the value as written, from after "=" to the end of the line or
// the comment, without the blanks around it (quotes and backslashes stay as they stand).
bool IniListValueAsWritten(std::string_view file, std::string_view section, std::string_view key,
                           std::string& text);

// The settings file text without the named sections and values, every other byte as it stands:
// the kept lines keep their order, quotes, commas, semicolons, comments, blank lines and line
// ends, and a last line without a line end stays without one.
//
// A section goes with every part of the file headed by its name or by the name of a group under
// it ("Stars" also takes "[Stars\Labels]"), and a value with every line of that key in every part
// of its section, as the settings class's removal of the same names would. A removed part takes
// its heading, its values, the comments and blank lines among them and the blank lines after its
// last value; comments after that (which may introduce the next section) stay.
std::string IniTextWithout(std::string_view file, const std::vector<std::string>& sections,
                           const std::vector<std::pair<std::string, std::string>>& values);
