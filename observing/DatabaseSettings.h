// Switching the observing log and the notes to the files chosen in the database settings, and
// the default time of new observations.
#pragma once

#include <string>

class CObjectNotes;
class CObservingLog;

struct DatabaseSettings {
    int timeOption = 0;  // default time of new observations: 0 UT, 1 local mean time
    std::string logPath;
    std::string notesPath;
};

// The settings as they stand.
DatabaseSettings CurrentDatabaseSettings(const CObservingLog& log, const CObjectNotes& notes);

// Applies confirmed settings, also when nothing was changed:
//   1. the time option goes to the log and to "ObsLog" "TimeOption";
//   2. the log: when loaded, saved if changed in this run and emptied, then read again from its
//      old file; then the new path is taken, the log settings written and the log read from the
//      new file; when the log is then loaded, saved if changed (so a new path that held no log
//      receives a copy of the one in memory) and emptied, and read again; when that copy went to a
//      new file beside an unreadable chosen one, the settings name the new file;
//   3. the notes: when loaded, saved if changed; then the new path is taken, the notes settings
//      written and the notes read from the new file (on failure they stay as they were).
// Every save goes through the databases' guards: a file that failed to load is never written
// over, and a missing file is created only after the user agreed. A database whose changes
// could not be saved in step 2 or 3 keeps them and its file: it is neither emptied nor read
// again, the user is told so, and the other steps for it are left out. A log or notes file that could
// not be read at the end is reported ("Unable to open database ..."), so the user knows why the
// log's commands are unavailable or where the notes will go.
void ApplyDatabaseSettings(CObservingLog& log, CObjectNotes& notes, const DatabaseSettings& settings);
