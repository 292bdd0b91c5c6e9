#include "MapView.h"

#include "AnnotationCommands.h"
#include "AstroHelpers.h"
#include "AtomicSave.h"
#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "BkImageCommands.h"
#include "CatalogLevelCommands.h"
#include "ChartDialogCommands.h"
#include "ChartProgram.h"
#include "ChildFrame.h"
#include "Codec.h"
#include "ColourTables.h"
#include "CommandIds.h"
#include "ConstellationCommands.h"
#include "DeepSkyCommands.h"
#include "DeviceMetricsQt.h"
#include "DialogSupport.h"
#include "EclipseCommands.h"
#include "EventCommands.h"
#include "FontConvert.h"
#include "Format.h"
#include "GridCommands.h"
#include "GridListDlg.h"
#include "InfoWindows.h"
#include "LevelDefinition.h"
#include "MapDoc.h"
#include "MapKeyWnd.h"
#include "MessageBox.h"
#include "ObservingLogCommands.h"
#include "PictureWriter.h"
#include "PlanetCommands.h"
#include "Profile.h"
#include "ProgramStrings.h"
#include "SatelliteCommands.h"
#include "SaveFileDialog.h"
#include "SaveReports.h"
#include "SkyLighting.h"
#include "SmallBodyCommands.h"
#include "StarCommands.h"
#include "StartupTiming.h"
#include "TargetListPromptsQt.h"
#include "TempFile.h"
#include "TextHelpers.h"
#include "TimeToolBar.h"
#include "ToolCommands.h"
#include "TrackCommands.h"
#include "WaitCursor.h"

#include <QApplication>
#include <QFileInfo>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTimerEvent>
#include <QToolTip>

#include <algorithm>
#include <cstdio>
#include <type_traits>

namespace {

constexpr const char* kSection = "AreaMap";
// The window's paint waits this long after the last size change.
constexpr int kResizeDelayMs = 100;
// The largest picture the chart renders (16384 x 16384): beyond it the memory of the image and its
// copy for the picture library (7 bytes a pixel) is refused up front rather than left to the
// system's overcommitment.
constexpr int64_t kMaxPicturePixels = int64_t(1) << 28;

// The file name without folder and extension, as a title in the program's character set.
std::string TitleFromPath(const std::string& path) {
    return Utf8ToCp1252(QFileInfo(QString::fromStdString(path)).completeBaseName().toStdString());
}

}  // namespace

CMapView::CMapView(CChartProgram& app, CMapDoc& doc, QWidget* parent)
    : QWidget(parent),
      m_Projection(app.InitialViewMode, app.InitialView1, app.InitialView2, app.InitialView3),
      m_Clock(*this, *this, RealTimeUpdatePeriod),
      m_Printer(*this, *this, m_Projection, m_Print,
                [this] {
                    const CStarLayer& s = m_StarLayer;
                    return MapKeyStarSettings{s.MagLimit, s.StarMagBright, s.StarRadBright, s.StarRadFaint};
                }),
      m_Navigator(*this,
                  {*this, m_Projection, m_ViewHistory, NewMap,
                   [this](double ra, double dec, double halfField) { OpenInNewWindow(ra, dec, halfField); },
                   [this](int degrees) { return m_Pending.RotateFrame(degrees); },
                   [this] { m_App.UpdateStatusPanes(); },
                   [this](const QPoint& globalPoint) { OnContextMenu(globalPoint); },
                   [this] { return StartupComplete && ChartComputed; },
                   [this] {
                       if (IsActiveView() && m_App.CursorPanesShown()) m_App.UpdateStatusPanes();
                   }}),
      m_Pending(*this, *this, m_AnnotationLayer, doc.m_Annotations),
      m_Objects(*this, {*this, doc.m_StarCatalog, doc.m_DeepSky, doc.m_DataCatalogs, doc.m_QuickCatalog,
                        doc.m_TargetList, doc.m_Comets, doc.m_Asteroids, doc.m_Constellations, m_StarLayer,
                        m_DeepSkyLayer, m_DataCatalogLayer, m_EphemerisTable}),
      m_App(app),
      m_Doc(doc) {
    setObjectName("MapView");
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // The object menu opens when the right button is released (see mouseReleaseEvent), so every
    // right-button event comes here.
    setContextMenuPolicy(Qt::PreventContextMenu);
    m_InitialMode = app.InitialViewMode;
    ReadSettings();
    m_Clock.StepChanged = [this] { UpdateTimeToolBar(); };
    RegisterCommands();
    RegisterStatusPanes();
    // The time toolbar speaks to the active chart.
    if (CTimeToolBar* bar = m_App.TimeToolBar()) {
        connect(bar, &CTimeToolBar::stepUnitChanged, this, [this](int unit) {
            if (IsActiveView()) m_Clock.SetStepUnit(unit);
        });
        connect(bar, &CTimeToolBar::stepCountChanged, this, [this](int number) {
            if (IsActiveView()) m_Clock.SetStepCount(number);
        });
    }
}

