// The chart's object menu: a right click offers, for each kind of object under the cursor, its
// information, picture, background image, target list, observing log, orbit and telescope items
// (the items themselves come from BuildObjectMenu). The menu remembers where it was opened, the
// track label and satellite pass point it found, and reads the chart's hit lists as the hit test
// left them; the item commands act on those until the next menu.
//
// The menu's items are the command table's actions, so an item whose command has no handler (or
// whose update handler disables it) is grey and never runs.
//
// The same objects go to the target list: the target-list window (on the current list, or filled
// with the chart's object list), its tour, and the planning commands that show the list's
// visibility and the night's darkness.
#pragma once

#include "CatalogTooltipHit.h"
#include "ChartHit.h"
#include "ObjectMenu.h"

#include <QPoint>

#include <functional>
#include <string>
#include <vector>

class CAsteroidCatalog;
class CAsteroidLayer;
class CBkImageLayer;
class CChartHost;
class CCometCatalog;
class CCometLayer;
class CCommandTable;
class CDataCatalogSet;
class CDeepSkyCatalog;
class CHorizonProfile;
class CObjectResolver;
class CObservingLog;
class CQuickCatalog;
class CTargetList;
class CTargetListCatalog;
class CTargetListLayer;
class CTargetLookup;
class CTargetTourWindow;
class QWidget;
struct BkImageSources;
struct InfoWindowServices;

// What lies under the cursor, as the chart's hit test leaves it: the first star and deep-sky hit
// of each list, and the index of a body, comet, asteroid (their layers' items), quick-catalogue
// entry and target (-1 none). The menu reads these, never fills them.
struct ChartHitLists {
    const std::vector<ChartHit>& Stars;
    const std::vector<CatalogTooltipHit>& DeepSky;
    const int& Planet;
    const int& Comet;
    const int& Asteroid;
    const int& QuickCatalog;
    const int& TargetList;
};

// What the hit test finds at a point besides the hit lists: a track label's time (local Julian
// date, negative none) and text, and a satellite pass point (UT Julian date, negative none) with
// its right ascension and declination of date (radians) and satellite.
struct ChartPointHits {
    double TrackLabelTime = -1.0;
    std::string TrackLabelText;
    double PassTime = -1.0, PassRA = 0, PassDec = 0;
    std::string PassSatellite;
};

// The parts the menu works on: the chart's window, document and layers, and the program's.
struct ChartObjectMenuParts {
    QWidget& view;            // the chart's window: the menu opens over it
    CCommandTable& commands;  // the program's command table, whose actions are the items
    ChartHitLists hits;
    // Fills the hit lists for a client point and gives what else lies there.
    std::function<ChartPointHits(int x, int y)> hitTest;
    // What the information windows use of the program.
    std::function<InfoWindowServices()> infoServices;
    // Where background images come from, as the settings stand.
    std::function<BkImageSources()> bkImageSources;
    // The chart's document.
    CDeepSkyCatalog& deepSky;
    CDataCatalogSet& dataCatalogs;
    CQuickCatalog& quickCatalog;
    CCometCatalog& comets;
    CAsteroidCatalog& asteroids;
    CHorizonProfile& horizon;
    CTargetListCatalog& targets;
    CTargetLookup& targetLookup;
    // The chart's layers.
    CCometLayer& cometLayer;
    CAsteroidLayer& asteroidLayer;
    CBkImageLayer& bkImageLayer;
    CTargetListLayer& targetListLayer;
    // The program's target list and observing log.
    CTargetList& targetList;
    CObservingLog& log;
};

class CChartObjectMenu {
public:
    CChartObjectMenu(CChartHost& chart, ChartObjectMenuParts parts);

    // The item commands of the menu.
    void RegisterMenuCommands();
    // The target-list window (on the current list) and its tour.
    void RegisterTargetListCommands();
    // The visibility of the current target list and the darkness-times table.
    void RegisterPlanningCommands();

