// The chart window and the program around it, as the subsystems' chart code sees them.
//
// The subsystems' window libraries (catalogs_ui, solarsystem_ui, overlays_ui, info_ui,
// observing_ui, world_ui, satellites_ui) stand below the program's own (corvex_ui, app/) and never
// include its headers. What their commands, sheets, lists and windows need of a chart window comes
// through CChartHost, which CMapView implements; what they need of the program comes through
// CProgramHost, which CCorvexApp implements (passing on to the main frame what is the frame's).
// A member is here only because a subsystem needs it and cannot reach it below itself. The rest
// comes from the libraries below, never through a host:
//   the profile (Profile.h), message boxes (MessageBox.h), the program's strings (StringTable.h,
//   ProgramStrings.h) and command ids (CommandIds.h); the colour and font roles (ColourTables.h,
//   FontTables.h) and their Qt pens, colours and fonts (FontConvert.h); the dialog builders
//   (DialogControls.h, DialogSupport.h, LevelRangeDlg.h); the MDI child window (ChildFrame.h).
//
// Adding a layer. A layer is its own files: its document part in its subsystem's core library (a
// member of CMapDoc) and its view part in its subsystem's window library (a member of CMapView).
// The view part answers the chart's passes with the members ChartLayerContext.h lists, each
// taking the pass's context and the document part: Compute, Reproject, Draw, HitTest,
// SetViewLevel, WriteMapFile/ReadMapFile and SaveSettings; no base class joins them. CMapView
// names each layer once in each sequence it takes part in, all in app/chart/MapViewLayers.cpp:
// SetViewLevel, ComputeLayers, ReprojectLayers, DrawMap (call order is z-order), GatherHits with
// its tooltip switch, WriteMapFile/ReadMapFile (the order is the file's format) and SaveDefaults
// (CMapDoc::SaveSettings for the document part). A layer draws with what the paint context holds
// (the painter, the projection, the colour and font tables, the colour mode, the daylight, the
// star layer, the observer) and never asks a host while it draws.
//
// Adding a chart command of a subsystem. The subsystem offers one registration function that
// takes the chart and the parts the commands work on, for example
//     void RegisterConstellationCommands(CChartHost& chart, CConstellationLayer& layer,
//                                        CConstellations& constellations, CStarCatalog& stars);
// adds each command with AddChartCommand, and ends each handler the way the chart's commands end:
// with Recompute (time or field changed), Reproject (only pixels move) or Redraw. CMapView's
// RegisterCommands calls the function with its own members: one line per subsystem.
#pragma once

#include "ColourTables.h"
#include "CommandTarget.h"
#include "DeviceMetrics.h"
#include "FontTables.h"
#include "LevelDefinition.h"

#include <string>
#include <vector>

class CBinaryReader;
class CMapProjection;
class CObjectNotes;
class CObserverDoc;
class CProgramHost;
class CSolarSystem;
class QPainter;
class QWidget;
struct ObjectMenuSettings;
struct ObjectSummary;

// How far the chart is computed (the chart document's flags and the view's).
struct ChartState {
    bool PositionsValid = false;  // the document's data match the time and field
    bool TimeValid = false;       // the time-dependent data are current
    bool ChartComputed = false;   // the layers were built for the current window
};

// One chart window: CMapView.
class CChartHost {
public:
    // What a change made stale before the chart is computed again: the time or place (Time),
    // what is seen: centre, field, level, window size or a layer's options (Field), or only what
    // the parts marked stale themselves (Parts: a catalogue invalidated after its file changed).
    enum class Change { Time, Field, Parts };

    virtual ~CChartHost() = default;

    // ---- What the chart is computed for ----
    virtual CObserverDoc& Observer() = 0;
    virtual CSolarSystem& SolarSystem() = 0;
    virtual const CMapProjection& Projection() const = 0;
    virtual ChartState State() const = 0;
    // The chart window's device metrics (a screen's, never a printer's).
    virtual DeviceMetrics WindowMetrics() const = 0;

    // ---- Requests ----
    // Marks the change stale and computes the chart again, then repaints it; resetRotation turns
    // the chart to the projection's centring mode.
    virtual void Recompute(Change change, int resetRotation = 1) = 0;
    // New pixel positions for every layer from the stored plane positions, then a redraw.
    virtual void Reproject() = 0;
    // The chart is drawn again from the layers as they are.
    virtual void Redraw() = 0;
    // Ends a lock that makes the chart follow a moving object of that kind (1 a planet, 3 a comet,
    // 4 an asteroid); a lock on another kind stays.
    virtual void EndLockOn(int kind) = 0;
    // Centres the chart on a right ascension and declination of date (radians), with a view
    // history entry and the search marker at the new centre, and computes it again.
    virtual void CentreOnPosition(double ra, double dec) = 0;

