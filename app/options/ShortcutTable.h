// Keyboard shortcuts: a table of the program's own that binds a key with Ctrl, Alt and Shift to
// a command id. The main frame looks keys up in it and runs the command through the command table;
// the update handlers of menu commands show the bound key after a tab in the menu text.
//
// The entries and their keys' names are in ShortcutKeys.h.
//
// keyboard.dat (in the user's data folder), little-endian:
//   int32 version (1; a reader accepts 1 or less)
//   int32 count
//   count x 11 bytes: int32 command, int32 key, u8 ctrl, u8 alt, u8 shift (1 = must be held;
//                     the reader takes exactly 1 as set)
//
// A file that could not be read (a disk error, no file handles left, a permission), or that a newer
// Corvex wrote, leaves the program its default keys for the run; the start says so, with the
// system's reason, and the file is never written over: what the user confirms in the dialog goes
// to a new file beside it, with the user's word, and the later changes of the run to that file.
//
// Another copy of the program on the same profile may save the file too: the keyboard dialog reads
// it again when it opens, and its OK merges in what the other copy saved while it was open. A file
// that cannot be read then (the new file the list went to, on a disk that fails) is said, as the
// other lists' dialogs say theirs; the keys in use stay, and the file is not written over.
#pragma once

#include "AtomicSave.h"
#include "FileLoad.h"
#include "ShortcutKeys.h"

#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <vector>

class CCmdUI;
class QWidget;

class CShortcutTable {
public:
    static constexpr size_t kRecordSize = 11;
    // The file as the user knows it, in the program's messages.
    static constexpr const char* kListName = "keyboard shortcut list";

    // Loads keyboard.dat; without a readable file of a known version, the 71 defaults.
    CShortcutTable();

    // The file is read whole into a table of its own first: false, with this table untouched,
    // when it cannot be read, is cut short, has a version above 1 or a key outside 0-255;
    // otherwise the table holds the file's records (also none).
    bool Load();
    bool LoadFrom(const std::string& path);
    // How the last load found its file: read (also a damaged file), missing, not readable with
    // the system's reason, or of a newer version.
    const FileLoad& LastLoad() const { return m_Load; }
    // Says that keyboard.dat could not be read, or was written by a newer version, and that the
    // default keys are in use; nothing for a file that was read or is not there.
    void ReportNotRead();
    // Writes the whole file (temporary file and rename); false when it could not be written. The
    // file as written is the table's load from then on (LastLoad).
    bool Save();
    // The keyboard dialog on a copy of the table; OK takes the copy and saves it at once. The dialog
    // starts from the file as it is when it opens (another copy of the program may have saved it
    // since the table was read), and what another copy saves while it is open is merged into the
    // list at OK: its added shortcuts stay, its deleted ones go, the dialog's changes on top; a key
    // that both bound keeps the dialog's binding alone (of two, only the first would act), and the
    // user is told which of the other copy's shortcuts were left out for that. A
    // file that cannot be written is reported with the reason, and a save the system could not
    // confirm is said (SaveReports.h); a file that could not be read is not written over (above).
    // True when the dialog was confirmed.
    bool RunDialog(QWidget* parent);
    // error, when given, says why a save failed, and after a save whether the system could not
    // confirm it (AtomicSave.h).
    bool SaveTo(const std::string& path, FileSaveError* error = nullptr) const;
    void SetDefaults();

    // The first entry, in table order, with this key and exactly these modifiers.
    bool Lookup(int key, bool ctrl, bool alt, bool shift, int& command) const;
    // The shortcut text of the first entry bound to the command.
    bool FindText(int command, std::string& text) const;
    // The update handler of menu commands: a bound command's menu item reads its text up to the
    // first tab, a tab and the shortcut text; other items keep their text.
    void UpdateMenuText(CCmdUI& ui) const;

    const std::vector<ShortcutEntry>& Entries() const { return m_Entries; }
    void SetEntries(std::vector<ShortcutEntry> entries) { m_Entries = std::move(entries); }

    static std::string FilePath();

private:
    // The save after the dialog's OK: whether the list is in a file (its own, or the new one).
    bool SaveConfirmed();
    // Says which shortcuts that another copy of the program saved were left out of the merge at
    // the save (dropped), each with its key and command: this copy bound the same key to another.
    void SayOtherCopysKeysDropped(const std::vector<ShortcutEntry>& dropped) const;
    // The list's file of the run read again as the dialog opens.
    void ReadAgain();
    // Says that the last load did not read its file, with what the keys in use are (inUse), once
    // for each file and reason.
    void SayNotRead(const std::string& inUse);

    std::vector<ShortcutEntry> m_Entries;
    FileLoad m_Load;
    // The files said not read, each with its state and reason.
    std::set<std::tuple<std::string, FileLoadState, int>> m_Told;
};
