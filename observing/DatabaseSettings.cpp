#include "DatabaseSettings.h"

#include "Format.h"
#include "MessageBox.h"
#include "ObjectNotes.h"
#include "ObservingLog.h"
#include "Profile.h"

DatabaseSettings CurrentDatabaseSettings(const CObservingLog& log, const CObjectNotes& notes) {
    DatabaseSettings settings;
    settings.timeOption = log.GetSearchCriteria().timeOption;
    settings.logPath = log.GetPath();
    settings.notesPath = notes.GetPath();
    return settings;
}

void ApplyDatabaseSettings(CObservingLog& log, CObjectNotes& notes, const DatabaseSettings& settings) {
    log.GetSearchCriteria().timeOption = settings.timeOption;
    WriteProfileInt("ObsLog", "TimeOption", settings.timeOption);

    if (log.IsLoaded()) {
        log.SaveIfModified(true);
        log.Load();
    }
    log.SetPath(settings.logPath);
    log.SaveSettings();
    bool logRead = log.Load();
    if (log.IsLoaded()) {
        log.SaveIfModified(true);
        logRead = log.Load();
    }
    // A chosen file that could not be read is never written over: when the user saved the log to
    // a new file beside it instead, that file is the log's from now on, in the settings too.
    if (log.GetPath() != settings.logPath) log.SaveSettings();

    if (notes.IsLoaded()) notes.SaveIfModified(false);
    notes.SetPath(settings.notesPath);
    notes.SaveSettings();
    const bool notesRead = notes.Load();

    if (!logRead)
        ShowMessage(StrFormat("Unable to open database\n\"%s\".", log.GetPath().c_str()), MsgIcon::Error);
    if (!notesRead)
        ShowMessage(StrFormat("Unable to open database\n\"%s\".", notes.GetPath().c_str()), MsgIcon::Error);
}
