#include "CorvexApp.h"

#include "ConfigureDownloadedDataDlg.h"
#include "ContextHelp.h"

#include "AboutDlg.h"
#include "BkImageLayer.h"
#include "BkImagePages.h"
#include "ChildFrame.h"
#include "Codec.h"
#include "ColourListDlg.h"
#include "CommandIds.h"
#include "Constellation.h"
#include "DatabaseSheet.h"
#include "DialogSupport.h"
#include "Download.h"
#include "FontListDlg.h"
#include "Format.h"
#include "GeneralOptionsDlg.h"
#include "GifDecoder.h"
#include "HelpTopics.h"
#include "HelpWindow.h"
#include "ImageDisplayWnd.h"
#include "ImageTemplate.h"
#include "KeptWork.h"
#include "Launch.h"
#include "MainFrame.h"
#include "MapChildFrame.h"
#include "MapView.h"
#include "MessageBox.h"
#include "OpenExternal.h"
#include "PictureFiles.h"
#include "PictureOptionsPages.h"
#include "Profile.h"
#include "ProgramSession.h"
#include "ProgramStrings.h"
#include "SatelliteOptionsDlg.h"
#include "SaveFileDialog.h"
#include "SearchToolBar.h"
#include "SplashDlg.h"
#include "StatusBarOptionsDlg.h"
#include "StringTable.h"
#include "TargetListPromptsQt.h"
#include "TempFile.h"
#include "TipDlg.h"
#include "UnattendedMessages.h"
#include "Utility.h"
#include "WorldChildFrame.h"
#include "WorldMapCommands.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

const char* const CCorvexApp::kDefaultURLComet =
    "https://www.minorplanetcenter.net/cfa/ps/Ephemerides/Comets/Soft01Cmt.txt";
const char* const CCorvexApp::kDefaultURLAsteroid = "https://www.minorplanetcenter.net/mpcorb/Corvex.CAT";
const char* const CCorvexApp::kDefaultURLSatellite = "https://celestrak.org/NORAD/elements/visual.txt";
const char* const CCorvexApp::kDefaultURLImage =
    "https://archive.stsci.edu/cgi-bin/dss_search?r=<radeg>&d=<decdeg>&f=GIF";
const char* const CCorvexApp::kDefaultURLBGImage =
    "https://archive.stsci.edu/cgi-bin/dss_search?r=<radeg>&d=<decdeg>&f=FITS";

namespace {

CCorvexApp* g_theApp = nullptr;

constexpr double kDegToRad = 0.017453292519943295;
constexpr int kConstellationCount = 88;

// A number written in the profile, read in the C locale whatever the user's locale; false when
// the text holds no number.
bool ParseProfileDouble(const std::string& text, double& value) {
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos) return false;
    const char* first = text.data() + start;
    if (*first == '+') ++first;
    double v = 0;
    auto [ptr, ec] = std::from_chars(first, text.data() + text.size(), v);
    if (ec != std::errc() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

bool IsMapWindowKind(const KeptElsewhere& k) {
    return k.kind == kKeptChartKind || k.kind == kKeptWorldMapKind;
}

// Work that the last run kept in another file, because its own could not be written and nobody
// could be asked, or because its own could not be read and the user chose the new file that the
// question named; or work that no file could take: said once, at the first start that has someone
// to tell. fileInUse names the file each kind of work is read from now.
void ReportDatabasesKeptElsewhere(const std::function<std::string(const KeptElsewhere& kept)>& fileInUse) {
    std::vector<KeptElsewhere> all = WorkKeptElsewhere();
    std::erase_if(all, IsMapWindowKind);
    if (all.empty()) return;
    std::string files;
    std::string chosen;
    std::string lost;
    // The file of each kind that is read from now on, when one of the new files is not it: two
    // copies that ended at once each kept their work in a file of its own.
    std::string inUse;
    std::string chosenInUse;
    const auto noteFileInUse = [&fileInUse](const KeptElsewhere& k, std::string& lines) {
        const std::string now = fileInUse(k);
        if (!now.empty() && now != k.kept && lines.find("\"" + now + "\"") == std::string::npos)
            lines +=
                StrFormat("Corvex uses\n\"%s\"\nas its %s from now on; the other files stay as they are.\n",
                          now.c_str(), k.kind.c_str());
    };
    // Lists that went to a new file beside their own, which the program reads again all the same:
    // a new file that holds the list as the user had it can take the place of the list's own file;
    // one that holds only what the user saved while the list's file could not be read cannot, as
    // the entries of that file are not in it.
    std::string lists;
    bool wholeLists = false;
    bool partLists = false;
    for (const KeptElsewhere& k : all) {
        if (k.Lost()) {
            lost += StrFormat("The %s could not be saved to\n\"%s\"\nnor to any other file.\n",
                              k.kind.c_str(), k.original.c_str());
            continue;
        }
        if (!k.original.empty() && fileInUse(k) == k.original) {
            const std::string notRead = NotReadWhileKept(k);
            const std::string keptWhole = NotReadKeptWhole(k);
            if (!keptWhole.empty()) {
                wholeLists = true;
                lists += StrFormat(
                    "The %s could not be read from\n\"%s\"\nso the whole list in use, with the changes you "
                    "saved after that, is in\n\"%s\".\nThat file holds all that the first one did, and more: "
                    "use it rather than the first.\n\n",
                    k.kind.c_str(), keptWhole.c_str(), k.kept.c_str());
            } else if (notRead.empty()) {
                wholeLists = true;
                lists += StrFormat("The %s could not be saved to\n\"%s\".\nYour changes are in\n\"%s\".\n\n",
                                   k.kind.c_str(), k.original.c_str(), k.kept.c_str());
            } else {
                partLists = true;
                lists += StrFormat(
                    "The %s could not be read from\n\"%s\"\n"
                    "so the entries you saved after that are in\n\"%s\".\n"
                    "That file holds only those entries. To keep them, add them to the list in\n\"%s\"\n"
                    "rather than putting the new file in the place of the list's own file.\n\n",
                    k.kind.c_str(), notRead.c_str(), k.kept.c_str(), notRead.c_str());
            }
            continue;
        }
        // A target list that had no file yet was given one.
        const std::string item =
            (k.original.empty()
                 ? StrFormat("The %s had no file yet.\nIt is in\n\"%s\".\n", k.kind.c_str(), k.kept.c_str())
                 : StrFormat(LoadResString(IDS_WORK_KEPT_ITEM).c_str(), k.kind.c_str(), k.original.c_str(),
                             k.kept.c_str())) +
            "\n";
        if (k.chosen) {
            chosen += item;
            noteFileInUse(k, chosenInUse);
        } else {
            files += item;
            noteFileInUse(k, inUse);
        }
    }
    // A new file the user chose, when the work's own file could not be read: the user saw its name
    // then; now it is the work's file, and the file that could not be read still holds what it did.
    if (!chosen.empty()) {
        std::string text =
            "When Corvex last ran, some of your work could not be saved to its own file, because that "
            "file could not be read, so you chose a new file for it:\n\n" +
            chosen;
        if (chosenInUse.empty()) {
            text +=
                "Corvex uses the new file from now on. The file that could not be read is left as it was.";
        } else {
            text += chosenInUse;
            text.pop_back();
        }
        ShowMessage(text, MsgIcon::Warning);
    }
    if (!files.empty()) {
        std::string text = StrFormat(LoadResString(IDS_WORK_KEPT_ELSEWHERE).c_str(), files.c_str());
        if (!inUse.empty()) {
            // In place of the last sentence, which names one new file.
            const size_t last = text.rfind("Corvex uses the new file from now on.");
            if (last != std::string::npos) text.erase(last);
            text += inUse;
            text.pop_back();
        }
        ShowMessage(text, MsgIcon::Warning);
    }
    if (!lists.empty()) {
        std::string advice =
            "Corvex reads each list from its own file again, so those changes are not shown now.";
        if (wholeLists && !partLists)
            advice += " To use them, put the new file in the place of the list's own file.";
        else if (wholeLists)
            advice +=
                " To use the changes in a new file that holds the whole list, put it in the place of the "
                "list's own file.";
        ShowMessage(
            "When Corvex last ran, some of your lists could not be saved to their own files, so your "
            "changes were saved to new files beside them:\n\n" +
                lists + advice,
            MsgIcon::Warning);
    }
    if (!lost.empty())
        ShowMessage(
            "When Corvex last ended, some of your work could not be saved to its own file, nor "
            "kept in any other, so the changes of that run are lost:\n\n" +
                lost,
            MsgIcon::Error);
    // Told to end while the message was open, nobody may have read it: the next start says it.
    if (!MessagesUnattended()) ForgetWorkKeptElsewhere(all);
}

// Charts and world maps whose unsaved annotations or tracks the last end from outside kept in new
// files, or could not keep in any: each named once, over the program's window, with what it held
// that had not been saved, or what became of the marks its file holds.
void ReportMapsKeptElsewhere() {
    std::vector<KeptElsewhere> all = WorkKeptElsewhere();
    std::erase_if(all, [](const KeptElsewhere& k) { return !IsMapWindowKind(k); });
    if (all.empty()) return;
    std::string kept;
    std::string lost;
    for (const KeptElsewhere& k : all) {
        const MarksWords words = UnsavedMarksWords(k.kind, k.what);
        if (k.Lost())
            lost += StrFormat("\n\nThe %s \"%s\" %s, and no folder could take its file. %s", k.kind.c_str(),
                              k.original.c_str(), words.said.c_str(), words.lost.c_str());
        else
            kept += StrFormat("\n\nThe %s \"%s\" %s.\nIt was saved to\n\"%s\"", k.kind.c_str(),
                              k.original.c_str(), words.said.c_str(), k.kept.c_str());
    }
    if (!kept.empty())
        ShowMessage(
            "When Corvex was last ended from outside (at logout, for example), work that had not been "
            "saved was kept in new files:" +
                kept,
            MsgIcon::Information);
    if (!lost.empty())
        ShowMessage(
            "When Corvex was last ended from outside (at logout, for example), work that had not been "
            "saved could not be kept:" +
                lost,
            MsgIcon::Error);
    if (!MessagesUnattended()) ForgetWorkKeptElsewhere(all);
}

double ProfileDouble(const char* section, const char* key, const char* defaultText) {
    double value = 0;
    if (ParseProfileDouble(GetProfileString(section, key, defaultText), value)) return value;
    ParseProfileDouble(defaultText, value);
    return value;
}

// A folder as the program stores it: with a separator at the end when it is longer than one
// character and lacks one.
std::string WithTrailingSeparator(std::string path) {
    if (path.size() > 1 && path.back() != '/' && path.back() != '\\') path += '/';
    return path;
}

bool FolderExists(const std::string& base, const char* name) {
    if (base.empty()) return false;
    std::string full;
    return ResolvePathNoCase(WithTrailingSeparator(base), name, full) &&
           QFileInfo(QString::fromStdString(full)).isDir();
}

std::string UserFolder(const char* name) {
    std::string path;
    GetDataFileName(name, path);
    return path;
}

// A database that is there but could not be read at the start (a disk error, no file handles
// left, a permission): its commands stay off, and the start says why. A missing or foreign file is
// no news here (ReportDatabaseMissing says a missing one).
void ReportDatabaseNotRead(const char* what, bool loaded, const std::string& path, int error, int meaning) {
    if (loaded || error == 0 || error == ENOENT || error == ENOTDIR) return;
    ReportFileNotRead(what, FileLoad::Failed(path, error), LoadResString(meaning));
}

// A database whose file was not there at the start. The default file is made by the start, as on
// the first start, so only one that could not be made is news (notMade: the path and the reason).
// A file the user chose elsewhere is said with its path, what is off and where another is chosen
// (missing); the start makes nothing there.
template <class Database>
void ReportDatabaseMissing(const Database& database, int missing, int notMade) {
    const int error = database.LoadError();
    if (database.IsLoaded() || (error != ENOENT && error != ENOTDIR)) return;
    const std::string& path = database.GetPath();
    if (!database.AtDefaultPlace()) {
        ShowMessage(StrFormat(LoadResString(missing).c_str(), path.c_str()), MsgIcon::Warning);
        return;
    }
    const int why = database.MakeError() != 0 ? database.MakeError() : error;
    ShowMessage(StrFormat(LoadResString(notMade).c_str(), path.c_str(), std::strerror(why)),
                MsgIcon::Warning);
}

// The files the start read that could not be read, or that a newer Corvex wrote: each said once,
// with the system's reason, in the order they were read, all before the splash screen and the tip
// of the day, as the settings file is said. Each list is empty because of that, and its file is
// never written over.
void ReportFilesNotReadAtStart(CMainFrame& frame, const CObjectNotes& notes, const CObservingLog& log,
                               CTargetList& targets) {
    frame.Shortcuts.ReportNotRead();
    if (frame.SearchBar) frame.SearchBar->History().ReportNotRead();
    ReportListsNotRead();
    ReportOverlaysNotRead();
    frame.AddIns.ReportNotRead();
    ReportDatabaseNotRead("notes", notes.IsLoaded(), notes.GetPath(), notes.LoadError(), IDS_NOTES_NOT_READ);
    ReportDatabaseMissing(notes, IDS_NOTES_MISSING, IDS_NOTES_NOT_MADE);
    ReportDatabaseNotRead("observing log", log.IsLoaded(), log.GetPath(), log.LoadError(), IDS_LOG_NOT_READ);
    ReportDatabaseMissing(log, IDS_LOG_MISSING, IDS_LOG_NOT_MADE);
    targets.ReadAtStart();
}

}  // namespace

CCorvexApp* TheApp() {
    return g_theApp;
}

CCorvexApp::CCorvexApp(QObject* parent) : QObject(parent) {
    g_theApp = this;
    m_Commands = std::make_unique<CCommandTable>(this);
    m_Session =
        std::make_unique<CProgramSession>(*this, SessionEndSteps{[this]() -> QWidget* { return MainFrame(); },
                                                                 [this] {
                                                                     if (m_Hooks.TargetListOnAppClose)
                                                                         m_Hooks.TargetListOnAppClose();
                                                                     SaveDatabaseSettings();
                                                                     SaveModifiedDatabases();
                                                                 }});
    m_Commands->SetRoute([this] { return CommandRoute(); });
    // Looks at keys before the main frame's shortcuts do not: a key bound in the table wins.
    m_ContextHelp =
        std::make_unique<CContextHelp>(*m_Commands, [this](const std::string& page) { ShowHelpPage(page); });
    m_Hooks =
        DefaultSubsystemHooks(*this, {[this] { return m_MainFrame ? &m_MainFrame->AddIns : nullptr; },
                                      [this] { return m_MainFrame ? m_MainFrame->SearchBar : nullptr; }});
    m_CDPrompts = DialogDataCDPrompts();
    m_TargetListPrompts = std::make_unique<CTargetListPromptsQt>();
    connect(m_TargetListPrompts.get(), &CTargetListPromptsQt::targetListChanged, this,
            &CCorvexApp::targetListChanged);
    TargetList.SetHost(m_TargetListPrompts.get());
    ScreenColours = DefaultScreenColours();
    PrinterColours = DefaultPrinterColours();
    SkyColours = DefaultSkyColours();
    CustomColours = DefaultCustomColours();
    RegisterCommands();
}

CCorvexApp::~CCorvexApp() {
    delete m_HelpWindow.data();
    if (m_MainFrame) delete m_MainFrame.data();
    TargetList.SetHost(nullptr);
    if (g_theApp == this) g_theApp = nullptr;
}

// ---- Start-up ----

CommandLineRequest CCorvexApp::ParseCommandLine(const QStringList& arguments) {
    CommandLineRequest request;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if ((a == "-p" || a == "--print") && i + 1 < arguments.size()) {
            request.print = true;
            request.file = arguments[++i].toStdString();
        } else if (a == "--printer" && i + 2 < arguments.size()) {
            request.print = true;
            request.printerName = arguments[++i].toStdString();
            request.file = arguments[++i].toStdString();
        } else if (!a.startsWith('-') && request.file.empty()) {
            request.file = a.toStdString();
        }
    }
    return request;
}

