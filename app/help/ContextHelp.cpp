/*
 * Finds the help page for what the user points at or works in, and hands it to a callback that
 * shows it. CContextHelp filters the application's events: F1 asks about the highlighted menu item
 * or the focused widget, and Shift+F1 starts a mode in which a click, or Enter on a menu item,
 * asks instead of acting. Commands are matched through the command table, other widgets through a
 * table of window classes, with the index page as the last resort. The mode, its cursor and a
 * release still to be swallowed carry over from one event to the next.
 */
#include "ContextHelp.h"

#include "CommandTable.h"
#include "HelpTopics.h"

// The windows of the program, by subsystem.
#include "AboutDlg.h"
#include "AddInItemDlg.h"
#include "AddInListDlg.h"
#include "ColourListDlg.h"
#include "ConfigureDownloadedDataDlg.h"
#include "DailyEventsOptionsDlg.h"
#include "DataCDDlg.h"
#include "DownloadDataDlg.h"
#include "DownloadStatusDlg.h"
#include "FontListDlg.h"
#include "GeneralOptionsDlg.h"
#include "GridListDlg.h"
#include "HelpWindow.h"
#include "KeyCaptureDlg.h"
#include "LevelsSheet.h"
#include "LightingDlg.h"
#include "MainFrame.h"
#include "MapInfoDlg.h"
#include "MapKeyWnd.h"
#include "MapView.h"
#include "MiscItemLevelsDlg.h"
#include "PrintOptionsDlg.h"
#include "SavePictureDlg.h"
#include "SearchToolBar.h"
#include "ShortcutAssignDlg.h"
#include "ShortcutListDlg.h"
#include "StatusBarOptionsDlg.h"
#include "TimeIncrementDlg.h"
#include "TimeToolBar.h"
#include "TipDlg.h"
#include "ToolbarsDlg.h"
#include "ViewMapDlg.h"
#include "WindowTitleDlg.h"

#include "LevelRangeDlg.h"
#include "LocationDlg.h"
#include "TelescopeSettingsDlg.h"
#include "TimeDlg.h"

#include "ConstellationSheet.h"
#include "DataCatalogEntryDlg.h"
#include "DataCatalogInfoDlg.h"
#include "DataCatalogLevelDlg.h"
#include "DataCatalogListDlg.h"
#include "DeepSkyConfigDialogs.h"
#include "DeepSkySheet.h"
#include "ObjectListDlg.h"
#include "QuickCatalogDlg.h"
#include "QuickCatalogEntryDlg.h"
#include "StarSheet.h"

#include "AsteroidOrbitDlg.h"
#include "AsteroidSheet.h"
#include "CometCatalogDlg.h"
#include "CometOrbitDlg.h"
#include "MoonPhaseDlg.h"
#include "PlanetSheet.h"

#include "AnnotationDialogs.h"
#include "BkImageDisplayDlg.h"
#include "BkImagePages.h"
#include "EyepieceFovDlg.h"
#include "FinderDlgs.h"
#include "FrameDlgs.h"
#include "GridDialogs.h"
#include "HorizonEditorDlg.h"
#include "ImageDisplayWnd.h"
#include "OpticsDetailsDlg.h"
#include "OverlayListDlg.h"
#include "PictureOptionsPages.h"
#include "TrackDlg.h"

#include "DailyEventsDlg.h"
#include "DateConversionDlg.h"
#include "DayNightChartDlg.h"
#include "EphemerisDisplayDlg.h"
#include "EphemerisOptionsDlg.h"
#include "EventSearchDlg.h"
#include "FindObjectDlgs.h"
#include "FindSmallBodyDlg.h"
#include "FindStarDlg.h"
#include "InfoWindows.h"
#include "JupSatEventsDlg.h"
#include "PlanetDiagramDlg.h"
#include "PlanetVisReportDlg.h"
#include "PrecessDlg.h"
#include "SearchSheet.h"
#include "TableDisplayDlg.h"
#include "TableIndexDlg.h"

