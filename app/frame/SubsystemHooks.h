// The calls that start-up and shut-down make into the other parts of the program, gathered in one
// place so that their order is written down once and can be watched.
//
// DefaultSubsystemHooks binds each to the part that does the work: the program's settings and
// services, the main frame's parts, or a subsystem's own function. A call whose part is not linked
// into the program yet is left empty, which does nothing (and, for the calls that read, reports
// "not found"); binding it is a one-line change in SubsystemHooks.cpp.
#pragma once

#include <functional>
#include <string>

class CAddInManager;
class CSearchToolBar;
class QWidget;
struct ProgramSettings;

struct SubsystemHooks {
    // ---- Start-up (CCorvexApp::InitInstance, CMainFrame) ----
    std::function<void()> TargetListLoadSettings;
    std::function<void()> LoadStarBitmaps;  // the main frame's star symbol bitmaps
    // A user data catalog's title and notes, read silently; false drops the catalogue from the list.
    std::function<bool(const std::string& path, std::string& name, std::string& description)>
        ReadCatalogHeader;
    std::function<void()> LoadAddIns;  // the add-in list and its menu entries
    std::function<void()> NotesLoadSettings;
    std::function<bool()> NotesLoad;
    std::function<void()> ObservingLogLoadSettings;
    std::function<bool()> ObservingLogLoad;
    std::function<void()> TelescopeLoadDefaults;
    // The Guide Star Catalog's region table; false (GSC off) when the file is missing or not whole.
    std::function<bool()> LoadGscRegionTable;

    // ---- The main frame's close ----
    std::function<void()> SaveSearchHistory;
    // False when the user wanted a modified target list saved and it could not be: the frame stays.
    std::function<bool()> TargetListOnAppClose;
    // The observing log and the notes, saved while the main window is there to ask over: false
    // when one could not be saved and the user chose to keep the program open.
    std::function<bool(QWidget* frame)> SaveDatabasesAtClose;
    // The main frame's destruction: the telescope connection is closed when one is open.
    std::function<void()> TelescopeCloseIfConnected;

    // ---- Shut-down (CCorvexApp::ExitInstance) ----
    std::function<void()> FreeGscRegionTable;
    std::function<void()> FreeConstellationFigures;
    std::function<void()> ReleaseSolarSystemFiles;
    std::function<void()> ReleaseStarCatalogues;
    std::function<void()> ReleaseDeepSkyTables;
    std::function<void()> ObservingLogSaveSettings;
    std::function<void()> NotesSaveSettings;
    // Save what their files lack; a file that cannot take it leaves it in a new file (said where).
    std::function<void()> ObservingLogSaveIfModified;
    std::function<void()> NotesSaveIfModified;
};

// The main frame's parts that hooks work on, asked for each time such a hook runs: the frame is
// made after the hooks are bound, and either may be null before it has made them.
struct FrameParts {
    std::function<CAddInManager*()> AddIns;
    std::function<CSearchToolBar*()> SearchBar;
};

SubsystemHooks DefaultSubsystemHooks(ProgramSettings& program, FrameParts frame);

// Frees the deep-sky database's tables (kept apart: the deep-sky and data-catalog headers each
// define kNoMagnitude and cannot share a file).
void ReleaseDeepSkyTables();
