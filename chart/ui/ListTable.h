// What the program's sortable list windows share (the lists of visible objects and stars, the
// eclipse search results, the central-line table, target lists, satellites): a QTreeWidget of rows
// whose item data is the row's index in the caller's records, column widths from sample texts,
// a column layout kept in the profile, sorting by clicks on the column titles and the
// fixed-column text that Copy and Save export.
//
// Column layout: profile keys made from a printf format with the column's number (for example
// "ResultCol%1d"), each "width position". They are read from column 0 upwards while they exist and
// are not empty; each applies its width when the width is a positive integer; only when every
// column's key was read and the positions are a permutation of the columns is the saved order
// applied. WriteLayout writes every column's key.
//
// Sorting: the caller's comparison of two rows in a column, negative when the first comes first in
// the column's own order; a click on a column title sorts by it in that order, a second click on
// the same column turns the order round, a click on another column starts again in its own order.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

class QFont;
class QTreeWidget;
class QTreeWidgetItem;

// The text of a list laid out in fixed columns: the heading as it stands (with its own line ends),
// a line of the titles, a line with each title replaced by as many '-', then one line per row.
// Column k starts at the sum, over the columns before it, of (its longest text + 2), titles
// counted; every line is filled with blanks to the end of the last column's longest text and ends
// with `lineEnd`. Widths count characters, not bytes.
QString FixedColumnText(const QString& heading, const QStringList& titles,
                        const std::vector<QStringList>& rows, const QString& lineEnd);

class CListTable : public QObject {
    Q_OBJECT
public:
    using Compare = std::function<int(int rowA, int rowB, int column)>;

    // Sets up `list` (full-row, extended selection, movable and clickable titles) with the titles.
    CListTable(QTreeWidget* list, QStringList titles, Compare compare);

    QTreeWidget* List() const { return m_List; }
    const QStringList& Titles() const { return m_Titles; }

    // Widths from the text extents of `samples` in `font` (the list takes the font too), with the
    // margins the list draws a row's text between; with `titlesToo` a column is at least as wide
    // as its header shows its title whole.
    void SetWidthsFromSamples(const QFont& font, const QStringList& samples, bool titlesToo);
    void ReadLayout(const std::string& section, const std::string& keyFormat);
    void WriteLayout(const std::string& section, const std::string& keyFormat) const;

    // Replaces the rows (row i's cells, item data i) and sorts by column 0 in its own order.
    void SetRows(const std::vector<QStringList>& cells);
    // A click on a column title (also what the header's clicks call).
    void ClickColumn(int column);
    // Sorts again by the current column and direction; the current item stays current.
    void Sort();
    // The order of a refill: the rows sorted as SetRows with the same rows, then clicks on the
    // column titles to this column and direction, would sort them: from row order, by column 0
    // in its own order, then by the column in its own order, then turned round when the direction
    // is reversed, each sort keeping the order of the rows it finds equal. The current item stays
    // current.
    void SetSortState(int column, int direction);
    // Adds a row (item data: the number of rows before it) where a refill would put it: the other
    // rows take the refill order too. Rows that stand in that order already (after SetRows,
    // SetSortState or InsertRow, with no sort or click since) are not sorted again: the row goes
    // in after every row that a refill puts before it.
    void InsertRow(const QStringList& cells);
    int SortColumn() const { return m_SortColumn; }
    int SortDirection() const { return m_SortDirection; }

    static int RowOf(const QTreeWidgetItem* item);
    // The row of the first selected item in list order, or -1.
    int FirstSelectedRow() const;
    std::vector<int> SelectedRows() const;
    std::vector<int> RowsInListOrder() const;
    // Selects, focuses and scrolls to the item of `row` (nothing when there is none).
    void SelectRow(int row);

    // The list's cells in its current order, as FixedColumnText lays them out.
    QString Text(const QString& heading, const QString& lineEnd) const;

private:
    // Sort, or the refill order.
    void SortItems(bool refillOrder);
    // Whether row a comes before row b in the refill order.
    bool BeforeInRefill(int rowA, int rowB) const;

    QTreeWidget* m_List;
    QStringList m_Titles;
    Compare m_Compare;
    int m_SortColumn = 0;
    int m_SortDirection = 1;
    bool m_RefillOrder = false;  // the rows stand in the order of a refill (SetSortState)
};
