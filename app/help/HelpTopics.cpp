/*
 * Turns commands, help ids and whole help requests into page names, and writes the user's
 * shortcuts into the keyboard page. Lookups narrow step by step: a request that carries a help id
 * goes to the id lookup, which tries the table of topics and windows first and then hands ids in
 * the command range to the command lookup. The shortcut table asks that same command lookup for
 * its links, so a change in the command table changes both context help and the keyboard page. The
 * tables are constant and no state is kept between calls; an empty string is the answer for "no
 * page".
 */
#include "HelpTopics.h"

#include "CommandIds.h"
#include "HtmlText.h"
#include "ProgramMenus.h"

#include <algorithm>
#include <initializer_list>

namespace {

using namespace cmd;

// One page and the commands it serves. Several entries may name the same file with different
// anchors, since the anchor is part of the page name and is passed on untouched.
struct CommandPages {
    const char* page;
    // The list only refers to an array that lives as long as the static table; copying an entry
    // copies that reference, not the ids.
    std::initializer_list<int> commands;
};

// Every command of the program with the page (and the place on it) that tells about it.
const CommandPages kCommandPages[] = {
    {"getting-started.htm#files",
     {MFileNew, MFileOpen, MFileClose, MFileSave, MFileSaveAs, MFileSaveDefaults, MFileMru1, MFileMru1 + 1,
      MFileMru1 + 2, MFileMru4, MFileExit, MWindowTitle, MWindowCascade, MWindowTile, MWindowArrangeIcons}},
    {"getting-started.htm#window", {MViewToolbars, MHelpTip, MHelpAbout}},
    {"chart.htm#look",
     {TViewNorth, TViewEast, TViewSouth, TViewWest, TViewZenith, TViewField, GScrollUp, GScrollDown,
      GScrollLeft, GScrollRight, MViewLastView}},
    {"chart.htm#zoom", {TZoomIn, TZoomOut, TZoomLock}},
    {"chart.htm#turn",
     {TFlipHorizontal, TFlipVertical, TRotateClockwise, TRotateAnticlockwise, GRotateClockwise10,
      GRotateAnticlickwise10}},
    {"chart.htm#menu", {TViewUnlock}},
    {"chart.htm#key", {MViewMapKey, MHelpMapStatus}},
    {"levels.htm#moving",
     {GLevel01, GLevel02, GLevel03, GLevel04, GLevel05, GLevel06, GLevel07, GLevel08, GLevel09, GLevel10,
      TMagLimitRaise, TMagLimitLower, GDeepSkyMagLimitRaise, GDeepSkyMagLimitLower, GDeepSkyMagLimitToggle}},
    {"levels.htm#sheet", {MFilePrefLevels}},
    {"levels.htm#ranges", {TObjectCatalog}},
    {"time-and-place.htm#location", {TViewObserver}},
    {"time-and-place.htm#time", {TViewTime}},
    {"time-and-place.htm#clock",
     {TTimeBack, TTimeForward, TTimeRealTime, TTimeAnimateBack, TTimeAnimateForward, TTimeStop, TTimeSetup}},
    {"time-and-place.htm#scroll", {TScrollAltAz, TScrollRADec}},
    {"display.htm#objects",
     {TObjectStar, TObjectPlanet, TObjectConstellation, TObjectComet, TObjectAsteroid, TObjectDeepSky,
      TObjectLighting, TObjectMisc, GConstellationFigure, GConstellationBoundary, GToggleBitmaps}},
    {"display.htm#lines",
     {TGridAltAz, TGridRADec, TGridEcliptic, TGridGalactic, TGridConfigure, GSolidHorizon}},
    {"finding.htm#searchbox", {GSearchGeneral}},
    {"finding.htm#menu",
     {MSearchPlanet, MSearchConstellation, MSearchStar, MSearchDeepSkyCatNumber, MSearchDeepSkyPopName,
      MSearchComet, MSearchAsteroid}},
    {"finding.htm#marker", {MViewToggleSearchTarget}},
    {"finding.htm#stepping", {GSnapToForward, GSnapToBack}},
    {"finding.htm#lists", {MSearchListStars, MSearchListDouble, MSearchListVariable, MSearchListDeepSky}},
    {"finding.htm#advanced", {MPlanningSearch}},
    {"annotations.htm#placing", {TAnnotTelRad, TAnnotEyepiece, TAnnotFrame, TAnnotText, TAnnotLine}},
    {"annotations.htm#remove", {MViewDeleteAnnotations, MViewCleanUpMap}},
    {"overlays.htm#overlays", {MFilePrefExternOverlay}},
    {"pictures.htm#objects", {MFilePrefPictures}},
    {"pictures.htm#viewer", {MToolsImageViewer}},
    {"pictures.htm#background", {TObjectBkImage, MFilePrefBkImages}},
    {"daily-events.htm", {MToolsPhenDailyEvents}},
    {"day-and-night.htm", {MToolsPhenDayandNight}},
    {"moon-phases.htm", {MToolsPhenMoonPhase}},
    {"planet-visibility.htm", {MToolsPhenVisReport}},
    {"events.htm", {MToolsPhenEvents, MToolsPhenEventList}},
    {"jupiter-moons.htm", {MToolsPhenJupEvents, MToolsPhenJupEventList}},
    {"calculators.htm#precess", {MToolsMiscPrecess}},
    {"calculators.htm#julian", {MToolsMiscJulianDay}},
    {"tables.htm", {MToolsTables}},
    {"quick-catalog.htm", {MToolsQuickCatalog}},
    {"data-catalogs.htm#list", {MFilePrefExternCatalog}},
    {"satellites.htm",
     {MToolsSatLoadTLE, MToolsSatGroundTrack, MToolsSatPassPredict, MToolsSatDisplayTracks,
      MFilePrefSatellite}},
    {"eclipses.htm#lists", {MToolsEclipseSun, MToolsEclipseMoon}},
    {"eclipses.htm#search", {MToolsEclipseSearch, MToolsEclipseSearchResults}},
    {"world-map.htm#menu",
     {MMapEclipseLines, MMapCentralLine, MMapEclipseSettings, MMapPlaceNames, MMapLatLongGrid,
      MMapMapSettings}},
    {"downloads.htm", {MToolsDownloadData}},
    {"downloads.htm#addresses", {MPrefDownloadedData}},
    {"add-ins.htm",
     {MToolsAddInsAddIn01, MToolsAddInsAddIn02, MToolsAddInsAddIn03, MToolsAddInsAddIn04, MToolsAddInsAddIn05,
      MToolsAddInsAddIn06, MToolsAddInsAddIn07, MToolsAddInsAddIn08, MToolsAddInsAddIn09, MToolsAddInsAddIn10,
      MToolsAddInsConfigure}},
    {"target-lists.htm#window", {MPlanningTargetList}},
    {"target-lists.htm#visibility", {MPlanningTargetVisibility}},
    {"target-lists.htm#tour", {MPlanningTargetListTour}},
    {"darkness.htm", {MPlanningDarkness}},
    {"observing-log.htm#log", {MPlanningLog}},
    {"observing-log.htm#query", {MPlanningQuery}},
    {"observing-log.htm#equipment",
     {MFilePrefDataConfigure, MFilePrefDataSite, MFilePrefDataManufact, MFilePrefDataInstType,
      MFilePrefDataMountType, MFilePrefDataInstruments, MFilePrefDataEyeType, MFilePrefDataEyepieces,
      MFilePrefDataBarlow}},
    {"telescope.htm",
     {MTelescopeConfigure, MTelescopeOpen, MTelescopeClose, MTelescopeUpdatePos, MTelescopeUpdateTime,
      MTelescopeSync, MTelescopeAutoTrack}},
    {"preferences.htm#schemes", {MViewColourNormal, MViewColourRed, MViewColourMono}},
    {"preferences.htm#general", {MFilePrefGeneral}},
    {"preferences.htm#others", {MFilePrefStatusBar, MFilePrefKeyboard}},
    {"preferences.htm#colours",
     {MFilePrefColourScreen, MFilePrefColourPrinter, MFilePrefFontScreen, MFilePrefFontPrinter}},
    {"printing.htm#print", {MFilePrint, MFilePrintPreview, MFilePrintSetup}},
    {"printing.htm#picture", {MFileSaveAsPicture, MViewCopy, MFileSendTo}},
    {kHelpKeyboardPage, {MHelpKeyboard}},
    {kHelpIndexPage, {MHelpIndex, MHelp, MHelpDefault}},
    {kHelpUsingPage, {MHelpUsing, MHelpContext}},
};

// Pairs a complete help id, base included, with its page, unlike the table above, which holds bare
// command numbers.
struct IdPage {
    int id;
    const char* page;
};

// Searched before the command range is considered, and also the source of TopicAndWindowHelpIds,
// which returns the ids in this order. The window ids are sums: a sky chart is 0x20000 + 4 =
// 0x20004. A new topic or window needs a row here, because ids from 0x20000 up are found nowhere
// else.
const IdPage kTopicAndWindowPages[] = {
    {kHelpContents, kHelpIndexPage},
    {kHelpGettingStarted, "getting-started.htm"},
    {kHelpKeyboard, kHelpKeyboardPage},
    {kHelpIdResource + kHelpResourceFrame, "getting-started.htm#window"},
    {kHelpIdResource + kHelpResourceChart, "chart.htm"},
    {kHelpIdResource + kHelpResourceWorld, "world-map.htm"},
};

// A menu text as the menu shows it: without its mnemonic marks.
std::string PlainMenuText(const char* text) {
    std::string plain;
    // Looking at p[1] stays within the text, because the last character is followed by the
    // terminating zero. A single mark at the very end is therefore dropped like any other.
    for (const char* p = text; *p; ++p) {
        // A single "&" marks the mnemonic and goes; a doubled one stands for a real ampersand and
        // leaves one. "A && &B" becomes "A & B": the pair yields one "&", and the mark before B
        // disappears.
        if (*p == '&' && p[1] != '&') continue;
        if (*p == '&') ++p;
        plain += *p;
    }
    return plain;
}

// Takes the shortcuts by value because it sorts them; the caller's list keeps its order. With no
// shortcuts it returns a sentence instead of a table with only a heading.
std::string ShortcutTableHtml(std::vector<ShortcutEntry> shortcuts) {
    if (shortcuts.empty()) return "<p>No keyboard shortcuts are set.</p>\n";
    // The stable sort keeps entries with equal sort keys in the order they were given, so the page
    // does not reshuffle them from one showing to the next.
    std::stable_sort(shortcuts.begin(), shortcuts.end(), [](const ShortcutEntry& a, const ShortcutEntry& b) {
        return ShortcutSortKey(a) < ShortcutSortKey(b);
    });
    std::string html =
        "<table class=\"TabularReport\">\n<thead class=\"TabularReport\">\n"
        "<tr class=\"TabularReportHead\"><td class=\"TabularReportHead\">Key </td>"
        "<td class=\"TabularReportHead\">Command </td>"
        "<td class=\"TabularReportHead\">What it does </td></tr>\n"
        "</thead>\n<tbody class=\"TabularReport\">\n";
    for (const ShortcutEntry& entry : shortcuts) {
        // The result may be null for a command without a text. Such a row still appears, named by
        // ShortcutCommandName and with an empty description, so the user sees the key is taken.
        const CommandText* text = FindCommandText(entry.command);
        const std::string name = text ? PlainMenuText(text->text) : ShortcutCommandName(entry.command);
        const std::string page = HelpPageForCommand(entry.command);
        // The name is escaped before the link is put around it; escaping afterwards would show the
        // link's own markup as text. The page name is escaped separately because it stands inside
        // a quoted attribute. A command without a page keeps its plain name.
        std::string command = HtmlEscape(name);
        if (!page.empty()) command = "<a href=\"" + HtmlEscape(page) + "\">" + command + "</a>";
        html += "<tr class=\"TabularReportBody\"><td class=\"TabularReportBody\" nowrap>" +
                HtmlEscape(ShortcutText(entry)) + " </td><td class=\"TabularReportBody\" nowrap>" + command +
                " </td><td class=\"TabularReportBody\">" + HtmlEscape(text ? text->prompt : "") +
                " </td></tr>\n";
    }
    return html + "</tbody>\n</table>\n";
}

}  // namespace

