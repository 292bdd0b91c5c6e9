// A sky chart's view: the window the chart is painted in. It owns the chart's projection and the
// view part of every chart component, keeps the chart's print, time and lighting settings
// (profile section "AreaMap"), and runs the chart's pipeline:
//   RecomputeMap   the document's data (CMapDoc::ComputePositions), then RebuildLayers;
//   ComputeLayers  every component's compute and build, in the compute sequence;
//   ReprojectLayers new pixel positions after a rotation, flip or scroll, without the sky;
//   DrawMap        every layer's Draw in z-order: the one paint function of the chart, used by
//                  the window, pictures, printing and tests alike.
// Every layer's part in these sequences, in the level sequence, the hit tests and the map
// settings file is one line of MapViewLayers.cpp (chart/ui/ChartLayerContext.h gives the shape).
// The window paints a cached image of the chart, drawn again only after something changed; the
// rubber band of a zoom is painted over that image, never into it.
//
// The view owns the chart's clock (CChartClock), the ways of moving around the chart
// (CChartNavigator), its printed page (CChartPrinter) and the annotation being placed
// (CPendingAnnotation), and hands them its events; lock-on stays here, as it reads the layers. It
// owns the chart's map key window while it is open.
//
// The view also reads and writes the map settings file (.cvp): the header, its own block, the
// document's block and every component's block, in one fixed order, each gated on the file's
// format version.
#pragma once

#include "AsteroidLayer.h"
#include "CatalogTooltipHit.h"
#include "ChartClock.h"
#include "ChartHit.h"
#include "ChartHost.h"
#include "ChartLayerContext.h"
#include "ChartLayers.h"
#include "ChartNavigator.h"
#include "ChartObjectMenu.h"
#include "ChartObjects.h"
#include "ChartPrinter.h"
#include "CometLayer.h"
#include "CommandTarget.h"
#include "ConstellationLayer.h"
#include "DataCatalogLayer.h"
#include "DeepSkyLayer.h"
#include "DeviceMetrics.h"
#include "EarthShadowLayer.h"
#include "EphemerisTable.h"
#include "EventSearch.h"
#include "GridLayers.h"
#include "HitCandidates.h"
#include "JupiterEvents.h"
#include "LevelDefinition.h"
#include "MapKeyWnd.h"
#include "MapProjection.h"
#include "ObjectSummary.h"
#include "PendingAnnotation.h"
#include "PictureFormats.h"
#include "PlanetLayer.h"
#include "QuickCatalogLayer.h"
#include "SatellitePassLayer.h"
#include "StarLayer.h"
#include "TargetListLayer.h"
#include "ViewHistory.h"

#include <QBasicTimer>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CBinaryReader;
class CBinaryWriter;
class CChartProgram;
class CMapDoc;
struct DownloadInstallers;
class QFocusEvent;
class QKeyEvent;
class QMouseEvent;
class QPainter;
class QPrinter;
class QWheelEvent;

class CMapView : public QWidget, public CCommandTarget, public CChartHost {
    Q_OBJECT
public:
    CMapView(CChartProgram& app, CMapDoc& doc, QWidget* parent = nullptr);
    ~CMapView() override;

    // The first update, in two halves so that the window can take its final size between them
    // and its first chart is computed once, for the size it is shown at. ReadInitialState reads
    // the map settings file the application has open (if any); false when the file is damaged: the
    // message has been shown and the window is to be closed. ComputeInitialChart then takes the
    // level for the field and computes the chart.
    bool ReadInitialState();
    void ComputeInitialChart();

    // ---- The pipeline ----
    // Recomputes what the document's flags mark stale and rebuilds the layers; `invalidate`
    // repaints the window, `resetRotation` turns the chart to the projection's centring mode.
    void RecomputeMap(int invalidate, int resetRotation);
    void RebuildLayers(int invalidate, int resetRotation);
    void ComputeLayers(const DeviceMetrics& dc);
    void ReprojectLayers(const DeviceMetrics& dc);
    void DrawMap(QPainter& dc, int colourMode, const ColourTable& colours, const FontTable& fonts) const;
    // Recomputes one grid and rebuilds its layer, only while the document's positions are valid.
    void RecomputeRADecGrid();
    void RecomputeAltAzGrid();
    void RecomputeEclipticGrid();
    void RecomputeGalacticGrid();
    // View level 0..9: the level's field (with setField) and centring mode, then every
    // component's switches in a fixed order; then the document's field is stale.
    void SetViewLevel(int level, int setField, int recompute, int resetRotation) override;

