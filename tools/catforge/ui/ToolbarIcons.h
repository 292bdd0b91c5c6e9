// The pictures of Catforge's toolbar buttons, drawn here: a new page, an open folder, a disk,
// scissors, two pages, a clipboard, a printer and a question mark.
#pragma once

#include <QIcon>

// The icon of a toolbar command (CatforgeCommands.h); a null icon for other commands.
QIcon ToolbarIcon(int command);
