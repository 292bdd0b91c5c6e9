// The application object of Corvex32: one for the whole run. It starts the program (profile,
// document factories, data check, preferences, main frame, splash screen, tables), opens map
// settings files and new windows, holds the application-level settings other parts read, runs the
// settings commands of its own, and at exit writes back what changed and releases the tables.
//
// Start-up is InitInstance, shut-down ExitInstance; between them Qt's event loop runs. The
// application is the last command target of every route (view, document, main frame, application).
#pragma once

#include "BinaryReader.h"
#include "ColourTables.h"
#include "CommandTable.h"
#include "DataCDDlg.h"
#include "FontTables.h"
#include "FrameProgram.h"
#include "ObjectNotes.h"
#include "ObservingLog.h"
#include "SubsystemHooks.h"
#include "TargetList.h"
#include "Telescope.h"

#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CChildFrame;
class CCorvexApp;
class CContextHelp;
class CHelpWindow;
class CMainFrame;
class CProgramSession;
struct BkImageSources;
class CObserverDoc;
class CTargetListPromptsQt;
class QMenu;
class QPrinter;

// A document factory: what the class library called a document template.
struct DocumentFactory {
    std::string name;  // "Map", "World Map"
    std::function<CChildFrame*(CCorvexApp&, CMainFrame&)> create;
};

// What the command line asked for.
struct CommandLineRequest {
    std::string file;         // a map settings file to open; empty for none
    bool print = false;       // print the file and end
    std::string printerName;  // empty: the default printer; a name ending in ".pdf": that PDF file
};

class CCorvexApp : public QObject, public CCommandTarget, public CFrameProgram {
    Q_OBJECT
public:
    static constexpr const char* kAppName = "Corvex Pro v10";
    static constexpr int kSplashTimerMs = 3000;

    explicit CCorvexApp(QObject* parent = nullptr);
    ~CCorvexApp() override;
    CCorvexApp(const CCorvexApp&) = delete;
    CCorvexApp& operator=(const CCorvexApp&) = delete;

    // Replace before InitInstance (tests watch the order of these calls).
    void SetHooks(SubsystemHooks hooks) { m_Hooks = std::move(hooks); }
    SubsystemHooks& Hooks() override { return m_Hooks; }
    void SetDataCDPrompts(DataCDPrompts prompts) { m_CDPrompts = std::move(prompts); }
    // The program file, whose folder the data root is found from (the running program by default).
    void SetProgramPath(const std::string& path) { m_ProgramPath = path; }

    // Start-up; false ends the program before any window is shown. `arguments` are the command
    // line without the program name.
    bool InitInstance(const QStringList& arguments);
    // Shut-down; returns the program's exit code.
    int ExitInstance();

    // Copies of the program on one profile, and the end of the desktop session.
    CProgramSession& Session() { return *m_Session; }

    static CommandLineRequest ParseCommandLine(const QStringList& arguments);

    // ---- Documents ----
    // Opens a map settings file in a new window of its kind; reports what fails.
    void OpenDocumentFile(const std::string& path) override;
    void NewChart(int mode, double a, double b, double c) override;
    void NewWorldMap(int mode, double a) override;
    void SetInitialView(int mode, double a, double b, double c);
    void GetInitialView(int& mode, double& a, double& b, double& c) const override;
    // Closes the map settings file being opened (the new view calls it after reading its blocks).
    void CloseMapFile() override;
    bool MapFileBeingOpened(std::string& path) const override;
    const std::vector<DocumentFactory>& Factories() const { return m_Factories; }
    void AddToRecentFileList(const std::string& path) override;
    const std::vector<std::string>& RecentFiles() const override { return m_RecentFiles; }

    // Shows a picture by ImageDisplayMethod: 0 the picture window (its result), 1 the external
    // viewer (0), anything else nothing (the method minus 1).
    int ShowPicture(const std::string& path, const std::string& caption) override;
    // The viewer's arguments: the command line split into words, "%f%" (any case) in a word replaced
    // by the picture's path; without a command or without "%f%", the path alone.
    static std::vector<std::string> ExternalViewerArguments(const std::string& command,
                                                            const std::string& path);
    // The chart menu, whose add-in entries the add-in manager fills; false when there is none.
    bool GetChartMenu(QMenu*& menu) const;