    // ---- The chart's clock (CChartClock) ----
    void SetTimeMode(int mode) { m_Clock.SetTimeMode(mode); }
    void SetTimeToNow(int recompute) { m_Clock.SetTimeToNow(recompute); }
    void StepTime(int direction, int count) { m_Clock.StepTime(direction, count); }
    int ConfirmLeaveTimeMode() override { return m_Clock.ConfirmLeaveTimeMode(); }
    // The time toolbar shows this chart's unit and number (when the chart gets the focus).
    void UpdateTimeToolBar();

    // ---- Sky background ----
    // The background colour of the configured colours by the sky lighting rule; sets Daylight.
    ColourRef GetSkyBackgroundColour();

    // ---- Navigation (CChartNavigator) ----
    void PushViewHistory() override { m_Navigator.PushViewHistory(); }
    // Centres on a right ascension and declination of date (radians), with a history entry and
    // the search marker at the new centre; the chart is computed again.
    void CentreOnPosition(double ra, double dec) override;
    void CentreOnClientPoint(int x, int y, int resetRotation) {
        m_Navigator.CentreOnClientPoint(x, y, resetRotation);
    }
    void GoToPosition(double ra, double dec, double halfField, bool showDialog) {
        m_Navigator.GoToPosition(ra, dec, halfField, showDialog);
    }
    void ClientToRADec(int x, int y, double& ra, double& dec) const {
        m_Navigator.ClientToRADec(x, y, ra, dec);
    }
    // Follows a moving object: kind 1 a planet by body, 3 a comet and 4 an asteroid by name.
    void LockOnObject(int kind, int body, const std::string& name) override;
    // What the download dialog does with new element files: the chart's comet and asteroid
    // catalogues take their paths, its satellite list loads its file.
    DownloadInstallers ChartDownloadInstallers();
    // After the download dialog: a lock on a comet or asteroid of a replaced catalogue ends, and a
    // shown comet or asteroid layer collects again from it; the chart is redrawn when it did.
    void AfterDownload(bool comets, bool asteroids);

    // ---- Pictures ----
    // Renders the chart into the image (of any size) with the application's colour mode: the
    // projection is fitted to it and the chart recomputed for it. The window's chart is not
    // restored: RenderToBitmap does that.
    void RenderToImage(QImage& image);
    // Renders the chart at width x height and saves it in the picture library's `format`; false,
    // with a message, when the picture could not be made or written. The window's chart is
    // computed again for the window afterwards.
    bool RenderToBitmap(int format, const std::string& path, int width, int height);
    // The colour the chart's background is filled with in a colour mode (the sky lighting rule in
    // mode 0, which sets Daylight).
    QColor BackgroundColour(int colourMode);

    // ---- Map settings file ----
    // Writes the whole file to the document's path name (the title becomes the file's name) or,
    // with toTempCopy, to the application's temporary copy. False, reported, when it could not
    // be written; the old file is then untouched. Written to its own file, the chart holds no
    // unsaved marks any more.
    bool SaveMapFile(int toTempCopy);
    // The whole map settings file of the chart as it stands (header and every block), as
    // SaveMapFile writes it.
    std::vector<uint8_t> MapFileBytes() const;
    // File > Save: the chart's own file, or Save As for a chart without one; true when the file
    // was written (false also when the user cancelled the Save As dialog).
    bool OnFileSave();
    // A new temporary file (made by the system) for a copy of the chart, its name kept by the
    // application; 1 when the copy was written.
    int SaveTempCopy();
    // Everything after the header. The reader throws CFileFormatError when the file ends inside a
    // block or a block holds what no file can (a name longer than its limit, a negative count).
    void WriteMapFile(CBinaryWriter& file) const;
    void ReadMapFile(CBinaryReader& file, int version);
    // The "AreaMap" keys, then every component's settings.
    void SaveDefaults();

    // ---- Objects under the cursor ----
    // Asks every visible layer for its nearest object around the client point, in the order of
    // kinds (planets, comets, asteroids, deep sky and data catalogs, target list, quick catalog,
    // stars); fills the hit lists and indices.
    std::vector<HitCandidate> GatherHits(const DeviceMetrics& dc, int x, int y);
    // The tooltip text for the client point (Windows-1252): the nearest object's whole text; empty
    // without an object or while tooltips are off.
    std::string GetToolTipText(int x, int y);

