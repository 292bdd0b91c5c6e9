// The observer library's own numbered strings (the texts of its dialogs' sign and era controls).
// The library adds its table when it is loaded; RegisterObserverStrings adds it again if a
// program cleared the tables (adding the same table twice has no effect).
#pragma once

enum ObserverStringId {
    IDS_NORTH = 66,
    IDS_SOUTH = 67,
    IDS_WEST = 68,
    IDS_EAST = 69,
    IDS_AD = 70,
    IDS_BC = 71,
    IDS_AHEAD_OF_UT = 1108,
    IDS_BEHIND_UT = 1109,
};

void RegisterObserverStrings();
