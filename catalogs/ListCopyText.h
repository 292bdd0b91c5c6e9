// The text the list windows of visible objects and stars put on the clipboard: a heading, a line
// of column titles, a line of '-' under each title, then one line per row. Column k starts at the
// sum, over the columns before it, of (its widest text + 2), the widest text counting the title
// too; every line is filled with blanks to the end of the last column's widest text and ends with
// CR LF. Texts are Windows-1252, one byte per character.
#pragma once

#include <string>
#include <vector>

std::string ListCopyText(const std::string& heading, const std::vector<std::string>& titles,
                         const std::vector<std::vector<std::string>>& rows);
