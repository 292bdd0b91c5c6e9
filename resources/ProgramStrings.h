// The main program's numbered strings (string table of its resources).
#pragma once

#include "StringTable.h"

#include <span>

// Ids the application shell refers to by name.
enum : int {
    IDS_APP_TITLE = 1,
    IDS_MAPFILE_FILTER = 75,          // open dialog filter of map settings files
    IDS_PENSTYLE_SOLID = 96,          // 96..100: solid, dash, dot, dash-dot, dash-dot-dot
    IDS_TIMEUNIT_YEAR = 112,          // 112..118: the time-step units of the time toolbar
    IDS_DEFAULT_CUSTOM_COLOUR = 513,  // "255 255 255"
    IDS_SAVE_DEFAULTS_QUESTION = 1031,
    IDS_STAR_NOT_FOUND = 1032,         // %s: the name given
    IDS_OBJECT_NOT_FOUND = 1033,       // a named object that no catalogue knows
    IDS_MAPFILE_CANNOT_CREATE = 1034,  // %s: path
    IDS_MAPFILE_MAGIC = 1035,          // "Corvex"
    IDS_MAPFILE_CANNOT_OPEN = 1036,    // %s: path
    IDS_MAPFILE_NOT_CORVEX = 1037,     // %s: path
    IDS_MAPFILE_TOO_NEW = 1039,
    IDS_MAPFILE_UNKNOWN_TYPE = 1056,  // %s: path
    IDS_MAPINFO_FONTFACE = 1057,      // the face of the map information's text
    IDS_TELESCOPE_BELOW_HORIZON = 1058,
    IDS_PRINT_OPTIONS = 1066,     // caption of the print options sheet
    IDS_UNIT_CENTIMETRES = 1067,  // the unit of the print margins, metric
    IDS_UNIT_INCHES = 1068,       // and US
    IDS_FONTFACE_SYMBOL = 1073,   // "SYMBOL"
    IDS_FONTFACE_TEXT1 = 1074,
    IDS_FONTFACE_TEXT2 = 1075,
    IDS_PRINT_LOCAL_TIME = 1087,  // labels of the printed status lines
    IDS_PRINT_UNIVERSAL_TIME = 1088,
    IDS_PRINT_SIDEREAL_TIME = 1089,
    IDS_PRINT_LOCATION = 1090,
    IDS_PRINT_JULIAN_DATE = 1091,
    IDS_PRINT_CENTRE = 1093,  // RA h, m, s; declination sign character, degrees, minutes; field
    IDS_TELESCOPE_COMMAND_FAILED = 1100,
    IDS_TELESCOPE_SET_TIME = 1101,
    IDS_TELESCOPE_SET_SITE = 1102,
    IDS_REAL_TIME_STEP = 1104,           // a time step asked for in real-time mode
    IDS_TELESCOPE_SYNC_QUESTION = 1112,  // %1: the target's name
    IDS_BITMAP_TOO_LARGE = 1120,
    IDS_PICTURE_NOT_SAVED = 1121,  // %s: path
    IDS_MAIL_NOT_STARTED = 1122,
    IDS_PANE_TIP_CHART_LST = 1123,         // tooltip of the chart's sidereal-time pane
    IDS_PANE_TIP_DEFAULT_SITE_LST = 1124,  // tooltip of the computer clock's sidereal-time pane
    IDS_ALREADY_RUNNING = 1125,            // %s: the copies that run ("process 12", "processes 12, 34")
    IDS_TARGET_ADD_UNKNOWN = 1126,         // %s: the name no catalogue knows; Yes adds it all the same
    IDS_OBSERVATION_NAME_UNKNOWN = 1127,   // %s: the name no catalogue knows; Yes logs it all the same
    IDS_SETTINGS_TOOL_AT_WORK = 1135,      // %s: the settings tool's process ("process 56")
    IDS_SETTINGS_DAMAGED = 1136,           // %s: the settings file; %s: the copy of it as it was
    IDS_SETTINGS_NOT_COPIED = 1137,        // %s: the settings file; %s: why no copy could be made
    IDS_WORK_KEPT_ELSEWHERE = 1138,        // %s: the files, one IDS_WORK_KEPT_ITEM each
    IDS_WORK_KEPT_ITEM = 1139,             // %s: the work ("notes"); its own file; the new file
    IDS_SETTINGS_UNREAD = 1140,            // %s: the settings file; %s: why it could not be read
    IDS_LOG_NOT_READ = 1145,               // what an observing log not read at the start means
    IDS_NOTES_NOT_READ = 1146,             // what a notes file not read at the start means
    IDS_LOG_MISSING = 1147,                // %s: a log file the user chose, not there at the start
    IDS_NOTES_MISSING = 1148,              // %s: a notes file the user chose, not there at the start
    IDS_LOG_NOT_MADE = 1149,               // %s: the default log file; %s: why it could not be made
    IDS_NOTES_NOT_MADE = 1150,             // %s: the default notes file; %s: why it could not be made
    IDS_SETTINGS_WAIT = 1151,              // the main window's word while Corvex ends, waiting for
                                           // another program that writes the settings file
    IDS_TIP_FILE_ABSENT = 32883,           // the tips file was not found
    IDS_TIP_DID_YOU_KNOW = 32886,          // the tip dialog's heading
    IDS_TIP_FILE_CORRUPT = 32887,          // trouble reading the tips file
};

std::span<const StringResource> ProgramStringTable();