    // ---- The object menu, the target list and the planning commands (ChartObjectMenu.h) ----
    CChartObjectMenu& ObjectMenu() { return *m_ObjectMenu; }
    // The right click and the background-image commands of the menu.
    void OnContextMenu(const QPoint& globalPoint) { m_ObjectMenu->OnContextMenu(globalPoint); }
    // The menu from the keyboard (the Menu key, Shift+F10): for the object at the search marker
    // while the chart shows it, else at the chart's centre.
    void OnContextMenuKey();
    void OnBkImageDeepSky() { m_ObjectMenu->OnBkImageDeepSky(); }
    void OnBkImageStar() { m_ObjectMenu->OnBkImageStar(); }
    void OnBkImageTarget() { m_ObjectMenu->OnBkImageTarget(); }
    void OnBkImageQuickCat() { m_ObjectMenu->OnBkImageQuickCat(); }
    // What the menu asks of the chart.
    int CurrentViewLevel() const override { return CurrentLevel; }
    void ShowStarHitWindows() override { m_Objects.ShowStarHitWindows(m_StarHits); }
    void ShowDeepSkyHitWindows() override { m_Objects.ShowDeepSkyHitWindows(m_DeepSkyHits); }

    // ---- Objects by name, finding objects, information windows (m_Objects: ChartObjects.h) ----
    void ShowObjectInfo(int type, const std::string& name) override { m_Objects.ShowObjectInfo(type, name); }
    void ShowPlanetInfo(int body, int flag) override { m_Objects.ShowPlanetInfo(body, flag); }
    void ShowCometInfo(int item, int flag) override { m_Objects.ShowCometInfo(item, flag); }
    void ShowAsteroidInfo(int item, int flag) override { m_Objects.ShowAsteroidInfo(item, flag); }
    std::string GetDeepSkyObjectName(int id) const override { return m_Objects.GetDeepSkyObjectName(id); }
    int GetDeepSkyObjectType(int id) const override { return m_Objects.GetDeepSkyObjectType(id); }
    bool HasObjectPicture(const std::string& n, int t) override { return m_Objects.HasObjectPicture(n, t); }
    bool GetObjectPosition(const std::string& name, int type, double& ra, double& dec) override {
        return m_Objects.GetObjectPosition(name, type, ra, dec);
    }
    bool IdentifyObjectName(const std::string& name, int& type) override {
        return m_Objects.IdentifyObjectName(name, type);
    }
    std::string GetDisplayName(const std::string& name, int& type) override {
        return m_Objects.GetDisplayName(name, type);
    }
    std::vector<std::string> GetAlternativeNames(const std::string& name, int& type) override {
        return m_Objects.GetAlternativeNames(name, type);
    }
    bool GetStarSummary(ObjectSummary& summary) override { return m_Objects.GetStarSummary(summary); }
    bool GetObjectSummary(ObjectSummary& summary) override { return m_Objects.GetObjectSummary(summary); }
    bool GetPlanetSummary(int body, ObjectSummary& s) { return m_Objects.GetPlanetSummary(body, s); }
    bool GetCometSummary(int item, ObjectSummary& s) { return m_Objects.GetCometSummary(item, s); }
    bool GetAsteroidSummary(int item, ObjectSummary& s) { return m_Objects.GetAsteroidSummary(item, s); }
    bool FindStar(const std::string& name, int reopen, int showWindow, int report) {
        return m_Objects.FindStar(name, reopen, showWindow, report);
    }
    bool FindAndShowObject(const std::string& name, int showInfo, int type, int reportMissing) override {
        return m_Objects.FindAndShowObject(name, showInfo, type, reportMissing);
    }
    void CentreOnPlanet(int body) { m_Objects.CentreOnPlanet(body); }
    void CentreOnAsteroid(int index) { m_Objects.CentreOnAsteroid(index); }
    void CentreOnComet(int index) { m_Objects.CentreOnComet(index); }
    void CentreOnConstellation(int index) { m_Objects.CentreOnConstellation(index); }
    int OnSearchToolbarEnter() { return m_Objects.OnSearchToolbarEnter(); }

