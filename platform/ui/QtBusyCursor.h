// Shows platform's busy pointer (CBusyCursor, BusyCursor.h) as Qt's wait cursor over every window
// of the program.
#pragma once

void InstallQtBusyCursor();
