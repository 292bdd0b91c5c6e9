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
    {IDS_FONTFACE_SYMBOL, "SYMBOL"},
    {IDS_FONTFACE_TEXT1, "DejaVu Sans"},
    {IDS_FONTFACE_TEXT2, "DejaVu Serif"},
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