CMapView::~CMapView() {
    // The key keeps its place for the next one and goes with its chart.
    if (m_MapKey) {
        m_MapKey->SavePlacement();
        delete m_MapKey.data();
    }
    m_TargetListLayer.NotifyTourClosing();
}

void CMapView::ReadSettings() {
    auto readShort = [](const char* key, int16_t& value) {
        value = static_cast<int16_t>(GetProfileInt(kSection, key, value));
    };
    auto readInt = [](const char* key, int& value) { value = GetProfileInt(kSection, key, value); };
    m_Print.ReadSettings();
    m_Clock.ReadSettings();
    readInt("VaryLighting", VaryLighting);
    readInt("Moonlight", Moonlight);
    readShort("MinMoonAlt", MinMoonAlt);
    readShort("MinMoonPhase", MinMoonPhase);
    readShort("LowerTwilight", LowerTwilight);
    readShort("UpperTwilight", UpperTwilight);
    readShort("LightingLevelLow", LightingLevelLow);
    readShort("LightingLevelHigh", LightingLevelHigh);
    readInt("AutoTrack", AutoTrack);
}

void CMapView::SaveViewSettings() const {
    m_Print.SaveSettings();
    m_Clock.SaveSettings();
    const std::pair<const char*, int> keys[] = {
        {"VaryLighting", VaryLighting},
        {"Moonlight", Moonlight},
        {"MinMoonAlt", MinMoonAlt},
        {"MinMoonPhase", MinMoonPhase},
        {"LowerTwilight", LowerTwilight},
        {"UpperTwilight", UpperTwilight},
        {"LightingLevelLow", LightingLevelLow},
        {"LightingLevelHigh", LightingLevelHigh},
        {"AutoTrack", AutoTrack},
    };
    for (const auto& [key, value] : keys)
        WriteProfileInt(kSection, key, value);
}

// ---- Commands and status panes ----

bool CMapView::IsActiveView() const {
    return m_App.IsActiveView(*this);
}

void CMapView::KeyText(CCmdUI& ui) const {
    m_App.UpdateMenuText(ui);
}

void CMapView::RunCommand(int id) {
    if (const Handler* handler = FindHandler(id)) (*handler)(id);
}