    // A right click: builds the object menu for what lies under the screen point and runs it.
    // Nothing while a menu is open, while the chart is not computed, or outside the chart.
    void OnContextMenu(const QPoint& globalPoint);
    // Gathers (and remembers) what lies under the client point and gives the menu's items.
    std::vector<ObjectMenuItem> ObjectMenuAt(int x, int y);
    // The menu's settings as the program and the chart stand.
    ObjectMenuSettings MenuSettings() const;
    // The background-image commands for the remembered hit of their kind.
    void OnBkImageDeepSky();
    void OnBkImageStar();
    void OnBkImageTarget();
    void OnBkImageQuickCat();

    // The objects the list and search commands hand to the target-list window: names
    // (Windows-1252) and ObjectType.
    struct ObjectListEntry {
        std::string Name;
        int Type = 0;
    };
    std::vector<ObjectListEntry> ObjectList;
    // The target-list window on the current list, or pre-filled with the object list; afterwards
    // the layer follows a changed list and the chart goes to the object the window asked for.
    void OpenTargetListDlg(bool prefilled);
    // The tour window of this chart (owned by the chart's window).
    CTargetTourWindow* CreateTargetTour();

    // The client point of the last menu (its centre, lock and slew commands act there), and the
    // same point on the screen.
    QPoint ClickPoint{-1, -1};
    QPoint ClickScreenPoint{-1, -1};
    int PopupOpen = 0;  // 1 while the menu is open
    // The last menu's track label (local Julian date, negative none) and satellite pass point
    // (UT Julian date, negative none; its RA and Dec of date, radians).
    double TrackLabelTime = -1.0;
    std::string TrackLabelText;
    double PassTime = -1.0, PassRA = 0, PassDec = 0;
    std::string PassSatellite;

private:
    // Logs an observation of a star or an object of the databases by its name and type: its place
    // and summary from the star catalogue (kLogStar), from the object databases (kLogObject), or
    // from the star catalogue and else the object databases (kLogStarOrObject).
    enum LogLookup { kLogStar, kLogObject, kLogStarOrObject };

    // The object-name resolver on the chart's document.
    CObjectResolver Resolver();
    // A target's name as the search box takes it (TargetNames.h): its type (an unknown one becomes
    // the type found) and apparent place of date. The selected comets and asteroids are placed
    // first, as the search box places them.
    bool ResolveTarget(const std::string& name, int& type, double& ra, double& dec);
    // The menu's items as actions of the command table, run at the screen point.
    void RunObjectMenu(const std::vector<ObjectMenuItem>& items, const QPoint& globalPoint);
    // The remembered deep-sky hit's object name and type; false when its index no longer fits.
    bool DeepSkyHitObject(std::string& name, int& type) const;
    // The J2000 place of a named object (radians), as the picture and background-image addresses
    // and the background images' centres take it: stars from the star catalogue, other objects
    // from the deep-sky database.
    bool FindJ2000Position(const std::string& name, int type, bool starPosition, double& ra, double& dec);
    // The picture of a named object: the first of its names with a picture file, else (with
    // download) a picture fetched for its place; shown under a caption with the name used.
    void ShowObjectPicture(const std::vector<std::string>& names, const std::string& displayName,
                           bool starPosition, int type, bool download);
    // The stored background image of the named object, or else one fetched for its J2000 place
    // (from the star catalogue with starPosition); the tiles are rendered and the chart redrawn
    // when one was added.
    void ShowBackgroundImage(const std::string& name, int type, bool starPosition);
    void AddToTargetList(const std::string& name, int type);
    void LogNamedObject(const std::string& name, int type, LogLookup lookup);
    void QueryNames(const std::string& name, int type);
    // A comet (101) or asteroid (102) logged by its place on the chart.
    void LogSmallBody(const std::string& name, int type, int place);

    CChartHost& m_Chart;
    ChartObjectMenuParts m_Parts;
};
