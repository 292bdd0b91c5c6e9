/*
 * Holds the command texts, menu bars and toolbars as constant tables and hands them out as
 * read-only views that stay valid for the whole run. A menu is a flat list in depth-first order:
 * the first number of a row is its depth, and the row belongs to the nearest popup above it that
 * is one level shallower. Menus and toolbars name commands by id alone, and FindCommandText gives
 * the wording for an id, so a command reads the same wherever it appears. Blocks shared between
 * menu bars are macros, expanded inside the arrays and undefined after them.
 */
#include "ProgramMenus.h"

#include "CommandIds.h"

#include <algorithm>

namespace {

using namespace cmd;

// ---- Command texts ----
// Sorted by id (FindCommandText searches them by halving).
constexpr CommandText kTexts[] = {
    {GConstellationFigure, "Constellation &Figures", "Show or hide the constellation figures", ""},
    {GConstellationBoundary, "Constellation &Boundaries", "Show or hide the constellation boundaries", ""},
    {GDeepSkyMagLimitRaise, "Raise Deep-Sky Limit", "Show fainter deep-sky objects", ""},
    {GDeepSkyMagLimitLower, "Lower Deep-Sky Limit", "Show only brighter deep-sky objects", ""},
    {GDeepSkyMagLimitToggle, "Deep-Sky Limit On/Off", "Switch the deep-sky magnitude limit on or off", ""},
    {MToolsPhenJupEvents, "&Jupiter's Moons Events...", "Search for events of Jupiter's moons", ""},
    {MToolsPhenJupEventList, "Jupiter's Moons Event &List", "Show the last list of events of Jupiter's moons",
     ""},
    {MToolsDownloadData, "&Download Data...", "Download comet, asteroid and satellite elements", ""},
    {MPrefDownloadedData, "&Download Addresses...", "Set the addresses of downloaded data", ""},
    {MFilePrefBkImages, "&Background Images...", "Set the sources of background sky images", ""},
    {TViewEast, "Look East", "Centre the chart on the eastern horizon", "E"},
    {TViewNorth, "Look North", "Centre the chart on the northern horizon", "N"},
    {TViewSouth, "Look South", "Centre the chart on the southern horizon", "S"},
    {TViewWest, "Look West", "Centre the chart on the western horizon", "W"},
    {TGridAltAz, "Alt/Az Grid", "Show or hide the altitude-azimuth grid", "AA"},
    {TObjectComet, "Comets", "Comet display settings", "Cm"},
    {TGridRADec, "RA/Dec Grid", "Show or hide the equatorial grid", "RD"},
    {TObjectAsteroid, "Asteroids", "Asteroid display settings", "As"},
    {TObjectDeepSky, "Deep-Sky Objects", "Deep-sky display settings", "DS"},
    {TMagLimitRaise, "Fainter Stars", "Raise the star magnitude limit", "m+"},
    {TMagLimitLower, "Brighter Stars", "Lower the star magnitude limit", "m-"},
    {TViewUnlock, "Unlock", "Stop following the locked object", "Ul"},
    {TGridConfigure, "Grids...", "Choose the coordinate grids and their levels", "Gr"},
    {TObjectConstellation, "Constellations", "Constellation display settings", "Cn"},
    {TObjectCatalog, "Catalogs...", "Choose the catalogues shown at each view level", "Ct"},
    {TObjectLighting, "Sky Lighting", "Sky background and lighting settings", "Lt"},
    {TZoomLock, "Lock Zoom", "Keep the view level when zooming", "ZL"},
    {GLevel01, "View Level 1", "Go to view level 1", ""},
    {GLevel02, "View Level 2", "Go to view level 2", ""},
    {GLevel03, "View Level 3", "Go to view level 3", ""},
    {GLevel04, "View Level 4", "Go to view level 4", ""},
    {GLevel05, "View Level 5", "Go to view level 5", ""},
    {GLevel06, "View Level 6", "Go to view level 6", ""},
    {GLevel07, "View Level 7", "Go to view level 7", ""},
    {GLevel08, "View Level 8", "Go to view level 8", ""},
    {GLevel09, "View Level 9", "Go to view level 9", ""},
    {GLevel10, "View Level 10", "Go to view level 10", ""},
    {GRotateClockwise10, "Rotate Clockwise 10 Degrees", "Turn the chart clockwise by 10 degrees", ""},
    {GRotateAnticlickwise10, "Rotate Anticlockwise 10 Degrees", "Turn the chart anticlockwise by 10 degrees",
     ""},
    {GSnapToForward, "Next Object", "Move the cursor to the next object", ""},
    {GSnapToBack, "Previous Object", "Move the cursor to the previous object", ""},
    {GSolidHorizon, "Solid Horizon", "Show or hide the solid horizon", ""},
    {GSearchGeneral, "Search Box", "Put the cursor into the search box", ""},
    {TViewObserver, "Observer...", "Set the observer's location", "Ob"},
    {TViewField, "Field...", "Set the centre and field of the chart", "Fd"},
    {TViewTime, "Time...", "Set the date and time of the chart", "Tm"},
    {TZoomIn, "Zoom In", "Halve the field of the chart", "Z+"},
    {TZoomOut, "Zoom Out", "Double the field of the chart", "Z-"},
    {MFilePrefColourScreen, "&Screen Colours...", "Change the colours of the chart on the screen", ""},
    {MFilePrefColourPrinter, "&Printer Colours...", "Change the colours of printed charts", ""},
    {MFileSaveDefaults, "Save &Defaults", "Make the settings of this window the defaults of new ones", ""},
    {MSearchPlanet, "&Planet...", "Find a planet, the Sun or the Moon", ""},
    {MSearchConstellation, "&Constellation...", "Find a constellation", ""},
    {MSearchDeepSkyPopName, "Deep-Sky by Common &Name...", "Find a deep-sky object by its common name", ""},
    {TViewZenith, "Look Up", "Centre the chart on the zenith", "Zn"},
    {TFlipHorizontal, "Flip Horizontally", "Mirror the chart left to right", "FH"},
    {TFlipVertical, "Flip Vertically", "Mirror the chart top to bottom", "FV"},
    {MSearchComet, "Co&met...", "Find a comet", ""},
    {MFilePrefFontScreen, "S&creen Fonts...", "Change the fonts of the chart on the screen", ""},
    {MFilePrefFontPrinter, "P&rinter Fonts...", "Change the fonts of printed charts", ""},
    {MHelpMapStatus, "&Map Information...", "Show the settings of the active chart", ""},
    {TRotateClockwise, "Rotate Clockwise", "Turn the chart clockwise", "R>"},
    {MWindowTitle, "&Window Title...", "Change the title of the active window", ""},
    {MSearchAsteroid, "&Asteroid...", "Find an asteroid", ""},
    {MViewColourNormal, "&Normal", "Show the program in its normal colours", ""},
    {MViewColourRed, "&Red (Night Vision)", "Show the program in red for night vision", ""},
    {MViewColourMono, "&Black and White", "Show the chart in black on white", ""},
    {MSearchDeepSkyCatNumber, "&Deep-Sky by Catalog Number...",
     "Find a deep-sky object by its catalogue number", ""},
    {MToolsImageViewer, "Picture &Viewer...", "Open a picture file", ""},
    {MToolsPhenDailyEvents, "&Daily Events...", "Rise, transit and set times of the day", ""},
    {TRotateAnticlockwise, "Rotate Anticlockwise", "Turn the chart anticlockwise", "<R"},
    {MViewCleanUpMap, "Clean &Up Map", "Remove tracks, markers, passes and annotations from the map", ""},
    {MFileSaveAsPicture, "Save as Pic&ture...", "Save the chart as a picture file", ""},
    {MViewCopy, "&Copy", "Copy the map to the clipboard as a picture", ""},
    {TObjectStar, "Stars", "Star display settings", "St"},
    {TObjectPlanet, "Planets", "Planet display settings", "Pl"},
    {TScrollAltAz, "Scroll in Alt/Az", "Keep the altitude and azimuth of the centre while the clock runs",
     "AZ"},
    {TScrollRADec, "Scroll in RA/Dec", "Keep the right ascension and declination of the centre", "EQ"},
    {TTimeBack, "Step Back", "Step the time back", "<"},
    {TTimeForward, "Step Forward", "Step the time forward", ">"},
    {MToolsPhenMoonPhase, "&Moon Phases...", "Dates of the Moon's phases", ""},
    {MTelescopeOpen, "&Connect", "Connect to the telescope", ""},
    {MTelescopeClose, "&Disconnect", "Disconnect from the telescope", ""},
    {MTelescopeConfigure, "C&onfigure...", "Telescope driver settings", ""},
    {TTimeRealTime, "Real Time", "Follow the computer clock", "RT"},
    {MTelescopeUpdatePos, "Update &Position", "Send the chart's location to the telescope", ""},
    {MTelescopeUpdateTime, "Update &Time", "Set the telescope's clock from the computer clock", ""},
    {MTelescopeAutoTrack, "&Auto Track", "Keep the chart centred on the telescope", ""},
    {MHelpTip, "&Tip of the Day...", "Show a tip", ""},
    {MTelescopeSync, "&Sync", "Synchronise the telescope on the current target", ""},
    {MViewToolbars, "&Toolbars...", "Show or hide the toolbars", ""},
    {MFilePrefLevels, "&View Levels...", "Set the field and limits of the ten view levels", ""},
    {MSearchStar, "&Star...", "Find a star by name or designation", ""},
    {MToolsPhenDayandNight, "Day and &Night...", "Daylight and twilight of the day", ""},
    {MSearchListDeepSky, "&Deep-Sky Objects...", "List the deep-sky objects of the chart", ""},
    {MViewToggleSearchTarget, "Search &Marker", "Show or hide the marker of the last object found", ""},
    {MFilePrefExternCatalog, "Data C&atalogs...", "The list of user data catalogs", ""},
    {MFilePrefPictures, "&Pictures...", "Picture display and search settings", ""},
    {MFilePrefStatusBar, "&Status Bar...", "Choose the panes of the status bar", ""},
    {MFilePrefGeneral, "&General...", "General options", ""},
    {MSearchListVariable, "&Variable Stars...", "List the variable stars of the chart", ""},
    {MSearchListDouble, "D&ouble Stars...", "List the double stars of the chart", ""},
    {MHelpKeyboard, "&Keyboard", "The keyboard commands", ""},
    {GToggleBitmaps, "Star Bitmaps", "Draw stars as bitmaps or as symbols", ""},
    {TAnnotTelRad, "Finder Circles", "Place finder circles on the chart", "TR"},
    {TAnnotEyepiece, "Eyepiece Field", "Place an eyepiece field on the chart", "Ep"},
    {TAnnotFrame, "Camera Frame", "Place a camera frame on the chart", "Fr"},
    {TAnnotText, "Text", "Place a text on the chart", "Tx"},
    {TAnnotLine, "Line", "Draw a line on the chart", "Ln"},
    {TObjectBkImage, "Background Images", "Background sky image display", "BI"},
    {TGridEcliptic, "Ecliptic Grid", "Show or hide the ecliptic grid", "Ec"},
    {TGridGalactic, "Galactic Grid", "Show or hide the galactic grid", "Ga"},
    {GScrollLeft, "Scroll Left", "Scroll the chart left", ""},
    {GScrollRight, "Scroll Right", "Scroll the chart right", ""},
    {GScrollUp, "Scroll Up", "Scroll the chart up", ""},
    {GScrollDown, "Scroll Down", "Scroll the chart down", ""},
    {MViewLastView, "&Last View", "Go back to the previous view", ""},
    {MToolsTables, "&Tables...", "Show a table file", ""},
    {TObjectMisc, "Miscellaneous", "Compass, scale, horizon and other settings", "Mi"},
    {MToolsEclipseSun, "&Solar Eclipses...", "List solar eclipses", ""},
    {MMapEclipseLines, "&Eclipse Lines", "Choose the eclipse lines drawn on the map", ""},
    {MMapEclipseSettings, "Eclipse &Settings...", "Settings of the eclipse lines", ""},
    {MMapCentralLine, "&Central Line", "Show the central line as a table", ""},
    {MMapMapSettings, "&Map Settings...", "Settings of the world map", ""},
    {MMapLatLongGrid, "&Latitude/Longitude Grid", "Show or hide the grid", ""},
    {MMapPlaceNames, "&Place Names", "Show or hide the place names", ""},
    {MFilePrefDataSite, "&Sites...", "Edit the observing sites", ""},
    {MFilePrefDataManufact, "&Manufacturers...", "Edit the list of manufacturers", ""},
    {MFilePrefDataInstType, "&Instrument Types...", "Edit the list of instrument types", ""},
    {MFilePrefDataMountType, "M&ount Types...", "Edit the list of mount types", ""},
    {MFilePrefDataInstruments, "I&nstruments...", "Edit the instruments", ""},
    {MFilePrefDataEyeType, "&Eyepiece Types...", "Edit the list of eyepiece types", ""},
    {MFilePrefDataEyepieces, "E&yepieces...", "Edit the eyepieces", ""},
    {MFilePrefDataBarlow, "&Barlow Lenses...", "Edit the Barlow lenses", ""},
    {MPlanningLog, "&Log Observation...", "Record an observation", ""},
    {MPlanningQuery, "&Query Log...", "Search the observing log", ""},
    {MFilePrefDataConfigure, "&Database Configuration...", "Files of the observing log and notes", ""},
    {MPlanningDarkness, "&Darkness Times...", "The times of darkness", ""},
    {MPlanningTargetList, "&Target List...", "Edit the current target list", ""},
    {MPlanningSearch, "&Search...", "Search for objects by their properties", ""},
    {MSearchListStars, "&Stars...", "List the stars of the chart", ""},
    {MToolsSatLoadTLE, "&Load Elements...", "Choose the satellite element file and satellites", ""},
    {MToolsSatGroundTrack, "&Ground Track...", "Show a satellite's ground track", ""},
    {MToolsSatPassPredict, "&Pass Prediction...", "Predict satellite passes", ""},
    {MToolsSatDisplayTracks, "&Display Passes", "Show the predicted passes on the chart", ""},
    {MFilePrefSatellite, "Sa&tellites...", "Satellite options", ""},
    {MToolsEclipseMoon, "&Lunar Eclipses...", "List lunar eclipses", ""},
    {MToolsPhenEvents, "&Events...", "Search for astronomical events", ""},
    {MToolsQuickCatalog, "&Quick Catalog...", "Edit the quick catalogue", ""},
    {MToolsPhenEventList, "Event L&ist", "Show the last list of events", ""},
    {MFilePrefKeyboard, "&Keyboard...", "Change the keyboard shortcuts", ""},
    {MPlanningTargetVisibility, "Target &Visibility...", "When the targets of the list are visible", ""},
    {MViewDeleteAnnotations, "&Delete Annotations...", "Remove annotations from the chart", ""},
    {MFilePrefExternOverlay, "&Overlays...", "The list of overlay files", ""},
    {MToolsMiscPrecess, "&Precession...", "Precess coordinates between epochs", ""},
    {MToolsAddInsAddIn01, "Add-In &1", "Run add-in program 1", ""},
    {MToolsAddInsAddIn02, "Add-In &2", "Run add-in program 2", ""},
    {MToolsAddInsAddIn03, "Add-In &3", "Run add-in program 3", ""},
    {MToolsAddInsAddIn04, "Add-In &4", "Run add-in program 4", ""},
    {MToolsAddInsAddIn05, "Add-In &5", "Run add-in program 5", ""},
    {MToolsAddInsAddIn06, "Add-In &6", "Run add-in program 6", ""},
    {MToolsAddInsAddIn07, "Add-In &7", "Run add-in program 7", ""},
    {MToolsAddInsAddIn08, "Add-In &8", "Run add-in program 8", ""},
    {MToolsAddInsAddIn09, "Add-In &9", "Run add-in program 9", ""},
    {MToolsAddInsAddIn10, "Add-In 1&0", "Run add-in program 10", ""},
    {MToolsAddInsConfigure, "&Configure...", "Set up the add-in programs", ""},
    {MToolsPhenVisReport, "Planet &Visibility...", "When the planets are visible", ""},
    {MToolsMiscJulianDay, "&Julian Day...", "Convert between dates and Julian days", ""},
    {MViewMapKey, "Map &Key", "Show the chart's key", ""},
    {MToolsEclipseSearch, "&Eclipse Search...", "Search for eclipses visible from a place", ""},
    {MToolsEclipseSearchResults, "Eclipse Search &Results", "Show the results of the last eclipse search",
     ""},
    {TTimeAnimateBack, "Animate Backward", "Run the time backward", "<<"},
    {TTimeAnimateForward, "Animate Forward", "Run the time forward", ">>"},
    {TTimeStop, "Stop", "Stop real time or animation", "[]"},
    {TTimeSetup, "Time Step...", "Set up the time step and animation", "Ts"},
    {MPlanningTargetListTour, "Target List T&our", "Step through the targets on the chart", ""},
    {MFileNew, "&New", "Open a new sky chart", "Nw"},
    {MFileOpen, "&Open...", "Open a map settings file", "Op"},
    {MFileClose, "&Close", "Close the chart", ""},
    {MFileSave, "&Save", "Save the chart to its map settings file", "Sv"},
    {MFileSaveAs, "Save &As...", "Save the chart to a new map settings file", ""},
    {MFilePrintSetup, "Print Set&up...", "Choose the printer and the page", ""},
    {MFilePrint, "&Print...", "Print the chart", "Pr"},
    {MFilePrintPreview, "Print Pre&view", "Show the printed page", ""},
    {MFileSendTo, "S&end...", "Send a picture of the map by mail", ""},
    {MFileMru1, "Recent File 1", "Open this map settings file", ""},
    {MFileMru1 + 1, "Recent File 2", "Open this map settings file", ""},
    {MFileMru1 + 2, "Recent File 3", "Open this map settings file", ""},
    {MFileMru4, "Recent File 4", "Open this map settings file", ""},
    {MWindowArrangeIcons, "&Arrange Icons", "Arrange the minimised windows", ""},
    {MWindowCascade, "&Cascade", "Overlap the windows", ""},
    {MWindowTile, "&Tile", "Put the windows side by side", ""},
    {MHelpAbout, "&About Corvex Pro...", "Program information and version", ""},
    {MFileExit, "E&xit", "Quit the program", ""},
    {MHelpIndex, "&Help Topics", "The help index", ""},
    {MHelpUsing, "&Using Help", "How to use the help", ""},
    {MHelpContext, "What's This?", "Help on a part of the window", "?"},
    {MHelp, "&Help", "Help", ""},
    {MHelpDefault, "Help", "Help", ""},
};

// ---- Menu layouts ----
constexpr int P = kMenuPopup, S = kMenuSeparator;

// The preferences of every menu bar. The observing log's editors, which a chart runs, follow them
// in the frame's and the chart's menus.
#define CORVEX_PREFERENCES_MENU_COMMON                                                                      \
    {1, P, "P&references"}, {2, MFilePrefGeneral, nullptr}, {2, MFilePrefStatusBar, nullptr},               \
        {2, MFilePrefKeyboard, nullptr}, {2, MFilePrefPictures, nullptr}, {2, MFilePrefBkImages, nullptr},  \
        {2, MFilePrefLevels, nullptr}, {2, MPrefDownloadedData, nullptr}, {2, MFilePrefSatellite, nullptr}, \
        {2, MFilePrefExternCatalog, nullptr}, {2, MFilePrefExternOverlay, nullptr}, {2, S, nullptr},        \
        {2, P, "&Colours"}, {3, MFilePrefColourScreen, nullptr}, {3, MFilePrefColourPrinter, nullptr},      \
        {2, P, "&Fonts"}, {3, MFilePrefFontScreen, nullptr}, {3, MFilePrefFontPrinter, nullptr},            \
        {2, P, "Observing &Log"}, {                                                                         \
        3, MFilePrefDataConfigure, nullptr                                                                  \
    }

// Extends the common block with the editors of the observing log. The added rows are at depth 3
// and name no popup, so they land in the depth-2 popup opened last, which is "Observing &Log" at
// the end of CORVEX_PREFERENCES_MENU_COMMON. That popup therefore has to stay last there: if
// "&Fonts" were moved behind it, the site, instrument and eyepiece editors would turn up under the
// fonts. The world map's menu uses the common block alone, so its log popup holds just the
// configuration command.
#define CORVEX_PREFERENCES_MENU                                                       \
    CORVEX_PREFERENCES_MENU_COMMON, {3, S, nullptr}, {3, MFilePrefDataSite, nullptr}, \
        {3, MFilePrefDataManufact, nullptr}, {3, MFilePrefDataInstType, nullptr},     \
        {3, MFilePrefDataMountType, nullptr}, {3, MFilePrefDataInstruments, nullptr}, \
        {3, MFilePrefDataEyeType, nullptr}, {3, MFilePrefDataEyepieces, nullptr}, {   \
        3, MFilePrefDataBarlow, nullptr                                               \
    }

// Starts at depth 1, so it has to stand inside a depth-0 popup; in all three menu bars that is
// "&View". The popup ends at the next row of depth 1 or 0: the chart's and the world map's menus
// go on with a separator in "&View", while the frame's goes straight on to the telescope menu.
// Like the other blocks it ends without a comma, which the place of use supplies.
#define CORVEX_COLOUR_MENU                                                                     \
    {1, P, "Colour &Scheme"}, {2, MViewColourNormal, nullptr}, {2, MViewColourRed, nullptr}, { \
        2, MViewColourMono, nullptr                                                            \
    }

// The start of the help menu in all three bars, left open at depth 1 so that more rows can follow.
// CORVEX_HELP_MENU adds the map information, a separator and the about box; the world map's menu
// adds only the separator and the about box, so MHelpMapStatus is not in it. A row added here
// appears in every bar, above those endings.
#define CORVEX_HELP_MENU_TOPICS                                               \
    {0, P, "&Help"}, {1, MHelpIndex, nullptr}, {1, MHelpKeyboard, nullptr}, { \
        1, MHelpTip, nullptr                                                  \
    }

// The ending used by the frame's and the chart's bars. The macro named inside it is expanded when
// an array uses this one, not at this definition, so CORVEX_HELP_MENU_TOPICS must still be defined
// at that point. That is why the #undef lines have to stand behind the last array. The same holds
// for CORVEX_PREFERENCES_MENU and its common block.
#define CORVEX_HELP_MENU                                                      \
    CORVEX_HELP_MENU_TOPICS, {1, MHelpMapStatus, nullptr}, {1, S, nullptr}, { \
        1, MHelpAbout, nullptr                                                \
    }

// A whole top-level menu: its depth-0 row closes whatever popups were open before it. The frame's
// and the chart's bars use it, the world map's does not. The ampersand marks the key letter, and
// on the "o" it stays clear of the T of "&Tools". The chart's bar uses F, V, R, P, T, O, W and H,
// none of them twice, so another top-level menu there needs a letter outside that set.
#define CORVEX_TELESCOPE_MENU                                                              \
    {0, P, "Telesc&ope"}, {1, MTelescopeConfigure, nullptr}, {1, MTelescopeOpen, nullptr}, \
        {1, MTelescopeClose, nullptr}, {1, S, nullptr}, {1, MTelescopeUpdatePos, nullptr}, \
        {1, MTelescopeUpdateTime, nullptr}, {1, MTelescopeSync, nullptr}, {                \
        1, MTelescopeAutoTrack, nullptr                                                    \
    }

// Goes into the bars of the chart and the world map but not into the frame's, which has to make
// sense with no window open. kMenuWindowList has no row in kTexts, so it cannot be looked up like
// the commands above it and needs its own handling where the menu is built. The same is true of
// kMenuRecentFiles in the file menus.
#define CORVEX_WINDOW_MENU                                                                                  \
    {0, P, "&Window"}, {1, MWindowTitle, nullptr}, {1, MWindowCascade, nullptr}, {1, MWindowTile, nullptr}, \
        {1, MWindowArrangeIcons, nullptr}, {                                                                \
        1, kMenuWindowList, nullptr                                                                         \
    }

// Used by the chart's bar alone. Each depth-1 popup ends the one before it, and the depth-1
// separator behind the eclipse commands ends the last, so the download, picture, table and quick
// catalogue commands sit directly in "&Tools"; written at depth 2 they would fall into
// "&Eclipses". The key letters of the add-ins are the digits 1 to 9 and then 0 for the tenth
// ("Add-In 1&0"), because a key letter is one character and the 1 is taken.
#define CORVEX_TOOLS_MENU                                                                                \
    {0, P, "&Tools"}, {1, P, "&Add-Ins"}, {2, MToolsAddInsAddIn01, nullptr},                             \
        {2, MToolsAddInsAddIn02, nullptr}, {2, MToolsAddInsAddIn03, nullptr},                            \
        {2, MToolsAddInsAddIn04, nullptr}, {2, MToolsAddInsAddIn05, nullptr},                            \
        {2, MToolsAddInsAddIn06, nullptr}, {2, MToolsAddInsAddIn07, nullptr},                            \
        {2, MToolsAddInsAddIn08, nullptr}, {2, MToolsAddInsAddIn09, nullptr},                            \
        {2, MToolsAddInsAddIn10, nullptr}, {2, S, nullptr}, {2, MToolsAddInsConfigure, nullptr},         \
        {1, P, "&Miscellaneous"}, {2, MToolsMiscPrecess, nullptr}, {2, MToolsMiscJulianDay, nullptr},    \
        {1, P, "&Phenomena"}, {2, MToolsPhenDailyEvents, nullptr}, {2, MToolsPhenDayandNight, nullptr},  \
        {2, MToolsPhenMoonPhase, nullptr}, {2, MToolsPhenVisReport, nullptr}, {2, S, nullptr},           \
        {2, MToolsPhenEvents, nullptr}, {2, MToolsPhenEventList, nullptr}, {2, S, nullptr},              \
        {2, MToolsPhenJupEvents, nullptr}, {2, MToolsPhenJupEventList, nullptr}, {1, P, "&Satellites"},  \
        {2, MToolsSatLoadTLE, nullptr}, {2, MToolsSatGroundTrack, nullptr},                              \
        {2, MToolsSatPassPredict, nullptr}, {2, MToolsSatDisplayTracks, nullptr}, {1, P, "&Eclipses"},   \
        {2, MToolsEclipseSun, nullptr}, {2, MToolsEclipseMoon, nullptr}, {2, S, nullptr},                \
        {2, MToolsEclipseSearch, nullptr}, {2, MToolsEclipseSearchResults, nullptr}, {1, S, nullptr},    \
        {1, MToolsDownloadData, nullptr}, {1, MToolsImageViewer, nullptr}, {1, MToolsTables, nullptr}, { \
        1, MToolsQuickCatalog, nullptr                                                                   \
    }

// The frame's own menu: what can be done without a window.
constexpr MenuEntry kFrameMenu[] = {
    {0, P, "&File"},
    {1, MFileNew, nullptr},
    {1, MFileOpen, nullptr},
    {1, S, nullptr},
    CORVEX_PREFERENCES_MENU,
    {1, S, nullptr},
    {1, MFilePrintSetup, nullptr},
    {1, S, nullptr},
    {1, kMenuRecentFiles, nullptr},
    {1, S, nullptr},
    {1, MFileExit, nullptr},
    {0, P, "&View"},
    {1, MViewToolbars, nullptr},
    CORVEX_COLOUR_MENU,
    CORVEX_TELESCOPE_MENU,
    CORVEX_HELP_MENU,
};

// A sky chart's menu.
constexpr MenuEntry kChartMenu[] = {
    {0, P, "&File"},
    {1, MFileNew, nullptr},
    {1, MFileOpen, nullptr},
    {1, MFileClose, nullptr},
    {1, MFileSave, nullptr},
    {1, MFileSaveAs, nullptr},
    {1, MFileSaveAsPicture, nullptr},
    {1, MFileSaveDefaults, nullptr},
    {1, S, nullptr},
    CORVEX_PREFERENCES_MENU,
    {1, S, nullptr},
    {1, MFilePrint, nullptr},
    {1, MFilePrintPreview, nullptr},
    {1, MFilePrintSetup, nullptr},
    {1, MFileSendTo, nullptr},
    {1, S, nullptr},
    {1, kMenuRecentFiles, nullptr},
    {1, S, nullptr},
    {1, MFileExit, nullptr},
    {0, P, "&View"},
    {1, MViewLastView, nullptr},
    {1, MViewMapKey, nullptr},
    {1, MViewToolbars, nullptr},
    {1, S, nullptr},
    CORVEX_COLOUR_MENU,
    {1, S, nullptr},
    {1, MViewDeleteAnnotations, nullptr},
    {1, MViewCleanUpMap, nullptr},
    {1, MViewToggleSearchTarget, nullptr},
    {1, MViewCopy, nullptr},
    {0, P, "Sea&rch"},
    {1, MSearchPlanet, nullptr},
    {1, MSearchConstellation, nullptr},
    {1, MSearchStar, nullptr},
    {1, MSearchDeepSkyCatNumber, nullptr},
    {1, MSearchDeepSkyPopName, nullptr},
    {1, MSearchComet, nullptr},
    {1, MSearchAsteroid, nullptr},
    {1, S, nullptr},
    {1, P, "&Lists"},
    {2, MSearchListStars, nullptr},
    {2, MSearchListDouble, nullptr},
    {2, MSearchListVariable, nullptr},
    {2, MSearchListDeepSky, nullptr},
    {0, P, "&Planning"},
    {1, MPlanningDarkness, nullptr},
    {1, MPlanningSearch, nullptr},
    {1, S, nullptr},
    {1, MPlanningTargetList, nullptr},
    {1, MPlanningTargetVisibility, nullptr},
    {1, MPlanningTargetListTour, nullptr},
    {1, S, nullptr},
    {1, MPlanningLog, nullptr},
    {1, MPlanningQuery, nullptr},
    CORVEX_TOOLS_MENU,
    CORVEX_TELESCOPE_MENU,
    CORVEX_WINDOW_MENU,
    CORVEX_HELP_MENU,
};

// A world map's menu.
constexpr MenuEntry kWorldMenu[] = {
    {0, P, "&File"},
    {1, MFileNew, nullptr},
    {1, MFileOpen, nullptr},
    {1, MFileClose, nullptr},
    {1, MFileSave, nullptr},
    {1, MFileSaveAs, nullptr},
    {1, MFileSaveAsPicture, nullptr},
    {1, MFileSaveDefaults, nullptr},
    {1, S, nullptr},
    CORVEX_PREFERENCES_MENU_COMMON,
    {1, S, nullptr},
    {1, MFilePrint, nullptr},
    {1, MFilePrintPreview, nullptr},
    {1, MFilePrintSetup, nullptr},
    {1, MFileSendTo, nullptr},
    {1, S, nullptr},
    {1, kMenuRecentFiles, nullptr},
    {1, S, nullptr},
    {1, MFileExit, nullptr},
    {0, P, "&View"},
    {1, MViewLastView, nullptr},
    {1, MViewToolbars, nullptr},
    {1, S, nullptr},
    CORVEX_COLOUR_MENU,
    {1, S, nullptr},
    {1, MViewCleanUpMap, nullptr},
    {1, MViewCopy, nullptr},
    {0, P, "&Map"},
    {1, MMapEclipseLines, nullptr},
    {1, MMapCentralLine, nullptr},
    {1, MMapEclipseSettings, nullptr},
    {1, S, nullptr},
    {1, MMapPlaceNames, nullptr},
    {1, MMapLatLongGrid, nullptr},
    {1, MMapMapSettings, nullptr},
    // The chart's tools work on a chart; a world map keeps those it can run.
    {0, P, "&Tools"},
    {1, MToolsImageViewer, nullptr},
    CORVEX_WINDOW_MENU,
    CORVEX_HELP_MENU_TOPICS,
    {1, S, nullptr},
    {1, MHelpAbout, nullptr},
};

#undef CORVEX_PREFERENCES_MENU
#undef CORVEX_PREFERENCES_MENU_COMMON
#undef CORVEX_COLOUR_MENU
#undef CORVEX_HELP_MENU
#undef CORVEX_HELP_MENU_TOPICS
#undef CORVEX_TELESCOPE_MENU
#undef CORVEX_WINDOW_MENU
#undef CORVEX_TOOLS_MENU

// ---- Toolbars ----
constexpr int T = kToolSeparator;
// The eight entries are seven commands and one separator, T, which parts the zoom commands from
// the flips and rotations. Every command on the toolbars has a last string in its kTexts row that
// is not empty, here Z+, Z-, ZL, FH, FV, R> and <R, and no two of them share one. A command newly
// put on a bar should keep to that.
constexpr int kModifyView[] = {TZoomIn,         TZoomOut,      TZoomLock,        T,
                               TFlipHorizontal, TFlipVertical, TRotateClockwise, TRotateAnticlockwise};
// kToolSearchBox has no row in kTexts, so code that fills this bar has to recognise it, like the
// separators, before it looks up a text. MFilePrint carries the same id as in the file menus of
// the chart and the world map, so the toolbar and the menus mean one command with one text.
// MHelpContext is in none of the menus and is offered here only.
constexpr int kMisc[] = {TMagLimitRaise, TMagLimitLower, T, kToolSearchBox, T, MFilePrint, T, MHelpContext};
// The order in the array is independent of the ids. The directions go round the compass, north,
// east, south and west, and end with the zenith, whereas kTexts has east before north because its
// rows follow the numbers. The second group sets where, when and how much of the sky is shown.
// TViewUnlock stands apart because it chooses no view: it stops the chart following an object.
constexpr int kSetView[] = {TViewNorth,    TViewEast, TViewSouth, TViewWest, TViewZenith, T,
                            TViewObserver, TViewTime, TViewField, T,         TViewUnlock};
// One settings command for each kind of thing on the chart, in a single run without separators.
// These are not the plain switches with similar names: by its text TObjectConstellation leads to
// the constellation settings, while GConstellationFigure only shows or hides the figures and is on
// no toolbar.
constexpr int kObjects[] = {TObjectStar,     TObjectPlanet,  TObjectConstellation, TObjectComet,
                            TObjectAsteroid, TObjectDeepSky, TObjectCatalog,       TObjectBkImage,
                            TObjectLighting, TObjectMisc};
// Four switches that each show or hide one grid, then TGridConfigure, which covers all the grids
// and their levels. The separator keeps the two sorts apart, so another switch belongs in front of
// it.
constexpr int kLines[] = {TGridAltAz, TGridRADec, TGridEcliptic, TGridGalactic, T, TGridConfigure};
// kToolTimeStep has no row in kTexts and needs the same special handling as kToolSearchBox. The
// last five commands are laid out around TTimeStop: run backward, step back, stop, step forward,
// run forward, with the short texts <<, <, [], > and >>. Changing their order would break this
// picture of time running from left to right. TTimeSetup comes before them and sets the step and
// the animation.
constexpr int kTime[] = {kToolTimeStep, TTimeRealTime,    T,
                         TTimeSetup,    TTimeAnimateBack, TTimeBack,
                         TTimeStop,     TTimeForward,     TTimeAnimateForward};
// All five add something to the chart. Removing it again is not on this bar:
// MViewDeleteAnnotations and MViewCleanUpMap do that from the chart's "&View" menu.
constexpr int kAnnotation[] = {TAnnotTelRad, TAnnotEyepiece, TAnnotFrame, TAnnotText, TAnnotLine};
// Two alternatives for what the centre of the chart keeps. While the clock runs the sky turns over
// the horizon, so a centre held in altitude and azimuth drifts in right ascension, and one held in
// right ascension and declination moves across the horizon grid. In general both cannot be kept at
// once.
constexpr int kScroll[] = {TScrollAltAz, TScrollRADec};

// Each row ties a control id to two names and one of the arrays above. The arrays have their own
// lengths, from two entries in kScroll to eleven in kSetView, and no length is written here, so a
// command can be added to a bar without touching this table. The arrays last for the whole run, so
// the rows can refer to them. The bar with the id ctl::SearchBar is the one named "Misc".
constexpr ToolBarLayout kToolBars[] = {
    {ctl::ModifyViewBar, "ModifyView", "Modify View", kModifyView},
    {ctl::SearchBar, "Misc", "Misc", kMisc},
    {ctl::SetViewBar, "SetView", "Set View", kSetView},
    {ctl::ObjectsBar, "Objects", "Objects", kObjects},
    {ctl::LinesBar, "Lines", "Lines", kLines},
    {ctl::TimeBar, "Time", "Time", kTime},
    {ctl::AnnotationBar, "Annotation", "Annotation", kAnnotation},
    {ctl::ScrollToolBar, "Scroll", "Scroll", kScroll},
};

// Compares only neighbours, which is enough: when each id is less than the next, it is less than
// all the later ones too. Equal ids fail as well, so a command cannot have two texts. It can run
// during compilation because kTexts is itself a constant expression.
constexpr bool TextsSorted() {
    // Starts at 1 because each step looks back at i - 1. The recent files show what is asked:
    // MFileMru1, MFileMru1 + 1 and MFileMru1 + 2 rise by one, so MFileMru4 in the row after them
    // has to be at least MFileMru1 + 3.
    for (size_t i = 1; i < std::size(kTexts); ++i)
        if (kTexts[i - 1].id >= kTexts[i].id) return false;
    return true;
}
// Stops the build when a row is in the wrong place or given twice, or when a changed number in the
// command ids upsets the order. Without it a search by halving could pass by a row that exists,
// and FindCommandText would answer nullptr for a known command with no other sign. A new row goes
// where its number belongs, not its name, which is why names with G, M and T are mixed in the
// table.
static_assert(TextsSorted(), "command texts must be sorted by id");

}  // namespace