bool CCorvexApp::InitInstance(const QStringList& arguments) {
    m_StartingUp = true;
    m_TipWaits = false;
    const bool started = StartUp(arguments);
    m_StartingUp = false;
    // The splash time ended while start-up still had something to say: the tip comes now, after
    // its last message.
    if (started && m_TipWaits) {
        m_TipWaits = false;
        ShowTipAtStartup();
    }
    return started;
}

bool CCorvexApp::StartUp(const QStringList& arguments) {
    ApplyColourSchemeOfSettings();
    // Lists the user gave new files to belong to the run that took them.
    BeginListFilesOfRun();
    m_CommandLine = ParseCommandLine(arguments);
    StartupComplete = 0;

    LoadRecentFiles();
    RegisterDocumentFactories();
    // The data root is found from the program's folder before the data check needs it.
    StoreDataPath(m_ProgramPath.empty() ? QApplication::applicationFilePath().toUtf8().constData()
                                        : m_ProgramPath.c_str());
    // The user may quit here.
    if (!CheckDataCD()) return false;
    ReadPreferences();
    ReadPrintOrientation();
    ReadDownloadSettings();
    m_PreferencesRead = true;
    if (m_Hooks.TargetListLoadSettings) m_Hooks.TargetListLoadSettings();
    if (!CreateMainFrame()) return false;
    LoadDatabases();
    // Printing from the command line has nobody to read it: the next start that has says it.
    if (!m_CommandLine.print) ReportFilesNotReadAtStart(*m_MainFrame, Notes, ObservingLog, TargetList);
    if (!m_CommandLine.print)
        ReportDatabasesKeptElsewhere([this](const KeptElsewhere& kept) {
            if (kept.kind == "observing log") return ObservingLog.GetPath();
            if (kept.kind == "notes") return Notes.GetPath();
            if (kept.kind == "target list") return CTargetList::FullPath(TargetList.GetPath());
            // A list whose file could not be read went to a new file beside it, but the program
            // reads the list from its own file still.
            return kept.original;
        });
    if (m_Hooks.TelescopeLoadDefaults) m_Hooks.TelescopeLoadDefaults();
    ReadConstellationNames();
    ShowSplashScreen();
    m_MainFrame->SetStatusIndicators();
    BuildSinCosTables();
    ReadPictureSettings();
    LoadColours();
    LoadFonts();
    if (m_Hooks.LoadGscRegionTable) m_Hooks.LoadGscRegionTable();
    ReadGeneralOptions();
    ReadSatelliteOptions();
    if (!OpenFirstWindow()) return false;
    // Charts that the last end from outside kept in new files are named once, over the program's
    // window; a print from the command line leaves that to a start with someone there.
    if (!m_CommandLine.print) ReportMapsKeptElsewhere();
    return true;
}