void CMapView::RegisterCommands() {
    // The object menu reads the hit lists as GatherHits leaves them; the track labels and the
    // satellite passes are hit-test steps of their own.
    auto hitTest = [this](int x, int y) {
        const DeviceMetrics dc = WindowMetrics();
        GatherHits(dc, x, y);
        ChartPointHits point;
        point.TrackLabelTime = Step("hit track labels", [&] {
            return m_TrackLayer.HitTestLabel(m_Doc.m_Tracks, dc, x, y, m_Projection, point.TrackLabelText);
        });
        if (m_SatellitePassLayer.HasTracks())
            point.PassTime = Step("hit satellite passes", [&] {
                return m_SatellitePassLayer.HitTest(dc, x, y, m_Projection, point.PassRA, point.PassDec,
                                                    point.PassSatellite);
            });
        return point;
    };
    auto infoServices = [this] { return m_Objects.InfoServices(); };
    auto bkImageSources = [this] { return m_App.BackgroundImageSources(); };
    const ChartHitLists hits{m_StarHits,  m_DeepSkyHits,   PlanetHit,    CometHit,
                             AsteroidHit, QuickCatalogHit, TargetListHit};
    ChartObjectMenuParts parts{*this,
                               m_App.Commands(),
                               hits,
                               hitTest,
                               infoServices,
                               bkImageSources,
                               m_Doc.m_DeepSky,
                               m_Doc.m_DataCatalogs,
                               m_Doc.m_QuickCatalog,
                               m_Doc.m_Comets,
                               m_Doc.m_Asteroids,
                               m_Doc.m_HorizonProfile,
                               m_Doc.m_TargetList,
                               m_Doc.TargetLookup(),
                               m_CometLayer,
                               m_AsteroidLayer,
                               m_BkImageLayer,
                               m_TargetListLayer,
                               m_App.TargetList,
                               m_App.ObservingLog};
    m_ObjectMenu = std::make_unique<CChartObjectMenu>(*this, std::move(parts));
    m_Clock.RegisterCommands();
    m_Navigator.RegisterCommands();
    m_Navigator.RegisterCursorPanes();
    RegisterNavigationCommands();
    RegisterPrintCommands();
    OnCommand(cmd::MFileSave, [this](int) { OnFileSave(); });
    OnCommand(cmd::MFileSaveAs, [this](int) { OnFileSaveAs(); });
    OnCommand(cmd::MFileSaveDefaults, [this](int) { OnFileSaveDefaults(); });
    // The stars' magnitude limit, half a magnitude at a time, once the chart is computed.
    for (const auto& [id, delta] :
         {std::pair{cmd::TMagLimitRaise, 50}, std::pair{cmd::TMagLimitLower, -50}}) {
        OnCommand(id, [this, delta = delta](int) {
            CMapDoc& doc = m_Doc;
            if (!doc.PositionsValid || doc.ResetPending) return;
            CWaitCursorScope wait;
            if (m_StarLayer.StepMagnitudeLimit(delta, m_Projection, doc.m_StarCatalog, doc.m_Observer,
                                               &doc.m_SolarSystem))
                Redraw();
        });
        OnUpdate(id, [this](CCmdUI& ui) { KeyText(ui); });
    }
    RegisterChartDialogCommands(
        *this, {*this, m_Doc, m_App, [this](int format, const std::string& path, int width, int height, int) {
                    return RenderToBitmap(format, path, width, height);
                }});
    RegisterConstellationCommands(*this, m_ConstellationLayer, m_Doc.m_Constellations, m_Doc.m_StarCatalog);
    RegisterCatalogLevelCommands(
        *this,
        {m_StarLayer, m_Doc.m_StarCatalog, m_DeepSkyLayer, m_Doc.m_DeepSky, m_DataCatalogLayer,
         m_Doc.m_DataCatalogs, m_QuickCatalogLayer, m_Doc.m_QuickCatalog, m_TargetListLayer,
         m_Doc.m_TargetList, m_App.TargetList, m_Doc.TargetLookup(), m_OverlayLayer, m_Doc.m_Overlays});
    RegisterBkImageCommands(*this, m_BkImageLayer);
    const ChartGridParts grids{m_Doc.m_RADecGrid,    m_RADecGridLayer,     m_Doc.m_AltAzGrid,
                               m_AltAzGridLayer,     m_Doc.m_EclipticGrid, m_EclipticGridLayer,
                               m_Doc.m_GalacticGrid, m_GalacticGridLayer};
    RegisterGridCommands(*this, grids);
    RegisterGridListCommand(*this, {grids, m_ScaleLineLayer, m_HorizonLayer, m_Doc.m_HorizonProfile});
    RegisterPlanetCommands(*this, m_PlanetLayer);
    RegisterSmallBodyCommands(*this, m_CometLayer, m_Doc.m_Comets, m_AsteroidLayer, m_Doc.m_Asteroids);
    // The list of visible objects takes the targets in the field after the user catalogues.
    RegisterDeepSkyCommands(*this, {m_DeepSkyLayer, m_Doc.m_DeepSky, m_DataCatalogLayer, m_Doc.m_DataCatalogs,
                                    m_Doc.m_QuickCatalog, [this](std::vector<VisibleObjectRow>& rows) {
                                        if (m_Doc.m_TargetList.Active) m_Doc.m_TargetList.ListVisible(rows);
                                    }});
    RegisterStarCommands(*this, m_StarLayer, m_Doc.m_StarCatalog);
    RegisterObservingLogCommands(*this, m_App.ObservingLog);
    RegisterSatelliteCommands(*this, m_Doc.m_Satellites, m_SatellitePassLayer);
    m_ObjectMenu->RegisterTargetListCommands();
    m_ObjectMenu->RegisterPlanningCommands();
    RegisterToolCommands(*this, m_EphemerisTable, this);
    RegisterEventCommands(
        *this, {m_EventSearch, m_JupiterEventSearch, [this] { return EventSearchSources(); }, *this});
    // The add-in programs run for this chart.
    m_App.RegisterAddInCommands(
        *this,
        [this] {
            return AddInChart{&m_Projection, &m_Doc.m_Observer, m_StarLayer.MagLimit};
        },
        this);
    RegisterTelescopeCommands();
    RegisterViewCommands();
    m_ObjectMenu->RegisterMenuCommands();
    RegisterSearchCommands(*this, m_Objects);
    RegisterAnnotationCommands(
        *this, {m_AnnotationLayer, m_Doc.m_Annotations, m_App.DefaultTelescope, m_App.DefaultEyepiece,
                [this] { return PendingAnnotation() != nullptr; },
                [this](std::unique_ptr<CAnnotationTracker> tracker) { m_Pending.Start(std::move(tracker)); },
                [this] { return GetSkyBackgroundColour(); }});
    RegisterTrackCommands(*this, {m_TrackLayer, m_Doc.m_Tracks, m_CometLayer, m_Doc.m_Comets, m_AsteroidLayer,
                                  m_Doc.m_Asteroids, PlanetHit, CometHit, AsteroidHit});
    RegisterEclipseCommands(*this, ChartEclipseView(*this, m_EarthShadowLayer));
}

