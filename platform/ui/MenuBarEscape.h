// One Esc in a menu opened from a window's menu bar closes the menu and leaves the bar, so that the
// keys are the window's own again at once: its list, field or chart takes them where it had them.
// (The toolkit's own Esc closes the menu but leaves the bar holding the keyboard with no menu
// open: the window's keys do nothing, and Down opens the menu again, until a second Esc.) The
// same for the menu bar of every window: the main window's, and those of the windows with menus
// of their own (the target list, an object's information, the reports).
#pragma once

class QKeyEvent;
class QObject;

// For a key press that reached `watched`: when it is Esc alone, in a menu of a menu bar, closes the
// menu, leaves the bar and returns true (the key is used); otherwise false.
bool LeaveMenuBarOnEscape(QObject* watched, const QKeyEvent& key);
