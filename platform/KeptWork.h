// Work kept where nobody could be asked: at the end of a session (logout, a signal) a file that
// cannot be written, or a document with unsaved changes, goes to a new file of the user's own
// rather than being lost, and the next start says where it went.
//
// The new file is made exclusively (never over a file that is there) for the user alone
// (rw-------: a log names the places the user observes from), in the first folder that takes it;
// never in the system's temporary folder, which others may read and the next boot may clear.
#pragma once

#include <functional>
#include <string>
#include <vector>

// A name for a new file beside path that does not exist yet ("Log (1).cdb", "Log (2).cdb", ...);
// empty when none of the first thousand candidates is free.
std::string NewFileNameBeside(const std::string& path);

// The folders of the user's own where work whose own place is defaultFolder may go, in this order:
// that folder, the program's data folder (userDataFolder), the home folder; without the system's
// temporary folder, and each once.
std::vector<std::string> SpareFolders(const std::string& defaultFolder, const std::string& userDataFolder);

// A folder where work may be kept.
struct KeepingFolder {
    std::string path;
    bool make = false;  // made when missing (a folder of the user's own; not the work's own folder,
                        // which may lie on a drive that is not there)
};

// Puts work in a new file: in the first of folders that takes one, named name when plainName is set
// and that name is free, else "<stem> (1)<ext>", "(2)", ... The file is made for the user alone,
// then filled by write(path), which may replace it whole. The path; empty when no folder took the
// work (nothing is left behind then).
std::string KeepWorkInNewFile(const std::vector<KeepingFolder>& folders, const std::string& name,
                              bool plainName, const std::function<bool(const std::string& path)>& write);

// Work that a run kept in another file than its own because nobody could be asked.
struct KeptElsewhere {
    std::string kind;      // "observing log", "notes", "target list", "chart", "world map"
    std::string original;  // the file it could not be saved to (a map window: its file, or its title)
    std::string kept;      // the file that holds it now
    std::string id;        // which entry of the profile remembers it (WorkKeptElsewhere)
};
// Remembers it in the program's profile, so that the next start says where it went. Two copies of
// the program ending at once keep an entry each.
void RememberWorkKeptElsewhere(const KeptElsewhere& kept);
// What the last runs kept elsewhere and have not told at a start yet, in the order it was kept.
std::vector<KeptElsewhere> WorkKeptElsewhere();
// Forgets these entries, once the user has been told of them.
void ForgetWorkKeptElsewhere(const std::vector<KeptElsewhere>& told);
