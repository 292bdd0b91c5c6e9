// The add-in programs of the Tools menu: outside programs the user lists, started with the chart's
// values in their command lines. Until they are built, the list is empty and the menu entries stay
// disabled.
#pragma once

class QMenu;

class CAddInManager {
public:
    // Reads the add-in list.
    void Load() {}
    // Puts the add-ins' names into their menu entries.
    void BuildMenu(QMenu* menu) {}
    int Count() const { return 0; }
};
