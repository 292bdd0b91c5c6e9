// The object information windows the chart opens: for a star, a deep-sky object, a user-catalogue
// object, a quick-catalogue entry, a body of the solar system, a comet or an asteroid.
//
// Each is a modal report window (CHtmlReportDlg) showing the object's page, with a menu (Edit:
// Copy, Save, Print; View: Diagram, Picture; Tools: Log, Query, Notes, Add to target list) and a
// row of buttons packed from the right: Close, then the class's own (>> and <<, or Ephemeris), then
// Go to. The caller fills the record and the members below, runs DoModal and, on Accepted, reads
// Result:
//   0 Close, -1 << (the previous object of the caller's list), +1 >> (the next) or Ephemeris
//   (planet, comet and asteroid windows: make an ephemeris table), 2 Go to (centre the chart on
//   GoToRA, GoToDec).
// Closing a window with Escape or the close box gives Rejected and the result is not used.
//
// Go to is shown only when Flag is exactly 1. Commands whose resource is missing are disabled: no
// observing log, no notes database, no picture (unless the user lets the program download one for
// the deep-sky and catalogue windows). A note edited in the window is stored when the window
// closes; a note the notes database refuses is reported before the window goes.
#pragma once

#include "DataCatalogSet.h"
#include "DeepSkyDetails.h"
#include "HtmlReportDlg.h"
#include "InfoPageParts.h"
#include "QuickCatalog.h"
#include "SmallBodyElements.h"
#include "SolarSystem.h"
#include "StarInfo.h"

#include <functional>
#include <string>
#include <vector>

class CChartHost;
class CObjectNotes;
class CObserverDoc;
class QAction;
class QMenu;
class QWidget;

// Results on OK.
enum : int {
    kInfoPrevious = -1,
    kInfoClose = 0,
    kInfoNext = 1,
    kInfoStarClose = 2,  // the star window's Go to
    kInfoEphemeris = 1,  // planet, comet and asteroid windows: make an ephemeris table
    kInfoGoTo = 2,       // and: centre the chart on GoToRA, GoToDec
};

// Ids of the windows' buttons and menu commands (object names "ctl<id>" and "cmd<id>").
enum InfoWindowControl {
    IDC_INFO_CLOSE = 1,
    IDC_INFO_EPHEMERIS = 325,
    IDC_INFO_PREVIOUS = 331,
    IDC_INFO_NEXT = 332,
    IDC_INFO_GOTO = 455,
    ID_INFO_COPY = 10100,
    ID_INFO_SAVE = 10101,
    ID_INFO_PRINT = 10102,
    ID_INFO_PICTURE = 33083,
    ID_INFO_LOG = 33085,
    ID_INFO_QUERY = 33086,
    ID_INFO_NOTES = 33087,
    ID_INFO_TARGET_LIST = 33088,
    ID_INFO_DIAGRAM = 33089,
};

// What the windows use of the program: the observing log, the notes, the target list, pictures.
// The chart's openers fill it from the application; tests fill it with their own answers. An empty
// function counts as a service that is not there.
struct InfoWindowServices {
    CObjectNotes* Notes = nullptr;  // null: no notes database
    std::function<bool()> LogAvailable;
    std::function<bool(const std::string& name, int type, CObserverDoc& observer, double ra, double dec,
                       double alt, double az, int magnitude)>
        LogObservation;
    std::function<void(const std::string& name, int type)> ShowLogRecords;
    std::function<void(const std::vector<std::string>& names, int type)> ShowLogRecordsForNames;
    // Adds the object to the current target list, reporting the outcome and saving the list.
    std::function<void(const std::string& name, int type)> AddToTargetList;
    std::function<int(const std::string& path, const std::string& caption)> ShowPicture;
    // The DownloadPicture setting and the download; true with the path of the picture.
    bool DownloadPicture = false;
    std::function<bool(const std::string& name, double ra, double dec, const std::string& fileKey,
                       std::string& path)>
        DownloadObjectPicture;
    int ThumbnailSize = 150;
    // Every name of a deep-sky object or a star, the given one among them.
    std::function<std::vector<std::string>(const std::string& name, int type)> AlternativeNames;
};