void CMapView::RegisterPrintCommands() {
    m_Printer.RegisterCommands([this]() -> QPrinter& { return m_App.Printer(); });
    // The item opens the key and, ticked while it is open, closes it again.
    OnCommand(cmd::MViewMapKey, [this](int) {
        if (m_MapKey)
            m_MapKey->close();
        else
            OpenMapKey();
    });
    OnUpdate(cmd::MViewMapKey, [this](CCmdUI& ui) {
        ui.SetCheck(m_MapKey ? 1 : 0);
        KeyText(ui);
    });
}

void CMapView::OpenMapKey() {
    if (m_MapKey) return;
    m_MapKey = new CMapKeyWnd(*this, m_StarLayer, m_App);
    m_MapKey->Closed = [this] { m_MapKey = nullptr; };
    // The key takes the keyboard as it opens, so that Esc closes it without a click first.
    m_MapKey->TakeKeyboard();
}

// The eyepiece command as the menu runs it; the delete command, true when marks were deleted.
void CMapView::OnInsertEyepiece() {
    RunCommand(cmd::TAnnotEyepiece);
}

bool CMapView::OnDeleteAnnotations() {
    const int before = m_Doc.m_Annotations.Count();
    RunCommand(cmd::MViewDeleteAnnotations);
    return m_Doc.m_Annotations.Count() < before;
}

bool CMapView::OnFileSave() {
    // A chart without a file yet is saved under a name the user chooses.
    if (m_Doc.GetPathName().empty()) return OnFileSaveAs();
    return SaveMapFile(0);
}

bool CMapView::OnFileSaveAs() {
    const std::string folder = GetProfileString("Paths", "MainFile");
    const QString filter = QtNameFilters(LoadResString(IDS_MAPFILE_FILTER));
    // A name without a dot gets ".cvp" before the dialog asks about replacing a file.
    CSaveFileDialog dialog(window(), tr("Save As"), FileDialogStart(folder), filter, QStringLiteral("cvp"));
    dialog.setObjectName("MapSaveAsDlg");
    dialog.selectFile(FromCp1252(m_Doc.GetTitle()));
    const QString file = dialog.Choose();
    if (file.isEmpty()) return false;
    WriteProfileString("Paths", "MainFile", QFileInfo(file).absolutePath().toStdString() + "/");
    // The chart takes the new name only when its file was written.
    const std::string pathName = m_Doc.GetPathName();
    m_Doc.SetPathName(file.toStdString());
    if (!SaveMapFile(0)) {
        m_Doc.SetPathName(pathName);
        return false;
    }
    m_App.AddToRecentFileList(file.toStdString());
    return true;
}

void CMapView::OnFileSaveDefaults() {
    if (ShowMessage(LoadResString(IDS_SAVE_DEFAULTS_QUESTION), MsgIcon::Question, MsgButtons::YesNo) ==
        MsgAnswer::Yes) {
        SaveDefaults();
        // Written now, not at the exit: a settings file that cannot be written, or that is left as
        // it is, is said at once, with the system's reason, while the user still knows what was
        // asked.
        CommitSettings(SettingsCommit::Asked);
        m_App.DefaultsSaved();
    }
}