    // ---- Moving the chart to a result (a table's row, an event, a converted place) ----
    // The scale of a Julian date handed to SetChartTime.
    enum class TimeScale { Local, UT, Dynamical };
    // Real time and animation stop, the observer's local clock goes to the date (to the second)
    // and the chart is computed again.
    virtual void SetChartTime(double jd, TimeScale scale) = 0;
    // The centre and field of date go onto the view history.
    virtual void PushViewHistory() = 0;
    // The chart's centre to a right ascension and declination of date (radians); nothing is
    // computed (Recompute(Change::Field) does that).
    virtual void SetCentre(double ra, double dec) = 0;
    // The chart's half field (degrees) with the view level that shows it; the chart is computed
    // again with recompute.
    virtual void SetField(double halfFieldDeg, bool recompute) = 0;
    // The chart's busy mark (CBusyScope): set while a window of a command runs its modal loop,
    // so that the clock tick, delivered by that loop, computes nothing meanwhile.
    virtual int& BusyMark() = 0;

    // ---- The chart window's own machinery: its clock, its printed page, moving around it ----
    // Marks the change stale without computing anything (Recompute does both); with fromScratch
    // the next computation starts the chart afresh, as after the clock was set to now.
    virtual void MarkStale(Change change, bool fromScratch = false) = 0;
    // View level 0..9: the level's field (with setField) and centring mode, then every layer's
    // switches; the chart is computed again with recompute.
    virtual void SetViewLevel(int level, int setField, int recompute, int resetRotation) = 0;
    // The document's places and every layer computed for another device (a printer's page), on
    // the projection as it was prepared for that device.
    virtual void ComputeForDevice(const DeviceMetrics& device) = 0;
    // The chart's draw sequence on a printed page: what marks the screen's picture stays off it.
    virtual void DrawOnPaper(QPainter& painter, int colourMode, const ColourTable& colours,
                             const FontTable& fonts) = 0;

    // ---- Objects by name ----
    // Finds a named object (deep sky, then the user data catalogs, then the quick catalog): with
    // showInfo 0 centres the chart on it, with 1 opens its information window. False when no
    // source knows it, after the not-found message when reportMissing is set. Names are
    // Windows-1252.
    virtual bool FindAndShowObject(const std::string& name, int showInfo, int type, int reportMissing) = 0;
    // The star information window of a star of the chart's star lists (its StarObjectId); false,
    // with nothing shown, when the star's record cannot be filled.
    virtual bool ShowStarInformation(int starObjectId) = 0;

    // ---- What the chart's document knows of an object by name (names are Windows-1252) ----
    // Its place of date (radians) by type; the type of a bare name; the name it is shown under
    // (the type may change) and all its names.
    virtual bool GetObjectPosition(const std::string& name, int type, double& ra, double& dec) = 0;
    virtual bool IdentifyObjectName(const std::string& name, int& type) = 0;
    virtual std::string GetDisplayName(const std::string& name, int& type) = 0;
    virtual std::vector<std::string> GetAlternativeNames(const std::string& name, int& type) = 0;
    // Whether a picture file exists under the file key of any of the object's names.
    virtual bool HasObjectPicture(const std::string& name, int type) = 0;
    // Summaries: Name and Type are set by the caller; false (the record untouched) when the
    // object is not found.
    virtual bool GetStarSummary(ObjectSummary& summary) = 0;
    virtual bool GetObjectSummary(ObjectSummary& summary) = 0;
    // A deep-sky hit's object: ids from kDataCatalogHitBase on are user-catalogue objects, the
    // others deep-sky objects; "" and 9999 when the id no longer names a shown object.
    virtual std::string GetDeepSkyObjectName(int id) const = 0;
    virtual int GetDeepSkyObjectType(int id) const = 0;
    // The information window of a named object of an ObjectType (9999 is taken as 0).
    virtual void ShowObjectInfo(int type, const std::string& name) = 0;

    // ---- The search marker of the step commands ----
    // The search marker at a J2000 place (radians, as CMapProjection::PlaneToSky gives it), shown
    // even when the user had switched it off; the chart is redrawn.
    virtual void ShowSearchMarkerAt(double ra2000, double dec2000) = 0;

    // ---- The view's object list (handed to the target-list window) ----
    virtual void ClearObjectList() = 0;
    virtual void AddToObjectList(const std::string& name, int type) = 0;
    // The target-list window on the object list.
    virtual void ShowTargetListDlg() = 0;

    // ---- Commands and windows ----
    // The chart view's command target: handlers registered here run while the chart is active.
    virtual CCommandTarget& Commands() = 0;
    // The parent of the dialogs a chart command opens.
    virtual QWidget* DialogParent() = 0;
    virtual CProgramHost& Program() = 0;