// Where a window's object stands, as its record gives it: the place Go to centres on; the place,
// altitude, azimuth and magnitude the log records; and the J2000 place a picture download looks up.
struct InfoObjectPlace {
    double GoToRA = 0, GoToDec = 0;    // radians, of date
    double RA = 0, Dec = 0;            // apparent, of date, radians
    double Altitude = 0, Azimuth = 0;  // radians
    double RA2000 = 0, Dec2000 = 0;    // radians
    int Magnitude = 9999;              // x 100
};

class CInfoWindow : public CHtmlReportDlg {
    Q_OBJECT
public:
    enum class Kind { Star, DeepSky, DataCatalog, QuickCatalog, Planet, Comet, Asteroid };

    CInfoWindow(Kind kind, std::string windowPosKey, QWidget* parent);
    ~CInfoWindow() override;

    // Runs the window modally: QDialog::Accepted (1) or Rejected (0).
    int DoModal();

    Kind GetKind() const { return m_Kind; }
    QWidget* Parent() const { return parentWidget(); }

    // ---- Set by the caller ----
    std::string Name;  // the object's name (Windows-1252); notes, log and lists file it under this
    int Index = -1;    // the object's index in its list, where the window works on one
    CObserverDoc* Observer = nullptr;
    CChartHost* View = nullptr;
    bool PreviousEnabled = false, NextEnabled = false;
    int Flag = 0;  // 1: show Go to
    InfoWindowServices Services;

    // ---- Set by the window ----
    int Result = kInfoClose;
    double GoToRA = 0, GoToDec = 0;  // radians, of date
    int PictureAvailable = 1, LogAvailable = 1, NotesAvailable = 1, DiagramAvailable = 1;
    std::string PicturePath;  // empty: none
    std::string NoteText;     // Windows-1252, as stored
    int NoteId = -1;          // -1: the notes database holds no note for the object
    bool NoteChanged = false;

    // The caption's and the page's name (UTF-8).
    virtual std::string DisplayName() const;
    QAction* Action(int id) const;
    // Runs the update of every command of the menus (as opening a menu does).
    void UpdateCommands();

    // What the stand-ins of tests of the chart do in DoModal instead of running the window: the
    // script plays the user and returns the dialog code. Without one the window runs.
    using Script = std::function<int(CInfoWindow& window)>;
    static void SetScript(Script script);

    // ---- Commands ----
    virtual void OnPicture();
    virtual void OnLog();
    virtual void OnQuery();
    void OnNotes();
    void OnAddToTargetList();
    virtual void OnDiagram() {}

protected:
    // The note and log type of the object: notes use 0 as 9999, log and lists the type as stored.
    virtual int NoteType() const { return LogType() == 0 ? 9999 : LogType(); }
    virtual int LogType() const = 0;
    // The object's place from its record: Go to's copy at initialisation, the log's values and
    // a download's J2000 place.
    virtual InfoObjectPlace Place() const = 0;
    // Looks for the object's picture; the deep-sky and star windows try every name.
    virtual void FindPicture();
    // Whether a missing picture may be downloaded (data catalogue, deep-sky, quick catalogue).
    virtual bool CanDownloadPicture() const { return false; }
    virtual std::string PictureCaption() const;
    virtual void WritePage(CHtmlPage& page, const InfoPageInputs& in) = 0;
    // Class-specific initialisation before the page is built (the planet window's diagram state).
    virtual void InitialiseClass() {}

    void AddInfoButton(int id, const QString& text);
    InfoPageInputs PageInputs() const;

    void WriteHeading(CHtmlPage& page) override;
    void WriteBody(CHtmlPage& page) override;
    bool OnShowPicture() override;
    bool OnPageLink(const std::string& url) override;
    void OnButton(int id) override;
    void done(int result) override;

private:
    void Initialise();
    void BuildMenu();
    // Stores an edited note; false (reported) when the notes database refused it.
    bool StoreNote();

