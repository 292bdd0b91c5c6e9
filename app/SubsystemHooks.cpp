#include "SubsystemHooks.h"

#include "Constellations.h"
#include "CorvexApp.h"
#include "DataCatalogReader.h"
#include "GcvsCatalog.h"
#include "GscCatalog.h"
#include "MainFrame.h"
#include "RegionBoundaries.h"
#include "SearchToolBar.h"
#include "SolarSystem.h"
#include "StarBitmaps.h"
#include "StarCatalog.h"
#include "Tycho2Catalog.h"

SubsystemHooks DefaultSubsystemHooks(CCorvexApp& app) {
    SubsystemHooks h;
    h.TargetListLoadSettings = [&app] { app.TargetList.LoadSettings(); };
    h.LoadAddIns = [&app] {
        if (app.MainFrame()) app.MainFrame()->AddIns.Load();
    };
    h.NotesLoadSettings = [&app] { app.Notes.LoadSettings(); };
    h.NotesLoad = [&app] { return app.Notes.Load(); };
    h.ObservingLogLoadSettings = [&app] { app.ObservingLog.LoadSettings(); };
    h.ObservingLogLoad = [&app] { return app.ObservingLog.Load(); };
    h.TelescopeLoadDefaults = [&app] { app.Telescope.LoadDefaults(); };
    h.ReadCatalogHeader = [](const std::string& path, std::string& name, std::string& description) {
        return ReadDataCatalogHeader(path, name, description, false);
    };
    // A region table file of the wrong size is refused whole, and the Guide Star Catalog stays off.
    h.LoadGscRegionTable = [] { return LoadGscRegionTable(); };

    h.SaveSearchHistory = [&app] {
        if (app.MainFrame() && app.MainFrame()->SearchBar) app.MainFrame()->SearchBar->SaveHistory();
    };
    h.TargetListOnAppClose = [&app] { return app.TargetList.OnAppClose(); };
    h.TelescopeCloseIfConnected = [&app] {
        if (app.Telescope.IsConnected()) app.Telescope.CloseCommSession();
    };

    h.FreeGscRegionTable = [] { FreeGscRegionTable(); };
    h.ReleaseSolarSystemFiles = [] { CSolarSystem::ReleaseDataFiles(); };
    h.ReleaseStarCatalogues = [] { FreeStarCatalogs(); };
    h.LoadStarBitmaps = [] { LoadProgramStarBitmaps(); };
    h.ReleaseDeepSkyTables = &ReleaseDeepSkyTables;
    h.ObservingLogSaveSettings = [&app] { app.ObservingLog.SaveSettings(); };
    h.NotesSaveSettings = [&app] { app.Notes.SaveSettings(); };
    h.ObservingLogSaveIfModified = [&app] {
        if (app.ObservingLog.IsModified()) app.ObservingLog.SaveIfModified(false);
    };
    h.NotesSaveIfModified = [&app] {
        if (app.Notes.IsModified()) app.Notes.SaveIfModified(false);
    };

    h.FreeConstellationFigures = [] { FreeConstellationFigures(); };
    return h;
}
