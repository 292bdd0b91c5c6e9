// The quick catalog dialog (dialog 329 with menu 330): creates, opens, edits and saves quick
// catalog files (.qct), marks which entries the chart draws, and jumps to an entry.
//
// The list (182) shows one row per entry (its data the entry's index in Entries, which is in
// file order) with a check box for Show and the columns Name, Type, "Mag" and Size; a click on a
// column title sorts by it (again: the other way round). The menu: New (33106), Open... (33107),
// Save... (33108), Add... (33109), Edit... (33110, or a double click) and Delete (33111); the
// Goto button (455) closes the dialog to centre the chart on the selected entry.
//
// Nothing is lost by a refusal: a file that does not read leaves the list and the file name as
// they were; a save that did not happen (it failed, or the user did not want the entries where they
// could go) keeps the catalogue marked as changed and the dialog open. The dialog's own file that
// could not be read as it opened is said then, with the reason, and stays the dialog's file, but
// no save goes over it; neither does one over a file that refuses it: the entries go to a new file
// beside it when the user wants them there, and that file is the catalogue's for the rest of the
// run, for this dialog and for the chart (FileLoad.h). A quick catalog this program cannot make
// sense of (a newer version wrote it, or it is damaged) is said, opened or not, and becomes the
// dialog's file, shown empty; a save replaces it after the file as it was is kept beside it. A file
// the user chose in Save's dialog and agreed there to replace is replaced, whatever this dialog
// made of it: nothing more is asked (of a file this dialog could not read, that question says so).
#pragma once

#include "FileLoad.h"
#include "NamedListSave.h"
#include "QuickCatalogFile.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenuBar;
class QTreeWidget;
class QTreeWidgetItem;

class CQuickCatalogDlg : public QDialog {
    Q_OBJECT
public:
    explicit CQuickCatalogDlg(QWidget* parent = nullptr);

    // The columns sized and the file at Path read into the list; exec does this first.
    void OnInitDialog();
    int exec() override;
    void accept() override;

    void OnNew();
    void OnOpen();
    // Asks for a name (always) and writes the file; true when written.
    bool OnSave();
    void OnAdd();
    void OnEdit();
    void OnDelete();
    void OnGoto();
    // Sorts by a column (0 name, 1 type, 2 magnitude, 3 size): the same column again turns the
    // order round.
    void SortByColumn(int column);

    // Reads the file into the list; with messages, a refusal is reported. False when it does not
    // read: the list and Path as they were, but for a quick catalog this program cannot make sense
    // of, which becomes Path with an empty list. load, when given, says how the file was found.
    bool LoadFile(const std::string& path, bool messages, FileLoad* load = nullptr);
    // Saves Entries as the catalogue at Path (SaveUserList): to the file that holds it this run; a
    // file not read, or that refuses the save, is left as it is and the entries go to a new file
    // beside it with the user's word. replaceConfirmed: the user chose Path in the save dialog and
    // agreed there to replace it, so it is replaced. True when the entries are in a file (Modified
    // cleared); false, Modified still set, when nothing was written (reported, or not wanted).
    bool WriteFile(bool replaceConfirmed = false);

    std::string Path;  // the file system's bytes; empty = untitled
    int Modified = 0;
    std::vector<QuickCatalogEntry> Entries;
    int GotoRequested = 0;
    int GotoIndex = -1;

    // The file dialogs (tests replace them): a starting folder or name in, the chosen file out;
    // false when cancelled.
    std::function<bool(const QString& folder, QString& path)> ChooseOpenFile;
    std::function<bool(const QString& start, QString& path)> ChooseSaveFile;

    QTreeWidget* List() const { return m_List; }
    QMenuBar* MenuBar() const { return m_MenuBar; }
    QTreeWidgetItem* RowOf(int index) const;

    // The sort of every quick catalog list: column and direction (+1 ascending), set to column 0
    // ascending when a dialog opens.
    static int SortColumn;
    static int SortDirection;

private:
    QTreeWidgetItem* AddRow(int index);
    void ShowRow(QTreeWidgetItem* row, const QuickCatalogEntry& entry);
    void SortList();
    void ShowCaption();
    // New and Open: a changed catalogue is written first (with a name) or, untitled, the user is
    // asked; false when the user cancels or the catalogue could not be written.
    bool ConfirmDiscard();
    std::vector<QTreeWidgetItem*> SelectedRows() const;
    void OnItemChanged(QTreeWidgetItem* row, int column);

    QMenuBar* m_MenuBar = nullptr;
    QTreeWidget* m_List = nullptr;
    bool m_Filling = false;
    FileLoad m_Load;  // how the file the list was last read from was found
    // The files this dialog could not read, as it opened or at Open.
    CFilesRead m_FilesRead;
};

// The size column's and tooltip's text of an entry: "---" without a size.
QString QuickCatalogSizeText(int32_t majorSize, int32_t minorSize);
