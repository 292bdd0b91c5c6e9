// The keyboard dialog: every shortcut of a working copy of the table, with its key and the
// command's name, sortable by either column; buttons add, edit and delete shortcuts or bring back
// the defaults. OK hands the copy back; Cancel drops it.
#pragma once

#include "ShortcutKeys.h"

#include <QDialog>

#include <functional>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

// Dialog 334: list 182 (columns "Shortcut" and "Function"); buttons 274 add, 275 edit, 276
// delete, 277 default. Each row keeps the position of its entry in the copy.
class CShortcutListDlg : public QDialog {
    Q_OBJECT
public:
    CShortcutListDlg(std::vector<ShortcutEntry> entries, QWidget* parent = nullptr);

    const std::vector<ShortcutEntry>& Entries() const { return m_Entries; }
    QTreeWidget* List() const { return m_List; }
    int SortColumn() const { return m_SortColumn; }
    bool SortAscending() const { return m_Ascending; }
    // The entry positions of the rows, top to bottom.
    std::vector<int> RowOrder() const;

    void OnAdd();
    void OnEdit();
    void OnDelete();
    void OnDefault();
    // A click on a column header: the same column again turns the order round, another column
    // starts ascending.
    void OnColumnClick(int column);

    // Runs the assign dialog on one entry (hasKey false: no key chosen yet); true on OK with the
    // entry filled. Replaceable (tests answer it).
    std::function<bool(ShortcutEntry& entry, bool hasKey)> AssignShortcut;
    // Keeps the list at OK (saves it); false leaves the dialog open with the user's changes.
    std::function<bool(const std::vector<ShortcutEntry>& entries)> KeepList;

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Fill();
    QTreeWidgetItem* AddRow(int index);
    void SetRowTexts(QTreeWidgetItem* item, const ShortcutEntry& entry);
    void Sort();
    // Removes an entry and its row; rows of later entries move down by one.
    void RemoveEntry(int index);
    QTreeWidgetItem* RowOf(int index) const;
    void SizeColumns();

    std::vector<ShortcutEntry> m_Entries;
    QTreeWidget* m_List = nullptr;
    int m_SortColumn = 0;
    bool m_Ascending = true;
};
