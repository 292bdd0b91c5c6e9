/*
 * Binds the start-up and shut-down calls to the objects that answer them. Binding runs none of
 * them. The settings are captured by reference, so the ProgramSettings passed in must outlive the
 * returned hooks; the two frame getters are copied into the hooks that need them. Hooks that
 * return a bool pass an answer back to the caller, while the void ones drop the result of what
 * they call.
 */
#include "SubsystemHooks.h"

#include "AddInManager.h"
#include "ChartProgram.h"
#include "Constellations.h"
#include "DataCatalogReader.h"
#include "DatabaseSheet.h"
#include "GcvsCatalog.h"
#include "GscCatalog.h"
#include "RegionBoundaries.h"
#include "SearchToolBar.h"
#include "SolarSystem.h"
#include "StarBitmaps.h"
#include "StarCatalog.h"
#include "Tycho2Catalog.h"

SubsystemHooks DefaultSubsystemHooks(ProgramSettings& program, FrameParts frame) {
    SubsystemHooks h;
    h.TargetListLoadSettings = [&program] { program.TargetList.LoadSettings(); };
    h.LoadAddIns = [frame] {
        // The getter itself must be set, as calling an empty std::function throws; only the
        // pointer it returns may be null.
        if (CAddInManager* addIns = frame.AddIns()) addIns->Load();
    };
    h.NotesLoadSettings = [&program] { program.Notes.LoadSettings(); };
    h.NotesLoad = [&program] { return program.Notes.Load(); };
    h.ObservingLogLoadSettings = [&program] { program.ObservingLog.LoadSettings(); };
    h.ObservingLogLoad = [&program] { return program.ObservingLog.Load(); };
    h.TelescopeLoadDefaults = [&program] { program.Telescope.LoadDefaults(); };
    h.ReadCatalogHeader = [](const std::string& path, std::string& name, std::string& description) {
        return ReadDataCatalogHeader(path, name, description, false);
    };
    // A region table file of the wrong size is refused whole, and the Guide Star Catalog stays off.
    h.LoadGscRegionTable = [] { return LoadGscRegionTable(); };

    h.SaveSearchHistory = [frame] {
        // SaveHistory's result is dropped, so a history that cannot be written does not hold up
        // the close.
        if (CSearchToolBar* searchBar = frame.SearchBar()) searchBar->SaveHistory();
    };
    h.TargetListOnAppClose = [&program] { return program.TargetList.OnAppClose(); };
    h.TelescopeCloseIfConnected = [&program] {
        if (program.Telescope.IsConnected()) program.Telescope.CloseCommSession();
    };

    h.FreeGscRegionTable = [] { FreeGscRegionTable(); };
    h.ReleaseSolarSystemFiles = [] { CSolarSystem::ReleaseDataFiles(); };
    h.ReleaseStarCatalogues = [] { FreeStarCatalogs(); };
    h.LoadStarBitmaps = [] { LoadProgramStarBitmaps(); };
    // Bound to a function defined in SubsystemHooksDeepSky.cpp, since the deep-sky header cannot
    // be included beside DataCatalogReader.h here.
    h.ReleaseDeepSkyTables = &ReleaseDeepSkyTables;
    h.ObservingLogSaveSettings = [&program] { program.ObservingLog.SaveSettings(); };
    h.NotesSaveSettings = [&program] { program.Notes.SaveSettings(); };
    // Nobody is asked at the exit (the main window has gone): work that its file cannot take goes
    // to a new file, and the user is told where.
    h.ObservingLogSaveIfModified = [&program] { program.ObservingLog.SaveAtEndOfRun(nullptr); };
    h.NotesSaveIfModified = [&program] { program.Notes.SaveAtEndOfRun(nullptr); };
    h.SaveDatabasesAtClose = [&program](QWidget* frame) {
        CObservingLog& log = program.ObservingLog;
        CObjectNotes& notes = program.Notes;
        // The log goes first, and && stops there when it reports false: the notes are then not
        // tried in this close. Each path is read only if its question is asked.
        return log.SaveAtEndOfRun([frame, &log] {
            return ChooseDatabaseFile(frame, "Observing Log", log.GetPath());
        }) && notes.SaveAtEndOfRun([frame, &notes] {
            return ChooseDatabaseFile(frame, "Notes", notes.GetPath());
        });
    };

    h.FreeConstellationFigures = [] { FreeConstellationFigures(); };
    return h;
}
