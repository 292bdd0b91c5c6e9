// The program's help: hand-written HTML pages in the help folder (share/corvex-help beside the
// program's folder, Catforge's pages in its subfolder "catforge"), and the help ids through which
// the help requests of the program ask for them.
//
// A page is named by its file in the help folder, optionally followed by "#anchor"
// ("chart.htm#zoom"). Help ids, numbered as the program's help requests have always numbered them:
//   20481, 20482, 20483     whole topics: the contents, getting started, the keyboard
//   0x10000 + command id    a command (What's This? on a menu item or toolbar button, or F1 on a
//                           highlighted menu item)
//   0x20000 + resource      a window of the main frame: 2 the frame itself, 4 a sky chart,
//                           5 a world map
// The keyboard page is not shown as it is stored: its stored copy is the template into which the
// table of the user's own shortcuts is written each time it is shown.
#pragma once

#include "ShortcutKeys.h"

#include <string>
#include <vector>

inline constexpr int kHelpContents = 20481;
inline constexpr int kHelpGettingStarted = 20482;
inline constexpr int kHelpKeyboard = 20483;
inline constexpr int kHelpIdCommand = 0x10000;
inline constexpr int kHelpIdResource = 0x20000;
inline constexpr int kHelpResourceFrame = 2;
inline constexpr int kHelpResourceChart = 4;
inline constexpr int kHelpResourceWorld = 5;

// What a help request asks for (the values of the help requests the program has always made).
enum HelpCommand {
    HELP_CONTEXT = 0x0001,       // the topic of a help id
    HELP_QUIT = 0x0002,          // close the help window
    HELP_INDEX = 0x0003,         // the contents
    HELP_HELPONHELP = 0x0004,    // how to use the help
    HELP_CONTEXTPOPUP = 0x0008,  // the topic of a help id, asked for as a popup
    HELP_FINDER = 0x000B,        // the contents
};

inline constexpr const char* kHelpIndexPage = "index.htm";
inline constexpr const char* kHelpUsingPage = "index.htm#using";
inline constexpr const char* kHelpKeyboardPage = "keyboard.htm";
// The marks between which the keyboard page's table is written.
inline constexpr const char* kShortcutTableBegin = "<!--shortcuts-->";
inline constexpr const char* kShortcutTableEnd = "<!--/shortcuts-->";

// The page of a help id; empty for an id without one.
std::string HelpPageForId(int helpId);
// The page that tells about a command; empty for a command without one.
std::string HelpPageForCommand(int command);
// The page a help request (data, command) opens: the contents for HELP_FINDER and HELP_INDEX,
// the help on help for HELP_HELPONHELP, and for HELP_CONTEXT and HELP_CONTEXTPOPUP the page of
// the id in data, or the contents when the id has none. Empty for HELP_QUIT and unknown requests.
std::string HelpPageForRequest(int data, int command);
// The help ids of whole topics and windows (the command ids come from the command texts).
std::vector<int> TopicAndWindowHelpIds();

// The keyboard page: the stored page with the table of the shortcuts (sorted by key, then by the
// modifiers, as the keyboard dialog sorts them) between its marks, each row the shortcut, the
// command's menu text with a link to its page, and what the command does. Without the marks the
// table goes before "</body>".
std::string KeyboardHelpPage(const std::string& storedPage, const std::vector<ShortcutEntry>& shortcuts);