// Searches the entries from the top and returns the first that lists the command, so a command
// entered under two pages would get the upper one.
std::string HelpPageForCommand(int command) {
    for (const CommandPages& entry : kCommandPages)
        if (std::find(entry.commands.begin(), entry.commands.end(), command) != entry.commands.end())
            return entry.page;
    return {};
}

std::string HelpPageForId(int helpId) {
    for (const IdPage& entry : kTopicAndWindowPages)
        if (entry.id == helpId) return entry.page;
    // Both bounds are exclusive: 0x10000 itself would mean command 0, and 0x20000 begins the
    // window ids. For example 0x1E146 lies between them and gives 0xE146, command 57670. Command
    // numbers must stay below 0x10000 to be reachable this way.
    if (helpId > kHelpIdCommand && helpId < kHelpIdResource)
        return HelpPageForCommand(helpId - kHelpIdCommand);
    return {};
}

// The data argument counts only for the two context requests; the others ignore it. An empty
// result means there is no page to open, which differs from an id without a page.
std::string HelpPageForRequest(int data, int command) {
    switch (command) {
        case HELP_FINDER:
        case HELP_INDEX:
            return kHelpIndexPage;
        case HELP_HELPONHELP:
            return kHelpUsingPage;
        case HELP_CONTEXT:
        case HELP_CONTEXTPOPUP: {
            // An id nobody knows still opens something: 0x20003 is not in the table and lies above
            // the command range, so the lookup comes back empty and the contents page is returned.
            const std::string page = HelpPageForId(data);
            return page.empty() ? std::string(kHelpIndexPage) : page;
        }
        default:
            return {};
    }
}