void CCorvexApp::RegisterDocumentFactories() {
    m_Factories.clear();
    m_Factories.push_back(
        {"Map", [](CCorvexApp& app, CMainFrame& frame) -> CChildFrame* {
             auto* child = new CMapChildFrame(app);
             CMapView* view = &child->View();
             connect(&frame, &CMainFrame::clockTick, view, &CMapView::OnClockTick);
             connect(&frame, &CMainFrame::targetListChanged, view, &CMapView::OnTargetListChanged);
             connect(&frame, &CMainFrame::realTimePeriodChanged, view, &CMapView::OnRealTimePeriodChanged);
             return child;
         }});
    m_Factories.push_back({"World Map", [](CCorvexApp& app, CMainFrame&) -> CChildFrame* {
                               auto* child = new CWorldChildFrame(app);
                               PrepareWorldMapWindow(*child, app);
                               return child;
                           }});
}

void CCorvexApp::ReadPrintOrientation() {
    PrintOrientation = GetProfileInt("Preferences", "PrintOrientation", 1);
    if (PrintOrientation != 1 && PrintOrientation != 2) PrintOrientation = 1;
}

bool CCorvexApp::CreateMainFrame() {
    auto* frame = new CMainFrame(*this);
    m_MainFrame = frame;
    if (!frame->Create()) {
        delete frame;
        return false;
    }
    connect(this, &CCorvexApp::targetListChanged, frame, &CMainFrame::targetListChanged);
    // At night the workspace is black before the start says anything over it.
    ApplyWorkspaceColour();
    m_Commands->UpdateAll();
    // Its placement and the toolbars' places, then it is shown.
    ApplyWindowPlacement();
    frame->LoadToolbarState();
    return true;
}

void CCorvexApp::LoadDatabases() {
    if (m_Hooks.NotesLoadSettings) m_Hooks.NotesLoadSettings();
    if (m_Hooks.NotesLoad) m_Hooks.NotesLoad();
    if (m_Hooks.ObservingLogLoadSettings) m_Hooks.ObservingLogLoadSettings();
    if (m_Hooks.ObservingLogLoad) m_Hooks.ObservingLogLoad();
    m_DatabasesLoaded = true;
    // A note, an observation and every confirmed edit or deletion reach their file when they are
    // made: nothing waits for the exit.
    Notes.SetSaveEachChange(true);
    ObservingLog.SetSaveEachChange(true);
}

void CCorvexApp::ShowSplashScreen() {
    // Printing from the command line shows no splash screen, and the clock runs at once.
    PrintOnOpen = m_CommandLine.print ? 1 : 0;
    if (PrintOnOpen) {
        StartupComplete = 1;
        return;
    }
    CMainFrame* frame = m_MainFrame;
    auto* splash = new CSplashDlg(frame);
    splash->show();
    splash->raise();
    frame->Splash = splash;
    frame->StartSplashTimer(kSplashTimerMs);
}

void CCorvexApp::ReadGeneralOptions() {
    MaximizeMap = GetProfileInt("Preferences", "MaximizeMap", 1);
    DisplayTTInfo = GetProfileInt("Preferences", "DisplayTTInfo", 1);
    ConfirmZoom = GetProfileInt("Preferences", "ConfirmZoom", 1);
    ShowSearchMarker = GetProfileInt("Preferences", "ShowSearchMarker", 1);
}

void CCorvexApp::ReadSatelliteOptions() {
    SatSpeed = GetProfileInt("EarthSat", "SatSpeed", 0);
    SatDistance = GetProfileInt("EarthSat", "SatDistance", 0);
    SatAge = GetProfileInt("EarthSat", "SatAge", 30);
    SatAgeWarn = GetProfileInt("EarthSat", "SatAgeWarn", 1);
}

bool CCorvexApp::OpenFirstWindow() {
    if (m_CommandLine.file.empty()) {
        double alt = 0, az = 0, field = 0;
        ReadInitialCoordinates(alt, az, field);
        NewChart(0, alt, az, field);
        return true;
    }
    const qsizetype before = m_MainFrame->MdiArea()->subWindowList().size();
    OpenDocumentFile(m_CommandLine.file);
    // A print request whose file did not open has nothing left to do.
    return !(PrintOnOpen && m_MainFrame->MdiArea()->subWindowList().size() == before);
}

void CCorvexApp::ReadPreferences() {
    struct {
        int CCorvexApp::*member;
        const char* key;
        int def;
    } const kInts[] = {
        {&CCorvexApp::PaneAltAz, "PaneAltAz", 0},
        {&CCorvexApp::PaneRADec, "PaneRADec", 0},
        {&CCorvexApp::PaneSeparation, "PaneSeparation", 1},
        {&CCorvexApp::PaneMagLimit, "PaneMagLimit", 1},
        {&CCorvexApp::PaneDeepSkyMagLimit, "PaneDeepSkyMagLimit", 1},
        {&CCorvexApp::PaneTimeDate, "PaneTimeDate", 1},
        {&CCorvexApp::PaneUTCTimeDate, "PaneUTCTimeDate", 0},
        {&CCorvexApp::PaneJD, "PaneJD", 0},
        {&CCorvexApp::PaneLMT, "PaneLMT", 0},
        {&CCorvexApp::PaneUTC, "PaneUTC", 0},
        {&CCorvexApp::PaneLST, "PaneLST", 0},
        {&CCorvexApp::PaneLevel, "PaneLevel", 1},
        {&CCorvexApp::PaneLSTTime, "PaneLSTTime", 0},
        {&CCorvexApp::MenuPicture, "MenuPicture", 1},
        {&CCorvexApp::MenuTargetList, "MenuTargetList", 0},
        {&CCorvexApp::MenuLog, "MenuLog", 0},
        {&CCorvexApp::MenuQuery, "MenuQuery", 0},
        {&CCorvexApp::QualityJPEG, "QualityJPEG", 256},
    };
    for (const auto& s : kInts)
        this->*s.member = GetProfileInt("Preferences", s.key, s.def);
    NewMap = GetProfileInt("Preferences", "NewMap", 0);
    RealTimeUpdatePeriod = GetProfileInt("Preferences", "RealTimeUpdatePeriod", 300);
    // The options dialog allows 1 to 20; anything else from the profile is brought into that range
    // (0 would stop the clock and divide by zero).
    TickFreq = static_cast<int16_t>(std::clamp(GetProfileInt("Preferences", "TickFreq", 4), 1, 20));
}

void CCorvexApp::ReadDownloadSettings() {
    URLComet = GetProfileString("Download", "URLComet", kDefaultURLComet);
    URLAsteroid = GetProfileString("Download", "URLAsteroid", kDefaultURLAsteroid);
    URLSatellite = GetProfileString("Download", "URLSatellite", kDefaultURLSatellite);
    URLImage = GetProfileString("Download", "URLImage", kDefaultURLImage);
    URLBGImage = GetProfileString("Download", "URLBGImage", kDefaultURLBGImage);
    DownloadPicture = GetProfileInt("Download", "DownloadPicture", 0);

    BkDataSource = GetProfileInt("BkImage", "DataSource", 2);
    BkCacheImages = GetProfileInt("BkImage", "CacheImages", 1) == 1;
    std::string cache = GetProfileString("BkImage", "ImageCache");
    // Downloaded images are the user's files: by default they go to the user's data folder.
    if (cache.empty()) cache = UserFolder("BkImage");
    StoreBGImageCacheDirectory(cache.c_str());
    BkLevel = GetProfileInt("BkImage", "Level", 6);
    BkShareCD = GetProfileInt("BkImage", "ShareCD", 1) == 1;
    BkRealSkyCD = GetProfileString("BkImage", "RealSkyCD", "d:\\");
    BkRealSkyVolume = GetProfileInt("BkImage", "RealSkyVolume", 0);
    BkRealSkyOverlap = GetProfileInt("BkImage", "RealSkyOverlap", 0);
    BkImageWidth = GetProfileInt("BkImage", "ImageWidth", 20);
    BkImageHeight = GetProfileInt("BkImage", "ImageHeight", 20);
    BkSubsample = GetProfileInt("BkImage", "Subsample", 0);
}

void CCorvexApp::ReadPictureSettings() {
    std::string folders = GetProfileString("Preferences", "ImageDirectory");
    if (folders.empty()) folders = GetDataPath();
    StoreImageDirectoryPath(folders.c_str());
    std::string cache = GetProfileString("Preferences", "ImageCache");
    if (cache.empty()) cache = UserFolder("PictureCache");
    StoreImageCacheDirectory(cache.c_str());
    StoreImageExtensions(GetProfileString("Preferences", "GraphicsExtensions", "JPG;BMP;TIF;PNG").c_str());
    ThumbnailSize = GetProfileInt("Preferences", "ThumbnailSize", 150);
    ImageDisplayMethod = GetProfileInt("Preferences", "ImageDisplayMethod", 0);
    ImageViewer = GetProfileString("Preferences", "ImageViewer");
    ImageViewerCmd = GetProfileString("Preferences", "ImageViewerCmd", "\"%f%\"");
    DefaultTelescope = GetProfileString("Preferences", "DefaultTelescope");
    DefaultEyepiece = GetProfileString("Preferences", "DefaultEyepiece");
}

void CCorvexApp::ReadInitialCoordinates(double& alt, double& az, double& field) const {
    alt = ProfileDouble("Coordinates", "InitAlt", "45.0") * kDegToRad;
    az = ProfileDouble("Coordinates", "InitAz", "180.0") * kDegToRad;
    field = ProfileDouble("Coordinates", "InitField", "45.0");
}

