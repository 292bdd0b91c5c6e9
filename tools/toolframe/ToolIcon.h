// The window icon of the tool programs, drawn here: a star over a dark sky.
#pragma once

#include <QIcon>

QIcon ToolIcon();
