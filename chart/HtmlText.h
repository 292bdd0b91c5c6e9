// Text that goes into the program's HTML pages.
//
// Every text that comes from a catalogue, a file, a download or the user passes through
// HtmlEscape before it enters a page, so that a name such as "<M 31>" or a note holding
// "Barnard's \"E\" & co." shows as written and can never add markup, links or scripts.
#pragma once

#include <string>
#include <string_view>

// The UTF-8 text with '&', '<', '>', '"' and '\'' replaced by their character references
// ("&amp;", "&lt;", "&gt;", "&quot;", "&#39;"); every other byte is kept, so Greek letters and
// degree signs stay the Unicode characters they are.
std::string HtmlEscape(std::string_view utf8);

// HtmlEscape's text appended to `out` in place, for pages that write many cells.
void AppendHtmlEscaped(std::string& out, std::string_view utf8);

// The "file:" address of an absolute local path, with every byte outside the unreserved set
// ('A'-'Z', 'a'-'z', '0'-'9', '-', '.', '_', '~') and '/' written as %XX, so that blanks, '#',
// '%' and '?' in folder names cannot cut the address short.
std::string FileUrl(std::string_view path);