    // ---- Closing steps of the chart's commands (MapViewCommands.cpp) ----
    // The document's time, or field, is stale: TimeValid (or FieldValid) and PositionsValid are
    // cleared and the chart computed again.
    void TimeChanged();
    void Moved();
    // The chart's clock set to a local or UT Julian date (CChartClock).
    void SetLocalTime(double jdLocal) { m_Clock.SetLocalTime(jdLocal); }
    void SetTimeTo(double jdUT) { m_Clock.SetChartTime(jdUT, TimeScale::UT); }

    // ---- Eclipses (MapViewCommands.cpp): an eclipse given by its UT date and time ----
    void ShowSolarEclipseCircumstances(int year, int month, int day, int hour, int minute, char type);
    void ShowLunarEclipseCircumstances(int year, int month, int day, int hour, int minute);
    void ShowEclipseWorldMap(int year, int month, int day, int hour, int minute, int mode);
    void SetChartToEclipse(int year, int month, int day, int hour, int minute);
    // Also centres on the Moon's topocentric place with a 2.5 degree field and shows the shadow.
    void SetChartToLunarEclipse(int year, int month, int day, int hour, int minute);

    // Collects the deep-sky objects and the user catalogues' objects again (the deep-sky limit
    // changed), then redraws.
    void RecollectDeepSky();
    // The chart image the window paints (tests compare copies with it).
    const QImage& ChartImage() const { return m_ChartImage; }

    // ---- Printing (CChartPrinter) ----
    bool OnPreparePrinting(QPrinter& printer, bool preview) { return m_Printer.Prepare(printer, preview); }
    void OnPrint(QPainter& dc, const DeviceMetrics& printer) { m_Printer.Print(dc, printer); }
    bool PrintChart(QPrinter& printer) { return m_Printer.PrintChart(printer); }

    // ---- Annotations being placed (CPendingAnnotation) ----
    void PlacePendingAnnotation() { m_Pending.Place(); }
    void CancelPendingAnnotation() { m_Pending.Cancel(); }
    void UpdatePendingAnnotation(const DeviceMetrics& /*dc*/) { m_Pending.Update(); }
    CAnnotationTracker* PendingAnnotation() const { return m_Pending.Tracker(); }
    // The eyepiece command; the delete command, true when marks were deleted.
    void OnInsertEyepiece();
    bool OnDeleteAnnotations();

    // ---- Map key ----
    // Opens the chart's map key window unless it is open.
    void OpenMapKey();
    CMapKeyWnd* MapKey() const { return m_MapKey; }

    // Every step of the compute, reproject, draw and hit-test sequences is announced to the hook
    // by name before it runs (tests record them). A compute step whose announcement returns false
    // reports failure, as a layer that could not be built does.
    using StepHook = std::function<bool(const char* step)>;
    void SetStepHook(StepHook hook) { m_StepHook = std::move(hook); }

    // ---- The chart as the subsystems' commands and windows reach it (ChartHost.h) ----
    CObserverDoc& Observer() override;
    CSolarSystem& SolarSystem() override;
    const CMapProjection& Projection() const override { return m_Projection; }
    ChartState State() const override;
    void SetChartTime(double jd, TimeScale scale) override { m_Clock.SetChartTime(jd, scale); }
    void SetCentre(double ra, double dec) override;
    void SetField(double halfFieldDeg, bool recompute) override;
    int& BusyMark() override { return Busy; }
    void MarkStale(Change change, bool fromScratch = false) override;
    void ComputeForDevice(const DeviceMetrics& device) override;
    void DrawOnPaper(QPainter& painter, int colourMode, const ColourTable& colours,
                     const FontTable& fonts) override;
    DeviceMetrics WindowMetrics() const override;
    void Recompute(Change change, int resetRotation = 1) override;
    void Reproject() override;
    void EndLockOn(int kind) override;
    CCommandTarget& Commands() override { return *this; }
    QWidget* DialogParent() override { return window(); }
    CProgramHost& Program() override;
    bool ShowStarInformation(int starObjectId) override {
        return m_Objects.ShowStarInformation(starObjectId);
    }
    void ShowSearchMarkerAt(double ra2000, double dec2000) override;
    void ClearObjectList() override { m_ObjectMenu->ObjectList.clear(); }
    void AddToObjectList(const std::string& name, int type) override {
        m_ObjectMenu->ObjectList.push_back({name, type});
    }
    void ShowTargetListDlg() override { m_ObjectMenu->OpenTargetListDlg(true); }