void CMapView::RegisterStatusPanes() {
    auto setText = [](CCmdUI& ui, const std::string& text) {
        ui.SetText(QString::fromStdString(text));
        ui.Enable(true);
    };
    // The star, deep-sky and level panes wait for the end of start-up and for a computed chart.
    auto chartReady = [this] { return StartupComplete && ChartComputed; };
    OnUpdate(pane::TimeDate, [this, setText](CCmdUI& ui) {
        std::string text;
        FormatLocalDateTime(m_Doc.m_Observer, text);
        setText(ui, text);
    });
    OnUpdate(pane::Separation, [this, setText](CCmdUI& ui) {
        if (m_Navigator.MeasuredDistance < 0) {
            ui.Enable(false);
            return;
        }
        const int d = m_Navigator.MeasuredDistance;
        const std::string distance = d < 3600 ? StrFormat("%1d' %1d\"", d / 60, d % 60)
                                              : StrFormat("%1d\u00b0%1d'", d / 3600, (d / 60) % 60);
        setText(ui, distance + StrFormat(" @ %1d\u00b0", m_Navigator.MeasuredAngle));
    });
    OnUpdate(pane::MagLimit, [this, setText, chartReady](CCmdUI& ui) {
        if (!chartReady()) return ui.Enable(false);
        setText(ui, StrFormat("S:%.1f", m_StarLayer.MagLimit / 100.0));
    });
    OnUpdate(pane::Level, [this, setText, chartReady](CCmdUI& ui) {
        if (!chartReady()) return ui.Enable(false);
        setText(ui, StrFormat("Lvl %1d", CurrentLevel + 1));
    });
    OnUpdate(pane::DeepSkyMagLimit, [this, setText, chartReady](CCmdUI& ui) {
        if (!chartReady()) return ui.Enable(false);
        const CDeepSkyCatalog& ds = m_Doc.m_DeepSky;
        setText(ui, ds.m_DSMagnitude ? StrFormat("D:%.1f", ds.m_MagLimit / 100.0) : std::string("D:All"));
    });
    OnUpdate(pane::UTCTimeDate, [this, setText](CCmdUI& ui) {
        std::string text;
        FormatUTCDateTime(m_Doc.m_Observer, text);
        setText(ui, "UTC: " + text);
    });
    OnUpdate(pane::LSTTime, [this, setText](CCmdUI& ui) {
        const int seconds = static_cast<int>(m_Doc.m_Observer.LAST() * 3600.0);
        setText(ui, StrFormat("LST: %02d:%02d:%02d", seconds / 3600, (seconds / 60) % 60, seconds % 60));
    });
    OnUpdate(pane::JD, [this, setText](CCmdUI& ui) {
        setText(ui, StrFormat("JD: %.5lf", m_Doc.m_Observer.JulianDate()));
    });
}

// ---- First update ----

bool CMapView::ReadInitialState() {
    if (m_App.MapFileOpen == 0) return true;
    try {
        ReadMapFile(m_App.MapFile, m_App.MapFileVersion);
    } catch (const CFileFormatError&) {
        // A damaged file is refused whole rather than shown half-read.
        const std::string path = m_App.MapFilePath;
        CloseOpenedFile(false);
        ShowMessage(StrFormat(LoadResString(IDS_MAPFILE_CANNOT_OPEN).c_str(), path.c_str()), MsgIcon::Error);
        return false;
    }
    return true;
}

void CMapView::ComputeInitialChart() {
    CMapDoc& doc = m_Doc;
    const bool fromFile = m_App.MapFileOpen != 0;
    const bool tempCopy = fromFile && m_App.MapFileTempCopy;
    m_Projection.UpdateCentre(doc.m_Observer);
    if (m_App.Telescope.IsConnected() && m_Clock.TimeMode != 1) SetTimeMode(1);

    const int level = LevelForField(Levels(), m_Projection.m_Field);
    if (fromFile && !tempCopy) {
        // The components with a block in the file keep the switches it gave them. Those without
        // one (the data catalogs, the overlays, the quick catalog, the target list) have only the
        // switches of a new document, and take the level as on a new chart.
        CurrentLevel = level;
        doc.m_DataCatalogs.SetLevel(level);
        doc.m_Overlays.SetViewLevel(level);
        doc.m_QuickCatalog.SetLevel(level);
        doc.m_TargetList.SetLevel(level);
    } else {
        SetViewLevel(level, 0, 0, 1);
    }
    doc.PositionsValid = 0;
    doc.ResetPending = 1;
    RecomputeMap(1, 1);
    if (fromFile) CloseOpenedFile(true);
}

void CMapView::CloseOpenedFile(bool keepPath) {
    const bool tempCopy = m_App.MapFileTempCopy != 0;
    const std::string path = m_App.MapFilePath;
    m_App.CloseMapFile();
    if (tempCopy) {
        std::remove(m_App.MapFileTempPath.c_str());
        m_App.MapFileTempCopy = 0;
    } else if (keepPath) {
        m_Doc.SetPathName(path);
        m_App.AddToRecentFileList(path);
    }
}

// ---- Levels and time ----

void CMapView::OnClockTick() {
    ++m_ClockTicks;
    // A tick that comes while the chart computes (inside a message box's or a dialog's loop) is
    // dropped; the deadline makes a late tick catch up with one step.
    if (Busy) return;
    // The telescope's cross-hair follows the telescope on every tick, whatever the time mode.
    OnTelescopeTick();
    m_Clock.OnTick();
}