std::vector<int> TopicAndWindowHelpIds() {
    std::vector<int> ids;
    for (const IdPage& entry : kTopicAndWindowPages)
        ids.push_back(entry.id);
    return ids;
}

// Expects the stored template, not an earlier result: the marks are cut out together with what
// lies between them, so a second pass over the output would find none and insert a second table.
std::string KeyboardHelpPage(const std::string& storedPage, const std::vector<ShortcutEntry>& shortcuts) {
    const std::string table = ShortcutTableHtml(shortcuts);
    const size_t begin = storedPage.find(kShortcutTableBegin);
    // The closing mark is looked for only from the opening one onwards, so one standing earlier in
    // the page is not paired with it. Without an opening mark the search is skipped.
    const size_t end =
        begin == std::string::npos ? std::string::npos : storedPage.find(kShortcutTableEnd, begin);
    // Keeps the text before the opening mark and after the closing one:
    // "a<!--shortcuts-->old<!--/shortcuts-->b" becomes "a", the table, "b". An opening mark
    // without a closing one falls through to the code below and stays in the page.
    if (end != std::string::npos)
        return storedPage.substr(0, begin) + table +
               storedPage.substr(end + std::string(kShortcutTableEnd).size());
    // The last "</body>" is taken, in exactly this spelling. When there is none, the table goes at
    // the very end, so the shortcuts are shown in either case.
    const size_t body = storedPage.rfind("</body>");
    if (body == std::string::npos) return storedPage + table;
    return storedPage.substr(0, body) + table + storedPage.substr(body);
}