    Kind m_Kind;
    std::vector<std::pair<int, QAction*>> m_Actions;
    bool m_NoteStored = false;
};

class CInfoStarDlg : public CInfoWindow {
    Q_OBJECT
public:
    explicit CInfoStarDlg(QWidget* parent = nullptr);
    StarInfo Info;
    // The designations the page lists (rebuilt with the page) and the summary's magnitude.
    std::vector<std::string> NameList;
    int16_t SummaryMagnitude = 9999;
    // The names passed to Query: the page's designations, each spelling once.
    std::vector<std::string> QueryNames() const;
    void OnQuery() override;

protected:
    int LogType() const override { return 8; }
    InfoObjectPlace Place() const override;
    void FindPicture() override;
    bool CanDownloadPicture() const override { return true; }
    void WritePage(CHtmlPage& page, const InfoPageInputs& in) override;
};

class CInfoDeepSkyDlg : public CInfoWindow {
    Q_OBJECT
public:
    explicit CInfoDeepSkyDlg(QWidget* parent = nullptr);
    DeepSkyObjectInfo Info;
    // The names passed to Query: the record's names, then the common name, each spelling once.
    std::vector<std::string> QueryNames() const;
    void OnQuery() override;

protected:
    int LogType() const override { return Info.Type; }
    InfoObjectPlace Place() const override;
    void FindPicture() override;
    bool CanDownloadPicture() const override { return true; }
    std::string PictureCaption() const override;
    void WritePage(CHtmlPage& page, const InfoPageInputs& in) override;
};

class CInfoDataCatDlg : public CInfoWindow {
    Q_OBJECT
public:
    explicit CInfoDataCatDlg(QWidget* parent = nullptr);
    DataCatalogObjectInfo Info;
    // The object's catalogue, copied from Info.Catalog when the window opens.
    DataCatalogEntry Catalog;

protected:
    int LogType() const override;
    InfoObjectPlace Place() const override;
    bool CanDownloadPicture() const override { return true; }
    void InitialiseClass() override;
    void WritePage(CHtmlPage& page, const InfoPageInputs& in) override;
};

class CInfoQuickCatDlg : public CInfoWindow {
    Q_OBJECT
public:
    explicit CInfoQuickCatDlg(QWidget* parent = nullptr);
    QuickCatalogObjectInfo Info;

protected:
    // Notes, log, query and target list all take a type of 0 as 9999.
    int LogType() const override { return Info.Type == 0 ? 9999 : Info.Type; }
    InfoObjectPlace Place() const override;
    bool CanDownloadPicture() const override { return true; }
    void WritePage(CHtmlPage& page, const InfoPageInputs& in) override;
};

class CInfoPlanetDlg : public CInfoWindow {
    Q_OBJECT
public:
    explicit CInfoPlanetDlg(QWidget* parent = nullptr);
    PlanetInfo Info;
    std::string DateTimeText;  // the observer's local date and time (UTF-8)
    double JulianDate = 0;     // the observer's (UT)
    void OnDiagram() override;
    // Runs the diagram dialog modally (tests replace it).
    std::function<void(CInfoPlanetDlg& window)> DiagramRunner;

protected:
    int NoteType() const override { return 100; }
    int LogType() const override { return 100; }
    InfoObjectPlace Place() const override;
    std::string PictureCaption() const override;
    void InitialiseClass() override;
    void WritePage(CHtmlPage& page, const InfoPageInputs& in) override;
};

// Comets and asteroids.
class CInfoSolarSysDlg : public CInfoWindow {
    Q_OBJECT
public:
    CInfoSolarSysDlg(Kind kind, QWidget* parent = nullptr);
    SmallBodyInfo Info;
    // A numbered asteroid as "%1d %s", everything else by its name.
    std::string DisplayName() const override;

protected:
    int NoteType() const override { return LogType(); }
    int LogType() const override { return Info.kind == kSmallBodyKindComet ? 101 : 102; }
    InfoObjectPlace Place() const override;
    std::string PictureCaption() const override;
    void WritePage(CHtmlPage& page, const InfoPageInputs& in) override;
};
