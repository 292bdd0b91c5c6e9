// The menus and toolbars of the main program, as data: which commands they hold, in which order,
// and the text, status-bar prompt and toolbar glyph of every command. The main frame builds its
// menu bars and toolbars from these tables and connects every entry to the command table.
#pragma once

#include <span>

// The three menu bars: the frame's own (no window open), a sky chart's and a world map's.
enum class MenuKind { Frame, Chart, World };

// One line of a menu layout. `depth` nests: a popup at depth d holds the following entries of
// depth d + 1. Commands carry their id; popups and separators use the ids below.
struct MenuEntry {
    int depth;
    int id;
    const char* text;  // popups only; commands take their text from CommandTexts
};
inline constexpr int kMenuPopup = 0;
inline constexpr int kMenuSeparator = -1;
// Where the frame inserts the recent-file list and the list of open windows.
inline constexpr int kMenuRecentFiles = -2;
inline constexpr int kMenuWindowList = -3;

std::span<const MenuEntry> MenuLayout(MenuKind kind);

// The text of a command in menus ("&" marks the mnemonic), its status-bar prompt, and the few
// characters drawn on its toolbar button (empty when the command has no button).
struct CommandText {
    int id;
    const char* text;
    const char* prompt;
    const char* glyph;
};
std::span<const CommandText> CommandTexts();
// The entry of a command id, or null.
const CommandText* FindCommandText(int id);

// A toolbar: control id, object name (for the saved bar state), caption shown when it floats,
// and its buttons: command ids, kToolSeparator, and kToolSearchBox / kToolTimeStep for the controls
// the frame puts in.
struct ToolBarLayout {
    int id;
    const char* objectName;
    const char* caption;
    std::span<const int> buttons;
};
inline constexpr int kToolSeparator = 0;
inline constexpr int kToolSearchBox = -1;
inline constexpr int kToolTimeStep = -2;

// The eight toolbars in creation order.
std::span<const ToolBarLayout> ToolBarLayouts();
