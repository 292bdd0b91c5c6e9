#include "MapView.h"

#include "AstroHelpers.h"
#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "BkImageCommands.h"
#include "ChartDialogCommands.h"
#include "ChildFrame.h"
#include "Codec.h"
#include "ColourTables.h"
#include "CommandIds.h"
#include "ConstellationCommands.h"
#include "CorvexApp.h"
#include "DeepSkyCommands.h"
#include "DeviceMetricsQt.h"
#include "FontConvert.h"
#include "Format.h"
#include "GridCommands.h"
#include "GridListDlg.h"
#include "LevelDefinition.h"
#include "MainFrame.h"
#include "MapDoc.h"
#include "MapKeyWnd.h"
#include "MessageBox.h"
#include "ObservingLogCommands.h"
#include "PictureWriter.h"
#include "PlanetCommands.h"
#include "Profile.h"
#include "ProgramStrings.h"
#include "SatelliteCommands.h"
#include "SkyLighting.h"
#include "SmallBodyCommands.h"
#include "StarCommands.h"
#include "StartupTiming.h"
#include "TargetListCommands.h"
#include "TargetListPromptsQt.h"
#include "TempFile.h"
#include "TextHelpers.h"
#include "TimeToolBar.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHelpEvent>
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
// The title field of the map settings file.
constexpr size_t kTitleFieldSize = 80;
// The largest picture the chart renders (16384 x 16384): beyond it the memory of the image and its
// copy for the picture library (7 bytes a pixel) is refused up front rather than left to the
// system's overcommitment.
constexpr int64_t kMaxPicturePixels = int64_t(1) << 28;