void CCorvexApp::ReadConstellationNames() {
    ConstellationNames.clear();
    std::string path;
    if (!LocateDataFile("data\\constnam.dat", path)) return;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return;
    char line[256];
    while (static_cast<int>(ConstellationNames.size()) < kConstellationCount &&
           std::fgets(line, sizeof line, file)) {
        std::string name(line);
        while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back())))
            name.pop_back();
        ConstellationNames.push_back(name);
    }
    std::fclose(file);
}

void CCorvexApp::BuildSinCosTables() {
    SinTable.assign(361, 0.0);
    CosTable.assign(361, 0.0);
    for (int k = 0; k <= 360; ++k) {
        SinTable[k] = std::sin(k * kDegToRad);
        CosTable[k] = std::cos(k * kDegToRad);
    }
}

namespace {

// A stored place of the main window as the window system gives a window back its place: on the
// screen that holds most of it, no larger than that screen's room, and wholly on it. A place kept
// on a larger screen, at a larger scale, or on a screen since taken away stays in reach.
QRect OnAScreen(const QRect& place, const QWidget& window) {
    const QScreen* best = nullptr;
    long long most = -1;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect seen = screen->availableGeometry().intersected(place);
        const long long area = seen.isEmpty() ? 0 : static_cast<long long>(seen.width()) * seen.height();
        if (area > most) {
            most = area;
            best = screen;
        }
    }
    if (most <= 0) best = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!best) return place;
    const QRect room = best->availableGeometry();
    const QSize size = place.size().boundedTo(room.size());
    const int x = std::clamp(place.x(), room.left(), room.left() + room.width() - size.width());
    const int y = std::clamp(place.y(), room.top(), room.top() + room.height() - size.height());
    return QRect(QPoint(x, y), size);
}

}  // namespace

void CCorvexApp::ApplyWindowPlacement() {
    CMainFrame* frame = m_MainFrame;
    const std::string placement = GetProfileString("Preferences", "WindowPos2");
    int v[9] = {};
    if (!placement.empty() &&
        std::sscanf(placement.c_str(), "%d %d %d %d %d %d %d %d %d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
                    &v[6], &v[7], &v[8]) == 9 &&
        v[3] > v[1] && v[4] > v[2]) {
        frame->setGeometry(OnAScreen(QRect(v[1], v[2], v[3] - v[1], v[4] - v[2]), *frame));
        if (v[0] == 3)
            frame->showMaximized();
        else if (v[0] == 2 || v[0] == 6 || v[0] == 7)
            frame->showMinimized();
        else
            frame->showNormal();
    } else {
        // The default place: most of the screen, as a new main window gets.
        const QRect screen = frame->screen() ? frame->screen()->availableGeometry() : QRect(0, 0, 1024, 768);
        frame->setGeometry(screen.adjusted(screen.width() / 20, screen.height() / 20, -screen.width() / 20,
                                           -screen.height() / 20));
        frame->show();
    }
}

bool CCorvexApp::CheckDataCD() {
    std::string path = GetProfileString("Preferences", "CDPath");
    if (path.empty()) {
        // The installed data folder stands for the CD: when it holds the catalogues nothing is asked.
        if (FolderExists(GetDataPath(), "star")) {
            StoreCDPath(nullptr);
            return true;
        }
        // Printing from the command line has nobody to ask: it goes on with what is installed.
        if (m_CommandLine.print || !m_CDPrompts.askPath) {
            StoreCDPath(nullptr);
            return true;
        }
        // Told to end before or while the question is open: the start ends.
        if (MessagesUnattended() || !m_CDPrompts.askPath(path) || MessagesUnattended()) return false;
        path = WithTrailingSeparator(path);
        WriteProfileString("Preferences", "CDPath", path);
    }
    StoreCDPath(path.c_str());
    for (;;) {
        if (FolderExists(path, "star")) return true;
        bool dontPrompt = GetProfileInt("Preferences", "DontPromptForCD", 0) != 0;
        if (dontPrompt || m_CommandLine.print || !m_CDPrompts.notFound) {
            StoreCDPath(nullptr);
            return true;
        }
        const std::string message =
            StrFormat("The second data folder\n\"%s\"\nholds no Corvex catalogues.", path.c_str());
        // Told to end before or while the question is open: the start ends, whatever the dialog
        // returned.
        if (MessagesUnattended()) return false;
        const int result = m_CDPrompts.notFound(message, path, dontPrompt);
        if (MessagesUnattended()) return false;
        if (result == CCDNotFoundDlg::kRetry) {
            WriteProfileInt("Preferences", "DontPromptForCD", dontPrompt ? 1 : 0);
            path = WithTrailingSeparator(path);
            WriteProfileString("Preferences", "CDPath", path);
            StoreCDPath(path.c_str());
        } else if (result == CCDNotFoundDlg::kContinue) {
            WriteProfileInt("Preferences", "DontPromptForCD", dontPrompt ? 1 : 0);
            StoreCDPath(nullptr);
            return true;
        } else if (result == CCDNotFoundDlg::kExit) {
            return false;
        }
        // Closed any other way: the dialog comes back.
    }
}

// ---- Shut-down ----

int CCorvexApp::ExitInstance() {
    ReleaseSharedTables();
    SaveChangedColours();
    SaveStartupSettings();
    SaveDatabaseSettings();
    SaveChangedFonts();
    SaveModifiedDatabases();
    // The recent-file list, as the class library kept it; then everything reaches the settings
    // file, or the user hears that it did not. What could not be saved now is not written later
    // either (when another program that held the file past the wait lets it go a moment later, or
    // a full disk has room again): the user has been told that the settings were not saved, or,
    // during the run, that they would not be unless the file could be written by the end.
    SaveRecentFiles();
    if (!CommitSettings(SettingsCommit::AtExit)) AppProfile().StopWriting();
    // The red scheme gave the windows its colours; they get their own back, once the last question
    // and the last word of the run (at night in red as well) are over.
    if (ColourScheme == kColourModeRed) ApplySystemPalette(m_SavedSysColours);
    return 0;
}

void CCorvexApp::ReleaseSharedTables() {
    // The shared tables and the data files held for the whole run.
    SinTable.clear();
    CosTable.clear();
    if (m_Hooks.FreeGscRegionTable) m_Hooks.FreeGscRegionTable();
    if (m_Hooks.FreeConstellationFigures) m_Hooks.FreeConstellationFigures();
    Palette.fill(0);
    if (m_Hooks.ReleaseSolarSystemFiles) m_Hooks.ReleaseSolarSystemFiles();
    if (m_Hooks.ReleaseStarCatalogues) m_Hooks.ReleaseStarCatalogues();
    if (m_Hooks.ReleaseDeepSkyTables) m_Hooks.ReleaseDeepSkyTables();
}

void CCorvexApp::SaveChangedColours() {
    if (CustomColoursChanged) SaveCustomColours(CustomColours);
    if (ColoursChanged) {
        SaveColourTable("ScreenColours", ScreenColours);
        SaveSkyColours(SkyColours);
        SaveColourTable("PrinterColours", PrinterColours);
    }
}

void CCorvexApp::SaveStartupSettings() {
    // Settings read at start-up are written back only when start-up read them.
    if (!m_PreferencesRead) return;
    if (!DefaultTelescope.empty()) WriteProfileString("Preferences", "DefaultTelescope", DefaultTelescope);
    if (!DefaultEyepiece.empty()) WriteProfileString("Preferences", "DefaultEyepiece", DefaultEyepiece);
    WriteProfileInt("Preferences", "NewMap", NewMap);
    WriteProfileInt("Preferences", "PrintOrientation", PrintOrientation);
}

void CCorvexApp::SaveDatabaseSettings() {
    if (!m_DatabasesLoaded) return;
    if (m_Hooks.ObservingLogSaveSettings) m_Hooks.ObservingLogSaveSettings();
    if (m_Hooks.NotesSaveSettings) m_Hooks.NotesSaveSettings();
}

void CCorvexApp::SaveChangedFonts() {
    if (!FontsChanged) return;
    SaveScreenFonts(ScreenFonts);
    SavePrinterFonts(PrinterFonts);
}

void CCorvexApp::SaveModifiedDatabases() {
    if (!m_DatabasesLoaded) return;
    // Normally the main frame's close saved them, asking the user when a save failed. What is
    // left here (the frame went without closing, or the session ends) is kept in a new file when
    // its own cannot be written, and the settings then name the new file.
    const std::string logPath = ObservingLog.GetPath();
    const std::string notesPath = Notes.GetPath();
    if (m_Hooks.ObservingLogSaveIfModified) m_Hooks.ObservingLogSaveIfModified();
    if (m_Hooks.NotesSaveIfModified) m_Hooks.NotesSaveIfModified();
    if (ObservingLog.GetPath() != logPath || Notes.GetPath() != notesPath) SaveDatabaseSettings();
}

// ---- Documents ----

