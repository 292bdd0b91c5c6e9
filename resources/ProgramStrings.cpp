#include "ProgramStrings.h"

namespace {
// Sorted by id. Texts are UTF-8.
constexpr StringResource kStrings[] = {
    {IDS_APP_TITLE, "Corvex32"},
    {IDS_MAPFILE_FILTER, "Map Settings Files (*.cvp;*.map)|*.cvp;*.map|All Files (*.*)|*.*||"},
    {96, "Solid"},
    {97, "Dash"},
    {98, "Dot"},
    {99, "Dash-dot"},
    {100, "Dash-dot-dot"},
    {112, "Years"},
    {113, "Months"},
    {114, "Days"},
    {115, "Hours"},
    {116, "Minutes"},
    {117, "Seconds"},
    {118, "Sidereal days"},
    {IDS_DEFAULT_CUSTOM_COLOUR, "255 255 255"},
    {IDS_SAVE_DEFAULTS_QUESTION,
     "Do you want the settings of this chart to become the defaults\nfor every new chart?"},
    {IDS_STAR_NOT_FOUND, "The star \"%s\" was not found in the database."},
    {IDS_OBJECT_NOT_FOUND, "The object was not found in the database."},
    {IDS_MAPFILE_CANNOT_CREATE, "Unable to create the map settings file\n\"%s\""},
    {IDS_MAPFILE_MAGIC, "Corvex"},
    {IDS_MAPFILE_CANNOT_OPEN, "Unable to open the map settings file\n\"%s\""},
    {IDS_MAPFILE_NOT_CORVEX, "The file\n\"%s\"\nis not a Corvex map settings file."},
    {IDS_MAPFILE_TOO_NEW,
     "This map settings file was written by a newer version of Corvex\nand cannot be opened by this one."},
    {IDS_MAPFILE_UNKNOWN_TYPE,
     "The map settings file\n\"%s\"\nholds a kind of map that this program cannot show."},
    {IDS_MAPINFO_FONTFACE, "DejaVu Sans"},
    {IDS_TELESCOPE_BELOW_HORIZON, "The requested position is below the horizon."},
    {IDS_PRINT_OPTIONS, "Print Options"},
    {IDS_UNIT_CENTIMETRES, "cm"},
    {IDS_UNIT_INCHES, "inches"},
    {IDS_FONTFACE_SYMBOL, "SYMBOL"},
    {IDS_FONTFACE_TEXT1, "DejaVu Sans"},
    {IDS_FONTFACE_TEXT2, "DejaVu Serif"},
    // The printed status lines: short labels, so that three texts share a line of a portrait page.
    {IDS_PRINT_LOCAL_TIME, "Local"},
    {IDS_PRINT_UNIVERSAL_TIME, "UT"},
    {IDS_PRINT_SIDEREAL_TIME, "LST"},
    {IDS_PRINT_LOCATION, "Site"},
    {IDS_PRINT_JULIAN_DATE, "JD"},
    {IDS_PRINT_CENTRE, "RA %02dh%02dm%02ds  Dec %c%02d\u00b0%02d'  Field %.1f\u00b0"},
    {IDS_TELESCOPE_COMMAND_FAILED, "An error occurred while sending a command to the telescope."},
    {IDS_TELESCOPE_SET_TIME, "Set the telescope's date and time from the computer's clock?"},
    {IDS_TELESCOPE_SET_SITE, "Set the telescope's location and time zone to those of this chart?"},
    {IDS_REAL_TIME_STEP,
     "This map is in \"real time\" mode.\nPlease leave real time before you change\nits date or time by "
     "hand."},
    {IDS_TELESCOPE_SYNC_QUESTION,
     "Centre %1 in the telescope's field of view,\nthen press OK to synchronise the telescope on it."},
    {IDS_BITMAP_TOO_LARGE, "Unable to create a bitmap of the requested size"},
    {IDS_PICTURE_NOT_SAVED, "Unable to save the picture\n\"%s\""},
    {IDS_MAIL_NOT_STARTED, "Unable to start the mail program."},
    // The two sidereal-time panes both read "LST:"; their tooltips tell them apart.
    {IDS_PANE_TIP_CHART_LST, "Local sidereal time of the chart: its date, time and place"},
    {IDS_PANE_TIP_DEFAULT_SITE_LST, "Local sidereal time now at the default site, by the computer's clock"},
    {IDS_ALREADY_RUNNING,
     "Corvex is already running for this user (%s).\n\nEvery copy keeps the observing log, the notes and "
     "the target list: what any copy saves is kept.\n\nDo you want to start another copy?"},
    {IDS_TARGET_ADD_UNKNOWN,
     "The object \"%s\" could not be found\nin the program's catalogs.\nAdd it to the list anyway?"},
    {IDS_OBSERVATION_NAME_UNKNOWN,
     "The object \"%s\" could not be found\nin the program's catalogs.\nLog it anyway?"},
    {IDS_SETTINGS_TOOL_AT_WORK,
     "A settings tool (%s) is changing the settings of Corvex.\n\nStart Corvex again when it has finished."},
    {IDS_SETTINGS_DAMAGED,
     "Part of the settings file\n\"%s\"\ncould not be read, so some settings are back to their defaults.\n\n"
     "The file as it was has been kept in\n\"%s\"."},
    {IDS_SETTINGS_NOT_COPIED,
     "Part of the settings file\n\"%s\"\ncould not be read, so some settings are back to their defaults.\n\n"
     "No copy of the file as it was could be made (%s), so Corvex leaves it as it is: settings "
     "changed now are kept until Corvex ends."},
    {IDS_WORK_KEPT_ELSEWHERE,
     "When Corvex last ended, some of your work could not be saved to its own file, and nobody could be "
     "asked where to save it, so it was kept in a new file:\n\n%sCorvex uses the new file from now on."},
    {IDS_WORK_KEPT_ITEM, "The %s could not be saved to\n\"%s\".\nIt is in\n\"%s\".\n"},
    {IDS_SETTINGS_UNREAD,
     "The settings file\n\"%s\"\ncould not be read:\n%s\n\nCorvex starts with its default settings and "
     "leaves the file as it is: settings changed now are kept until Corvex ends."},
    {IDS_LOG_NOT_READ,
     "Log Observation, Query Log and the lists of sites and equipment are off because of that. The file "
     "is left as it is and will not be overwritten."},
    {IDS_NOTES_NOT_READ,
     "Notes cannot be shown or written because of that. The file is left as it is and will not be "
     "overwritten."},
    // A file the user chose that is not there: said at each start while it is missing. Nothing is
    // made in its place, so that the user's own file is found again when its drive is back.
    {IDS_LOG_MISSING,
     "The observing log\n\"%s\"\nwas not found. The drive it is on may not be mounted, or the file or its "
     "folder may have been moved or deleted.\n\nLog Observation, Query Log and the lists of sites and "
     "equipment are off until it is there again; Corvex makes no new file in its place.\nTo use another "
     "file, choose it under File > Preferences > Observing Log > Database Configuration."},
    {IDS_NOTES_MISSING,
     "The notes file\n\"%s\"\nwas not found. The drive it is on may not be mounted, or the file or its "
     "folder may have been moved or deleted.\n\nNotes cannot be shown or written until it is there again; "
     "Corvex makes no new file in its place.\nTo use another file, choose it under File > Preferences > "
     "Observing Log > Database Configuration."},
    {IDS_LOG_NOT_MADE,
     "A new observing log could not be made at\n\"%s\":\n%s\n\nLog Observation, Query Log and the lists of "
     "sites and equipment are off because of that. Corvex tries again at its next start.\nTo use another "
     "file, choose it under File > Preferences > Observing Log > Database Configuration."},
    {IDS_NOTES_NOT_MADE,
     "A new notes file could not be made at\n\"%s\":\n%s\n\nNotes cannot be shown or written because of "
     "that. Corvex tries again at its next start.\nTo use another file, choose it under File > "
     "Preferences > Observing Log > Database Configuration."},
    {IDS_SETTINGS_WAIT, "Waiting for another program to finish writing the settings file..."},
    {IDS_TIP_FILE_ABSENT, "The tips file \"Data\\tips.dat\" was not found, so no tips can be shown."},
    {IDS_TIP_DID_YOU_KNOW, "Did you know..."},
    {IDS_TIP_FILE_CORRUPT, "There was a problem reading the tips file \"Data\\tips.dat\"."},
    // Status-bar panes: the text that sets each pane's width.
    {59142, "00:00:00 00-___--0000__ "},
    {59144, "180° 00' @ 300°"},
    {59145, "S:99.9"},
    {59146, "00h 00m 00.0s  -00° 00' 00\""},
    {59147, "00°00'N 000°00'W"},
    {59148, "LMT: 00:00:00 "},
    {59149, "UT: 00:00:00 "},
    {59150, "LST: 00:00:00 "},
    {59151, "Lvl 10"},
    {59152, "D:99.9"},
    {59153, "UTC: 00:00:00 00-___--0000__ "},
    {59154, "LST: 00:00:00"},
    {59155, "JD: 8888888.88888"},
};
}  // namespace

std::span<const StringResource> ProgramStringTable() {
    return kStrings;
}
