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
// The view also runs the chart's clock (fixed, real time, animation; MapViewTime.cpp) and the
// ways of moving around the chart: zoom rectangle, distance measurement, wheel, rotation,
// centring, scrolling, zoom, view levels, the view history and lock-on (MapViewNavigation.cpp).
//
// The view prints the chart (title, status and key boxes around the chart, MapViewPrint.cpp) and
// owns the chart's map key window while it is open.
//
// The view also reads and writes the map settings file (.cvp): the header, its own block, the
// document's block and every component's block, in one fixed order, each gated on the file's
// format version.
#pragma once

#include "AsteroidLayer.h"
#include "CatalogTooltipHit.h"
#include "ChartHit.h"
#include "ChartHost.h"
#include "ChartLayerContext.h"
#include "ChartLayers.h"
#include "ChartObjectMenu.h"
#include "ChartObjects.h"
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
    void SetViewLevel(int level, int setField, int recompute, int resetRotation);

    // ---- The chart's clock ----
    // 0 fixed, 1 real time (the clock is set to now at once), 2 animate forward, 3 animate backward
    // (one step at once); the next deadline is set from now.
    void SetTimeMode(int mode);
    // The observer's clock to the computer's; with recompute the chart is computed again.
    void SetTimeToNow(int recompute);
    // `count` units of TimeUnit forward (+1) or backward (-1); the chart is computed and painted.
    void StepTime(int direction, int count);
    // 1 to go on: in real time or animation the user is asked whether to leave that mode first
    // (Yes leaves it); 0 when the user says No.
    int ConfirmLeaveTimeMode() override;
    // The time toolbar shows this chart's unit and number (when the chart gets the focus).
    void UpdateTimeToolBar();
    // The time toolbar's unit list and number arrows, while this chart is the active one.
    void OnTimeUnitChanged(int unit);
    void OnTimeNumberChanged(int number);
    // Milliseconds of the monotonic clock that paces real time and animation, as a 32-bit count
    // that wraps (every 49.7 days). Tests put their own clock in; an empty function restores it.
    static uint32_t TickCountMs();
    static void SetTickSource(std::function<uint32_t()> source);

    // ---- Sky background ----
    // The background colour of the configured colours by the sky lighting rule; sets Daylight.
    ColourRef GetSkyBackgroundColour();

    // ---- Navigation ----
    // The centre of date and the field go onto the view history.
    void PushViewHistory() override;
    // Centres on a right ascension and declination of date (radians), with a history entry and
    // the search marker at the new centre; the chart is computed again.
    void CentreOnPosition(double ra, double dec) override;
    // Centres on the sky under a client point (no history entry).
    void CentreOnClientPoint(int x, int y, int resetRotation);
    // Goes to a centre of date (radians) and half field (degrees): through the view-map dialog when
    // showDialog; in a new chart window when the new-window choice is on, else in this chart.
    void GoToPosition(double ra, double dec, double halfField, bool showDialog);
    // Turns the chart by whole degrees as the user sees it (anticlockwise positive).
    void Rotate(int degrees);
    // Moves the centre by a third of the field (ScrollDirection of ChartNavigation.h).
    void Scroll(int direction);
    // What the left button does when released: a drag of more than a twentieth of an inch zooms
    // to the rectangle; anything smaller measures at the point where the button went down.
    void OnLeftButtonReleased(const QPoint& start, const QPoint& end);
    // The zoom to the rectangle dragged from start to end (client pixels): its centre becomes the
    // chart's centre and its height the chart's height. A rectangle that gives a field of 0 is
    // refused.
    void ZoomToRect(const QPoint& start, const QPoint& end);
    // A click of the distance measurement: from the previous click, when there is one.
    void MeasureAt(int x, int y);
    // The view's level command: history, then the level with its field.
    void SetLevelCommand(int level);
    // Follows a moving object: kind 1 a planet by body, 3 a comet and 4 an asteroid by name.
    void LockOnObject(int kind, int body, const std::string& name) override;
    // What the download dialog does with new element files: the chart's comet and asteroid
    // catalogues take their paths, its satellite list loads its file.
    DownloadInstallers ChartDownloadInstallers();
    // After the download dialog: a lock on a comet or asteroid of a replaced catalogue ends, and a
    // shown comet or asteroid layer collects again from it; the chart is redrawn when it did.
    void AfterDownload(bool comets, bool asteroids);
    // The sky at a client point: right ascension and declination of date (radians).
    void ClientToRADec(int x, int y, double& ra, double& dec) const;
    // The epoch text of the view-map dialog, kept for the whole run (the new-window choice is the
    // application's NewMap).
    static std::string GoToEpochText;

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
    // be written; the old file is then untouched.
    bool SaveMapFile(int toTempCopy);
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
    // The tooltip text for the client point (Windows-1252): the nearest object's text, cut to 79
    // characters; empty without an object or while tooltips are off.
    std::string GetToolTipText(int x, int y);

    // ---- The object menu, the target list and the planning commands (ChartObjectMenu.h) ----
    CChartObjectMenu& ObjectMenu() { return *m_ObjectMenu; }
    // The right click and the background-image commands of the menu.
    void OnContextMenu(const QPoint& globalPoint) { m_ObjectMenu->OnContextMenu(globalPoint); }
    void OnBkImageDeepSky() { m_ObjectMenu->OnBkImageDeepSky(); }
    void OnBkImageStar() { m_ObjectMenu->OnBkImageStar(); }
    void OnBkImageTarget() { m_ObjectMenu->OnBkImageTarget(); }
    void OnBkImageQuickCat() { m_ObjectMenu->OnBkImageQuickCat(); }
    // What the menu asks of the chart.
    int CurrentViewLevel() const override { return CurrentLevel; }
    void MarkStale(Change change) override;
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
    // The observer's local clock to a local Julian date (to the second), then TimeChanged.
    void SetLocalTime(double jdLocal);
    // The chart's time set from a result (a table's row, an event, a converted date): real time
    // and animation stop, the observer's local clock goes to the UT Julian date (or the
    // dynamical-time one, less Delta T), and the chart is computed again.
    void SetTimeTo(double jdUT);
    void SetTimeToDynamical(double jdTT);

    // ---- Eclipses (MapViewCommands.cpp): an eclipse given by its UT date and time ----
    void ShowSolarEclipseCircumstances(int year, int month, int day, int hour, int minute, char type);
    void ShowLunarEclipseCircumstances(int year, int month, int day, int hour, int minute);
    void ShowEclipseWorldMap(int year, int month, int day, int hour, int minute, int mode);
    void SetChartToEclipse(int year, int month, int day, int hour, int minute);
    // Also centres on the Moon's topocentric place with a 2.5 degree field and shows the shadow.
    void SetChartToLunarEclipse(int year, int month, int day, int hour, int minute);

    // The magnitude (x 100; 9999 off) and size (arcseconds; 0 off) limits the user catalogues are
    // collected with: the deep-sky catalogue's, while it uses them.
    int DataCatalogMagLimit() const;
    int DataCatalogSizeLimit() const;
    // Collects the deep-sky objects and the user catalogues' objects again (the deep-sky limit
    // changed), then redraws.
    void RecollectDeepSky();
    // The chart image the window paints (tests compare copies with it).
    const QImage& ChartImage() const { return m_ChartImage; }

    // ---- Printing ----
    // Before printing: the print options sheet, then (unless for the preview) the printer dialog;
    // false when either is cancelled. What the sheet confirmed stays confirmed.
    bool OnPreparePrinting(QPrinter& printer, bool preview);
    // Prints one page on a painter of a printer with its metrics: the title, status and key
    // boxes, then the chart computed for the printer and framed; the chart is computed for the
    // window again afterwards.
    void OnPrint(QPainter& dc, const DeviceMetrics& printer);
    // Prints the chart on a printer that is set up; false when nothing was printed (margins that
    // leave no room on the paper are reported).
    bool PrintChart(QPrinter& printer);

    // ---- Annotations being placed (MapViewAnnotations.cpp) ----
    // A tracker from one of the layer's Begin functions becomes the pending one and is shown.
    void StartPendingAnnotation(std::unique_ptr<CAnnotationTracker> tracker);
    // The pending tracker becomes a mark where it stands; cancelling drops it.
    void PlacePendingAnnotation();
    void CancelPendingAnnotation();
    // After the chart changed: circles and frames take the new field's sizes about their centre.
    void UpdatePendingAnnotation(const DeviceMetrics& dc);
    // The rotation commands turn a pending camera frame instead of the chart; false when none.
    bool RotatePendingFrame(int degrees);
    CAnnotationTracker* PendingAnnotation() const { return m_PendingTracker.get(); }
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
    void SetChartTime(double jd, TimeScale scale) override;
    void SetCentre(double ra, double dec) override;
    void SetField(double halfFieldDeg, bool recompute) override;
    int& BusyMark() override { return Busy; }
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

    // Time settings.
    int TimeMode = 0, TimeUnit = 3, TimeNumber = 1, TimeUpdateInterval = 10;
    uint32_t NextTickDeadline = 0, PreviousTickDeadline = 0;  // TickCountMs()

    // Distance measurement: the last click (right ascension and declination of date, radians),
    // the distance from the click before it and its position angle.
    int MeasureStarted = 0;
    double LastClickRA = 0, LastClickDec = 0;
    int MeasuredDistance = -1;  // arcseconds, -1 none
    int16_t MeasuredAngle = 0;  // degrees 0..359

    // Print settings.
    int16_t PrintTopMargin = 500, PrintBottomMargin = 500, PrintLeftMargin = 500, PrintRightMargin = 500;
    int16_t PrintScale = 0;
    int PrintKey = 1, PrintMono = 1, PrintTitle = 1, PrintStatus = 1;
    std::string PrintText1, PrintText2;  // Windows-1252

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
    // The cross-hair: made when the view gets the focus, gone when it loses it; drawn over the
    // chart image while the telescope is connected.
    bool HasCrossHair() const { return !m_CrossHairSize.isEmpty(); }
    bool CrossHairShown() const { return m_CrossHairShown && m_CrossHairPlaced; }
    QSize CrossHairSize() const { return m_CrossHairSize; }
    QPoint CrossHairCentre() const;

