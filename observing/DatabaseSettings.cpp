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

    // A database whose changes could not be saved keeps them, and its file: emptying it, or
    // reading a file over it, would lose them (the save has said why; they are offered again at
    // the next save and at the end of the run).
    const auto keep = [](const char* keeps, const std::string& path) {
        ShowMessage(StrFormat("%s\n\"%s\"\nuntil the changes can be saved there.", keeps, path.c_str()),
                    MsgIcon::Warning);
    };

    bool logRead = true;
    const bool logWasLoaded = log.IsLoaded();
    if (logWasLoaded && !log.SaveIfModified(true)) {
        keep("The observing log keeps its file", log.GetPath());
    } else {
        if (logWasLoaded) log.Load();
        log.SetPath(settings.logPath);
        log.SaveSettings();
        logRead = log.Load();
        if (log.IsLoaded() && log.SaveIfModified(true)) logRead = log.Load();
        // A chosen file that could not be read is never written over: when the user saved the
        // log to a new file beside it instead, that file is the log's from now on, in the
        // settings too.
        if (log.GetPath() != settings.logPath) log.SaveSettings();
    }

    bool notesRead = true;
    if (notes.IsLoaded() && !notes.SaveIfModified(false)) {
        keep("The notes keep their file", notes.GetPath());
    } else {
        notes.SetPath(settings.notesPath);
        notes.SaveSettings();
        notesRead = notes.Load();
    }

    if (!logRead)
        ShowMessage(StrFormat("Unable to open database\n\"%s\".", log.GetPath().c_str()), MsgIcon::Error);
    if (!notesRead)
        ShowMessage(StrFormat("Unable to open database\n\"%s\".", notes.GetPath().c_str()), MsgIcon::Error);
}