    // ---- Services of the observing log and the pictures, used by the chart's object menu ----
    // Opens the observation editor for the object (magnitude in hundredths); true when an
    // observation was added, which is then saved at once.
    bool LogObservation(const std::string& name, int type, CObserverDoc& observer, double ra, double dec,
                        double alt, double az, int magnitude) override;
    // The observing-log records of an object, under one name or several, in the results window.
    void ShowLogRecords(const std::string& name, int type) override;
    void ShowLogRecordsForNames(const std::vector<std::string>& names, int type) override;
    // Downloads the object's picture for (ra, dec), J2000 radians, from URLImage when the user
    // allows downloads and says Yes; the GIF picture is saved as fileKey + ".jpg" in the picture
    // cache folder with the QualityJPEG flag. True with the path when the picture is there; every
    // failure is reported and leaves no file.
    bool DownloadObjectPicture(const std::string& name, double ra, double dec, const std::string& fileKey,
                               std::string& path) override;
    // Expands the address template for (ra, dec), J2000 radians (ImageTemplate.h), and downloads
    // it into path; with temporary, path becomes a new temporary "IMG" file first. False for an
    // unknown token (reported), a '<' without '>' or a failed download (no file is left).
    bool FetchImageFromTemplate(const std::string& pattern, double ra, double dec, std::string& path,
                                bool temporary);
    // Downloads a background image (FITS) for (ra, dec) from URLBGImage into path, after asking
    // when a name is given; "Unable to download image." when it fails.
    bool DownloadBackgroundImage(const std::string& name, double ra, double dec, const std::string& path);
    // Where background images come from, as the settings stand, with this program's download.
    BkImageSources BackgroundImageSources() override;
    // ---- Help (HelpTopics.h) ----
    // A help request: HELP_FINDER or HELP_INDEX the contents, HELP_HELPONHELP how to use the help,
    // HELP_CONTEXT and HELP_CONTEXTPOPUP the page of the help id in data (the contents for an id
    // without one; a popup is shown as the page), HELP_QUIT closes the help window.
    void WinHelp(int data, int command);
    // Shows a page of the help folder in the help window; false (reported) when it cannot be shown.
    // While a modal dialog is open the help window belongs to it, so that it can be used.
    bool ShowHelpPage(const std::string& page);
    // The help folder: share/corvex-help beside the program's folder unless set.
    std::string HelpFolder() const;
    void SetHelpFolder(const std::string& folder) { m_HelpFolder = folder; }
    CHelpWindow* HelpWindow() const;
    CContextHelp* ContextHelp() const { return m_ContextHelp.get(); }

    // ---- Colours and fonts ----
    void LoadColours();
    // Puts the red scheme in force at once when the settings hold it, before the start says
    // anything (a damaged settings file, a list not read): at night the first message of the run
    // is as red as the windows after it. LoadColours takes the scheme on from there.
    void ApplyColourSchemeOfSettings();
    void LoadFonts();
    // The three colour schemes (commands 32830, 32831, 32832).
    void SetNormalScheme();
    void SetRedScheme();
    void SetMonoScheme();
    // The palette the red scheme gives the program's windows.
    static QPalette RedPalette(const QPalette& base);
    // The dimmest red a text of the red scheme is seen in: the faintest strokes of grey (disabled)
    // text. Against the scheme's black faces it has a contrast ratio of 2.5:1 (WCAG 2 relative
    // luminance, (L1 + 0.05) / (L2 + 0.05)), about half that of full red (5.25:1) and a little
    // below full red on the dark red of the scheme's fields (2.74:1): dim, yet read at a glance by
    // eyes used to the dark. No text of the scheme has less contrast against what it stands on.
    static constexpr QRgb kDimmestReadableRed = 0xffa10000;  // RGB(161, 0, 0)
    static constexpr double kDimmestReadableContrast = 2.5;
    // Redraws the main window and every window in it.
    void RedrawAll();
    // The screen tables and the colour scheme, as the subsystems' windows read them.
    const ColourTable& ScreenColourTable() const override { return ScreenColours; }
    const FontTable& ScreenFontTable() const override { return ScreenFonts; }
    int ScreenColourMode() const override { return ColourScheme; }
    const ColourTable& PrinterColourTable() const override { return PrinterColours; }
    const FontTable& PrinterFontTable() const override { return PrinterFonts; }
    const LevelTable& ViewLevels() const override;
    bool ConfirmZoomPreference() const override { return ConfirmZoom != 0; }
    CBinaryReader& MapFileReader() override { return MapFile; }

    // ---- Data CD ----
    bool CheckDataCD();

    // ---- Small windows ----
    // The tip of the day after the splash screen, only when the user has not turned it off, and
    // never over a message of the start-up: while start-up still has something to say (work kept
    // in other files, a file that did not open), the tip waits and follows its last message. The
    // clock starts once the tip has been read.
    void ShowTipAtStartup() override;
    // The tip of the day on request (command 32975).
    void ShowTip() override;

    // ---- Parts of the program ----
    CMainFrame* MainFrame() const;
    CCommandTable& Commands() override { return *m_Commands; }
    // The main frame's shortcut table puts a command's key into its menu text.
    void UpdateMenuText(CCmdUI& ui) const override;
    // The route of a command: the active child's view and document, the main frame, the application.
    std::vector<CCommandTarget*> CommandRoute() const override;
    // The printer of print requests and print set-up, with the program's orientation.
    QPrinter& Printer() override;
    const CommandLineRequest& CommandLine() const { return m_CommandLine; }

