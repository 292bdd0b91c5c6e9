// A keyboard shortcut as a value: a key with Ctrl, Alt and Shift bound to a command id, with the
// names the menus, the keyboard dialogs and the keyboard help page show for it. The shortcut
// table (ShortcutTable.h) keeps a list of these and its file; the dialogs work on copies of the
// list and need nothing of the table.
//
// Keys are Windows virtual-key codes (0-255), the numbers the shortcut file stores; the main frame
// and the key-capture dialog turn Qt's keys into them (VirtualKeyFromQt).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ShortcutEntry {
    int32_t command = 0;
    int32_t key = 0;
    uint8_t ctrl = 0;
    uint8_t alt = 0;
    uint8_t shift = 0;
    bool operator==(const ShortcutEntry&) const = default;
};

inline constexpr int32_t kMaxVirtualKey = 255;
inline constexpr int kDefaultShortcutCount = 71;

// The program's own shortcuts, in table order.
std::vector<ShortcutEntry> DefaultShortcuts();
// "Ctrl+", "Alt+", "Shift+" as held, then the key's name.
std::string ShortcutText(const ShortcutEntry& entry);
// The name of a virtual-key code; "<Unknown>" for codes without one, "<Unknown key>" outside 0-255.
std::string ShortcutKeyName(int key);
// The name the dialogs show for a command id: its assignable name, "<Unknown>" for others.
std::string ShortcutCommandName(int command);
// The order of the shortcut column: by key, then by the modifiers (ctrl 1, alt 2, shift 4).
int ShortcutSortKey(const ShortcutEntry& entry);

// A Qt key (with its keypad flag) as a Windows virtual-key code; 0 when it has none. Shifted
// symbols of a US keyboard give the code of their key (Shift+1 gives '1').
int VirtualKeyFromQt(int qtKey, bool keypad);