    CMapDoc& GetDocument() const { return m_Doc; }
    int InitialViewMode() const { return m_InitialMode; }
    int ClockTicks() const { return m_ClockTicks; }
    bool IsPaintEnabled() const { return PaintEnabled != 0; }
    // Whether the window shows a chart computed and drawn for its present size, so that the next
    // paint has nothing to recompute or redraw.
    bool IsChartCurrent() const {
        return PaintEnabled && ChartComputed && m_LastComputeRect == rect() && m_ImageValid &&
               m_ChartImage.size() == size();
    }

    // ---- Members (names as the program uses them) ----
    CMapProjection m_Projection;
    CStarLayer m_StarLayer;
    CPlanetLayer m_PlanetLayer;
    CConstellationLayer m_ConstellationLayer;
    CDeepSkyLayer m_DeepSkyLayer;
    CRADecGridLayer m_RADecGridLayer;
    CAltAzGridLayer m_AltAzGridLayer;
    CEclipticGridLayer m_EclipticGridLayer;
    CGalacticGridLayer m_GalacticGridLayer;
    CCometLayer m_CometLayer;
    CAsteroidLayer m_AsteroidLayer;
    CTrackLayer m_TrackLayer;
    CAnnotationLayer m_AnnotationLayer;
    uint8_t m_ObsoleteField = 0;  // stands for a field of older map settings files
    CScaleLineLayer m_ScaleLineLayer;
    CCompassLayer m_CompassLayer;
    CDataCatalogLayer m_DataCatalogLayer;
    CBkImageLayer m_BkImageLayer;
    CViewHistory m_ViewHistory;
    CEarthShadowLayer m_EarthShadowLayer;
    CHorizonLayer m_HorizonLayer;
    CSatellitePassLayer m_SatellitePassLayer;
    CQuickCatalogLayer m_QuickCatalogLayer;
    CTargetListLayer m_TargetListLayer;
    COverlayLayer m_OverlayLayer;

    int AutoTrack = 0;
    int ChartComputed = 0;   // 1 after the layers were built for the current window
    int LoadedFromFile = 0;  // 1 from reading a map settings file to the next rebuild
    int Busy = 0;            // 1 while the chart computes (the clock tick waits)
    QRect m_LastComputeRect;
    int PaintEnabled = 1;  // 0 from a resize until its timer

    // The chart's clock, its print options and printed page, the ways of moving around it and the
    // annotation being placed.
    CChartClock m_Clock;
    ChartPrintSettings m_Print;
    CChartPrinter m_Printer;
    CChartNavigator m_Navigator;
    CPendingAnnotation m_Pending;

    // Sky lighting.
    uint8_t Daylight = 0;
    int VaryLighting = 1, Moonlight = 1;
    int16_t MinMoonAlt = 10, MinMoonPhase = 25, LowerTwilight = 6, UpperTwilight = 18;
    int16_t LightingLevelLow = 0, LightingLevelHigh = 2;

    // Objects under the cursor.
    std::vector<ChartHit> m_StarHits;
    std::vector<CatalogTooltipHit> m_DeepSkyHits;
    int PlanetHit = -1, CometHit = -1, AsteroidHit = -1, QuickCatalogHit = -1, TargetListHit = -1;

    // The ephemeris tables the information windows ask for.
    CEphemerisTable m_EphemerisTable;
    // The event search and the Jupiter satellite events: their criteria and last results.
    CEventSearch m_EventSearch;
    CJupiterEventSearch m_JupiterEventSearch;
    // The chart's objects by name, the find commands and the information windows.
    CChartObjects m_Objects;

    // Lock-on: the chart follows a moving object (kind 1 planet by body, 3 comet, 4 asteroid by name).
    int LockOn = 0;
    int16_t LockOnKind = 0;
    int16_t LockOnBody = 0;
    std::string LockOnName;

    int CurrentLevel = -1;  // 0..9