    // ---- The main frame, as the chart windows reach it ----
    void TargetListChanged() override { emit targetListChanged(); }
    QWidget* MainWindow() const override;
    bool IsActiveView(const CCommandTarget& view) const override;
    CTimeToolBar* TimeToolBar() const override;
    std::string SearchText() override;
    void AddToSearchHistory(const std::string& name) override;
    bool CursorPanesShown() const override;
    void UpdateStatusPanes() override;
    void DefaultsSaved() override;
    void RegisterAddInCommands(CCommandTarget& view, std::function<AddInChart()> chart,
                               QWidget* owner) override;

    // The default download addresses.
    static const char* const kDefaultURLComet;
    static const char* const kDefaultURLAsteroid;
    static const char* const kDefaultURLSatellite;
    static const char* const kDefaultURLImage;
    static const char* const kDefaultURLBGImage;

signals:
    // The current target list changed (sent on to every chart by the main frame).
    void targetListChanged();

private:
    void RegisterCommands();
    // The steps of InitInstance, in their order; false ends the program.
    bool StartUp(const QStringList& arguments);
    // Start-up, in the order InitInstance takes them.
    void RegisterDocumentFactories();
    void ReadPreferences();
    void ReadPrintOrientation();
    void ReadDownloadSettings();
    void ReadPictureSettings();
    // The main frame, placed and with its toolbars; false when it could not be made.
    bool CreateMainFrame();
    void ApplyWindowPlacement();
    void LoadDatabases();
    void ReadConstellationNames();
    // The splash screen, unless the command line asks for printing (the clock then runs at once).
    void ShowSplashScreen();
    void BuildSinCosTables();
    void ReadGeneralOptions();
    void ReadSatelliteOptions();
    // The map settings file of the command line, or a new chart; false when a print request's
    // file did not open.
    bool OpenFirstWindow();
    // Shut-down, in the order ExitInstance takes them.
    void ReleaseSharedTables();
    void SaveChangedColours();
    void SaveStartupSettings();
    void SaveDatabaseSettings();
    void SaveChangedFonts();
    // The observing log and the notes, when they hold changes not yet in their files.
    void SaveModifiedDatabases();
    DocumentFactory* FindFactory(const std::string& name);
    void OpenNewWindow(const std::string& factoryName);
    void ReadInitialCoordinates(double& alt, double& az, double& field) const;
    void OnFileNew();
    void OnFileOpen();
    void OnPrintSetup();
    void OnScreenColours();
    void OnPrinterColours();
    void OnScreenFonts();
    void OnPrinterFonts();
    void OnPicturesOptions();
    void OnPictureViewer();
    void OnBackgroundImages();
    void OnSatelliteOptions();
    void OnDatabaseConfiguration();
    void OnGeneralOptions();
    void OnStatusBarOptions();
    void OnAbout();
    void ApplySystemPalette(const QPalette& palette);
    // The colour of the workspace behind the windows, as the colour scheme gives it.
    void ApplyWorkspaceColour();
    void LoadRecentFiles();
    void SaveRecentFiles() const;

    SubsystemHooks m_Hooks;
    DataCDPrompts m_CDPrompts;
    std::string m_ProgramPath;
    CommandLineRequest m_CommandLine;
    std::vector<DocumentFactory> m_Factories;
    std::unique_ptr<CCommandTable> m_Commands;
    std::unique_ptr<CTargetListPromptsQt> m_TargetListPrompts;
    std::unique_ptr<QPrinter> m_Printer;
    QPointer<CMainFrame> m_MainFrame;
    std::string m_HelpFolder;
    QPointer<CHelpWindow> m_HelpWindow;
    std::unique_ptr<CContextHelp> m_ContextHelp;
    std::unique_ptr<CProgramSession> m_Session;
    std::vector<std::string> m_RecentFiles;
    QPalette m_SavedSysColours;
    // The window system's own colours are in m_SavedSysColours (taken before any scheme's).
    bool m_SysColoursSaved = false;
    // What start-up reached, so that shut-down writes back only what was read.
    bool m_PreferencesRead = false;
    bool m_DatabasesLoaded = false;
    // InitInstance is running, so a message of the start-up may yet come or be open; the splash
    // timer's tip of the day then waits for the end of start-up (ShowTipAtStartup).
    bool m_StartingUp = false;
    bool m_TipWaits = false;
    bool m_ColoursLoaded = false;
    bool m_FontsLoaded = false;
};

// The one application object (null outside its lifetime).
CCorvexApp* TheApp();
