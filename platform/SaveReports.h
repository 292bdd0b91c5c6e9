// What the user hears of a whole-file save of the user's work (AtomicSave.h) besides "saved": a
// save that the system could not confirm, and the words of a save that failed. Every saver of the
// user's work says these alike: the observing log, the notes and target lists, charts and world
// maps, the settings file, work kept in a new file, and the companion tools' files.
#pragma once

#include "AtomicSave.h"

#include <string>

// After a save of the user's work (kind names it for the sentence "The <kind> was saved to":
// "chart", "settings file", ...) that put the file at path in place: when the system could not
// confirm that it reached the disk (error.Unconfirmed(): its folder could not be synced), says so
// and why, with a warning, once a run for each file; nothing otherwise. Once, because work is saved
// at every change and a folder that cannot be synced fails every save in it alike. The file is the
// one the save replaced, however path reached it (a link and the file it names are one file).
// While a CDeferredSaveReports lives on this thread the warning waits for it to end.
void ReportUnconfirmedSave(const std::string& kind, const std::string& path, const FileSaveError& error);

// Holds back the warnings of ReportUnconfirmedSave made on this thread while it lives, for a saver
// that holds a lock others wait for: the settings file's write lock, which every copy of the
// program takes to save, and the profile's lock, without which Corvex32 does not start. A warning
// waits for the user to read it; the lock must not. Declared before the lock, it ends after the
// lock has gone, on every way out; End says what waits at once, where more follows after the lock
// is let go (a tool's "done" message). Deferrals nest: the warnings wait for the outermost, which
// shows them in the order they were made. Each file is still warned of once a run.
class CDeferredSaveReports {
public:
    CDeferredSaveReports();
    ~CDeferredSaveReports();
    CDeferredSaveReports(const CDeferredSaveReports&) = delete;
    CDeferredSaveReports& operator=(const CDeferredSaveReports&) = delete;

    // Ends this deferral now (the destructor then does nothing): unless an outer one lives, the
    // warnings that wait are shown.
    void End();
    // Forgets the warning that waits for the file at path (removed since: a backup of a file that
    // did not change), so that nothing is said of a file that is not there.
    static void Withdraw(const std::string& path);

private:
    bool m_Ended = false;
};

// The message of a save to path that failed. cannotCreate holds the program's own words for a
// file that could not be made ("Unable to create file\n\"<path>\""). But when the file is there
// and the new file that was to take its place could not be made beside it (error.folder: a folder
// that takes no new file, a full disk), the file named exists: the message names what could not be
// made, that new file in that folder ("Unable to create a new file in the folder\n\"<folder>\"\nto
// save \"<name>\""). Then the system's reason, on a line of its own, when there is one.
std::string SaveFailureText(const std::string& cannotCreate, const std::string& path,
                            const FileSaveError& error);