#include "DarkTimeDlg.h"
#include "DatabaseSheet.h"
#include "LogEquipmentDlgs.h"
#include "LogListDlg.h"
#include "ObjectNotesDlg.h"
#include "ObsSearchDlg.h"
#include "ObsSearchResultsDlg.h"
#include "ObservationDetailsDlg.h"
#include "ObservationDlg.h"
#include "ReportOptionsDlg.h"
#include "ReportWindows.h"
#include "TargetCatalogOptionsDlg.h"
#include "TargetListCommands.h"
#include "TargetListDlg.h"
#include "TargetTourDlg.h"
#include "TargetVisibilitySheet.h"
#include "VisibilityOptions.h"

#include "CentralLineTableDlg.h"
#include "EclipseLineNameDlg.h"
#include "EclipseLinesDlg.h"
#include "EclipseListDlg.h"
#include "EclipseNumberDlg.h"
#include "EclipseSearchOptionsDlg.h"
#include "EclipseSearchProgressDlg.h"
#include "EclipseSearchResultsDlg.h"
#include "EclipseSettingsDlg.h"
#include "InfoLocalCircumstancesDlg.h"
#include "InfoLunarCircumstancesDlg.h"
#include "WorldMapDialogs.h"
#include "WorldView.h"

#include "SatelliteElementsDlg.h"
#include "SatelliteGndTrkSheet.h"
#include "SatelliteListDlg.h"
#include "SatelliteOptionsDlg.h"
#include "SatellitePassDisplayDlg.h"
#include "SatellitePassSheet.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolButton>