void CCorvexApp::OpenDocumentFile(const std::string& path) {
    MapFilePath = path;
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        ShowMessage(StrFormat(LoadResString(IDS_MAPFILE_CANNOT_OPEN).c_str(), path.c_str()), MsgIcon::Error);
        return;
    }
    const std::string magic = LoadResString(IDS_MAPFILE_MAGIC);
    uint16_t version = 0;
    int16_t type = 0;
    size_t headerEnd = 0;
    try {
        CBinaryReader reader(bytes);
        // The magic is stored with the byte after it: magic length + 1 bytes, of which the first
        // magic length are compared.
        const std::string stored = reader.ReadRawString(magic.size() + 1);
        if (stored.compare(0, magic.size(), magic) != 0) throw CFileFormatError("magic");
        version = reader.ReadU16();
        if (version > kMapFileVersion) {
            ShowMessage(LoadResString(IDS_MAPFILE_TOO_NEW), MsgIcon::Error);
            return;
        }
        type = reader.ReadI16();
        headerEnd = reader.Tell();
    } catch (const CFileFormatError&) {
        ShowMessage(StrFormat(LoadResString(IDS_MAPFILE_NOT_CORVEX).c_str(), path.c_str()), MsgIcon::Error);
        return;
    }
    if (type != kMapTypeChart && type != kMapTypeWorld) {
        MapFileOpen = 0;
        ShowMessage(StrFormat(LoadResString(IDS_MAPFILE_UNKNOWN_TYPE).c_str(), path.c_str()), MsgIcon::Error);
        return;
    }
    MapFileData = std::move(bytes);
    MapFile = CBinaryReader(MapFileData);
    MapFile.Seek(headerEnd);
    MapFileVersion = version;
    MapFileOpen = 1;
    if (type == kMapTypeChart)
        NewChart(1, 0.0, 0.0, 0.0);
    else
        NewWorldMap(32, 0.0);
    // The new view closes the file when it has read its blocks; should no window have been made,
    // it is closed here.
    if (MapFileOpen) CloseMapFile();
}

void CCorvexApp::CloseMapFile() {
    MapFileOpen = 0;
    MapFile = CBinaryReader();
    MapFileData.clear();
    MapFileData.shrink_to_fit();
}

bool CCorvexApp::MapFileBeingOpened(std::string& path) const {
    if (!MapFileOpen) return false;
    path = MapFilePath;
    return true;
}

void CCorvexApp::SetInitialView(int mode, double a, double b, double c) {
    InitialViewMode = mode;
    InitialView1 = a;
    InitialView2 = b;
    InitialView3 = c;
}

void CCorvexApp::GetInitialView(int& mode, double& a, double& b, double& c) const {
    mode = InitialViewMode;
    a = InitialView1;
    b = InitialView2;
    c = InitialView3;
}

DocumentFactory* CCorvexApp::FindFactory(const std::string& name) {
    for (DocumentFactory& f : m_Factories)
        if (f.name == name) return &f;
    return nullptr;
}

void CCorvexApp::OpenNewWindow(const std::string& factoryName) {
    DocumentFactory* factory = FindFactory(factoryName);
    if (!factory || !m_MainFrame) return;
    CChildFrame* child = factory->create(*this, *m_MainFrame);
    if (!child) return;
    m_MainFrame->MdiArea()->addSubWindow(child);
    child->show();
    child->OnInitialUpdate();
    m_Commands->UpdateAll();
}

void CCorvexApp::NewChart(int mode, double a, double b, double c) {
    if (!FindFactory("Map")) return;
    SetInitialView(mode, a, b, c);
    OpenNewWindow("Map");
}

void CCorvexApp::NewWorldMap(int mode, double a) {
    if (!FindFactory("World Map")) return;
    SetInitialView(mode, a, 0.0, 0.0);
    OpenNewWindow("World Map");
}

void CCorvexApp::OnFileNew() {
    double alt = 0, az = 0, field = 0;
    ReadInitialCoordinates(alt, az, field);
    NewChart(0, alt, az, field);
}

