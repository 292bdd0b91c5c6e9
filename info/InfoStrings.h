// The numbered strings of the report and tool windows of this library: the day-and-night chart's
// caption and legend. RegisterInfoStrings adds them (adding them twice has no effect). The chart's
// font face is the program's string 1057, shared with the map information window.
#pragma once

enum InfoStringId {
    IDS_DAYNIGHT_FONT = 1057,
    IDS_DAYNIGHT_CAPTION = 1061,
    IDS_DAYNIGHT_DARKNESS = 1115,
    IDS_DAYNIGHT_ASTRONOMICAL = 1116,
    IDS_DAYNIGHT_NAUTICAL = 1117,
    IDS_DAYNIGHT_CIVIL = 1118,
    IDS_DAYNIGHT_DAYLIGHT = 1119,
};

void RegisterInfoStrings();
