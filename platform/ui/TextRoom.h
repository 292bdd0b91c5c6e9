// Room for texts that Qt's layouts do not measure: a window's title in the window manager's title
// bar, and the lines of a wrapped label in a page of a tab widget (whose size does not follow the
// height its page's texts need for their width).
#pragma once

#include <QString>

class QLabel;
class QWidget;

// The width a title bar needs to show `window`'s title whole: the title (with the program's
// display name after it, as the platform adds it on X11) in a bold face of the program's font,
// 8 pixels either side of it, and the window menu's icon and the minimise, maximise and close
// buttons, each taken as a square as high as a line of that face plus 8 pixels.
int TitleBarWidth(const QWidget* window);

// Makes the narrowest `window` can be at least TitleBarWidth: a vertical box, grid or form layout
// gets an empty item that wide across it (the other items keep their places; an empty item adds
// no spacing), any other window a minimum width.
void ReserveTitleWidth(QWidget* window);

// Keeps a word-wrapped label's lines whole: each time the label is given a width, its minimum
// height becomes the height its text needs at that width, so that the layouts above it make room
// instead of laying the label under its neighbours or cutting its last lines.
void KeepWrappedTextWhole(QLabel* label);