namespace {

// The class needs a Q_OBJECT of its own: without it staticMetaObject is the one inherited from the
// base, and the row would stand for the base class.
#define CORVEX_HELP_WINDOW(cls, page) \
    { &cls::staticMetaObject, #cls, page }

// A derived class stands before its base, so that the more particular page wins.
const HelpWindowEntry kWindowPages[] = {
    // The main window and the chart.
    CORVEX_HELP_WINDOW(CMapView, "chart.htm"),
    CORVEX_HELP_WINDOW(CWorldView, "world-map.htm"),
    CORVEX_HELP_WINDOW(CSearchToolBar, "finding.htm#searchbox"),
    CORVEX_HELP_WINDOW(CTimeToolBar, "time-and-place.htm#clock"),
    CORVEX_HELP_WINDOW(QStatusBar, "getting-started.htm#status"),
    CORVEX_HELP_WINDOW(CMainFrame, "getting-started.htm#window"),
    CORVEX_HELP_WINDOW(CMapKeyWnd, "chart.htm#key"),
    CORVEX_HELP_WINDOW(CMapInfoDlg, "chart.htm#key"),
    CORVEX_HELP_WINDOW(CViewMapDlg, "chart.htm#look"),
    CORVEX_HELP_WINDOW(CHelpWindow, kHelpUsingPage),
    // Start-up and the application's dialogs.
    CORVEX_HELP_WINDOW(CCDPathDlg, "getting-started.htm#first"),
    CORVEX_HELP_WINDOW(CCDNotFoundDlg, "getting-started.htm#first"),
    CORVEX_HELP_WINDOW(CTipDlg, "getting-started.htm#first"),
    CORVEX_HELP_WINDOW(CAboutDlg, kHelpIndexPage),
    CORVEX_HELP_WINDOW(CToolbarsDlg, "getting-started.htm#window"),
    CORVEX_HELP_WINDOW(CWindowTitleDlg, "getting-started.htm#files"),
    CORVEX_HELP_WINDOW(CGeneralOptionsDlg, "preferences.htm#general"),
    CORVEX_HELP_WINDOW(CStatusBarOptionsDlg, "preferences.htm#others"),
    CORVEX_HELP_WINDOW(CShortcutListDlg, "preferences.htm#others"),
    CORVEX_HELP_WINDOW(CShortcutAssignDlg, "preferences.htm#others"),
    CORVEX_HELP_WINDOW(CKeyCaptureDlg, "preferences.htm#others"),
    CORVEX_HELP_WINDOW(CColourListDlg, "preferences.htm#colours"),
    CORVEX_HELP_WINDOW(CLineColourDlg, "preferences.htm#colours"),
    CORVEX_HELP_WINDOW(CFontListDlg, "preferences.htm#colours"),
    CORVEX_HELP_WINDOW(CLevelsSheet, "levels.htm#sheet"),
    CORVEX_HELP_WINDOW(CLevelRangeDlg, "levels.htm#ranges"),
    CORVEX_HELP_WINDOW(CDataCatalogLevelDlg, "levels.htm#ranges"),
    CORVEX_HELP_WINDOW(CTimeDlg, "time-and-place.htm#time"),
    CORVEX_HELP_WINDOW(CLocationDlg, "time-and-place.htm#location"),
    CORVEX_HELP_WINDOW(CTimeIncrementDlg, "time-and-place.htm#clock"),
    CORVEX_HELP_WINDOW(CPrintOptionsSheet, "printing.htm#print"),
    CORVEX_HELP_WINDOW(CSavePictureDlg, "printing.htm#picture"),
    CORVEX_HELP_WINDOW(CDownloadDataDlg, "downloads.htm"),
    CORVEX_HELP_WINDOW(CDownloadStatusDlg, "downloads.htm"),
    CORVEX_HELP_WINDOW(CConfigureDownloadedDataDlg, "downloads.htm#addresses"),
    CORVEX_HELP_WINDOW(CAddInListDlg, "add-ins.htm"),
    CORVEX_HELP_WINDOW(CAddInItemDlg, "add-ins.htm"),
    CORVEX_HELP_WINDOW(CTelescopeSettingsDlg, "telescope.htm"),
    // What the chart shows.
    CORVEX_HELP_WINDOW(CStarSheet, "display.htm#objects"),
    CORVEX_HELP_WINDOW(CPlanetSheet, "display.htm#objects"),
    CORVEX_HELP_WINDOW(CConstellationSheet, "display.htm#objects"),
    CORVEX_HELP_WINDOW(CCometCatalogDlg, "display.htm#objects"),
    CORVEX_HELP_WINDOW(CCometOrbitDlg, "display.htm#objects"),
    CORVEX_HELP_WINDOW(CAsteroidSheet, "display.htm#objects"),
    CORVEX_HELP_WINDOW(CAsteroidOrbitDlg, "display.htm#objects"),
    CORVEX_HELP_WINDOW(CDeepSkySheet, "display.htm#objects"),
    CORVEX_HELP_WINDOW(CDeepSkyMagAdjustDlg, "display.htm#objects"),
    CORVEX_HELP_WINDOW(CDeepSkyMagLimitDlg, "display.htm#objects"),
    CORVEX_HELP_WINDOW(CDeepSkyNameCatalogDlg, "display.htm#objects"),
    CORVEX_HELP_WINDOW(CLightingDlg, "display.htm#objects"),
    CORVEX_HELP_WINDOW(CMiscItemLevelsDlg, "display.htm#objects"),
    CORVEX_HELP_WINDOW(CGridListDlg, "display.htm#lines"),
    CORVEX_HELP_WINDOW(CGridOptionsDlg, "display.htm#lines"),
    CORVEX_HELP_WINDOW(CHorizonEditorDlg, "overlays.htm#horizon"),
    CORVEX_HELP_WINDOW(COverlayListDlg, "overlays.htm#overlays"),
    CORVEX_HELP_WINDOW(COverlayPropertiesDlg, "overlays.htm#overlays"),
    CORVEX_HELP_WINDOW(CConfigureBkImageDlg, "pictures.htm#background"),
    CORVEX_HELP_WINDOW(CBkImagePageGeneral, "pictures.htm#background"),
    CORVEX_HELP_WINDOW(CBkImagePageRealSky, "pictures.htm#background"),
    CORVEX_HELP_WINDOW(CConfigurePicturesViewPage, "pictures.htm#objects"),
    CORVEX_HELP_WINDOW(CConfigurePicturesSearchPage, "pictures.htm#objects"),
    CORVEX_HELP_WINDOW(CImageDisplayWnd, "pictures.htm#viewer"),
    // Annotations and tracks.
    CORVEX_HELP_WINDOW(CEyepieceFovDlg, "annotations.htm#placing"),
    CORVEX_HELP_WINDOW(COpticsDetailsDlg, "annotations.htm#placing"),
    CORVEX_HELP_WINDOW(CFinderListDlg, "annotations.htm#placing"),
    CORVEX_HELP_WINDOW(CFinderDetailsDlg, "annotations.htm#placing"),
    CORVEX_HELP_WINDOW(CFrameListDlg, "annotations.htm#placing"),
    CORVEX_HELP_WINDOW(CFrameDetailsDlg, "annotations.htm#placing"),
    CORVEX_HELP_WINDOW(CTextAnnotationDlg, "annotations.htm#placing"),
    CORVEX_HELP_WINDOW(CLineAnnotationDlg, "annotations.htm#placing"),
    CORVEX_HELP_WINDOW(CDeleteAnnotationsDlg, "annotations.htm#remove"),
    CORVEX_HELP_WINDOW(CTrackDlg, "annotations.htm#tracks"),
    // Finding objects and their information.
    CORVEX_HELP_WINDOW(CFindPlanetDlg, "finding.htm#menu"),
    CORVEX_HELP_WINDOW(CFindConstellationDlg, "finding.htm#menu"),
    CORVEX_HELP_WINDOW(CFindCommonNameDlg, "finding.htm#menu"),
    CORVEX_HELP_WINDOW(CFindDeepSkyDlg, "finding.htm#menu"),
    CORVEX_HELP_WINDOW(CFindStarDlg, "finding.htm#menu"),
    CORVEX_HELP_WINDOW(CFindSmallBodyDlg, "finding.htm#menu"),
    CORVEX_HELP_WINDOW(CObjectListDlg, "finding.htm#lists"),
    CORVEX_HELP_WINDOW(CSearchSheet, "finding.htm#advanced"),
    CORVEX_HELP_WINDOW(CSearchResultsDlg, "finding.htm#advanced"),
    CORVEX_HELP_WINDOW(CPlanetDiagramDlg, "info-windows.htm#buttons"),
    CORVEX_HELP_WINDOW(CInfoWindow, "info-windows.htm"),
    // The tools.
    CORVEX_HELP_WINDOW(CDailyEventsDlg, "daily-events.htm"),
    CORVEX_HELP_WINDOW(CDailyEventsOptionsDlg, "daily-events.htm"),
    CORVEX_HELP_WINDOW(CEphemerisOptionsDlg, "ephemeris.htm"),
    CORVEX_HELP_WINDOW(CEphemerisListNameDlg, "ephemeris.htm"),
    CORVEX_HELP_WINDOW(CEphemerisDisplayDlg, "ephemeris.htm"),
    CORVEX_HELP_WINDOW(CMoonPhaseDlg, "moon-phases.htm"),
    CORVEX_HELP_WINDOW(CPlanetVisReportDlg, "planet-visibility.htm"),
    CORVEX_HELP_WINDOW(CDayNightChartDlg, "day-and-night.htm"),
    CORVEX_HELP_WINDOW(CJupSatEventsDlg, "jupiter-moons.htm"),
    CORVEX_HELP_WINDOW(CJupSatEventProgressDlg, "jupiter-moons.htm"),
    CORVEX_HELP_WINDOW(CJupSatEventResultsDlg, "jupiter-moons.htm"),
    CORVEX_HELP_WINDOW(CEventSearchDlg, "events.htm"),
    CORVEX_HELP_WINDOW(CEventProgressDlg, "events.htm"),
    CORVEX_HELP_WINDOW(CEventResultsDlg, "events.htm"),
    CORVEX_HELP_WINDOW(CPrecessDlg, "calculators.htm#precess"),
    CORVEX_HELP_WINDOW(CDateConversionDlg, "calculators.htm#julian"),
    CORVEX_HELP_WINDOW(CTableIndexDlg, "tables.htm"),
    CORVEX_HELP_WINDOW(CTableDisplayDlg, "tables.htm"),
    CORVEX_HELP_WINDOW(CColumnHelpDlg, "tables.htm"),
    CORVEX_HELP_WINDOW(CQuickCatalogDlg, "quick-catalog.htm"),
    CORVEX_HELP_WINDOW(CQuickCatalogEntryDlg, "quick-catalog.htm"),
    CORVEX_HELP_WINDOW(CDataCatalogListDlg, "data-catalogs.htm#list"),
    CORVEX_HELP_WINDOW(CDataCatalogEntryDlg, "data-catalogs.htm#list"),
    CORVEX_HELP_WINDOW(CDataCatalogInfoDlg, "data-catalogs.htm#list"),
    // Eclipses and the world map.
    CORVEX_HELP_WINDOW(CEclipseListDlg, "eclipses.htm#lists"),
    CORVEX_HELP_WINDOW(CInfoLocalCircumstancesDlg, "eclipses.htm#lists"),
    CORVEX_HELP_WINDOW(CInfoLunarCircumstancesDlg, "eclipses.htm#lists"),
    CORVEX_HELP_WINDOW(CEclipseSearchOptionsDlg, "eclipses.htm#search"),
    CORVEX_HELP_WINDOW(CEclipseSearchProgressDlg, "eclipses.htm#search"),
    CORVEX_HELP_WINDOW(CEclipseSearchResultsDlg, "eclipses.htm#search"),
    CORVEX_HELP_WINDOW(CEclipseLinesDlg, "world-map.htm#menu"),
    CORVEX_HELP_WINDOW(CEclipseLineNameDlg, "world-map.htm#menu"),
    CORVEX_HELP_WINDOW(CEclipseMagnitudeDlg, "world-map.htm#menu"),
    CORVEX_HELP_WINDOW(CEclipseIntervalDlg, "world-map.htm#menu"),
    CORVEX_HELP_WINDOW(CEclipseSettingsDlg, "world-map.htm#menu"),
    CORVEX_HELP_WINDOW(CCentralLineTableDlg, "world-map.htm#menu"),
    CORVEX_HELP_WINDOW(CWorldMapSettingsDlg, "world-map.htm#menu"),
    CORVEX_HELP_WINDOW(CLatLongGridDlg, "world-map.htm#menu"),
    CORVEX_HELP_WINDOW(CWorldLocationDlg, "world-map.htm#menu"),
    CORVEX_HELP_WINDOW(CWorldViewMapDlg, "world-map.htm#moving"),
    // Satellites.
    CORVEX_HELP_WINDOW(CSatelliteListDlg, "satellites.htm"),
    CORVEX_HELP_WINDOW(CSatelliteElementsDlg, "satellites.htm"),
    CORVEX_HELP_WINDOW(CSatelliteOptionsDlg, "satellites.htm"),
    CORVEX_HELP_WINDOW(CSatellitePassSheet, "satellites.htm"),
    CORVEX_HELP_WINDOW(CSatellitePassDisplayDlg, "satellites.htm"),
    CORVEX_HELP_WINDOW(CSatelliteGndTrkSheet, "satellites.htm"),
    // Planning and the observing log.
    CORVEX_HELP_WINDOW(CTargetListDlg, "target-lists.htm#window"),
    CORVEX_HELP_WINDOW(CTargetEntryDlg, "target-lists.htm#window"),
    CORVEX_HELP_WINDOW(CMergeTargetListDlg, "target-lists.htm#window"),
    CORVEX_HELP_WINDOW(CUpdateFromLogDlg, "target-lists.htm#window"),
    CORVEX_HELP_WINDOW(CMarkObservedDlg, "target-lists.htm#window"),
    CORVEX_HELP_WINDOW(CTargetReportOptionsDlg, "target-lists.htm#window"),
    CORVEX_HELP_WINDOW(CTargetReportDlg, "target-lists.htm#window"),
    CORVEX_HELP_WINDOW(CTargetCatalogOptionsDlg, "target-lists.htm#window"),
    CORVEX_HELP_WINDOW(CTargetVisibilitySheet, "target-lists.htm#visibility"),
    CORVEX_HELP_WINDOW(CVisibilityOptionsSheet, "target-lists.htm#visibility"),
    CORVEX_HELP_WINDOW(CTargetTourDlg, "target-lists.htm#tour"),
    CORVEX_HELP_WINDOW(CDarkTimeDlg, "darkness.htm"),
    CORVEX_HELP_WINDOW(CDarkTimeOptionsDlg, "darkness.htm"),
    CORVEX_HELP_WINDOW(CObservationDlg, "observing-log.htm#log"),
    CORVEX_HELP_WINDOW(CObsImageDlg, "observing-log.htm#log"),
    CORVEX_HELP_WINDOW(CObsSearchDlg, "observing-log.htm#query"),
    CORVEX_HELP_WINDOW(CObsSearchResultsDlg, "observing-log.htm#query"),
    CORVEX_HELP_WINDOW(CObsTabularReportDlg, "observing-log.htm#query"),
    CORVEX_HELP_WINDOW(CObservationDetailsDlg, "observing-log.htm#query"),
    CORVEX_HELP_WINDOW(CObsReportOptionsDlg, "observing-log.htm#query"),
    CORVEX_HELP_WINDOW(CReportNameDlg, "observing-log.htm#query"),
    CORVEX_HELP_WINDOW(CObjectNotesDlg, "observing-log.htm#notes"),
    CORVEX_HELP_WINDOW(CDatabaseSheet, "observing-log.htm#equipment"),
    CORVEX_HELP_WINDOW(CLogListDlg, "observing-log.htm#equipment"),
    CORVEX_HELP_WINDOW(CLogSiteDlg, "observing-log.htm#equipment"),
    CORVEX_HELP_WINDOW(CLogInstrumentDlg, "observing-log.htm#equipment"),
    CORVEX_HELP_WINDOW(CLogEyepieceDlg, "observing-log.htm#equipment"),
    CORVEX_HELP_WINDOW(CLogBarlowDlg, "observing-log.htm#equipment"),
    CORVEX_HELP_WINDOW(CNameDlg, "observing-log.htm#equipment"),
};

#undef CORVEX_HELP_WINDOW

// The outer loop goes over the classes and the inner one over the table, so a row for the widget's
// own class wins over a row for a base, wherever the two stand. A class without a row gets the
// page of its nearest base that has one: a plain subclass of QStatusBar finds
// "getting-started.htm#status". Null means that no class up to the root has a row.
const char* PageOfClass(const QMetaObject* meta) {
    // The most particular class first: the widget's own, then its bases.
    for (const QMetaObject* m = meta; m; m = m->superClass())
        for (const HelpWindowEntry& entry : kWindowPages)
            if (entry.meta == m) return entry.page;
    return nullptr;
}

// The caller must know that this is a key event, since the cast does not check. The modifiers must
// match exactly, so Shift+F1 does not pass for F1. The keypad flag is left out, or Enter on the
// number pad, which carries it, would not match Qt::NoModifier.
bool IsKey(const QEvent* event, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    const auto* k = static_cast<const QKeyEvent*>(event);
    return k->key() == key && (k->modifiers() & ~Qt::KeypadModifier) == modifiers;
}

// Closing the innermost popup makes the one under it active, so the loop closes a submenu and then
// the menus it was opened from.
void CloseMenus() {
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

}  // namespace

std::span<const HelpWindowEntry> HelpWindowEntries() {
    return kWindowPages;
}

// Looks from the widget outwards, so a part's own page wins over that of the window around it: a
// CSearchToolBar inside CMainFrame gives "finding.htm#searchbox", not
// "getting-started.htm#window". The result is empty for null and when neither search below finds a
// page.
std::string HelpPageForWindow(const QWidget* widget) {
    if (!widget) return {};
    const QWidget* window = widget->window();
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (const char* page = PageOfClass(w->metaObject())) return page;
        // The walk stops at the widget's own window. A dialog's parent is often the window it was
        // opened from, and going on would give that window's page to a dialog that has none.
        if (w == window) break;
    }
    // A window built of parts (a property sheet of pages): the first part that has a page.
    for (const QWidget* part : window->findChildren<QWidget*>())
        if (const char* page = PageOfClass(part->metaObject())) return page;
    return {};
}

CContextHelp::CContextHelp(CCommandTable& commands, std::function<void(const std::string&)> show,
                           QObject* parent)
    : QObject(parent), m_Commands(commands), m_Show(std::move(show)) {
    // Installed on the application, the filter sees events before the widgets they are meant for,
    // so help works in dialogs and menus without code in them. The application object must exist
    // by now.
    qApp->installEventFilter(this);
}

CContextHelp::~CContextHelp() {
    // The override cursor belongs to the application and would stay after this object is gone if
    // the mode were still on.
    LeaveHelpMode();
    qApp->removeEventFilter(this);
}

// Gives the command number of an action, or 0 when it stands for no command: null, a separator, an
// item that opens a submenu, or an action whose data is not a number.
int CContextHelp::CommandOf(const QAction* action) const {
    if (!action || action->isSeparator() || action->menu()) return 0;
    bool ok = false;
    const int id = action->data().toInt(&ok);
    // A number in the data is not enough, as another action may keep a number of its own there:
    // the table must hold this very action under it. HasAction comes first, so Action is asked
    // only for a number the table has.
    if (!ok || !m_Commands.HasAction(id) || m_Commands.Action(id) != action) return 0;
    return id;
}

std::string CContextHelp::PageOfCommand(const QAction* action) const {
    const int id = CommandOf(action);
    // A command's help id is its number added to kHelpIdCommand: command 57607 is looked up as
    // kHelpIdCommand + 57607. Without a command the page is empty, and the caller decides what to
    // show instead.
    return id ? HelpPageForId(kHelpIdCommand + id) : std::string();
}

// An empty page becomes the index, so callers can pass on whatever a search gave. Without a
// callback nothing happens; calling an empty std::function would throw.
void CContextHelp::Show(const std::string& page) {
    if (m_Show) m_Show(page.empty() ? std::string(kHelpIndexPage) : page);
}

// Answers with the most particular thing at hand: the highlighted item of the open menu, the
// focused widget, the modal dialog, then the active window. With none of these, HelpPageForWindow
// gets null and the index is shown.
void CContextHelp::HelpOnFocus() {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        const std::string page = PageOfCommand(menu->activeAction());
        if (!page.empty()) {
            // The page was read while the menu was still open, since closing it can clear its
            // active item. When the item has no page, the menu stays open and the search goes on
            // with the focus.
            CloseMenus();
            Show(page);
            return;
        }
    }
    QWidget* focus = QApplication::focusWidget();
    if (!focus) focus = QApplication::activeModalWidget();
    if (!focus) focus = QApplication::activeWindow();
    Show(HelpPageForWindow(focus));
}