void CMapView::UpdateTimeToolBar() {
    CTimeToolBar* bar = m_App.TimeToolBar();
    if (!bar) return;
    bar->SetStepUnit(m_Clock.TimeUnit);
    bar->SetStepCount(m_Clock.TimeNumber);
}

const LevelTable& CMapView::Levels() const {
    return m_App.ViewLevels();
}

void CMapView::OnTargetListChanged() {
    m_TargetListLayer.OnTargetListChanged();
    CMapDoc& doc = m_Doc;
    if (!doc.m_TargetList.Active) return;
    doc.m_TargetList.Invalidate();
    m_TargetListLayer.Invalidate();
    m_TargetListLayer.Compute(ComputeContext(WindowMetrics()), doc.m_TargetList, m_App.TargetList,
                              doc.TargetLookup());
    Redraw();
}

// ---- The pipeline ----

DeviceMetrics CMapView::WindowMetrics() const {
    DeviceMetrics dc = MetricsFromPaintDevice(*this);
    dc.isPrinter = false;
    return dc;
}

DeviceRect CMapView::ClientRect() const {
    return DeviceRect{0, 0, width(), height()};
}

void CMapView::PrepareForWindow() {
    const DeviceRect client = ClientRect();
    m_Projection.PrepareForDC(WindowMetrics(), client, client, 0);
}

void CMapView::RecomputeMap(int invalidate, int resetRotation) {
    CWaitCursorScope wait;
    // The whole computation keeps the clock tick out: a message box shown on the way runs a modal
    // loop, which delivers the frame's timer too.
    const int wasBusy = Busy;
    Busy = 1;
    const bool fromScratch = m_Doc.ResetPending != 0;
    ChartComputed = 0;
    m_Projection.UpdateCentre(m_Doc.m_Observer);
    UpdateLockOn();
    PrepareForWindow();
    m_Doc.ComputePositions(m_Projection, m_StarLayer.MagLimit);
    RebuildLayers(invalidate, resetRotation);
    m_LastComputeRect = rect();
    // An annotation being placed follows the new chart; a chart computed from scratch ends it.
    if (fromScratch)
        CancelPendingAnnotation();
    else
        UpdatePendingAnnotation(WindowMetrics());
    Busy = wasBusy;
}

// A chart locked on a moving object follows it when the time changes.
void CMapView::UpdateLockOn() {
    CMapDoc& doc = m_Doc;
    if (doc.TimeValid || !LockOn) return;
    double ra = 0, dec = 0;
    bool found = false;
    if (LockOnKind == 1) {
        doc.m_SolarSystem.PrepareChart(doc.m_Observer, m_Projection, doc.TimeValid);
        doc.m_SolarSystem.GetTopocentricRADec(LockOnBody, ra, dec);
        found = true;
    } else if (LockOnKind == 3 || LockOnKind == 4) {
        doc.m_SolarSystem.PrepareChart(doc.m_Observer, m_Projection, doc.TimeValid);
        // A place that cannot be had ends the lock below.
        found = LockOnKind == 3
                    ? m_CometLayer.LockedPlace(doc.m_Comets, doc.m_Observer, doc.m_SolarSystem, m_Projection,
                                               doc.TimeValid, LockOnName, ra, dec)
                    : m_AsteroidLayer.LockedPlace(doc.m_Asteroids, doc.m_Observer, doc.m_SolarSystem,
                                                  m_Projection, doc.TimeValid, LockOnName, ra, dec);
    } else {
        return;
    }
    if (!found) {
        LockOn = 0;
        return;
    }
    m_Projection.SetCentreRADec(doc.m_Observer, ra, dec);
    doc.FieldValid = doc.PositionsValid = 0;
}

// ---- Painting ----

ColourRef CMapView::GetSkyBackgroundColour() {
    SkyLightingSettings lighting;
    lighting.VaryLighting = VaryLighting;
    lighting.LowerTwilight = LowerTwilight;
    lighting.UpperTwilight = UpperTwilight;
    lighting.Moonlight = Moonlight;
    lighting.MinMoonAlt = MinMoonAlt;
    lighting.MinMoonPhase = MinMoonPhase;
    const CSolarSystem& sky = m_Doc.m_SolarSystem;
    const int index =
        SkyBackgroundIndex(lighting, sky.m_Placements[kBodySun].altitude,
                           sky.m_Placements[kBodyMoon].altitude, sky.GetBody(kBodyMoon).fraction, Daylight);
    return m_App.SkyColours[index];
}

QColor CMapView::BackgroundColour(int colourMode) {
    switch (colourMode) {
        case kColourModeMono:
            return Qt::white;
        case kColourModeRed:
            return Qt::black;
        default:
            return ToQColor(GetSkyBackgroundColour());
    }
}

