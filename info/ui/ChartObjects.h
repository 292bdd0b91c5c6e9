// The objects of one chart by name and by index: the lookups of the object-name resolver on the
// chart's catalogues, the finds that centre the chart on an object or open its information window,
// the information windows of bodies, comets, asteroids and of the stars and deep-sky objects under
// the cursor, the search box's Enter, the Search menu's find dialogs, the advanced object search,
// and the step commands that hop the search marker from one object shown on the chart to the next.
//
// Every window runs a modal loop, which delivers the clock tick: the chart is marked busy
// meanwhile (CChartHost::BusyMark), so the lists the remembered hits point into are not rebuilt
// under them.
#pragma once

#include "CatalogTooltipHit.h"
#include "ChartHit.h"
#include "SearchCriteriaValues.h"
#include "VisibleObjectCursor.h"

#include <functional>
#include <string>
#include <vector>

class CAsteroidCatalog;
class CInfoWindow;
class CObjectResolver;
class CChartHost;
class CCometCatalog;
class CConstellations;
class CDataCatalogLayer;
class CDataCatalogSet;
class CDeepSkyCatalog;
class CDeepSkyLayer;
class CEphemerisTable;
class CFindSmallBodyDlg;
class CQuickCatalog;
class CStarCatalog;
class CStarLayer;
class CTargetListCatalog;
class QWidget;
struct CatalogObjectHit;
struct InfoWindowServices;
struct ObjectSummary;

// What the chart's objects are looked up in and shown with: the chart document's catalogues, the
// view's layers that say which objects are shown, and the chart's ephemeris tables.
struct ChartObjectParts {
    // The chart's own window: the search box's Enter gives it the focus, and the step commands
    // act only while the mouse cursor is over it.
    QWidget& view;
    CStarCatalog& stars;
    CDeepSkyCatalog& deepSky;
    CDataCatalogSet& dataCatalogs;
    CQuickCatalog& quickCatalog;
    CTargetListCatalog& targetList;
    CCometCatalog& comets;
    CAsteroidCatalog& asteroids;
    CConstellations& constellations;
    const CStarLayer& starLayer;
    const CDeepSkyLayer& deepSkyLayer;
    const CDataCatalogLayer& dataCatalogLayer;
    // The ephemeris tables the information windows and the find dialogs ask for.
    CEphemerisTable& ephemerides;
};

class CChartObjects {
public:
    CChartObjects(CChartHost& chart, const ChartObjectParts& parts);

    // ---- Objects by name (names are Windows-1252) ----
    // A deep-sky hit's object: ids from kDataCatalogHitBase on are user-catalogue objects, the
    // others deep-sky objects; "" and 9999 when the id no longer names a shown object.
    std::string GetDeepSkyObjectName(int id) const;
    int GetDeepSkyObjectType(int id) const;
    // Whether a picture file exists under the file key of any of the object's names.
    bool HasObjectPicture(const std::string& name, int type);
    // Position (radians, of date) by type; the type of a bare name; the name an object is shown
    // under (the type may change), and all its names.
    bool GetObjectPosition(const std::string& name, int type, double& ra, double& dec);
    bool IdentifyObjectName(const std::string& name, int& type);
    std::string GetDisplayName(const std::string& name, int& type);
    std::vector<std::string> GetAlternativeNames(const std::string& name, int& type);
    // Summaries: the summary's Name and Type are set by the caller; false (the record untouched)
    // when the object is not found.
    bool GetStarSummary(ObjectSummary& summary);
    bool GetObjectSummary(ObjectSummary& summary);
    bool GetPlanetSummary(int body, ObjectSummary& summary);
    bool GetCometSummary(int item, ObjectSummary& summary);
    bool GetAsteroidSummary(int item, ObjectSummary& summary);