void CContextHelp::EnterHelpMode() {
    // Override cursors form a stack in Qt. Without this return a second Shift+F1 would push a
    // second cursor, and LeaveHelpMode, which pops one, would leave the help cursor behind.
    if (m_HelpMode) return;
    m_HelpMode = true;
    QApplication::setOverrideCursor(Qt::WhatsThisCursor);
}

void CContextHelp::LeaveHelpMode() {
    // Callers such as F1 and the destructor do not ask whether the mode is on. When it is off, a
    // pop here could remove a cursor that other code had set.
    if (!m_HelpMode) return;
    m_HelpMode = false;
    QApplication::restoreOverrideCursor();
}

// The point is in the widget's own coordinates, as actionAt expects. A menu item or tool button is
// asked for its command first; failing that, the widget and its window decide. A menu is a window
// of its own, so for an item without a page the walk ends at the menu and does not reach the
// window that opened it.
std::string CContextHelp::PageAt(QWidget* widget, const QPoint& point) const {
    if (auto* menu = qobject_cast<QMenu*>(widget)) {
        const std::string page = PageOfCommand(menu->actionAt(point));
        if (!page.empty()) return page;
    }
    if (auto* button = qobject_cast<QToolButton*>(widget)) {
        const std::string page = PageOfCommand(button->defaultAction());
        if (!page.empty()) return page;
    }
    const std::string page = HelpPageForWindow(widget);
    return page.empty() ? std::string(kHelpIndexPage) : page;
}