// ---- The chart as the subsystems reach it ----

CObserverDoc& CMapView::Observer() {
    return m_Doc.m_Observer;
}

CSolarSystem& CMapView::SolarSystem() {
    return m_Doc.m_SolarSystem;
}

ChartState CMapView::State() const {
    return ChartState{m_Doc.PositionsValid != 0, m_Doc.TimeValid != 0, ChartComputed != 0};
}

void CMapView::MarkStale(Change change, bool fromScratch) {
    if (fromScratch) m_Doc.ResetPending = 1;
    if (change == Change::Time)
        m_Doc.TimeValid = 0;
    else if (change == Change::Field)
        m_Doc.FieldValid = 0;
    if (change != Change::Parts) m_Doc.PositionsValid = 0;
}

void CMapView::Recompute(Change change, int resetRotation) {
    MarkStale(change);
    RecomputeMap(1, resetRotation);
}

void CMapView::ComputeForDevice(const DeviceMetrics& device) {
    m_Doc.ComputePositions(m_Projection, m_StarLayer.MagLimit);
    ComputeLayers(device);
}

void CMapView::DrawOnPaper(QPainter& painter, int colourMode, const ColourTable& colours,
                           const FontTable& fonts) {
    m_Printing = true;
    DrawMap(painter, colourMode, colours, fonts);
    m_Printing = false;
}

void CMapView::Reproject() {
    ReprojectLayers(WindowMetrics());
    Redraw();
}

void CMapView::ShowSearchMarkerAt(double ra2000, double dec2000) {
    m_App.ShowSearchMarker = 1;
    m_Doc.m_SearchMarker.Set(ra2000, dec2000);
    m_Doc.m_SearchMarker.Project(m_Doc.m_Observer, m_Projection);
    Redraw();
}

void CMapView::EndLockOn(int kind) {
    if (LockOn && LockOnKind == kind) LockOn = 0;
}

CProgramHost& CMapView::Program() {
    return m_App;
}

void CMapView::Redraw() {
    m_ImageValid = false;
    update();
    repaint();
}

void CMapView::DrawChartImage() {
    if (m_ChartImage.size() != size()) m_ChartImage = QImage(size(), QImage::Format_RGB32);
    if (m_ChartImage.isNull()) return;
    const int mode = m_App.ColourScheme;
    m_ChartImage.fill(BackgroundColour(mode));
    if (ChartComputed) {
        QPainter painter(&m_ChartImage);
        DrawMap(painter, mode, m_App.ScreenColours, m_App.ScreenFonts);
    }
    m_ImageValid = true;
}

void CMapView::paintEvent(QPaintEvent* event) {
    // Between a size change and its timer the window is not painted.
    if (!PaintEnabled) return;
    if (ChartComputed && !event->region().isEmpty() && rect() != m_LastComputeRect) {
        m_Doc.FieldValid = m_Doc.PositionsValid = 0;
        RecomputeMap(0, 1);
    }
    if (!m_ImageValid || m_ChartImage.size() != size()) DrawChartImage();
    QPainter painter(this);
    if (m_ChartImage.isNull())
        painter.fillRect(rect(), BackgroundColour(m_App.ColourScheme));
    else
        painter.drawImage(0, 0, m_ChartImage);
    // Over the chart image, never into it.
    m_Navigator.DrawTracker(painter);
    m_Pending.Paint(painter);
    PaintCrossHair(painter);
    // The key follows changed star settings.
    if (m_MapKey) m_MapKey->update();
    if (ChartComputed && !m_ChartImage.isNull()) NoteChartPainted();
}

void CMapView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_ResizeTimer.start(kResizeDelayMs, this);
    PaintEnabled = 0;
}

void CMapView::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_ResizeTimer.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    m_ResizeTimer.stop();
    PaintEnabled = 1;
    update();
}

void CMapView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    UpdateTimeToolBar();
}

