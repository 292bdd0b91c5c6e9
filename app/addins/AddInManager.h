// The add-in programs of the chart's Tools menu: up to ten outside programs, documents or web
// addresses, each a menu text and a command line in which placeholders stand for the values of
// the chart it runs for (AddInTokens.h). The main frame owns one manager; the list lives in the
// user's data file "AddIns.dat".
//
// "AddIns.dat", little-endian:
//   offset 0   12 bytes  "CorvexAddIns", no terminator
//   offset 12  int32     format version, written as 1; a file above 1 is not read
//   offset 16  records of 1088 bytes to the end of the file: char[64] menu text, char[1024]
//              command line, each NUL-terminated (Windows-1252)
// The reader takes at most ten records (the menu has ids for ten), ends each text at its NUL or at
// the end of its field, and stops at the first incomplete record; any file it cannot take leaves
// the list as it was. A file that could not be read (a disk error, no file handles left, a
// permission), or that a newer Corvex wrote, leaves the list empty; the start says so with the
// system's reason, and the file is never written over: the list the user confirms in the dialog
// goes to a new file beside it, with the user's word, and the later changes of the run to that file.
// Another copy of the program on the same profile may save the file too: the list dialog reads it
// again when it opens, and its OK merges in what the other copy saved while it was open.
//
// An add-in runs without a shell: its expanded command line is split into the program and its
// arguments; a web address or a document (a file that is not a program) opens with the desktop's
// handler for it.
#pragma once

#include "AddInEntry.h"
#include "AddInTokens.h"
#include "AtomicSave.h"
#include "FileLoad.h"

#include <QPointer>

#include <array>
#include <functional>
#include <string>
#include <vector>

class CCmdUI;
class CCommandTarget;
class QAction;
class QMenu;
class QWidget;

class CAddInManager {
public:
    static constexpr int kMaxAddIns = AddInEntry::kMaxCount;
    static constexpr int kFirstCommand = 33123;  // 33123..33132 run add-in 0..9
    static constexpr int kConfigureCommand = 33133;
    static constexpr size_t kMenuTextSize = AddInEntry::kMenuTextSize;
    static constexpr size_t kCommandSize = AddInEntry::kCommandSize;
    static constexpr size_t kRecordSize = kMenuTextSize + kCommandSize;
    static constexpr const char* kFileName = "AddIns.dat";
    static constexpr const char* kMagic = "CorvexAddIns";
    // The list as the user knows it, in the program's messages.
    static constexpr const char* kListName = "add-in list";

    // Reads the list from the user's "AddIns.dat" (or from path); false, with the list unchanged,
    // when the file is missing or not one this version reads.
    bool Load();
    bool Load(const std::string& path);
    // How the last load found its file: read (also one that is not an add-in file), missing, not
    // readable with the system's reason, or of a newer version.
    const FileLoad& LastLoad() const { return m_Load; }
    // Says that "AddIns.dat" could not be read, or was written by a newer version, and why;
    // nothing for a file that was read or is not there.
    void ReportNotRead() const;
    // Writes the list to the user's "AddIns.dat" (or to path) in one piece; false, with the old
    // file untouched and the reason in error, when it could not (error says too, after a save,
    // whether the system could not confirm it: AtomicSave.h).
    // After a save to "AddIns.dat", the file as written is the list's load (LastLoad).
    bool Save(FileSaveError* error = nullptr);
    bool Save(const std::string& path, FileSaveError* error = nullptr) const;
    // The full name of the user's "AddIns.dat".
    static std::string FilePath();

    // Puts the add-ins into the "Add-Ins" submenu of the Tools menu (menu, or a menu holding it):
    // the entries of commands 33123..33132 are taken out and add-in i goes in at position i as
    // command 33123 + i. Without a Tools menu or an Add-Ins submenu nothing happens; the commands
    // still run.
    void BuildMenu(QMenu* menu);

    // Runs add-in index for the chart; an index outside the list does nothing. True when a
    // program was started or a document or address was handed to the desktop.
    bool Run(int index, const AddInChart& chart, QWidget* owner = nullptr) const;
    // The add-in list dialog; on OK the list is replaced, saved and the menu rebuilt. The dialog
    // starts from the file as it is when it opens (another copy of the program may have saved it
    // since the list was read; the menu follows), and what another copy saves while it is open is
    // merged into the list at OK: its added add-ins stay, its deleted ones go, and the menu order
    // it chose stays unless the dialog changed the order too; the dialog's changes on top. A file
    // that could not be read is not written over (above).
    void Configure(QWidget* parent = nullptr);
    // The value of one placeholder for the chart.
    std::string ExpandToken(const std::string& token, const AddInChart& chart) const;
    // The command line of add-in index as it would run: placeholders expanded, then split into the
    // program and its arguments (quotes removed). False for an index outside the list.
    bool PrepareCommand(int index, const AddInChart& chart, std::string& program,
                        std::vector<std::string>& arguments) const;

    // The chart view's add-in commands on the view's command target: 33123..33132 run add-in 0..9
    // for the chart that chart() describes when the command runs, 33133 opens the list dialog over
    // owner. menuText, when given, is the update handler of all eleven (the keyboard shortcut in
    // the menu text).
    void RegisterCommands(CCommandTarget& view, std::function<AddInChart()> chart, QWidget* owner,
                          std::function<void(CCmdUI&)> menuText = {});

    int Count() const { return static_cast<int>(m_Entries.size()); }
    const std::vector<AddInEntry>& Entries() const { return m_Entries; }
    // Replaces the list (at most the first ten entries are kept).
    void SetEntries(std::vector<AddInEntry> entries);

private:
    QAction* CommandAction(int id);
    // The save after the dialog's OK: whether the list is in a file (its own, or the new one).
    bool SaveConfirmed();

    std::vector<AddInEntry> m_Entries;
    FileLoad m_Load;
    QPointer<QMenu> m_Menu;                               // the Tools menu last built
    std::array<QPointer<QAction>, kMaxAddIns> m_Actions;  // the ten commands' menu entries
};