// Returns true to keep the event from the widget, false to let it act as usual. The event must be
// one of the mouse types that eventFilter passes on, as the cast relies on it.
bool CContextHelp::OnHelpModeMouse(QWidget* widget, QEvent* event) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // The menu bar opens its menus, and a menu its submenus, so that their items can be asked about.
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (qobject_cast<QMenuBar*>(w)) return false;
    if (auto* menu = qobject_cast<QMenu*>(widget)) {
        QAction* action = menu->actionAt(mouse->position().toPoint());
        // A click on a submenu item, a separator or an empty part goes to the menu itself, so
        // submenus open and the mode stays on.
        if (!action || action->menu() || action->isSeparator()) return false;
        // The release is what sets off a menu item, so it is the event answered and swallowed
        // here. The press before it is swallowed too, with the mode left on.
        if (event->type() != QEvent::MouseButtonRelease) return true;
        const std::string page = PageAt(widget, mouse->position().toPoint());
        CloseMenus();
        LeaveHelpMode();
        Show(page);
        return true;
    }
    // Outside menus the press is what asks. A release that arrives with the mode still on, such as
    // one whose press came before the mode began, asks nothing and is kept from the widget.
    if (event->type() == QEvent::MouseButtonRelease) return true;
    const std::string page = PageAt(widget, mouse->position().toPoint());
    LeaveHelpMode();
    // The mode is already off when this click's release arrives, so the flag is what keeps it from
    // the widget. It is set before Show, so it holds even if showing the page handles events.
    m_SwallowRelease = true;
    Show(page);
    return true;
}

