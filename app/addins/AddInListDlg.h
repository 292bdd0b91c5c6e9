// The add-in list dialog: the menu texts of a working copy of the add-in list, with buttons to
// add, edit, delete and reorder. OK hands the copy back; Cancel drops it.
#pragma once

#include "AddInEntry.h"

#include <QDialog>

#include <functional>
#include <vector>

class QListWidget;

// Dialog 347: list 182; buttons 881 move up, 882 move down, 274 add, 275 edit, 276 delete.
class CAddInListDlg : public QDialog {
    Q_OBJECT
public:
    CAddInListDlg(std::vector<AddInEntry> entries, QWidget* parent = nullptr);

    const std::vector<AddInEntry>& Entries() const { return m_Entries; }
    QListWidget* List() const { return m_List; }

    void OnMoveUp();
    void OnMoveDown();
    void OnAdd();
    void OnEdit();
    void OnDelete();

    // Edits one entry in the item dialog; true on OK. Replaceable (tests answer it).
    std::function<bool(AddInEntry& entry)> EditItem;
    // Keeps the list at OK (saves it); false leaves the dialog open with the user's changes.
    std::function<bool(const std::vector<AddInEntry>& entries)> KeepList;

    void accept() override;

private:
    void Fill(int select);
    // The selected row, or -1 after telling the user to select one first.
    int SelectedFor(const char* button);

    std::vector<AddInEntry> m_Entries;
    QListWidget* m_List = nullptr;
};
