// The program as its own chart windows see it: the chart view, its child window, its key window
// and the dialogs of its commands. CCorvexApp implements it (passing on to the main frame what is
// the frame's), so that nothing of the chart window includes the application or the main frame:
// the program stands above its windows and reaches them, never the other way round.
//
// ProgramSettings holds the settings and services the program keeps for the whole run that its
// windows read and change (names as the program uses them); CChartProgram adds what a chart
// window asks of the program and its frame beyond what every subsystem may ask (CProgramHost).
#pragma once

#include "AddInTokens.h"
#include "BinaryReader.h"
#include "ChartHost.h"
#include "ColourTables.h"
#include "FontTables.h"
#include "ObjectNotes.h"
#include "ObservingLog.h"
#include "TargetList.h"
#include "Telescope.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CCommandTable;
class CTimeToolBar;
struct BkImageSources;
class QPrinter;

// ---- Globals of the application (one each, for the whole run) ----
extern int RealTimeUpdatePeriod;  // seconds between the clock steps of a chart in real time
extern int NewMap;                // the go-to-position dialog opens a new window (1) or moves the chart (0)
extern int StartupComplete;       // 0 until the splash screen has closed
extern std::vector<double> SinTable;  // sin and cos of the whole degrees 0..360
extern std::vector<double> CosTable;

struct ProgramSettings {
    std::vector<uint8_t> MapFileData;  // the map settings file being opened, read whole
    CBinaryReader MapFile;             // positioned after its header while MapFileOpen
    std::string DefaultTelescope, DefaultEyepiece;
    CTelescope Telescope;
    CTargetList TargetList;
    std::string MapFilePath;
    CObjectNotes Notes;
    CObservingLog ObservingLog;
    int MaximizeMap = 1, ConfirmZoom = 1, DisplayTTInfo = 1, ShowSearchMarker = 1;
    int InitialViewMode = 0;
    double InitialView1 = 0, InitialView2 = 0, InitialView3 = 0;
    int QualityJPEG = 256, ThumbnailSize = 150, ImageDisplayMethod = 0;
    std::string ImageViewer, ImageViewerCmd = "\"%f%\"";
    int MapFileOpen = 0;
    uint16_t MapFileVersion = 0;
    // A chart saved to a temporary file to be opened again in a new window: the file's path and
    // whether the file being opened is that copy.
    std::string MapFileTempPath;
    int MapFileTempCopy = 0;
    int PrintOnOpen = 0;
    int16_t TickFreq = 4;
    int SatSpeed = 0, SatDistance = 0, SatAge = 30, SatAgeWarn = 1;
    int PaneAltAz = 0, PaneRADec = 0, PaneSeparation = 1, PaneMagLimit = 1, PaneDeepSkyMagLimit = 1,
        PaneTimeDate = 1, PaneUTCTimeDate = 0, PaneJD = 0, PaneLMT = 0, PaneUTC = 0, PaneLST = 0,
        PaneLevel = 1, PaneLSTTime = 0;
    int MenuPicture = 1, MenuTargetList = 0, MenuLog = 0, MenuQuery = 0;
    int DownloadPicture = 0;
    std::string URLComet, URLAsteroid, URLSatellite, URLImage, URLBGImage;
    int BkDataSource = 2;
    bool BkCacheImages = true;
    int BkLevel = 6, BkRealSkyVolume = 0, BkRealSkyOverlap = 0;
    bool BkShareCD = true;
    std::string BkRealSkyCD = "d:\\";
    int BkImageWidth = 20, BkImageHeight = 20, BkSubsample = 0;
    int PrintOrientation = 1;  // 1 portrait, 2 landscape

    // Colour and font tables.
    ColourTable ScreenColours{}, PrinterColours{};
    SkyColourTable SkyColours{};
    CustomColourTable CustomColours{};
    PaletteTable Palette{};
    int ColourScheme = kColourModeNormal;
    FontTable ScreenFonts{}, PrinterFonts{};
    int CustomColoursChanged = 0, ColoursChanged = 0, FontsChanged = 0;
};

class CChartProgram : public CProgramHost, public ProgramSettings {
public:
    CChartProgram();
    ~CChartProgram() override;
    CChartProgram(const CChartProgram&) = delete;
    CChartProgram& operator=(const CChartProgram&) = delete;

    // The map settings file: its format version and the map types of its header.
    static constexpr uint16_t kMapFileVersion = 11;
    static constexpr int kMapTypeChart = 2;
    static constexpr int kMapTypeWorld = 3;

    // ---- What the information windows use of the program's settings ----
    CObjectNotes* ObjectNotes() override { return &Notes; }
    bool ObservingLogLoaded() const override { return ObservingLog.IsLoaded(); }
    void AddToTargetList(const std::string& name, int type) override;
    bool DownloadsPictures() const override { return DownloadPicture != 0; }
    int PictureThumbnailSize() const override { return ThumbnailSize; }

    // ---- The program ----
    // The command table every window's commands are routed through.
    virtual CCommandTable& Commands() = 0;
    // The printer of print requests and print set-up, with the program's orientation.
    virtual QPrinter& Printer() = 0;
    // Opens a map settings file in a new window of its kind; reports what fails.
    virtual void OpenDocumentFile(const std::string& path) = 0;
    // Where background images come from, as the settings stand.
    virtual BkImageSources BackgroundImageSources() = 0;
    // The object menu's options as the settings stand.
    ObjectMenuSettings ObjectMenuOptions() const override;

    // ---- The main frame ----
    // The main window (null before it is made).
    virtual QWidget* MainWindow() const = 0;
    // The time toolbar (null without one).
    virtual CTimeToolBar* TimeToolBar() const = 0;
    // Whether the status bar shows a pane of the cursor's position; the panes read again.
    virtual bool CursorPanesShown() const = 0;
    virtual void UpdateStatusPanes() = 0;
    // A chart's settings became the defaults of new charts (the frame's panes of the default
    // site read them again).
    virtual void DefaultsSaved() = 0;
    // The add-in programs' commands on a view: they run for the chart that chart() describes.
    virtual void RegisterAddInCommands(CCommandTarget& view, std::function<AddInChart()> chart,
                                       QWidget* owner) = 0;
};

// The one program (null outside its lifetime).
CChartProgram* TheProgram();