// The wait cursor for as long as a computation runs.
class CWaitCursor {
public:
    CWaitCursor() {
        if (qApp) QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~CWaitCursor() {
        if (qApp) QApplication::restoreOverrideCursor();
    }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

QRect ToQRect(const DeviceRect& r) {
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

// The print and time members are stored as the low 16 bits of their values and read back
// sign-extended.
void WriteLow16(CBinaryWriter& file, int value) {
    file.WriteI16(static_cast<int16_t>(value));
}

// A print text: i16 length, then the bytes; a length of 0 or less is an empty text.
void WriteText(CBinaryWriter& file, const std::string& text) {
    const std::string stored = text.substr(0, 32767);
    file.WriteI16(static_cast<int16_t>(stored.size()));
    file.WriteRawString(stored);
}
std::string ReadText(CBinaryReader& file) {
    const int16_t length = file.ReadI16();
    if (length <= 0) return std::string();
    return file.ReadRawString(static_cast<size_t>(length));
}

// The file name without folder and extension, as a title in the program's character set.
std::string TitleFromPath(const std::string& path) {
    return Utf8ToCp1252(QFileInfo(QString::fromStdString(path)).completeBaseName().toStdString());
}

}  // namespace

CMapView::CMapView(CCorvexApp& app, CMapDoc& doc, QWidget* parent)
    : QWidget(parent),
      m_Projection(app.InitialViewMode, app.InitialView1, app.InitialView2, app.InitialView3),
      m_App(app),
      m_Doc(doc) {
    setObjectName("MapView");
    SearchCriteria = InitialSearchCriteria();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // The object menu opens when the right button is released (see mouseReleaseEvent), so every
    // right-button event comes here.
    setContextMenuPolicy(Qt::PreventContextMenu);
    m_InitialMode = app.InitialViewMode;
    ReadSettings();
    NextTickDeadline = PreviousTickDeadline = TickCountMs();
    RegisterCommands();
    RegisterStatusPanes();
    // The time toolbar speaks to the active chart.
    if (CMainFrame* frame = m_App.MainFrame(); frame && frame->TimeBar) {
        connect(frame->TimeBar, &CTimeToolBar::stepUnitChanged, this, [this](int unit) {
            if (IsActiveView()) OnTimeUnitChanged(unit);
        });
        connect(frame->TimeBar, &CTimeToolBar::stepCountChanged, this, [this](int number) {
            if (IsActiveView()) OnTimeNumberChanged(number);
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
    readInt("PrintKey", PrintKey);
    readInt("PrintMono", PrintMono);
    readInt("PrintTitle", PrintTitle);
    readInt("PrintStatus", PrintStatus);
    readShort("PrintTopMargin", PrintTopMargin);
    readShort("PrintBottomMargin", PrintBottomMargin);
    readShort("PrintLeftMargin", PrintLeftMargin);
    readShort("PrintRightMargin", PrintRightMargin);
    readShort("PrintScale", PrintScale);
    readInt("TimeMode", TimeMode);
    readInt("TimeUnit", TimeUnit);
    readInt("TimeNumber", TimeNumber);
    readInt("TimeUpdateInterval", TimeUpdateInterval);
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

void CMapView::SaveDefaults() {
    const std::pair<const char*, int> keys[] = {
        {"PrintKey", PrintKey},
        {"PrintMono", PrintMono},
        {"PrintTitle", PrintTitle},
        {"PrintStatus", PrintStatus},
        {"PrintTopMargin", PrintTopMargin},
        {"PrintBottomMargin", PrintBottomMargin},
        {"PrintLeftMargin", PrintLeftMargin},
        {"PrintRightMargin", PrintRightMargin},
        {"PrintScale", PrintScale},
        {"TimeMode", TimeMode},
        {"TimeUnit", TimeUnit},
        {"TimeNumber", TimeNumber},
        {"TimeUpdateInterval", TimeUpdateInterval},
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

    CMapDoc& doc = m_Doc;
    doc.m_SolarSystem.SaveSettings();
    doc.m_StarCatalog.SaveSettings();
    doc.m_DeepSky.SaveSettings();
    doc.m_Observer.SaveDefaults();
    doc.m_RADecGrid.SaveSettings();
    doc.m_AltAzGrid.SaveSettings();
    doc.m_EclipticGrid.SaveSettings();
    doc.m_GalacticGrid.SaveSettings();
    doc.m_Comets.SaveSettings();
    doc.m_Asteroids.SaveSettings();
    doc.m_Satellites.SaveSettings();
    doc.m_QuickCatalog.SaveSettings();
    doc.m_TargetList.SaveSettings();
    m_Projection.SaveSettings();
    m_ConstellationLayer.SaveSettings();
    m_StarLayer.SaveSettings();
    m_PlanetLayer.SaveSettings();
    m_CometLayer.SaveSettings();
    m_AsteroidLayer.SaveSettings();
    m_DeepSkyLayer.SaveSettings();
    m_RADecGridLayer.SaveSettings();
    m_AltAzGridLayer.SaveSettings();
    m_EclipticGridLayer.SaveSettings();
    m_GalacticGridLayer.SaveSettings();
    m_TrackLayer.SaveSettings();
    m_AnnotationLayer.SaveSettings();
    m_BkImageLayer.SaveSettings();
    m_EarthShadowLayer.SaveSettings();
    m_CompassLayer.SaveSettings();
    m_ScaleLineLayer.SaveSettings();
    m_HorizonLayer.SaveSettings();
    m_TargetListLayer.SaveSettings();
    m_EphemerisTable.SaveSettings();
}

// ---- Commands and status panes ----

bool CMapView::IsActiveView() const {
    CMainFrame* frame = m_App.MainFrame();
    CChildFrame* child = frame ? frame->ActiveChild() : nullptr;
    return child && child->ViewTarget() == this;
}

void CMapView::KeyText(CCmdUI& ui) const {
    if (CMainFrame* frame = m_App.MainFrame()) frame->Shortcuts.UpdateMenuText(ui);
}

void CMapView::RunCommand(int id) {
    if (const Handler* handler = FindHandler(id)) (*handler)(id);
}

void CMapView::RegisterCommands() {
    RegisterTimeCommands();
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
            CWaitCursor wait;
            if (m_StarLayer.StepMagnitudeLimit(delta, m_Projection, doc.m_StarCatalog, doc.m_Observer,
                                               &doc.m_SolarSystem))
                Redraw();
        });
        OnUpdate(id, [this](CCmdUI& ui) { KeyText(ui); });
    }
    RegisterChartDialogCommands(*this, m_App);
    RegisterConstellationCommands(*this, m_ConstellationLayer, m_Doc.m_Constellations, m_Doc.m_StarCatalog);
    RegisterCatalogCommands();
    RegisterBkImageCommands(*this, m_BkImageLayer);
    RegisterGridCommands(
        *this, {m_Doc.m_RADecGrid, m_RADecGridLayer, m_Doc.m_AltAzGrid, m_AltAzGridLayer,
                m_Doc.m_EclipticGrid, m_EclipticGridLayer, m_Doc.m_GalacticGrid, m_GalacticGridLayer});
    RegisterGridListCommand(*this, m_App);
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
    m_TargetListLayer.MakeTour = [this] { return CreateTargetTour(); };
    RegisterTargetListCommands(*this, m_TargetListLayer, [this] { OpenTargetListDlg(false); });
    RegisterPlanning();
    RegisterToolCommands();
    RegisterEventCommands();
    // The add-in programs run for this chart.
    if (CMainFrame* frame = m_App.MainFrame()) {
        const CShortcutTable& shortcuts = frame->Shortcuts;
        frame->AddIns.RegisterCommands(
            *this,
            [this] {
                return AddInChart{&m_Projection, &m_Doc.m_Observer, m_StarLayer.MagLimit};
            },
            this, [&shortcuts](CCmdUI& ui) { shortcuts.UpdateMenuText(ui); });
    }
    RegisterTelescopeCommands();
    RegisterViewCommands();
    RegisterPopupCommands();
    RegisterSearchCommands();
    RegisterAnnotationCommands();
    RegisterTrackCommands();
    RegisterEclipseChartCommands();
}

void CMapView::OnFileSave() {
    // A chart without a file yet is saved under a name the user chooses.
    if (m_Doc.GetPathName().empty())
        OnFileSaveAs();
    else
        SaveMapFile(0);
}

void CMapView::OnFileSaveAs() {
    const std::string folder = GetProfileString("Paths", "MainFile");
    const QString filter = QtNameFilters(LoadResString(IDS_MAPFILE_FILTER));
    QFileDialog dialog(window(), tr("Save As"), QString::fromStdString(folder), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectFile(FromCp1252(m_Doc.GetTitle()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    QString file = dialog.selectedFiles().first();
    if (!QFileInfo(file).fileName().contains('.')) file += ".cvp";
    WriteProfileString("Paths", "MainFile", QFileInfo(file).absolutePath().toStdString() + "/");
    m_Doc.SetPathName(file.toStdString());
    if (SaveMapFile(0)) m_App.AddToRecentFileList(file.toStdString());
}

void CMapView::OnFileSaveDefaults() {
    if (ShowMessage(LoadResString(IDS_SAVE_DEFAULTS_QUESTION), MsgIcon::Question, MsgButtons::YesNo) ==
        MsgAnswer::Yes)
        SaveDefaults();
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
        if (MeasuredDistance < 0) {
            ui.Enable(false);
            return;
        }
        const int d = MeasuredDistance;
        const std::string distance = d < 3600 ? StrFormat("%1d' %1d\"", d / 60, d % 60)
                                              : StrFormat("%1d\u00b0%1d'", d / 3600, (d / 60) % 60);
        setText(ui, distance + StrFormat(" @ %1d\u00b0", MeasuredAngle));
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
    if (m_App.Telescope.IsConnected() && TimeMode != 1) SetTimeMode(1);

    const int level = LevelForField(Levels(), m_Projection.m_Field);
    if (fromFile && !tempCopy) {
        // The other components keep the switches the file gave them.
        CurrentLevel = level;
        doc.m_DataCatalogs.SetLevel(level);
        doc.m_Overlays.SetViewLevel(level);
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

const LevelTable& CMapView::Levels() const {
    static const LevelTable defaults = DefaultLevels();
    CMainFrame* frame = m_App.MainFrame();
    return frame ? frame->Levels : defaults;
}

void CMapView::SetViewLevel(int level, int setField, int recompute, int resetRotation) {
    level = std::clamp(level, 0, kLevelCount - 1);
    const LevelDefinition& definition = Levels()[level];
    CMapDoc& doc = m_Doc;
    CurrentLevel = level;
    if (setField) m_Projection.SetField(definition.Field);
    m_Projection.m_CentreMode = definition.ScrollMode;
    // The level goes to the components in this order; the grids are computed again at once while
    // the document's positions are valid.
    Step("level planets", [&] { m_PlanetLayer.UpdateLevel(level); });
    Step("level stars", [&] { m_StarLayer.SetLevel(level, definition, doc.m_StarCatalog); });
    Step("level comets", [&] { m_CometLayer.UpdateLevel(level, doc.m_Comets); });
    Step("level asteroids", [&] { m_AsteroidLayer.UpdateLevel(level, doc.m_Asteroids); });
    Step("level deep sky", [&] { doc.m_DeepSky.SetLevel(level, definition); });
    Step("level data catalogs", [&] { doc.m_DataCatalogs.SetLevel(level); });
    Step("level overlays", [&] { doc.m_Overlays.SetViewLevel(level); });
    Step("level quick catalog", [&] { doc.m_QuickCatalog.SetLevel(level); });
    Step("level target list", [&] { doc.m_TargetList.SetLevel(level); });
    Step("level alt-azimuth grid", [&] { m_AltAzGridLayer.SetViewLevel(level); });
    Step("level RA/Dec grid", [&] { m_RADecGridLayer.SetViewLevel(level); });
    if (doc.PositionsValid) {
        Step("level recompute alt-azimuth grid", [&] { RecomputeAltAzGrid(); });
        Step("level recompute RA/Dec grid", [&] { RecomputeRADecGrid(); });
    }
    Step("level ecliptic grid", [&] { m_EclipticGridLayer.SetViewLevel(level); });
    if (doc.PositionsValid) Step("level recompute ecliptic grid", [&] { RecomputeEclipticGrid(); });
    Step("level galactic grid", [&] { m_GalacticGridLayer.SetViewLevel(level); });
    if (doc.PositionsValid) Step("level recompute galactic grid", [&] { RecomputeGalacticGrid(); });
    Step("level scale bar", [&] { m_ScaleLineLayer.SetViewLevel(level); });
    Step("level constellations", [&] { m_ConstellationLayer.SetLevel(level); });
    Step("level lighting",
         [&] { VaryLighting = VaryLightingForLevel(LightingLevelLow, LightingLevelHigh, level); });
    Step("level Earth shadow", [&] { m_EarthShadowLayer.ApplyLevel(level); });
    Step("level compass", [&] { m_CompassLayer.SetViewLevel(level); });
    Step("level horizon", [&] { m_HorizonLayer.SetViewLevel(level); });
    doc.FieldValid = doc.PositionsValid = 0;
    if (recompute) RecomputeMap(1, resetRotation);
}

void CMapView::OnTargetListChanged() {
    m_TargetListLayer.OnTargetListChanged();
    CMapDoc& doc = m_Doc;
    if (!doc.m_TargetList.Active) return;
    doc.m_TargetList.Invalidate();
    doc.m_TargetList.Compute(m_App.TargetList, doc.TargetLookup(), doc.m_Observer, &doc.m_SolarSystem,
                             m_Projection);
    m_TargetListLayer.Invalidate();
    m_TargetListLayer.Collect(doc.m_TargetList, m_Projection);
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
    CWaitCursor wait;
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
    } else if (LockOnKind == 3) {
        doc.m_SolarSystem.PrepareChart(doc.m_Observer, m_Projection, doc.TimeValid);
        // The comet among those the layer showed; when it shows none yet, among those it collects.
        int element = m_CometLayer.FindElementIndex(LockOnName, doc.m_Comets);
        if (element < 0) {
            doc.m_Comets.CollectVisible(doc.m_Observer, &doc.m_SolarSystem, m_Projection, doc.TimeValid);
            m_CometLayer.BuildDisplayList(doc.m_Comets, m_Projection);
            element = m_CometLayer.FindElementIndex(LockOnName, doc.m_Comets);
        }
        if (element >= 0) {
            doc.m_Comets.LoadOrbit(element);
            int16_t magnitude = 0;
            doc.m_Comets.ApparentPosition(doc.m_Observer, &doc.m_SolarSystem, doc.m_Observer.JulianDateTDT(),
                                          ra, dec, magnitude, 0, 0);
            // A place that cannot be had ends the lock below.
            found = std::isfinite(ra) && std::isfinite(dec);
        }
    } else if (LockOnKind == 4) {
        doc.m_SolarSystem.PrepareChart(doc.m_Observer, m_Projection, doc.TimeValid);
        // The asteroid among those the layer showed; when it shows none yet, among those it collects.
        int element = m_AsteroidLayer.FindElementIndex(LockOnName, doc.m_Asteroids);
        if (element < 0) {
            doc.m_Asteroids.CollectVisible(doc.m_Observer, &doc.m_SolarSystem, m_Projection, doc.TimeValid);
            m_AsteroidLayer.BuildDisplayList(doc.m_Asteroids, m_Projection);
            element = m_AsteroidLayer.FindElementIndex(LockOnName, doc.m_Asteroids);
        }
        if (element >= 0) {
            doc.m_Asteroids.LoadOrbit(element);
            int16_t magnitude = 0;
            doc.m_Asteroids.ApparentPosition(doc.m_Observer, &doc.m_SolarSystem,
                                             doc.m_Observer.JulianDateTDT(), ra, dec, magnitude, 0, 0);
            // A place that cannot be had ends the lock below.
            found = std::isfinite(ra) && std::isfinite(dec);
        }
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

void CMapView::RebuildLayers(int invalidate, int resetRotation) {
    CMapDoc& doc = m_Doc;
    if (!doc.PositionsValid) return;
    m_ConstellationLayer.ClearProjected();
    m_DeepSkyLayer.Clear();
    m_DataCatalogLayer.Clear();
    m_QuickCatalogLayer.Clear();
    if (!doc.TimeValid && !LoadedFromFile) m_TrackLayer.FreeScreenPoints();
    // A recomputed chart ends the distance measurement, and the step commands gather afresh.
    m_VisibleObjectCursor.Invalidate();
    MeasuredDistance = -1;
    MeasureStarted = 0;
    {
        CWaitCursor wait;
        PrepareForWindow();
        if (resetRotation) m_Projection.ResetRotation(doc.m_Observer);
        ComputeLayers(WindowMetrics());
        ChartComputed = 1;
        doc.ResetPending = 0;
        doc.LayersBuilt = doc.TimeValid = doc.FieldValid = 1;
    }
    LoadedFromFile = 0;
    m_ImageValid = false;
    if (invalidate) update();
}

void CMapView::ComputeLayers(const DeviceMetrics& dc) {
    CWaitCursor wait;
    const int wasBusy = Busy;
    Busy = 1;
    CMapDoc& doc = m_Doc;
    CObserverDoc& observer = doc.m_Observer;
    CSolarSystem* solarSystem = &doc.m_SolarSystem;
    const CMapProjection& p = m_Projection;

    // The compute sequence. The steps from the stars to the asteroids form one chain, the four
    // grids a second: a step that fails skips the rest of its chain and everything after it but
    // the Earth's shadow and the overlays.
    Step("compute background images", [&] { m_BkImageLayer.RenderTiles(dc, observer, solarSystem, p); });
    int ok = Build("compute stars", [&] { return m_StarLayer.Project(doc.m_StarCatalog, p); });
    if (ok) ok = Build("compute planets", [&] { return m_PlanetLayer.CollectVisible(doc.m_SolarSystem, p); });
    if (ok)
        ok = Build("compute deep sky", [&] {
            doc.m_DeepSky.Collect(observer, p, solarSystem);
            return m_DeepSkyLayer.Collect(doc.m_DeepSky, p);
        });
    if (ok && m_ConstellationLayer.ConFigureVisible)
        ok = Build("compute constellation figures", [&] {
            doc.m_Constellations.ComputeFigures(observer, doc.m_StarCatalog, p, solarSystem, doc.TimeValid);
            return m_ConstellationLayer.ProjectFigures(doc.m_Constellations, p);
        });
    if (ok && m_ConstellationLayer.ConNameVisible)
        ok = Build("compute constellation names", [&] {
            doc.m_Constellations.ComputeNames(observer, p);
            return m_ConstellationLayer.ProjectNames(doc.m_Constellations, p);
        });
    if (ok && m_ConstellationLayer.ConBoundaryVisible)
        ok = Build("compute constellation boundaries", [&] {
            doc.m_Constellations.ComputeBoundaries(observer, p);
            return m_ConstellationLayer.ProjectBoundaries(doc.m_Constellations, p);
        });
    if (ok && m_CometLayer.Visible)
        ok = Build("compute comets", [&] {
            doc.m_Comets.CollectVisible(observer, solarSystem, p, doc.TimeValid);
            return m_CometLayer.BuildDisplayList(doc.m_Comets, p);
        });
    if (ok && m_AsteroidLayer.Visible)
        ok = Build("compute asteroids", [&] {
            doc.m_Asteroids.CollectVisible(observer, solarSystem, p, doc.TimeValid);
            return m_AsteroidLayer.BuildDisplayList(doc.m_Asteroids, p);
        });
    if (m_EarthShadowLayer.IsOn())
        Step("compute Earth shadow", [&] {
            doc.m_EarthShadow.Compute(observer, p, solarSystem);
            m_EarthShadowLayer.Project(doc.m_EarthShadow, p);
        });
    if (ok && m_RADecGridLayer.Visible > 0)
        ok = Build("compute RA/Dec grid", [&] {
            doc.m_RADecGrid.Compute(observer, p);
            return m_RADecGridLayer.BuildFromGrid(doc.m_RADecGrid, p);
        });
    if (ok && (m_AltAzGridLayer.Visible > 0 || m_AltAzGridLayer.SolidHorizon))
        ok = Build("compute alt-azimuth grid", [&] {
            doc.m_AltAzGrid.Compute(observer, p);
            return m_AltAzGridLayer.BuildFromGrid(doc.m_AltAzGrid, p);
        });
    if (ok && m_EclipticGridLayer.Visible > 0)
        ok = Build("compute ecliptic grid", [&] {
            doc.m_EclipticGrid.Compute(observer, p);
            return m_EclipticGridLayer.BuildFromGrid(doc.m_EclipticGrid, p);
        });
    if (ok && m_GalacticGridLayer.Visible > 0)
        ok = Build("compute galactic grid", [&] {
            doc.m_GalacticGrid.Compute(observer, p);
            return m_GalacticGridLayer.BuildFromGrid(doc.m_GalacticGrid, p);
        });
    if (ok) {
        if (m_HorizonLayer.Visible)
            Build("compute horizon", [&] {
                doc.m_HorizonProfile.Compute(observer, p);
                return m_HorizonLayer.BuildFromProfile(doc.m_HorizonProfile, p);
            });
        Build("compute annotations", [&] {
            doc.m_Annotations.Compute(p);
            return m_AnnotationLayer.BuildScreenShapes(dc, doc.m_Annotations, p);
        });
        Build("compute tracks", [&] {
            doc.m_Tracks.ComputeAll(p);
            return m_TrackLayer.BuildScreenPoints(doc.m_Tracks, p);
        });
        Build("compute satellites", [&] {
            doc.m_Satellites.ProjectTracks(p);
            m_SatellitePassLayer.Rebuild(doc.m_Satellites, p);
            return 1;
        });
        if (m_ScaleLineLayer.Visible)
            Build("compute scale bar", [&] {
                m_ScaleLineLayer.ChooseLength(dc, 2.0 * p.m_Field, ToQRect(p.m_Rect),
                                              dc.isPrinter ? PrintScale : 0);
                return 1;
            });
        Build("compute data catalogs", [&] {
            const CDeepSkyCatalog& ds = doc.m_DeepSky;
            doc.m_DataCatalogs.CollectInField(observer, solarSystem, p, ds.m_NameFilter);
            return m_DataCatalogLayer.Collect(doc.m_DataCatalogs, ds, m_DeepSkyLayer.LabelOption,
                                              DataCatalogMagLimit(), DataCatalogSizeLimit(), p);
        });
        Build("compute quick catalog", [&] {
            doc.m_QuickCatalog.Collect(observer, solarSystem, p);
            return m_QuickCatalogLayer.Collect(doc.m_QuickCatalog, p);
        });
        Build("compute target list", [&] {
            doc.m_TargetList.Compute(m_App.TargetList, doc.TargetLookup(), observer, solarSystem, p);
            return m_TargetListLayer.Collect(doc.m_TargetList, p);
        });
    }
    Step("compute overlays", [&] {
        doc.m_Overlays.Compute(observer, solarSystem, p);
        m_OverlayLayer.BuildScreenPoints(doc.m_Overlays, p);
    });
    Busy = wasBusy;
}

void CMapView::ReprojectLayers(const DeviceMetrics& dc) {
    CMapDoc& doc = m_Doc;
    const CMapProjection& p = m_Projection;
    // New pixel positions from the stored plane positions; the sky is not computed again.
    Step("reproject stars", [&] { m_StarLayer.Reproject(doc.m_StarCatalog, p); });
    Step("reproject planets", [&] { m_PlanetLayer.Project(doc.m_SolarSystem, p); });
    Step("reproject constellations", [&] { m_ConstellationLayer.Reproject(p); });
    Step("reproject RA/Dec grid", [&] { m_RADecGridLayer.Reproject(p); });
    Step("reproject alt-azimuth grid", [&] { m_AltAzGridLayer.Reproject(p); });
    Step("reproject ecliptic grid", [&] { m_EclipticGridLayer.Reproject(p); });
    Step("reproject galactic grid", [&] { m_GalacticGridLayer.Reproject(p); });
    Step("reproject horizon", [&] { m_HorizonLayer.Reproject(doc.m_HorizonProfile, p); });
    Step("reproject deep sky", [&] { m_DeepSkyLayer.Reproject(p); });
    Step("reproject comets", [&] { m_CometLayer.Project(p); });
    Step("reproject asteroids", [&] { m_AsteroidLayer.Project(p); });
    Step("reproject tracks", [&] { m_TrackLayer.Reproject(doc.m_Tracks, p); });
    Step("reproject annotations", [&] { m_AnnotationLayer.Reproject(dc, doc.m_Annotations, p); });
    Step("reproject data catalogs", [&] { m_DataCatalogLayer.Reproject(doc.m_DataCatalogs, p); });
    Step("reproject satellites", [&] { m_SatellitePassLayer.Project(doc.m_Satellites, p); });
    Step("reproject quick catalog", [&] { m_QuickCatalogLayer.Reproject(doc.m_QuickCatalog, p); });
    Step("reproject target list", [&] { m_TargetListLayer.Reproject(doc.m_TargetList, p); });
    Step("reproject background images",
         [&] { m_BkImageLayer.RenderTiles(dc, doc.m_Observer, &doc.m_SolarSystem, p); });
    Step("reproject Earth shadow", [&] { m_EarthShadowLayer.Project(doc.m_EarthShadow, p); });
    Step("reproject overlays", [&] { m_OverlayLayer.Reproject(doc.m_Overlays, p); });
    m_ImageValid = false;
}

void CMapView::DrawMap(QPainter& dc, int colourMode, const ColourTable& c, const FontTable& f) const {
    CMapDoc& doc = m_Doc;
    CObserverDoc& observer = doc.m_Observer;
    const CMapProjection& p = m_Projection;
    const int mode = colourMode;
    const bool daylight = Daylight != 0;
    const CPlanetLayer::Colours planetColours = {c[kColourPlanetSymbols],
                                                 c[kColourPlanetLabels],
                                                 c[kColourSun],
                                                 c[kColourMoonBrightLimb],
                                                 c[kColourMoonDarkLimb],
                                                 c[kColourPlanetOutlines],
                                                 c[kColourPlanetFeatures],
                                                 c[kColourPlanetDarkBelts],
                                                 c[kColourPlanetBrightZones],
                                                 c[kColourGreatRedSpot],
                                                 c[kColourPlanetRings],
                                                 c[kColourPlanetarySatellites],
                                                 c[kColourPlanetarySatelliteLabels]};
    const CConstellationLayer& cons = m_ConstellationLayer;

    // Call order is z-order: every line paints over the lines above it.
    Step("draw solid horizon",
         [&] { m_AltAzGridLayer.DrawSolidHorizon(dc, observer, p, c[kColourHorizonFill], mode); });
    Step("draw background images", [&] { m_BkImageLayer.Draw(dc); });
    if (m_EarthShadowLayer.IsOn())
        Step("draw Earth shadow", [&] { m_EarthShadowLayer.Draw(dc, doc.m_EarthShadow, &c, mode); });
    Step("draw RA/Dec grid", [&] {
        m_RADecGridLayer.Draw(dc, doc.m_RADecGrid, c[kColourRADecGridLines], c[kColourCelestialEquator],
                              c[kColourRADecGridLabels], f[kFontRADecGridLabels], mode);
    });
    Step("draw alt-azimuth grid", [&] {
        m_AltAzGridLayer.Draw(dc, doc.m_AltAzGrid, c[kColourAltAzGridLines], c[kColourHorizon],
                              c[kColourAltAzGridLabels], f[kFontAltAzGridLabels], mode);
    });
    Step("draw ecliptic grid", [&] {
        m_EclipticGridLayer.Draw(dc, doc.m_EclipticGrid, c[kColourEclipticGridLines], c[kColourEcliptic],
                                 c[kColourEclipticGridLabels], f[kFontEclipticGridLabels], mode);
    });
    Step("draw galactic grid", [&] {
        m_GalacticGridLayer.Draw(dc, doc.m_GalacticGrid, c[kColourGalacticGridLines],
                                 c[kColourGalacticEquator], c[kColourGalacticGridLabels],
                                 f[kFontGalacticGridLabels], mode);
    });
    Step("draw overlays", [&] { m_OverlayLayer.Draw(doc.m_Overlays, dc, mode); });
    Step("draw horizon", [&] { m_HorizonLayer.Draw(dc, c[kColourUserHorizon], mode); });
    if (cons.ConFigureVisible)
        Step("draw constellation figures",
             [&] { cons.DrawFigures(dc, c[kColourConstellationFigures], mode); });
    Step("draw stars", [&] {
        m_StarLayer.Draw(dc, p, doc.m_StarCatalog, c[kColourStarSymbols], c[kColourStarLabels],
                         c[kColourProperMotion], f[kFontStarNames], f[kFontStarFlamsteed], f[kFontStarBayer],
                         f[kFontVariableStarLabels], f[kFontDoubleStarLabels], daylight, mode);
    });
    Step("draw planets", [&] {
        m_PlanetLayer.Draw(dc, observer, doc.m_SolarSystem, p, m_StarLayer, planetColours,
                           f[kFontPlanetNames], f[kFontPlanetarySatelliteLabels], mode);
    });
    Step("draw comets", [&] {
        m_CometLayer.Draw(dc, c[kColourCometSymbols], c[kColourCometLabels], f[kFontCometLabels], mode);
    });
    Step("draw asteroids", [&] {
        m_AsteroidLayer.Draw(dc, c[kColourAsteroidSymbols], c[kColourAsteroidLabels], f[kFontAsteroidLabels],
                             m_StarLayer, mode);
    });
    if (m_DeepSkyLayer.Visible)
        Step("draw deep sky",
             [&] { m_DeepSkyLayer.Draw(dc, doc.m_DeepSky, p, m_StarLayer, &c, &f, daylight, mode); });
    if (m_DeepSkyLayer.Visible)
        Step("draw data catalogs", [&] {
            m_DataCatalogLayer.Draw(dc, doc.m_DataCatalogs, p, m_StarLayer, &c, &f, daylight, mode);
        });
    Step("draw quick catalog",
         [&] { m_QuickCatalogLayer.Draw(dc, doc.m_QuickCatalog, p, m_StarLayer, &c, &f, daylight, mode); });
    Step("draw target list", [&] { m_TargetListLayer.Draw(dc, doc.m_TargetList, p, &c, &f, mode); });
    if (cons.ConNameVisible)
        Step("draw constellation names",
             [&] { cons.DrawNames(dc, c[kColourConstellationNames], f[kFontConstellationNames], mode); });
    if (cons.CornerNamesShown)
        Step("draw constellation corner names", [&] {
            cons.DrawCornerNames(p, dc, c[kColourConstellationNames], f[kFontConstellationNames], mode);
        });
    if (cons.ConBoundaryVisible)
        Step("draw constellation boundaries",
             [&] { cons.DrawBoundaries(dc, c[kColourConstellationBoundaries], mode); });
    Step("draw tracks", [&] {
        m_TrackLayer.Draw(dc, doc.m_Tracks, c[kColourTrackLines], c[kColourTrackMarks], c[kColourTrackLabels],
                          f[kFontTrackLabels], mode);
    });
    Step("draw satellites", [&] {
        m_SatellitePassLayer.Draw(dc, observer, c[kColourSatelliteTrackLines], c[kColourSatelliteTrackMarks],
                                  c[kColourSatelliteTrackLabels], f[kFontSatelliteTrackLabels], mode);
    });
    Step("draw annotations", [&] { m_AnnotationLayer.Draw(p, dc, mode); });
    Step("draw search marker", [&] {
        // The marker inverts a screen's picture: the window, a saved picture; never a printed page.
        const QPaintDevice* device = dc.device();
        const int kind = device ? device->devType() : QInternal::UnknownDevice;
        const bool rasterDisplay = !m_Printing && (kind == QInternal::Widget || kind == QInternal::Image ||
                                                   kind == QInternal::Pixmap);
        doc.m_SearchMarker.Draw(dc, p, rasterDisplay, mode);
    });
    if (m_ScaleLineLayer.Visible)
        Step("draw scale bar", [&] {
            m_ScaleLineLayer.Draw(dc, ToQRect(p.m_Rect), 3, c[kColourScaleLine], f[kFontMapScale], mode);
        });
    if (m_CompassLayer.Visible)
        Step("draw compass", [&] {
            m_CompassLayer.Draw(dc, ToQRect(p.m_Rect), p.m_Rotation, p.m_FlipV < 0, p.m_FlipH < 0,
                                c[kColourCompass], f[kFontCompass], mode);
        });
}

void CMapView::RecomputeRADecGrid() {
    if (!m_Doc.PositionsValid) return;
    m_Doc.m_RADecGrid.Compute(m_Doc.m_Observer, m_Projection);
    m_RADecGridLayer.BuildFromGrid(m_Doc.m_RADecGrid, m_Projection);
}

void CMapView::RecomputeAltAzGrid() {
    if (!m_Doc.PositionsValid) return;
    m_Doc.m_AltAzGrid.Compute(m_Doc.m_Observer, m_Projection);
    m_AltAzGridLayer.BuildFromGrid(m_Doc.m_AltAzGrid, m_Projection);
}

void CMapView::RecomputeEclipticGrid() {
    if (!m_Doc.PositionsValid) return;
    m_Doc.m_EclipticGrid.Compute(m_Doc.m_Observer, m_Projection);
    m_EclipticGridLayer.BuildFromGrid(m_Doc.m_EclipticGrid, m_Projection);
}

void CMapView::RecomputeGalacticGrid() {
    if (!m_Doc.PositionsValid) return;
    m_Doc.m_GalacticGrid.Compute(m_Doc.m_Observer, m_Projection);
    m_GalacticGridLayer.BuildFromGrid(m_Doc.m_GalacticGrid, m_Projection);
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

void CMapView::Recompute(Change change, int resetRotation) {
    if (change == Change::Time)
        m_Doc.TimeValid = 0;
    else
        m_Doc.FieldValid = 0;
    m_Doc.PositionsValid = 0;
    RecomputeMap(1, resetRotation);
}

void CMapView::Reproject() {
    ReprojectLayers(WindowMetrics());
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
    DrawTracker(painter);
    PaintPendingAnnotation(painter);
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

bool CMapView::event(QEvent* event) {
    if (event->type() == QEvent::FocusIn) CreateCrossHair();
    if (event->type() == QEvent::FocusOut) DestroyCrossHair();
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

// ---- Objects under the cursor ----

std::vector<HitCandidate> CMapView::GatherHits(const DeviceMetrics& dc, int x, int y) {
    CMapDoc& doc = m_Doc;
    std::vector<HitCandidate> candidates;
    m_StarHits.clear();
    m_DeepSkyHits.clear();
    PlanetHit = CometHit = AsteroidHit = QuickCatalogHit = TargetListHit = -1;
    int distance = 0;
    // Candidates are gathered in this order; the earlier one wins a tie.
    if (m_PlanetLayer.Visible) {
        PlanetHit = Step("hit planets", [&] { return m_PlanetLayer.HitTest(dc, x, y, distance); });
        if (PlanetHit >= 0) candidates.push_back({distance, kHitPlanet});
    }
    if (m_CometLayer.Visible) {
        CometHit = Step("hit comets", [&] { return m_CometLayer.HitTest(dc, x, y, distance); });
        if (CometHit >= 0) candidates.push_back({distance, kHitComet});
    }
    if (m_AsteroidLayer.Visible) {
        AsteroidHit = Step("hit asteroids",
                           [&] { return m_AsteroidLayer.HitTest(dc, x, y, m_StarLayer.MagLimit, distance); });
        if (AsteroidHit >= 0) candidates.push_back({distance, kHitAsteroid});
    }
    if (m_DeepSkyLayer.Visible) {
        Step("hit deep sky", [&] { return m_DeepSkyLayer.HitTest(doc.m_DeepSky, dc, x, y, m_DeepSkyHits); });
        Step("hit data catalogs", [&] {
            return m_DataCatalogLayer.HitTest(doc.m_DataCatalogs, dc, x, y, m_StarLayer.MagLimit,
                                              m_DeepSkyHits);
        });
        // Nearest first, the brighter of equal distances first.
        std::stable_sort(m_DeepSkyHits.begin(), m_DeepSkyHits.end(),
                         [](const CatalogTooltipHit& a, const CatalogTooltipHit& b) {
                             return a.Distance != b.Distance ? a.Distance < b.Distance
                                                             : a.Magnitude < b.Magnitude;
                         });
        if (!m_DeepSkyHits.empty()) candidates.push_back({m_DeepSkyHits.front().Distance, kHitDeepSky});
    }
    TargetListHit = Step("hit target list",
                         [&] { return m_TargetListLayer.HitTest(doc.m_TargetList, dc, x, y, distance); });
    if (TargetListHit >= 0) candidates.push_back({distance, kHitTargetList});
    QuickCatalogHit = Step("hit quick catalog", [&] {
        return m_QuickCatalogLayer.HitTest(doc.m_QuickCatalog, dc, x, y, distance);
    });
    if (QuickCatalogHit >= 0) candidates.push_back({distance, kHitQuickCatalog});
    if (m_StarLayer.Visible) {
        Step("hit stars", [&] { return m_StarLayer.HitTest(doc.m_StarCatalog, dc, x, y, m_StarHits); });
        if (!m_StarHits.empty()) candidates.push_back({m_StarHits.front().Distance, kHitStar});
    }
    return candidates;
}

std::string CMapView::GetToolTipText(int x, int y) {
    if (!m_App.DisplayTTInfo) return std::string();
    const std::vector<HitCandidate> candidates = GatherHits(WindowMetrics(), x, y);
    const int winner = NearestHitCandidate(candidates);
    if (winner < 0) return std::string();
    CMapDoc& doc = m_Doc;
    std::string text;
    switch (candidates[winner].Kind) {
        case kHitStar:
            text = m_StarLayer.GetTooltipText(doc.m_StarCatalog, m_StarHits.front());
            break;
        case kHitDeepSky: {
            const CatalogTooltipHit& hit = m_DeepSkyHits.front();
            text = hit.Id >= kDataCatalogHitBase ? m_DataCatalogLayer.GetTooltipText(doc.m_DataCatalogs, hit)
                                                 : m_DeepSkyLayer.GetTooltipText(hit);
            break;
        }
        case kHitPlanet:
            text = m_PlanetLayer.GetToolTipText(doc.m_SolarSystem, PlanetHit);
            break;
        case kHitComet:
            text = m_CometLayer.GetToolTipText(doc.m_Comets, CometHit);
            break;
        case kHitAsteroid:
            text = m_AsteroidLayer.GetToolTipText(doc.m_Asteroids, AsteroidHit);
            break;
        case kHitTargetList:
            text = m_TargetListLayer.GetToolTipText(doc.m_TargetList, TargetListHit);
            break;
        case kHitQuickCatalog:
            text = m_QuickCatalogLayer.GetToolTipText(doc.m_QuickCatalog, QuickCatalogHit);
            break;
    }
    CutTooltipText(text);
    return text;
}

// ---- Pictures ----

void CMapView::RenderToImage(QImage& image) {
    const int mode = m_App.ColourScheme;
    image.fill(BackgroundColour(mode));
    DeviceMetrics dc = MetricsFromPaintDevice(image);
    dc.isPrinter = false;
    CWaitCursor wait;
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
    if (!toTempCopy && !path.empty()) m_Doc.SetTitle(TitleFromPath(path));
    CBinaryWriter file;
    const std::string magic = LoadResString(IDS_MAPFILE_MAGIC);
    file.WriteRawString(magic);
    file.WriteU8(0);
    file.WriteU16(CCorvexApp::kMapFileVersion);
    file.WriteI16(CCorvexApp::kMapTypeChart);
    WriteMapFile(file);
    // The file is written beside the target and renamed over it only when complete.
    if (path.empty() || !SaveFileAtomically(path, file.Bytes())) {
        ShowMessage(StrFormat(LoadResString(IDS_MAPFILE_CANNOT_CREATE).c_str(), path.c_str()), MsgIcon::None);
        return false;
    }
    return true;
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

void CMapView::WriteMapFile(CBinaryWriter& file) const {
    const CMapDoc& doc = m_Doc;
    // The view block.
    file.WriteFixedString(doc.GetTitle(), kTitleFieldSize);
    file.WriteU16(1);
    WriteLow16(file, PrintKey);
    WriteLow16(file, PrintMono);
    WriteLow16(file, PrintStatus);
    WriteLow16(file, PrintTitle);
    for (int16_t margin : {PrintTopMargin, PrintBottomMargin, PrintLeftMargin, PrintRightMargin})
        file.WriteI16(margin);
    WriteText(file, PrintText1);
    WriteText(file, PrintText2);
    WriteLow16(file, TimeMode);
    WriteLow16(file, TimeUnit);
    WriteLow16(file, TimeNumber);
    WriteLow16(file, TimeUpdateInterval);
    file.WriteI32(VaryLighting);
    file.WriteI32(Moonlight);
    for (int16_t v :
         {MinMoonAlt, MinMoonPhase, LowerTwilight, UpperTwilight, LightingLevelLow, LightingLevelHigh})
        file.WriteI16(v);
    m_ScaleLineLayer.WriteMapFile(file);

    doc.WriteMapFile(file);

    // The components, in their fixed order.
    m_Projection.WriteMapFile(file);
    m_StarLayer.WriteMapFile(file, doc.m_StarCatalog);
    m_PlanetLayer.WriteMapFile(file);
    m_CometLayer.WriteMapFile(file, doc.m_Comets);
    m_AsteroidLayer.WriteMapFile(file);
    doc.m_DeepSky.WriteMapFile(file, m_DeepSkyLayer.Visible, m_DeepSkyLayer.LabelOption);
    m_RADecGridLayer.WriteMapFile(file);
    m_AltAzGridLayer.WriteMapFile(file);
    m_EclipticGridLayer.WriteMapFile(file);
    m_GalacticGridLayer.WriteMapFile(file);
    m_ConstellationLayer.WriteMapFile(file);
    m_EarthShadowLayer.WriteMapFile(file);
    m_CompassLayer.WriteMapFile(file);
    m_HorizonLayer.WriteMapFile(file);
}

void CMapView::ReadMapFile(CBinaryReader& file, int version) {
    const int v = version;
    CMapDoc& doc = m_Doc;
    LoadedFromFile = 1;
    const std::string title = file.ReadFixedString(kTitleFieldSize);
    // A temporary copy keeps the title of a new chart.
    if (!m_App.MapFileTempCopy && !title.empty()) doc.SetTitle(title);
    file.ReadU16();
    PrintKey = file.ReadI16();
    PrintMono = file.ReadI16();
    if (v >= 3) {
        PrintStatus = file.ReadI16();
        PrintTitle = file.ReadI16();
        PrintTopMargin = file.ReadI16();
        PrintBottomMargin = file.ReadI16();
        PrintLeftMargin = file.ReadI16();
        PrintRightMargin = file.ReadI16();
        PrintText1 = ReadText(file);
        PrintText2 = ReadText(file);
    }
    int timeMode = 0;
    if (v >= 11) timeMode = file.ReadI16();
    if (v >= 3) {
        TimeUnit = file.ReadI16();
        TimeNumber = file.ReadI16();
    }
    if (v >= 10) TimeUpdateInterval = file.ReadI16();
    if (v >= 5) {
        VaryLighting = file.ReadI32();
        Moonlight = file.ReadI32();
        MinMoonAlt = file.ReadI16();
        MinMoonPhase = file.ReadI16();
        LowerTwilight = file.ReadI16();
        UpperTwilight = file.ReadI16();
        LightingLevelLow = file.ReadI16();
        LightingLevelHigh = file.ReadI16();
    }
    m_ScaleLineLayer.ReadMapFile(file, v);
    if (v >= 4 && v <= 6) m_ObsoleteField = static_cast<uint8_t>(file.ReadI16());

    doc.ReadMapFile(file, v);

    m_Projection.ReadMapFile(file, v);
    m_StarLayer.ReadMapFile(file, v, doc.m_StarCatalog);
    m_PlanetLayer.ReadMapFile(file, v);
    m_CometLayer.ReadMapFile(file, v, doc.m_Comets);
    m_AsteroidLayer.ReadMapFile(file, v);
    doc.m_DeepSky.ReadMapFile(file, v, m_DeepSkyLayer.Visible, m_DeepSkyLayer.LabelOption);
    m_RADecGridLayer.ReadMapFile(file, v);
    m_AltAzGridLayer.ReadMapFile(file, v);
    m_EclipticGridLayer.ReadMapFile(file, v);
    m_GalacticGridLayer.ReadMapFile(file, v);
    m_ConstellationLayer.ReadMapFile(file, v);
    CTrackLayer::SkipLegacyTrackBlock(file, v);
    CAnnotationLayer::SkipLegacyAnnotationBlock(file, v);
    SkipLegacyMapFileField(file, v);
    m_EarthShadowLayer.ReadMapFile(file, v);
    m_CompassLayer.ReadMapFile(file, v);
    m_HorizonLayer.ReadMapFile(file, v);

    SetTimeMode(timeMode);
}