public slots:
    void OnClockTick();
    // Repaint: the chart image is drawn again (the redraw message).
    void Redraw() override;
    // The target list changed: the targets in the field are collected again.
    void OnTargetListChanged();
    // The real-time period changed: the next deadline follows from the previous one.
    void OnRealTimePeriodChanged();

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
    void RegisterTimeCommands();
    void RegisterNavigationCommands();
    void RegisterStatusPanes();
    void RegisterPrintCommands();
    void RegisterViewCommands();
    void RegisterCursorPanes();
    void OnFindStar() { m_Objects.OnFindStar(); }
    // Where the event search finds its objects: this chart's solar system, comets, asteroids,
    // stars and deep-sky objects.
    EventSources EventSearchSources();
    void CleanUpMap();
    void FlipChart(bool horizontal);
    void SetScrollMode(int mode);
    void StepDeepSkyMagLimit(int delta);
    // The sky under the cursor, right ascension and declination of date; false when the panes
    // are to stay empty.
    bool CursorPosition(double& ra, double& dec) const;
    void UpdateCursorPanes();
    void OnFilePrint();
    void OnFilePrintPreview();
    // The shortcut table puts the command's key into its menu text.
    void KeyText(CCmdUI& ui) const;
    // Runs one of this view's command handlers directly (the clock tick and the wheel use them).
    void RunCommand(int id);
    bool IsActiveView() const;
    // The step commands: the clock tick's animation steps come through them too.
    void OnTimeForward();
    void OnTimeBack();
    void OnTimeSetup();
    void OnViewTime();
    void OnViewObserver();
    void OnLighting();
    void OnMiscItems();
    void OnDownloadData();
    void LookAt(double altDeg, double azDeg, double fieldDeg, double levelFieldDeg);
    void Zoom(double newField);
    void OnLastView();
    void OnZoomLock();
    // Draws the rubber band over the chart image while the left button is dragged.
    void DrawTracker(QPainter& painter) const;
    void OnFileSave();
    void OnFileSaveAs();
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
    void CreateCrossHair();
    void DestroyCrossHair();
    void ShowCrossHair(bool show);
    void MoveCrossHair(int x, int y);  // centre on the pixel
    void PaintCrossHair(QPainter& painter) const;
    void PaintPendingAnnotation(QPainter& painter) const;
    // The pending tracker's part of the mouse: true when it took the event.
    bool AnnotationMousePress(QMouseEvent* event);
    bool AnnotationMouseMove(QMouseEvent* event);
    bool AnnotationMouseRelease(QMouseEvent* event);

    CChartProgram& m_App;
    CMapDoc& m_Doc;
    int m_InitialMode = 0;
    int m_ClockTicks = 0;
    StepHook m_StepHook;
    QImage m_ChartImage;
    bool m_ImageValid = false;
    QBasicTimer m_ResizeTimer;
    QPoint m_LastTipPoint{-1, -1};
    // The rubber band: where the left button went down and where the cursor is now.
    bool m_Tracking = false;
    QPoint m_TrackStart, m_TrackEnd;
    // Wheel turns smaller than a notch (fine-grained wheels and touch pads) add up.
    int m_WheelRemainder = 0;
    // The wheel turned the chart while the right button was held: its release opens no menu.
    bool m_RightButtonTurned = false;
    // Where the cursor is over the view, for the cursor panes.
    QPoint m_CursorPoint;
    bool m_CursorOverView = false;
    // The chart's map key window while it is open.
    QPointer<CMapKeyWnd> m_MapKey;
    // True while the chart is drawn for a printed page (the search marker stays off paper).
    bool m_Printing = false;
    QSize m_CrossHairSize;  // empty while the view has no focus
    QPoint m_CrossHairPos;  // top left
    bool m_CrossHairShown = false, m_CrossHairPlaced = false;
    // The annotation being placed, null when none is.
    std::unique_ptr<CAnnotationTracker> m_PendingTracker;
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
