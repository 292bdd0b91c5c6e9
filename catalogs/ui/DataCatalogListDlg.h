// The data catalog list dialog (dialog 259): the program's user data catalogs with their titles
// and activation levels (list 453, columns "Catalog", "Min Lvl", "Max Lvl", rows kept sorted by
// name, each row's data the index of its entry). Add (274), Edit (275, or a double click), Delete
// (276) and Information (324) work on the dialog's own copy of the list, which the main frame
// takes back after OK (main-frame command 33001). A catalogue enters the list only when its file
// is a data catalog file; the header's messages say why not.
#pragma once

#include "ExternalFileList.h"

#include <QDialog>

#include <functional>
#include <vector>

class CDataCatalogEntryDlg;
class QTreeWidget;
class QTreeWidgetItem;

class CDataCatalogListDlg : public QDialog {
    Q_OBJECT
public:
    explicit CDataCatalogListDlg(QWidget* parent = nullptr);

    int exec() override;
    void OnAdd();
    void OnEdit();
    void OnDelete();
    void OnInformation();

    std::vector<CatalogListEntry> CatalogList;

    QTreeWidget* List() const { return m_List; }
    // The list's row of entry i; null when there is none.
    QTreeWidgetItem* RowOf(int index) const;

private:
    // A row for entry `index`, placed by its name.
    QTreeWidgetItem* InsertRow(int index);
    void ShowLevels(QTreeWidgetItem* row, const CatalogListEntry& entry);
    int SelectedIndex() const;

    QTreeWidget* m_List = nullptr;
};

// Shows a list dialog's levels: stored 0-based, shown from 1 ("%1d"), -1 as 0.
QString CatalogLevelText(int level);