    // ---- Finding an object and going to it ----
    // Finds a star by name and shows its information window (or centres on it); false when none
    // is found (reported with `report`; the find-star dialog opened again with `reopen`).
    bool FindStar(const std::string& name, int reopen, int showWindow, int report);
    // Finds an object by name in the deep-sky database, the user catalogues and the quick
    // catalogue; shows its information window (showInfo) or centres on it. False when no source
    // knows it (reported with reportMissing).
    bool FindAndShowObject(const std::string& name, int showInfo, int type, int reportMissing);
    // What FindAndShowObject does with the object its sources found (nothing found: the hit's
    // From is None). An object whose record cannot be read then is not found either.
    bool ShowCatalogObject(const CatalogObjectHit& hit, const std::string& name, int showInfo, int type,
                           int reportMissing);
    // Go to a body (topocentric place), a comet or an asteroid of the catalogue's place list, as
    // CentreOnPosition does; a constellation's label point likewise but without the search marker
    // (nothing when it has none).
    void CentreOnPlanet(int body);
    void CentreOnAsteroid(int index);
    void CentreOnComet(int index);
    void CentreOnConstellation(int index);

    // ---- Information windows ----
    // What the information windows use of the program: log, notes, target list, pictures.
    InfoWindowServices InfoServices();
    // The information window of a named object of an ObjectType (9999 is taken as 0): stars by
    // the star search, bodies, comets and asteroids by name (an unknown name is reported), any
    // other type by the general object search.
    void ShowObjectInfo(int type, const std::string& name);
    // The information window of a body (BodyIndex), or of a comet or asteroid by its index in the
    // catalogue's selected list; the flag goes to the window as it is. The window may ask for an
    // ephemeris table or for the chart to be centred on the object.
    void ShowPlanetInfo(int body, int flag);
    void ShowCometInfo(int item, int flag);
    void ShowAsteroidInfo(int item, int flag);
    // The star information window of a star of the chart's star lists (its StarObjectId); false,
    // with nothing shown, when the star's record cannot be filled.
    bool ShowStarInformation(int starObjectId);
    // The information windows of the star and deep-sky hits under the cursor, stepping with
    // Previous and Next through the hits as they were when called.
    void ShowStarHitWindows(std::vector<ChartHit> hits);
    void ShowDeepSkyHitWindows(std::vector<CatalogTooltipHit> hits);

    // ---- Finding objects: the search box and the Search menu ----
    // The search box's Enter: the focus to the chart, the box's text (put into its history) to
    // the planets, constellations, asteroids, comets, catalogue objects and stars, the first that
    // knows it; "Unable to find the object" when none does. Returns 0.
    int OnSearchToolbarEnter();
    // The find commands' dialogs and what follows their OK.
    void OnFindPlanet();
    void OnFindConstellation();
    void OnFindCommonName();
    void OnFindDeepSky();
    void OnFindAsteroid();
    void OnFindComet();
    void OnFindStar();
    void OnObjectSearch();
    // The step commands: the search marker to the next (or previous) object shown near the mouse
    // cursor; a beep when there is none. Nothing while the cursor is not over the chart itself.
    void StepToVisibleObject(bool forward);
    // The chart was computed again: the next step gathers the objects shown anew.
    void ForgetVisibleObjects() { m_VisibleObjects.Invalidate(); }

    // The object search's criteria, kept from one search to the next.
    DeepSkySearchCriteria SearchCriteria;
    // The system beep of a step that finds nothing; tests replace it.
    static std::function<void()> Beep;

private:
    CObjectResolver Resolver() const;
    // A command of the chart after the current one has finished (the find commands open their
    // dialog again this way).
    void PostCommand(int id);
    // Runs an information window with the chart's services, the chart busy meanwhile: its Go to
    // centres the chart, its Ephemeris makes the table of that kind (CEphemerisTable::Kind; -1 for
    // the windows that offer none) for the window's Index.
    void RunInfoWindow(CInfoWindow& window, int flag, int ephemerisKind);
    void ShowSmallBodyInfo(bool comet, int item, int flag);
    void AfterSmallBodyPick(const CFindSmallBodyDlg& dialog, bool asteroids);

    CChartHost& m_Chart;
    ChartObjectParts m_Parts;
    // The objects the step commands walk through, gathered on the first step after a recompute.
    CVisibleObjectCursor m_VisibleObjects;
};

// The Search menu's find commands, the advanced object search and the step commands of a chart.
void RegisterSearchCommands(CChartHost& chart, CChartObjects& objects);