void CCorvexApp::OnFileOpen() {
    const std::string folder = GetProfileString("Paths", "MainFile");
    const QString filter = QtNameFilters(LoadResString(IDS_MAPFILE_FILTER));
    QFileDialog dialog(m_MainFrame, tr("Open"), FileDialogStart(folder), filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix("cvp");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString file = dialog.selectedFiles().first();
    WriteProfileString("Paths", "MainFile", QFileInfo(file).absolutePath().toStdString() + "/");
    OpenDocumentFile(file.toStdString());
}

void CCorvexApp::LoadRecentFiles() {
    m_RecentFiles.clear();
    for (int i = 1; i <= kRecentFileCount; ++i) {
        const std::string file = GetProfileString("Recent File List", StrFormat("File%d", i));
        if (!file.empty()) m_RecentFiles.push_back(file);
    }
}

void CCorvexApp::SaveRecentFiles() const {
    for (int i = 1; i <= kRecentFileCount; ++i) {
        const std::string key = StrFormat("File%d", i);
        if (i <= static_cast<int>(m_RecentFiles.size()))
            WriteProfileString("Recent File List", key, m_RecentFiles[i - 1]);
        else
            AppProfile().DeleteKey("Recent File List", key);
    }
}

void CCorvexApp::AddToRecentFileList(const std::string& path) {
    if (path.empty()) return;
    std::erase(m_RecentFiles, path);
    m_RecentFiles.insert(m_RecentFiles.begin(), path);
    if (m_RecentFiles.size() > static_cast<size_t>(kRecentFileCount)) m_RecentFiles.resize(kRecentFileCount);
}

const LevelTable& CCorvexApp::ViewLevels() const {
    static const LevelTable defaults = DefaultLevels();
    return m_MainFrame ? m_MainFrame->Levels : defaults;
}

CMainFrame* CCorvexApp::MainFrame() const {
    return m_MainFrame.data();
}

void CCorvexApp::UpdateMenuText(CCmdUI& ui) const {
    if (CMainFrame* frame = MainFrame()) frame->Shortcuts.UpdateMenuText(ui);
}

// ---- The main frame, as the chart windows reach it ----

QWidget* CCorvexApp::MainWindow() const {
    return MainFrame();
}

bool CCorvexApp::IsActiveView(const CCommandTarget& view) const {
    CMainFrame* frame = MainFrame();
    CChildFrame* child = frame ? frame->ActiveChild() : nullptr;
    return child && child->ViewTarget() == &view;
}

CTimeToolBar* CCorvexApp::TimeToolBar() const {
    CMainFrame* frame = MainFrame();
    return frame ? frame->TimeBar : nullptr;
}

std::string CCorvexApp::SearchText() {
    CMainFrame* frame = MainFrame();
    return frame ? frame->GetSearchText() : std::string();
}

void CCorvexApp::AddToSearchHistory(const std::string& name) {
    CMainFrame* frame = MainFrame();
    if (frame && frame->SearchBar) frame->SearchBar->AddToHistory(FromCp1252(name));
}

bool CCorvexApp::CursorPanesShown() const {
    CMainFrame* frame = MainFrame();
    return frame && (frame->StatusPane(pane::RADec) || frame->StatusPane(pane::AltAz));
}

void CCorvexApp::UpdateStatusPanes() {
    if (CMainFrame* frame = MainFrame()) frame->UpdateStatusPanes();
}

void CCorvexApp::DefaultsSaved() {
    if (CMainFrame* frame = MainFrame()) frame->ReadDefaultSite();
}

void CCorvexApp::RegisterAddInCommands(CCommandTarget& view, std::function<AddInChart()> chart,
                                       QWidget* owner) {
    CMainFrame* frame = MainFrame();
    if (!frame) return;
    const CShortcutTable& shortcuts = frame->Shortcuts;
    frame->AddIns.RegisterCommands(view, std::move(chart), owner,
                                   [&shortcuts](CCmdUI& ui) { shortcuts.UpdateMenuText(ui); });
}

std::vector<CCommandTarget*> CCorvexApp::CommandRoute() const {
    CChildFrame* child = m_MainFrame ? m_MainFrame->ActiveChild() : nullptr;
    return {child ? child->ViewTarget() : nullptr, child ? child->DocumentTarget() : nullptr,
            m_MainFrame.data(), const_cast<CCorvexApp*>(this)};
}

QPrinter& CCorvexApp::Printer() {
    if (!m_Printer) {
        m_Printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        const std::string& name = m_CommandLine.printerName;
        if (name.size() > 4 && QString::fromStdString(name).endsWith(".pdf", Qt::CaseInsensitive)) {
            m_Printer->setOutputFormat(QPrinter::PdfFormat);
            m_Printer->setOutputFileName(QString::fromStdString(name));
        } else if (!name.empty()) {
            m_Printer->setPrinterName(QString::fromStdString(name));
        }
        m_Printer->setPageOrientation(PrintOrientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    return *m_Printer;
}

void CCorvexApp::OnPrintSetup() {
    QPrinter& printer = Printer();
    QPageSetupDialog dialog(&printer, m_MainFrame);
    if (dialog.exec() != QDialog::Accepted) return;
    PrintOrientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
}

// ---- Pictures ----

std::vector<std::string> CCorvexApp::ExternalViewerArguments(const std::string& command,
                                                             const std::string& path) {
    std::vector<std::string> words = SplitCommandLine(command);
    // Only the placeholder is matched without regard to case; the rest of the command is passed
    // as written.
    for (std::string& word : words) {
        const QString w = QString::fromStdString(word);
        const qsizetype at = w.indexOf("%f%", 0, Qt::CaseInsensitive);
        if (at < 0) continue;
        const std::string before = w.left(at).toStdString();
        const std::string after = w.mid(at + 3).toStdString();
        word = before + path + after;
        return words;
    }
    return {path};
}

int CCorvexApp::ShowPicture(const std::string& path, const std::string& caption) {
    if (ImageDisplayMethod == 0) {
        auto* window = new CImageDisplayWnd;
        return window->Open(m_MainFrame, path, caption) ? 1 : 0;
    }
    if (ImageDisplayMethod == 1) {
        if (ImageViewer.empty())
            OpenDocumentOrUrl(path);
        else
            StartProgram(ImageViewer, ExternalViewerArguments(ImageViewerCmd, path));
        return 0;
    }
    return ImageDisplayMethod - 1;
}

bool CCorvexApp::GetChartMenu(QMenu*& menu) const {
    menu = m_MainFrame ? m_MainFrame->GetChartMenu() : nullptr;
    return menu != nullptr;
}

bool CCorvexApp::LogObservation(const std::string& name, int type, CObserverDoc& observer, double ra,
                                double dec, double alt, double az, int magnitude) {
    // The log saves the new observation itself (it saves each confirmed change).
    return ObservingLog.LogObservation(name, type, observer, ra, dec, alt, az, magnitude);
}

void CCorvexApp::ShowLogRecords(const std::string& name, int type) {
    ObservingLog.ShowObjectRecords(name, type);
}

void CCorvexApp::ShowLogRecordsForNames(const std::vector<std::string>& names, int type) {
    ObservingLog.ShowRecordsForNames(names, type);
}

void CCorvexApp::OnDatabaseConfiguration() {
    RunDatabaseSheet(m_MainFrame, ObservingLog, Notes);
}

// ---- Pictures and background images from the internet ----

bool CCorvexApp::FetchImageFromTemplate(const std::string& pattern, double ra, double dec, std::string& path,
                                        bool temporary) {
    std::string address, token;
    if (!ExpandImageTemplate(pattern, ra, dec, address, token)) {
        if (!token.empty())
            ShowMessage(StrFormat("The token \"%s\" has not been recognised.", token.c_str()),
                        MsgIcon::Error);
        return false;
    }
    if (temporary) {
        path = MakeTempFile("IMG");
        if (path.empty()) return false;
    }
    if (DownloadFile(address, path, true, 4096)) return true;
    // The download leaves nothing of its own; the empty temporary file goes too.
    if (temporary) QFile::remove(QString::fromStdString(path));
    return false;
}

bool CCorvexApp::DownloadObjectPicture(const std::string& name, double ra, double dec,
                                       const std::string& fileKey, std::string& path) {
    path.clear();
    if (!DownloadPicture || fileKey.empty()) return false;
    const std::string shown = Cp1252ToUtf8(name);
    if (ShowMessage(
            StrFormat("No picture of %s is currently available.\nWould you like to try to download one?",
                      shown.c_str()),
            MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return false;
    std::string download;
    if (!FetchImageFromTemplate(URLImage, ra, dec, download, true)) {
        ShowMessage(StrFormat("Unable to download a picture of %s.", shown.c_str()), MsgIcon::Information);
        return false;
    }
    // The temporary download goes whatever happens next.
    struct Remove {
        std::string path;
        ~Remove() { QFile::remove(QString::fromStdString(path)); }
    } removeDownload{download};

    CGifDecoder decoder;
    PackedDib dib;
    if (!decoder.DecodeToDib(download, dib)) {
        ShowMessage(StrFormat("The picture of %s that was downloaded could not be read.", shown.c_str()),
                    MsgIcon::Warning);
        return false;
    }
    // The cache folder as the user set it, with or without a separator at its end.
    std::string folder = ToNativePath(GetImageCacheDirectory());
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    QDir().mkpath(QString::fromStdString(folder));
    const std::string target = folder + "/" + fileKey + ".jpg";
    if (!SaveDibAsJpeg(dib, target, QualityJPEG)) {
        ShowMessage(StrFormat("Unable to save the picture\n\"%s\"", target.c_str()), MsgIcon::Error);
        return false;
    }
    path = target;
    return true;
}

bool CCorvexApp::DownloadBackgroundImage(const std::string& name, double ra, double dec,
                                         const std::string& path) {
    if (!name.empty() &&
        ShowMessage(StrFormat("No background image of %s is currently available.\nWould you like to try to "
                              "download one?",
                              Cp1252ToUtf8(name).c_str()),
                    MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return false;
    std::string target = path;
    if (FetchImageFromTemplate(URLBGImage, ra, dec, target, false)) return true;
    ShowMessage("Unable to download image.", MsgIcon::Information);
    return false;
}

BkImageSources CCorvexApp::BackgroundImageSources() {
    BkImageSources s;
    s.DataSource = BkDataSource;
    s.CacheImages = BkCacheImages;
    s.ShareCD = BkShareCD;
    s.RealSkyCD = BkRealSkyCD;
    s.RealSkyVolume = BkRealSkyVolume;
    s.RealSkyOverlap = BkRealSkyOverlap;
    s.ImageWidth = BkImageWidth;
    s.ImageHeight = BkImageHeight;
    s.Subsample = BkSubsample;
    s.MainWindow = m_MainFrame;
    s.Download = [this](const std::string& name, double ra, double dec, const std::string& path) {
        return DownloadBackgroundImage(name, ra, dec, path);
    };
    return s;
}

void CCorvexApp::WinHelp(int data, int command) {
    if (command == HELP_QUIT) {
        if (m_HelpWindow) m_HelpWindow->close();
        return;
    }
    const std::string page = HelpPageForRequest(data, command);
    if (!page.empty()) ShowHelpPage(page);
}

std::string CCorvexApp::HelpFolder() const {
    if (!m_HelpFolder.empty()) return m_HelpFolder;
    const QString program =
        m_ProgramPath.empty() ? QApplication::applicationFilePath() : QString::fromStdString(m_ProgramPath);
    return QDir::cleanPath(QFileInfo(program).absolutePath() + "/../share/corvex-help").toStdString();
}

CHelpWindow* CCorvexApp::HelpWindow() const {
    return m_HelpWindow.data();
}

bool CCorvexApp::ShowHelpPage(const std::string& page) {
    // A window outside a modal dialog could not be used while the dialog is open.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner) owner = m_MainFrame.data();
    if (!m_HelpWindow) {
        m_HelpWindow = new CHelpWindow(HelpFolder(), owner);
        m_HelpWindow->KeyboardPage = [this](const std::string& storedPage) {
            return KeyboardHelpPage(storedPage,
                                    m_MainFrame ? m_MainFrame->Shortcuts.Entries() : DefaultShortcuts());
        };
    } else if (m_HelpWindow->parentWidget() != owner) {
        m_HelpWindow->setParent(owner, m_HelpWindow->windowFlags());
    }
    if (!m_HelpWindow->ShowPage(page)) return false;
    m_HelpWindow->show();
    m_HelpWindow->raise();
    m_HelpWindow->activateWindow();
    return true;
}

// ---- Colours and fonts ----

void CCorvexApp::LoadColours() {
    LoadCustomColours(CustomColours);
    LoadColourTable("ScreenColours", DefaultScreenColours(), ScreenColours);
    LoadSkyColours(SkyColours);
    LoadColourTable("PrinterColours", DefaultPrinterColours(), PrinterColours);
    if (!m_SysColoursSaved) {
        m_SavedSysColours = QApplication::palette();
        m_SysColoursSaved = true;
    }
    Palette = BuildChartPalette();
    ColourScheme = kColourModeNormal;
    m_ColoursLoaded = true;
    const int setting = GetProfileInt("Preferences", "ColourSetting", 0);
    if (setting == kColourModeMono)
        SetMonoScheme();
    else if (setting == kColourModeRed)
        SetRedScheme();
}

void CCorvexApp::LoadFonts() {
    ScreenFonts = FontTable{};
    PrinterFonts = FontTable{};
    LoadScreenFonts(ScreenFonts);
    LoadPrinterFonts(PrinterFonts);
    m_FontsLoaded = true;
}

void CCorvexApp::RedrawAll() {
    if (m_MainFrame) m_MainFrame->RedrawAllWindows();
}

void CCorvexApp::OnScreenColours() {
    std::vector<ColourListItem> items;
    for (int i = 0; i < kSkyColourCount; ++i)
        items.push_back({SkyColourName(i), 0, SkyColours[i], kPenSolid, 0});
    for (int i = 1; i < kColourCount; ++i) {
        const ColourEntry& e = ScreenColours[i];
        items.push_back({ColourName(i), e.kind, e.colour, e.penStyle, e.penWidth});
    }
    const CustomColourTable before = CustomColours;
    CColourListDlg dlg(tr("Screen colour settings"), items, CustomColours, m_MainFrame);
    if (dlg.exec() == QDialog::Accepted) {
        const auto& edited = dlg.Items();
        for (int i = 0; i < kSkyColourCount; ++i)
            SkyColours[i] = edited[i].colour;
        for (int i = 1; i < kColourCount; ++i) {
            const ColourListItem& item = edited[kSkyColourCount + i - 1];
            ScreenColours[i].colour = item.colour;
            ScreenColours[i].penStyle = item.penStyle;
            ScreenColours[i].penWidth = item.penWidth;
        }
        RedrawAll();
        ColoursChanged = 1;
    }
    if (CustomColours != before) CustomColoursChanged = 1;
}

void CCorvexApp::OnPrinterColours() {
    std::vector<ColourListItem> items;
    for (int i = 1; i < kColourCount; ++i) {
        const ColourEntry& e = PrinterColours[i];
        items.push_back({ColourName(i), e.kind, e.colour, e.penStyle, e.penWidth});
    }
    const CustomColourTable before = CustomColours;
    CColourListDlg dlg(tr("Printer colour settings"), items, CustomColours, m_MainFrame);
    if (dlg.exec() == QDialog::Accepted) {
        const auto& edited = dlg.Items();
        for (int i = 1; i < kColourCount; ++i) {
            PrinterColours[i].colour = edited[i - 1].colour;
            PrinterColours[i].penStyle = edited[i - 1].penStyle;
            PrinterColours[i].penWidth = edited[i - 1].penWidth;
        }
        ColoursChanged = 1;
    }
    if (CustomColours != before) CustomColoursChanged = 1;
}

void CCorvexApp::OnScreenFonts() {
    std::vector<FontListItem> items;
    for (int slot = kFirstScreenFontSlot; slot < kFontSlotCount; ++slot)
        items.push_back({FontSlotName(slot), ScreenFonts[slot]});
    CFontListDlg dlg(tr("Screen font settings"), items, false, m_MainFrame);
    if (dlg.exec() != QDialog::Accepted) return;
    for (int slot = kFirstScreenFontSlot; slot < kFontSlotCount; ++slot)
        ScreenFonts[slot] = dlg.Items()[slot - kFirstScreenFontSlot].font;
    RedrawAll();
    FontsChanged = 1;
}

void CCorvexApp::OnPrinterFonts() {
    std::vector<FontListItem> items;
    for (int slot = 0; slot < kFontSlotCount; ++slot)
        items.push_back({FontSlotName(slot), PrinterFonts[slot]});
    CFontListDlg dlg(tr("Printer font settings"), items, true, m_MainFrame);
    if (dlg.exec() != QDialog::Accepted) return;
    for (int slot = 0; slot < kFontSlotCount; ++slot)
        PrinterFonts[slot] = dlg.Items()[slot].font;
    FontsChanged = 1;
}

// ---- Settings commands ----

namespace {
// A property sheet: pages in tabs, OK and Cancel.
class CPropertySheet : public QDialog {
public:
    CPropertySheet(const QString& caption, QWidget* parent) : QDialog(parent) {
        setWindowTitle(caption);
        auto* layout = new QVBoxLayout(this);
        m_Tabs = new QTabWidget(this);
        layout->addWidget(m_Tabs);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
    }
    void AddPage(QWidget* page, const QString& title) { m_Tabs->addTab(page, title); }
    // The page the sheet opens on.
    void SetActivePage(int index) { m_Tabs->setCurrentIndex(index); }
    // Asked on OK: false keeps the sheet open (the pages have said why).
    std::function<bool()> Validate;

    void accept() override {
        if (!Validate || Validate()) QDialog::accept();
    }

private:
    QTabWidget* m_Tabs;
};
}  // namespace

void CCorvexApp::OnPicturesOptions() {
    CPropertySheet sheet(tr("Pictures"), m_MainFrame);
    auto* view = new CConfigurePicturesViewPage(&sheet);
    auto* search = new CConfigurePicturesSearchPage(&sheet);
    view->DisplayMethod = ImageDisplayMethod;
    view->ViewerProgram = ImageViewer;
    view->ViewerCommand = ImageViewerCmd;
    view->ThumbnailHeight = ThumbnailSize;
    search->PictureFolders = GetImageDirectoryPath();
    search->Extensions = GetImageExtensions();
    search->DownloadMissing = DownloadPicture;
    search->DownloadFolder = GetImageCacheDirectory();
    search->QualityJPEG = QualityJPEG;
    view->UpdateData(false);
    search->UpdateData(false);
    sheet.AddPage(view, tr("View"));
    sheet.AddPage(search, tr("Search"));
    sheet.SetActivePage(PicturesSheetPage);
    sheet.Validate = [view, search] { return view->UpdateData(true) && search->UpdateData(true); };
    if (sheet.exec() != QDialog::Accepted) return;
    ImageDisplayMethod = view->DisplayMethod;
    ImageViewer = view->ViewerProgram;
    ImageViewerCmd = view->ViewerCommand;
    ThumbnailSize = view->ThumbnailHeight;
    WriteProfileInt("Preferences", "ImageDisplayMethod", ImageDisplayMethod);
    WriteProfileString("Preferences", "ImageViewer", ImageViewer);
    WriteProfileString("Preferences", "ImageViewerCmd", ImageViewerCmd);
    WriteProfileInt("Preferences", "ThumbnailSize", ThumbnailSize);
    StoreImageDirectoryPath(search->PictureFolders.c_str());
    WriteProfileString("Preferences", "ImageDirectory", search->PictureFolders);
    StoreImageExtensions(search->Extensions.c_str());
    WriteProfileString("Preferences", "GraphicsExtensions", search->Extensions);
    DownloadPicture = search->DownloadMissing;
    WriteProfileInt("Download", "DownloadPicture", DownloadPicture);
    StoreImageCacheDirectory(search->DownloadFolder.c_str());
    WriteProfileString("Preferences", "ImageCache", search->DownloadFolder);
    QualityJPEG = search->QualityJPEG;
    WriteProfileInt("Preferences", "QualityJPEG", QualityJPEG);
}

void CCorvexApp::OnPictureViewer() {
    // The picture files the picture search looks for (in either case: file names on Linux keep
    // theirs), starting in the first picture folder.
    QStringList patterns;
    for (const QString& extension : QString::fromUtf8(GetImageExtensions()).split(';', Qt::SkipEmptyParts))
        patterns << "*." + extension.trimmed().toLower() << "*." + extension.trimmed().toUpper();
    const QString filter = tr("Pictures (%1);;All files (*)").arg(patterns.join(' '));
    const QString folders = QString::fromUtf8(GetImageDirectoryPath());
    const QString folder = folders.isEmpty() ? QString::fromUtf8(GetDataPath()) : folders.section(';', 0, 0);
    QFileDialog dialog(m_MainFrame, tr("Open Picture"), FileDialogStart(folder), filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString file = dialog.selectedFiles().first();
    ShowPicture(file.toStdString(), QFileInfo(file).fileName().toStdString());
}

void CCorvexApp::OnBackgroundImages() {
    CPropertySheet sheet(tr("Background Images"), m_MainFrame);
    auto* general = new CBkImagePageGeneral(&sheet);
    auto* realSky = new CBkImagePageRealSky(&sheet);
    general->DataSource = BkDataSource;
    general->CacheImages = BkCacheImages ? 1 : 0;
    general->CacheFolder = GetBGImageCacheDirectory();
    general->Level = BkLevel + 1;
    realSky->Volume = BkRealSkyVolume;
    realSky->Overlap = BkRealSkyOverlap;
    realSky->DontShareCD = BkShareCD ? 0 : 1;
    realSky->CDPath = BkRealSkyCD;
    realSky->ImageWidth = BkImageWidth;
    realSky->ImageHeight = BkImageHeight;
    realSky->Subsample = BkSubsample;
    general->UpdateData(false);
    realSky->UpdateData(false);
    sheet.AddPage(general, tr("General"));
    sheet.AddPage(realSky, tr("Survey Images"));
    sheet.SetActivePage(BkImageSheetPage);
    sheet.Validate = [general, realSky] { return general->UpdateData(true) && realSky->UpdateData(true); };
    if (sheet.exec() != QDialog::Accepted) return;
    BkDataSource = general->DataSource;
    BkCacheImages = general->CacheImages != 0;
    BkLevel = general->Level - 1;
    BkRealSkyVolume = realSky->Volume;
    BkRealSkyOverlap = realSky->Overlap;
    BkShareCD = realSky->DontShareCD == 0;
    BkRealSkyCD = realSky->CDPath;
    if (BkRealSkyCD.empty() || (BkRealSkyCD.back() != '\\' && BkRealSkyCD.back() != '/')) BkRealSkyCD += '\\';
    BkImageWidth = realSky->ImageWidth;
    BkImageHeight = realSky->ImageHeight;
    BkSubsample = realSky->Subsample;
    StoreBGImageCacheDirectory(general->CacheFolder.c_str());
    WriteProfileInt("BkImage", "DataSource", BkDataSource);
    WriteProfileInt("BkImage", "CacheImages", BkCacheImages ? 1 : 0);
    WriteProfileString("BkImage", "ImageCache", GetBGImageCacheDirectory());
    WriteProfileInt("BkImage", "Level", BkLevel);
    WriteProfileInt("BkImage", "ShareCD", BkShareCD ? 1 : 0);
    WriteProfileString("BkImage", "RealSkyCD", BkRealSkyCD);
    WriteProfileInt("BkImage", "RealSkyVolume", BkRealSkyVolume);
    WriteProfileInt("BkImage", "RealSkyOverlap", BkRealSkyOverlap);
    WriteProfileInt("BkImage", "ImageWidth", BkImageWidth);
    WriteProfileInt("BkImage", "ImageHeight", BkImageHeight);
    WriteProfileInt("BkImage", "Subsample", BkSubsample);
}

void CCorvexApp::OnSatelliteOptions() {
    CSatelliteOptionsDlg dlg(m_MainFrame);
    dlg.SatSpeed = SatSpeed;
    dlg.SatDistance = SatDistance;
    dlg.SatAge = SatAge;
    dlg.SatAgeWarn = SatAgeWarn;
    dlg.UpdateData(false);
    if (dlg.exec() != QDialog::Accepted) return;
    dlg.UpdateData(true);
    SatSpeed = dlg.SatSpeed;
    SatDistance = dlg.SatDistance;
    SatAge = dlg.SatAge;
    SatAgeWarn = dlg.SatAgeWarn;
    WriteProfileInt("EarthSat", "SatSpeed", SatSpeed);
    WriteProfileInt("EarthSat", "SatDistance", SatDistance);
    WriteProfileInt("EarthSat", "SatAge", SatAge);
    WriteProfileInt("EarthSat", "SatAgeWarn", SatAgeWarn);
}

void CCorvexApp::OnGeneralOptions() {
    CGeneralOptionsDlg dlg(m_MainFrame);
    const char* cdPath = GetCDPath();
    dlg.CDPath = cdPath ? cdPath : "";
    dlg.RealTimePeriod = RealTimeUpdatePeriod;
    dlg.TickFreq = TickFreq;
    dlg.MaximizeMap = MaximizeMap;
    dlg.DisplayTTInfo = DisplayTTInfo;
    dlg.ConfirmZoom = ConfirmZoom;
    dlg.ShowSearchMarker = ShowSearchMarker;
    dlg.MenuPicture = MenuPicture;
    dlg.MenuTargetList = MenuTargetList;
    dlg.MenuQuery = MenuQuery;
    dlg.MenuLog = MenuLog;
    dlg.UpdateData(false);
    if (dlg.exec() != QDialog::Accepted) return;
    DisplayTTInfo = dlg.DisplayTTInfo;
    MaximizeMap = dlg.MaximizeMap;
    ConfirmZoom = dlg.ConfirmZoom;
    ShowSearchMarker = dlg.ShowSearchMarker;
    RealTimeUpdatePeriod = dlg.RealTimePeriod;
    TickFreq = static_cast<int16_t>(dlg.TickFreq);
    MenuPicture = dlg.MenuPicture;
    MenuTargetList = dlg.MenuTargetList;
    MenuLog = dlg.MenuLog;
    MenuQuery = dlg.MenuQuery;
    WriteProfileInt("Preferences", "DisplayTTInfo", DisplayTTInfo);
    WriteProfileInt("Preferences", "MaximizeMap", MaximizeMap);
    WriteProfileInt("Preferences", "ConfirmZoom", ConfirmZoom);
    WriteProfileInt("Preferences", "ShowSearchMarker", ShowSearchMarker);
    WriteProfileInt("Preferences", "RealTimeUpdatePeriod", RealTimeUpdatePeriod);
    WriteProfileInt("Preferences", "TickFreq", TickFreq);
    WriteProfileInt("Preferences", "MenuPicture", MenuPicture ? 1 : 0);
    WriteProfileInt("Preferences", "MenuTargetList", MenuTargetList);
    WriteProfileInt("Preferences", "MenuLog", MenuLog ? 1 : 0);
    WriteProfileInt("Preferences", "MenuQuery", MenuQuery);
    // The folder ends with a separator; it may be of any length.
    const std::string cd = WithTrailingSeparator(dlg.CDPath);
    StoreCDPath(cd.c_str());
    WriteProfileString("Preferences", "CDPath", cd);
    CommitSettings();
    // Charts in real time take their next step from the new period.
    if (m_MainFrame) emit m_MainFrame->realTimePeriodChanged();
}

void CCorvexApp::OnStatusBarOptions() {
    CStatusBarOptionsDlg dlg(m_MainFrame);
    int CCorvexApp::*const members[CStatusBarOptionsDlg::kPaneCount] = {
        &CCorvexApp::PaneAltAz,      &CCorvexApp::PaneRADec,       &CCorvexApp::PaneLevel,
        &CCorvexApp::PaneSeparation, &CCorvexApp::PaneMagLimit,    &CCorvexApp::PaneDeepSkyMagLimit,
        &CCorvexApp::PaneTimeDate,   &CCorvexApp::PaneUTCTimeDate, &CCorvexApp::PaneJD,
        &CCorvexApp::PaneLSTTime,    &CCorvexApp::PaneLMT,         &CCorvexApp::PaneUTC,
        &CCorvexApp::PaneLST};
    int CStatusBarOptionsDlg::*const fields[CStatusBarOptionsDlg::kPaneCount] = {
        &CStatusBarOptionsDlg::PaneAltAz,    &CStatusBarOptionsDlg::PaneRADec,
        &CStatusBarOptionsDlg::PaneLevel,    &CStatusBarOptionsDlg::PaneSeparation,
        &CStatusBarOptionsDlg::PaneMagLimit, &CStatusBarOptionsDlg::PaneDeepSkyMagLimit,
        &CStatusBarOptionsDlg::PaneTimeDate, &CStatusBarOptionsDlg::PaneUTCTimeDate,
        &CStatusBarOptionsDlg::PaneJD,       &CStatusBarOptionsDlg::PaneLSTTime,
        &CStatusBarOptionsDlg::PaneLMT,      &CStatusBarOptionsDlg::PaneUTC,
        &CStatusBarOptionsDlg::PaneLST};
    constexpr const char* kKeys[CStatusBarOptionsDlg::kPaneCount] = {
        "PaneAltAz",    "PaneRADec",           "PaneLevel",    "PaneSeparation",
        "PaneMagLimit", "PaneDeepSkyMagLimit", "PaneTimeDate", "PaneUTCTimeDate",
        "PaneJD",       "PaneLSTTime",         "PaneLMT",      "PaneUTC",
        "PaneLST"};
    for (int i = 0; i < CStatusBarOptionsDlg::kPaneCount; ++i)
        dlg.*fields[i] = this->*members[i];
    dlg.UpdateData(false);
    if (dlg.exec() != QDialog::Accepted) return;
    for (int i = 0; i < CStatusBarOptionsDlg::kPaneCount; ++i) {
        this->*members[i] = dlg.*fields[i];
        WriteProfileInt("Preferences", kKeys[i], this->*members[i]);
    }
    CommitSettings();
    if (m_MainFrame) m_MainFrame->SetStatusIndicators();
}

void CCorvexApp::OnAbout() {
    CAboutDlg dlg(m_MainFrame);
    dlg.exec();
}

void CCorvexApp::ShowTipAtStartup() {
    if (m_StartingUp) {
        m_TipWaits = true;
        return;
    }
    // Told to end meanwhile, nobody is there to read it, and a tip left open would hold the end.
    if (!m_Session->EndRequested()) {
        CTipDlg dlg(m_MainFrame);
        if (dlg.ShowAtStartup()) dlg.exec();
    }
    StartupComplete = 1;
}

void CCorvexApp::ShowTip() {
    CTipDlg dlg(m_MainFrame);
    dlg.exec();
}

// ---- The application's commands ----

void CCorvexApp::RegisterCommands() {
    using namespace cmd;
    auto menuText = [this](CCmdUI& ui) {
        if (m_MainFrame) m_MainFrame->Shortcuts.UpdateMenuText(ui);
    };
    auto add = [this, menuText](int id, std::function<void()> handler) {
        OnCommand(id, [handler = std::move(handler)](int) { handler(); });
        OnUpdate(id, menuText);
    };
    add(MFileNew, [this] { OnFileNew(); });
    add(MFileOpen, [this] { OnFileOpen(); });
    add(MFilePrintSetup, [this] { OnPrintSetup(); });
    add(MFileExit, [this] {
        if (m_MainFrame) m_MainFrame->close();
    });
    add(MFilePrefColourScreen, [this] { OnScreenColours(); });
    add(MFilePrefColourPrinter, [this] { OnPrinterColours(); });
    add(MFilePrefFontScreen, [this] { OnScreenFonts(); });
    add(MFilePrefFontPrinter, [this] { OnPrinterFonts(); });
    add(MFilePrefPictures, [this] { OnPicturesOptions(); });
    add(MToolsImageViewer, [this] { OnPictureViewer(); });
    add(MFilePrefBkImages, [this] { OnBackgroundImages(); });
    add(MFilePrefSatellite, [this] { OnSatelliteOptions(); });
    add(MFilePrefDataConfigure, [this] { OnDatabaseConfiguration(); });
    add(MPrefDownloadedData, [this] { CConfigureDownloadedDataDlg::EditAddresses(*this, m_MainFrame); });
    add(MFilePrefGeneral, [this] { OnGeneralOptions(); });
    add(MFilePrefStatusBar, [this] { OnStatusBarOptions(); });
    add(MHelpAbout, [this] { OnAbout(); });
    add(MHelpIndex, [this] { WinHelp(0, HELP_FINDER); });
    add(MHelpKeyboard, [this] { WinHelp(kHelpKeyboard, HELP_CONTEXT); });
    add(MHelpUsing, [this] { WinHelp(0, HELP_HELPONHELP); });
    add(MHelpDefault, [this] { WinHelp(0, HELP_INDEX); });
    add(MHelp, [this] { m_ContextHelp->HelpOnFocus(); });
    add(MHelpContext, [this] { m_ContextHelp->EnterHelpMode(); });

    add(MViewColourNormal, [this] { SetNormalScheme(); });
    add(MViewColourRed, [this] { SetRedScheme(); });
    add(MViewColourMono, [this] { SetMonoScheme(); });
    const std::pair<int, int> schemes[] = {{MViewColourNormal, kColourModeNormal},
                                           {MViewColourRed, kColourModeRed},
                                           {MViewColourMono, kColourModeMono}};
    for (auto [id, scheme] : schemes)
        OnUpdate(id, [this, menuText, scheme = scheme](CCmdUI& ui) {
            menuText(ui);
            ui.SetRadio(ColourScheme == scheme);
        });

    OnCommandRange(MFileMru1, MFileMru4, [this](int id) {
        const size_t index = static_cast<size_t>(id - MFileMru1);
        if (index < m_RecentFiles.size()) OpenDocumentFile(m_RecentFiles[index]);
    });
    OnUpdateRange(MFileMru1, MFileMru4, [this](CCmdUI& ui) {
        ui.Enable(static_cast<size_t>(ui.Id() - MFileMru1) < m_RecentFiles.size());
    });
}
