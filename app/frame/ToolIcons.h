// Toolbar pictures and the program's own picture.
//
// Every command that stands on a toolbar has a line drawing of its own (SVG, compiled into the
// program under ":/icons/"). The drawings are made in one colour and painted in the application
// palette's button text colour at the moment they are shown, so they follow the palette: dark on
// the usual light bars, red on black in the red night scheme. A disabled button's picture is the
// same colour, faint.
#pragma once

#include <QIcon>
#include <QString>

// The toolbars' icon size, in pixels at a device pixel ratio of 1.
inline constexpr int kToolIconSize = 24;

// The name of a command's drawing (":/icons/<name>.svg"), or null when it has none.
const char* ToolIconName(int commandId);
// The command's toolbar picture: its drawing, or, for a command without one, its few characters
// in a small box.
QIcon ToolIcon(int commandId, const QString& glyph);
// A few characters in a small box.
QIcon MakeToolIcon(const QString& glyph);
// The program's picture, for its windows and the task bar: in its own colours, and in the
// palette's red under the red night palette.
QIcon ProgramIcon();