    // ---- What the object menu asks of the chart (observing_ui's CChartObjectMenu) ----
    // The chart's view level, 0..9 (-1 before the first).
    virtual int CurrentViewLevel() const = 0;
    // 1 to go on: in real time or animation the user is asked whether to leave that mode first
    // (Yes leaves it); 0 when the user says No.
    virtual int ConfirmLeaveTimeMode() = 0;
    // Follows a moving object: kind 1 a planet by body, 3 a comet and 4 an asteroid by name.
    virtual void LockOnObject(int kind, int body, const std::string& name) = 0;
    // The information windows of the hits under the cursor: the star and deep-sky windows step
    // through their hit lists with Previous and Next; a body by index, a comet or an asteroid by
    // its index in the catalogue's place list (the flag goes to the window as it is).
    virtual void ShowStarHitWindows() = 0;
    virtual void ShowDeepSkyHitWindows() = 0;
    virtual void ShowPlanetInfo(int body, int flag) = 0;
    virtual void ShowCometInfo(int item, int flag) = 0;
    virtual void ShowAsteroidInfo(int item, int flag) = 0;
};

// The program: CCorvexApp, with its main frame.
class CProgramHost {
public:
    virtual ~CProgramHost() = default;

    // ---- Colours and fonts (index the tables by role: kColour..., kFont...) ----
    virtual const ColourTable& ScreenColourTable() const = 0;
    virtual const FontTable& ScreenFontTable() const = 0;
    // The colour mode of screen drawing: the program's colour scheme (kColourModeNormal, Mono, Red).
    virtual int ScreenColourMode() const = 0;

    // ---- Commands ----
    // The update handler every menu command shares: the command's keyboard shortcut in its menu
    // text.
    virtual void UpdateMenuText(CCmdUI& ui) const = 0;

    // ---- Documents and windows ----
    // The view a new window takes: the mode and up to three coordinates.
    virtual void GetInitialView(int& mode, double& a, double& b, double& c) const = 0;
    // While a map settings file is being opened into a new window: true, with the file's path.
    virtual bool MapFileBeingOpened(std::string& path) const = 0;
    // Closes the map settings file being opened (the new window has taken what it reads of it).
    virtual void CloseMapFile() = 0;
    virtual void AddToRecentFileList(const std::string& path) = 0;
    // Opens another window with the given initial view: a sky chart or a world map.
    virtual void NewChart(int mode, double a, double b, double c) = 0;
    virtual void NewWorldMap(int mode, double a) = 0;
    // Shows a picture as the program's options say: in the picture window (its result) or the
    // external viewer (0).
    virtual int ShowPicture(const std::string& path, const std::string& caption) = 0;

    // ---- What the world map reads of the program ----
    // The main frame's ten view levels.
    virtual const LevelTable& ViewLevels() const = 0;
    virtual const ColourTable& PrinterColourTable() const = 0;
    virtual const FontTable& PrinterFontTable() const = 0;
    // Whether a zoom to a dragged rectangle shows the view-map dialog first.
    virtual bool ConfirmZoomPreference() const = 0;
    // The map settings file being opened, positioned after its header (while MapFileBeingOpened).
    virtual CBinaryReader& MapFileReader() = 0;

    // ---- The observing log ----
    // The observation editor for an object (magnitude in hundredths); true when one was logged.
    virtual bool LogObservation(const std::string& name, int type, CObserverDoc& observer, double ra,
                                double dec, double alt, double az, int magnitude) = 0;

    // ---- What the object menu, the target list and the planning commands ask of the program ----
    // The menu's options ("Preferences", "Download" and "BkImage" keys) and whether the log is
    // loaded and the telescope can slew; the view level is the chart's.
    virtual ObjectMenuSettings ObjectMenuOptions() const = 0;
    // Whether a view is the one of the active window.
    virtual bool IsActiveView(const CCommandTarget& view) const = 0;
    // The observing-log records of an object, under one name or several, in the results window.
    virtual void ShowLogRecords(const std::string& name, int type) = 0;
    virtual void ShowLogRecordsForNames(const std::vector<std::string>& names, int type) = 0;
    // Downloads the object's picture for (ra, dec), J2000 radians, when the user allows it; true
    // with the path when the picture is there.
    virtual bool DownloadObjectPicture(const std::string& name, double ra, double dec,
                                       const std::string& fileKey, std::string& path) = 0;
    // The current target list changed: every window hears of it.
    virtual void TargetListChanged() = 0;

    // ---- What the information windows and the find commands use of the program ----
    // The object notes database; whether the observing log is open.
    virtual CObjectNotes* ObjectNotes() = 0;
    virtual bool ObservingLogLoaded() const = 0;
    // Adds the object to the current target list, telling the user the outcome, and saves the list.
    virtual void AddToTargetList(const std::string& name, int type) = 0;
    // Whether an object's picture is downloaded when none is stored.
    virtual bool DownloadsPictures() const = 0;
    // The size of the information windows' picture thumbnails (pixels).
    virtual int PictureThumbnailSize() const = 0;
    // The search box's text, put at the top of its history; a name put into that history.
    virtual std::string SearchText() = 0;
    virtual void AddToSearchHistory(const std::string& name) = 0;
};

// Adds a chart command of a subsystem: its handler, and the update handler that shows the
// command's keyboard shortcut in its menu text.
void AddChartCommand(CChartHost& chart, int id, CCommandTarget::Handler handler);