    // ---- Telescope (TelescopeControl.cpp) ----
    // The clock tick's telescope step: moves the cross-hair to the telescope and, with AutoTrack,
    // centres the chart on it when it leaves the inner part of the window.
    void OnTelescopeTick();
    // Slews the telescope to a place of date (radians) and keeps the name (Windows-1252) as its
    // target; a refusal is reported. The result of CTelescope::SlewToRADec.
    int SlewTelescope(double ra, double dec, const std::string& name);
    // The position and name of a slew command's target; false when it has none.
    bool TelescopeTarget(int command, double& ra, double& dec, std::string& name);
    // The cross-hair: drawn over the chart image while the telescope is connected, once a tick has
    // placed it, whichever widget has the keyboard focus. Its size is a fifth of an inch of the
    // view's screen, and one pixel.
    bool CrossHairShown() const { return m_CrossHairShown && m_CrossHairPlaced; }
    QSize CrossHairSize() const;
    QPoint CrossHairCentre() const;

public slots:
    void OnClockTick();
    // Repaint: the chart image is drawn again (the redraw message).
    void Redraw() override;
    // The target list changed: the targets in the field are collected again.
    void OnTargetListChanged();
    void OnRealTimePeriodChanged() { m_Clock.OnRealTimePeriodChanged(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    template <class Call>
    auto Step(const char* name, Call&& call) const;
    template <class Call>
    int Build(const char* name, Call&& call) const;
    void RegisterCommands();
    void RegisterNavigationCommands();
    void RegisterStatusPanes();
    void RegisterPrintCommands();
    void RegisterViewCommands();
    void OnFindStar() { m_Objects.OnFindStar(); }
    // Where the event search finds its objects: this chart's solar system, comets, asteroids,
    // stars and deep-sky objects.
    EventSources EventSearchSources();
    void CleanUpMap();
    void FlipChart(bool horizontal);
    void SetScrollMode(int mode);
    void StepDeepSkyMagLimit(int delta);
    // The shortcut table puts the command's key into its menu text.
    void KeyText(CCmdUI& ui) const;
    // Runs one of this view's command handlers directly (the clock tick and the wheel use them).
    void RunCommand(int id);
    bool IsActiveView() const;
    void OnLighting();
    void OnMiscItems();
    void OnDownloadData();
    // A new chart window on a centre of date (radians) and half field (degrees), through a
    // temporary copy of this chart's settings.
    void OpenInNewWindow(double ra, double dec, double halfField);
    bool OnFileSaveAs();
    void OnFileSaveDefaults();
    // The "AreaMap" keys.
    void ReadSettings();
    void SaveViewSettings() const;
    const LevelTable& Levels() const;
    // The compute context of this chart for a device (MapViewLayers.cpp).
    ChartComputeContext ComputeContext(const DeviceMetrics& dc) const;
    DeviceRect ClientRect() const;
    void PrepareForWindow();
    void UpdateLockOn();
    void DrawChartImage();
    void CloseOpenedFile(bool keepPath);
    void RegisterTelescopeCommands();
    void ShowCrossHair(bool show);
    void MoveCrossHair(int x, int y);  // centre on the pixel
    void PaintCrossHair(QPainter& painter) const;

    CChartProgram& m_App;
    CMapDoc& m_Doc;
    int m_InitialMode = 0;
    int m_ClockTicks = 0;
    StepHook m_StepHook;
    QImage m_ChartImage;
    bool m_ImageValid = false;
    QBasicTimer m_ResizeTimer;
    QPoint m_LastTipPoint{-1, -1};
    // The chart's map key window while it is open.
    QPointer<CMapKeyWnd> m_MapKey;
    // True while the chart is drawn for a printed page (the search marker stays off paper).
    bool m_Printing = false;
    QSize m_CrossHairSize;  // as last placed
    QPoint m_CrossHairPos;  // top left
    bool m_CrossHairShown = false, m_CrossHairPlaced = false;
    // The object menu with the target-list window, its tour and the planning commands.
    std::unique_ptr<CChartObjectMenu> m_ObjectMenu;
};

// Each step announces itself to the hook, then runs.
template <class Call>
auto CMapView::Step(const char* name, Call&& call) const {
    if (m_StepHook) m_StepHook(name);
    return call();
}

// A build step of the compute sequence: its success flag, which the hook may overrule.
template <class Call>
int CMapView::Build(const char* name, Call&& call) const {
    const bool approved = !m_StepHook || m_StepHook(name);
    const int result = call();
    return approved ? result : 0;
}
