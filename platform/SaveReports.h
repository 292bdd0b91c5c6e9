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
void ReportUnconfirmedSave(const std::string& kind, const std::string& path, const FileSaveError& error);

// The message of a save to path that failed. cannotCreate holds the program's own words for a
// file that could not be made ("Unable to create file\n\"<path>\""). But when the file is there
// and the new file that was to take its place could not be made beside it (error.folder: a folder
// that takes no new file, a full disk), the file named exists: the message names what could not be
// made, that new file in that folder ("Unable to create a new file in the folder\n\"<folder>\"\nto
// save \"<name>\""). Then the system's reason, on a line of its own, when there is one.
std::string SaveFailureText(const std::string& cannotCreate, const std::string& path,
                            const FileSaveError& error);