bool CContextHelp::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Events also go to objects that are not widgets, such as the native window behind a dialog.
    // Letting those pass means a click or key is handled at the widget and not once before it, and
    // makes the cast below valid.
    if (!watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    // Tested before the mode, which the answered press has already ended. The flag covers one
    // release; the next one reaches its widget again.
    if (type == QEvent::MouseButtonRelease && m_SwallowRelease) {
        m_SwallowRelease = false;
        return true;
    }
    if (m_HelpMode && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                       type == QEvent::MouseButtonDblClick))
        return OnHelpModeMouse(widget, event);
    // A help key is taken where it is first delivered, so it never travels on to the parents.
    if (type != QEvent::KeyPress) return false;
    // Escape gives up the question and is swallowed, so a menu or dialog that has the key focus
    // does not close with it.
    if (m_HelpMode && IsKey(event, Qt::Key_Escape, Qt::NoModifier)) {
        LeaveHelpMode();
        return true;
    }
    // Enter on a highlighted menu item asks about it, as a click does.
    if (m_HelpMode &&
        (IsKey(event, Qt::Key_Return, Qt::NoModifier) || IsKey(event, Qt::Key_Enter, Qt::NoModifier)))
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            if (QAction* action = menu->activeAction(); action && !action->menu() && !action->isSeparator()) {
                // An item without a page leads to the index here, through Show, while F1 on the
                // same item goes on to the focused widget. An item that opens a submenu does not
                // get this far, so Enter still opens it.
                const std::string page = PageOfCommand(action);
                CloseMenus();
                LeaveHelpMode();
                Show(page);
                return true;
            }
    if (IsKey(event, Qt::Key_F1, Qt::NoModifier)) {
        // In help mode F1 ends the mode and gives help on the focus at once; otherwise this call
        // does nothing. A menu is still open at this point, because HelpOnFocus needs its
        // highlighted item.
        LeaveHelpMode();
        HelpOnFocus();
        return true;
    }
    if (IsKey(event, Qt::Key_F1, Qt::ShiftModifier)) {
        // The mode starts with no menu open; the user can then open one with a click, which
        // OnHelpModeMouse lets through. Pressed again within the mode, Shift+F1 closes the menus
        // and leaves the mode on.
        CloseMenus();
        EnterHelpMode();
        return true;
    }
    return false;
}