// Returns a view of a constant array, so nothing is copied and the caller frees nothing. The rows
// can be walked once, keeping the open popup of each depth. In the chart's menu "&File" opens at
// depth 0 and MFileNew at depth 1 goes into it; "P&references" at depth 1 opens inside it, and
// "&Colours" at depth 2 inside that. MFilePrefColourScreen at depth 3 goes into the colours, and
// "&Fonts" at depth 2 closes them and is back in the preferences.
std::span<const MenuEntry> MenuLayout(MenuKind kind) {
    switch (kind) {
        // Four top-level menus: file, view, telescope and help. Saving, closing and printing are
        // left out because they need a chart or a map; the print setup, which does not, stays.
        case MenuKind::Frame:
            return kFrameMenu;
        // Eight top-level menus, the fullest of the three bars. Searching and planning are found
        // only here, and so are the tools other than the picture viewer.
        case MenuKind::Chart:
            return kChartMenu;
        // Six top-level menus, with one for the map where the chart has searching and planning.
        // The preferences come without the editors of the observing log.
        case MenuKind::World:
            return kWorldMenu;
    }
    // Reached only by a kind that has no case above. The empty view makes a loop over the rows do
    // nothing. As the switch has no default, a compiler with its switch warnings on can point out
    // a new MenuKind that was given no case.
    return {};
}

