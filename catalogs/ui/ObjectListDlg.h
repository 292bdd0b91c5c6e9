// What the list windows of objects and stars visible on the chart share: a sortable list (453)
// with full-row selection and movable columns whose widths and order are kept in the profile, the
// Copy (307), Information (324, also a double click), Target List (725) and Go To (455) buttons,
// and OK. Each window gives its rows' cells, their order by column, the object a row hands to the
// target list and what Information does.
//
// Columns: each as wide as the wider of its title and its sample text in the list font (the font
// table's report font); the layout kept under the profile keys "<format>" with the column's number
// and the sorting by column titles are the shared list table's (ListTable.h). OK writes the
// layout. Every opening starts with column 0 ascending and the first row selected.
#pragma once

#include "FontTables.h"
#include "ListTable.h"
#include "VisibleObjectRow.h"

#include <QDialog>

#include <string>
#include <vector>

class QTreeWidget;

class CObjectListDlg : public QDialog {
    Q_OBJECT
public:
    struct Layout {
        std::string Caption;
        std::vector<std::string> Titles;
        std::vector<std::string> Samples;
        std::string Section;    // profile section
        std::string KeyFormat;  // printf format of a column's key, with the column's number
        std::string CopyHeading;
    };

    int exec() override;
    // OK: the column widths and order go to the profile.
    void accept() override;

    // The buttons.
    void OnCopy();
    void OnInformation();
    void OnTargetList();
    void OnGoTo();
    // A click on a column title.
    void SortByColumn(int column);

    // The text Copy puts on the clipboard (Windows-1252).
    std::string CopyText() const;
    QTreeWidget* List() const { return m_List; }
    int SortColumn() const { return m_Table->SortColumn(); }
    int SortDirection() const { return m_Table->SortDirection(); }

    // After OK: 0 nothing to do, 1 go to ChosenRow, 2 hand TargetRows to the target list.
    int Action = 0;
    int ChosenRow = -1;
    std::vector<TargetListRequest> TargetRows;

protected:
    CObjectListDlg(Layout layout, const LogFont& listFont, QWidget* parent);

    virtual int RowCount() const = 0;
    virtual std::vector<std::string> Cells(int row) const = 0;
    // Negative when row a comes before row b in that column (ascending).
    virtual int CompareRows(int a, int b, int column) const = 0;
    virtual TargetListRequest TargetOf(int row) const = 0;
    virtual void ShowInformation(int row) = 0;

    // The row of the first selected item in list order, or -1.
    int FirstSelectedRow() const;

private:
    void Fill();

    Layout m_Layout;
    LogFont m_ListFont;
    QTreeWidget* m_List = nullptr;
    CListTable* m_Table = nullptr;
};
