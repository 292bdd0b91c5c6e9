#include "SubsystemHooks.h"

#include "CorvexApp.h"
#include "MainFrame.h"
#include "SearchToolBar.h"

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

    h.SaveSearchHistory = [&app] {
        if (app.MainFrame() && app.MainFrame()->SearchBar) app.MainFrame()->SearchBar->SaveHistory();
    };
    h.TargetListOnAppClose = [&app] { return app.TargetList.OnAppClose(); };
    h.TelescopeCloseIfConnected = [&app] {
        if (app.Telescope.IsConnected()) app.Telescope.CloseCommSession();
    };

    h.ObservingLogSaveSettings = [&app] { app.ObservingLog.SaveSettings(); };
    h.NotesSaveSettings = [&app] { app.Notes.SaveSettings(); };
    h.ObservingLogSaveIfModified = [&app] {
        if (app.ObservingLog.IsModified()) app.ObservingLog.SaveIfModified(false);
    };
    h.NotesSaveIfModified = [&app] {
        if (app.Notes.IsModified()) app.Notes.SaveIfModified(false);
    };

    // Parts not yet linked into the program; bind them here when they are:
    //   LoadStarBitmaps         CStarBitmaps of the main frame
    //   ReadCatalogHeader       ReadDataCatalogHeader(path, name, description, false)
    //   LoadGscRegionTable      LoadGscRegionTable()      FreeGscRegionTable  FreeGscRegionTable()
    //   FreeConstellationFigures, ReleaseSolarSystemFiles (CSolarSystem::ReleaseDataFiles),
    //   ReleaseStarCatalogues, ReleaseDeepSkyTables
    return h;
}