// For callers that need every command instead of one. The rows come in rising order of id, not in
// menu order, and include commands found in no menu or toolbar, such as GSearchGeneral and
// GLevel01 to GLevel10. The menu texts still hold their ampersands, which have to be taken out
// where a text is shown plain.
std::span<const CommandText> CommandTexts() {
    return kTexts;
}

// Needs about eight comparisons for the some two hundred rows. The result points into the table
// itself, so it may be kept for the whole run and must not be deleted. An id without a row gives
// nullptr, which callers have to expect.
const CommandText* FindCommandText(int id) {
    // Finds the first row whose id is not below the one sought, whether it matches or not. For
    // MFileMru1 + 1 the row of MFileMru1 is still below and the next one is not, so the search
    // ends at "Recent File 2". An id that falls in a gap ends at the next higher row, and one
    // above the last row ends behind the table.
    auto it = std::lower_bound(std::begin(kTexts), std::end(kTexts), id,
                               [](const CommandText& t, int v) { return t.id < v; });
    // The test for the end has to come first, because there is no row to read there. The second
    // test turns away a mere neighbour: an id one below GConstellationFigure leads to the first
    // row, whose id differs, so the answer is nullptr.
    return it != std::end(kTexts) && it->id == id ? &*it : nullptr;
}

// The bars come in the order of the rows in kToolBars. Whoever fills them has to sort out the
// separators, the search box and the time step first; the remaining entries are command ids that
// FindCommandText knows.
std::span<const ToolBarLayout> ToolBarLayouts() {
    return kToolBars;
}