void CMapView::keyPressEvent(QKeyEvent* event) {
    if (m_Pending.KeyPress(event)) return;
    const bool menuKey = event->key() == Qt::Key_Menu && event->modifiers() == Qt::NoModifier;
    const bool shiftF10 = event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier;
    if (menuKey || shiftF10) {
        event->accept();
        OnContextMenuKey();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CMapView::OnContextMenuKey() {
    const DeviceRect& r = m_Projection.m_Rect;
    QPoint point((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    // The marker where it is drawn: set, shown, projected for this field and inside the chart.
    const CSearchMarker& marker = m_Doc.m_SearchMarker;
    if (marker.IsSet && marker.Enabled && marker.Visible && marker.Projected) {
        int x = 0, y = 0;
        m_Projection.PlaneToScreen(marker.PlaneX, marker.PlaneY, x, y);
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) point = QPoint(x, y);
    }
    OnContextMenu(mapToGlobal(point));
}

bool CMapView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QPoint point = help->pos();
        if (!rect().contains(point)) return true;
        m_LastTipPoint = point;
        const std::string text = GetToolTipText(point.x(), point.y());
        if (text.empty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            // The tip goes when the cursor leaves the point it was asked for.
            QToolTip::showText(help->globalPos(), FromCp1252(text), this, QRect(point, QSize(1, 1)));
        }
        return true;
    }
    return QWidget::event(event);
}

// ---- Pictures ----

void CMapView::RenderToImage(QImage& image) {
    const int mode = m_App.ColourScheme;
    image.fill(BackgroundColour(mode));
    DeviceMetrics dc = MetricsFromPaintDevice(image);
    dc.isPrinter = false;
    CWaitCursorScope wait;
    m_Projection.FitToRect(dc, image.width(), image.height());
    m_Doc.FieldValid = m_Doc.PositionsValid = 0;
    m_Doc.ComputePositions(m_Projection, m_StarLayer.MagLimit);
    ComputeLayers(dc);
    QPainter painter(&image);
    DrawMap(painter, mode, m_App.ScreenColours, m_App.ScreenFonts);
}

bool CMapView::RenderToBitmap(int format, const std::string& path, int width, int height) {
    QImage image;
    if (width > 0 && height > 0 && int64_t(width) * height <= kMaxPicturePixels)
        image = QImage(width, height, QImage::Format_RGB32);
    if (image.isNull()) {
        ShowMessage(LoadResString(IDS_BITMAP_TOO_LARGE), MsgIcon::Warning);
        return false;
    }
    RenderToImage(image);
    // The window's chart again.
    PrepareForWindow();
    m_Doc.FieldValid = m_Doc.PositionsValid = 0;
    RecomputeMap(1, 1);

    const int flags = format == kPictureFormatJpeg ? m_App.QualityJPEG : 0;
    switch (SavePictureFile(image.constBits(), width, height, static_cast<int>(image.bytesPerLine()), format,
                            path, flags)) {
        case PictureSaveResult::Saved:
            return true;
        case PictureSaveResult::NoMemory:
            ShowMessage(LoadResString(IDS_BITMAP_TOO_LARGE), MsgIcon::Warning);
            return false;
        case PictureSaveResult::NotSaved:
            break;
    }
    ShowMessage(StrFormat(LoadResString(IDS_PICTURE_NOT_SAVED).c_str(), path.c_str()), MsgIcon::Error);
    return false;
}

// ---- Map settings file ----

bool CMapView::SaveMapFile(int toTempCopy) {
    const std::string path = toTempCopy ? m_App.MapFileTempPath : m_Doc.GetPathName();
    // The file holds the title its name gives; the window shows it only once the file is written.
    const std::string title = m_Doc.GetTitle();
    if (!toTempCopy && !path.empty()) m_Doc.SetTitle(TitleFromPath(path));
    // The file is written beside the target and renamed over it only when complete.
    FileSaveError error;
    if (path.empty() || !SaveFileAtomically(path, MapFileBytes(), &error)) {
        if (m_Doc.GetTitle() != title) m_Doc.SetTitle(title);
        // The program's own message, and the system's reason on a line of its own.
        ShowMessage(SaveFailureText(StrFormat(LoadResString(IDS_MAPFILE_CANNOT_CREATE).c_str(), path.c_str()),
                                    path, error),
                    MsgIcon::None);
        return false;
    }
    // The chart's own file now holds its marks; a temporary copy is no save of the chart.
    if (!toTempCopy) {
        m_Doc.SetModifiedFlag(0);
        ReportUnconfirmedSave("chart", path, error);
    }
    return true;
}

std::vector<uint8_t> CMapView::MapFileBytes() const {
    CBinaryWriter file;
    const std::string magic = LoadResString(IDS_MAPFILE_MAGIC);
    file.WriteRawString(magic);
    file.WriteU8(0);
    file.WriteU16(CChartProgram::kMapFileVersion);
    file.WriteI16(CChartProgram::kMapTypeChart);
    WriteMapFile(file);
    return file.Bytes();
}

int CMapView::SaveTempCopy() {
    const std::string path = MakeTempFile("MAP");
    if (path.empty()) {
        m_App.MapFileTempCopy = 0;
        return 0;
    }
    m_App.MapFileTempPath = path;
    m_App.MapFileTempCopy = 1;
    return SaveMapFile(1) ? 1 : 0;
}
