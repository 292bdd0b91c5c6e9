/*
 * Keeps a QTreeWidget sorted while its rows stay tied to the caller's records. Each item carries
 * its record's index, and the caller's comparison gets only such indexes, so the cell texts play
 * no part in the order. SetRows, SetSortState and InsertRow leave the rows in the refill order,
 * which depends only on the records, the column and the direction, while a click sorts on from the
 * order on screen. m_RefillOrder tells which of the two holds, and InsertRow chooses its way by
 * it. The records must be in place before their rows are given here, because the comparison may
 * run at once.
 */
#include "ListTable.h"

#include "Format.h"
#include "Profile.h"

#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <utility>

// Measures every column before writing, since the starts depend on the longest texts. With the
// titles "Name" and "Mag" and one row "Sirius", "-1.46" the widths are 6 and 5, the starts 0 and
// 8, and each line has 13 characters before lineEnd. A row with too few cells is filled with
// blanks; cells beyond the last title are dropped.
QString FixedColumnText(const QString& heading, const QStringList& titles,
                        const std::vector<QStringList>& rows, const QString& lineEnd) {
    const qsizetype columns = titles.size();
    std::vector<qsizetype> widest(static_cast<size_t>(columns));
    for (qsizetype k = 0; k < columns; ++k)
        widest[static_cast<size_t>(k)] = titles[k].size();
    for (const QStringList& row : rows)
        for (qsizetype k = 0; k < columns && k < row.size(); ++k)
            widest[static_cast<size_t>(k)] = std::max(widest[static_cast<size_t>(k)], row[k].size());
    std::vector<qsizetype> start(static_cast<size_t>(columns));
    qsizetype width = 0;
    for (qsizetype k = 0; k < columns; ++k) {
        start[static_cast<size_t>(k)] = width;
        width += widest[static_cast<size_t>(k)] + (k + 1 < columns ? 2 : 0);
    }

    QString text = heading;
    auto line = [&](auto cell) {
        QString out(width, QLatin1Char(' '));
        for (qsizetype k = 0; k < columns; ++k) {
            const QString s = cell(k);
            // Overwrites as many blanks as the text has characters, so the line keeps its length
            // and the later starts stay right. The measuring above ensures that the text fits its
            // column.
            out.replace(start[static_cast<size_t>(k)], s.size(), s);
        }
        text += out;
        text += lineEnd;
    };
    line([&](qsizetype k) { return titles[k]; });
    line([&](qsizetype k) { return QString(titles[k].size(), QLatin1Char('-')); });
    for (const QStringList& row : rows)
        line([&](qsizetype k) { return k < row.size() ? row[k] : QString(); });
    return text;
}

// Being a child of the list, this object is deleted with it and needs no other owner.
CListTable::CListTable(QTreeWidget* list, QStringList titles, Compare compare)
    : QObject(list), m_List(list), m_Titles(std::move(titles)), m_Compare(std::move(compare)) {
    m_List->setRootIsDecorated(false);
    m_List->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_List->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_List->setAllColumnsShowFocus(true);
    // Spares the view from measuring every row, which requires all rows to have the same height.
    m_List->setUniformRowHeights(true);
    m_List->header()->setSectionsMovable(true);
    m_List->header()->setSectionsClickable(true);
    // A stretched last column would take its width from the window, and WriteLayout would save
    // that width instead of the one set.
    m_List->header()->setStretchLastSection(false);
    m_List->setColumnCount(static_cast<int>(m_Titles.size()));
    m_List->setHeaderLabels(m_Titles);
    for (int i = 0; i < m_Titles.size(); ++i)
        m_List->headerItem()->setTextAlignment(i, Qt::AlignLeft | Qt::AlignVCenter);
    connect(m_List->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { ClickColumn(column); });
}

void CListTable::SetWidthsFromSamples(const QFont& font, const QStringList& samples, bool titlesToo) {
    m_List->setFont(font);
    // The header draws a title with padding and, once the list is sorted by that column, its
    // sort arrow: the bare text's width would cut a short title ("Con") to an ellipsis.
    QHeaderView* header = m_List->header();
    const bool arrows = header->isSortIndicatorShown();
    header->setSortIndicatorShown(true);
    // A cell's text is drawn between the item's margins, measured as the list measures its rows:
    // a column only as wide as its sample's bare text cuts a row's text of that very width
    // ("epsilon Andromedae" beside the sample "alpha Andromedae  ") to an ellipsis. A sample's
    // trailing blanks are part of its width; the style would not count them, no-break spaces it does.
    QStyleOptionViewItem option;
    option.initFrom(m_List);
    option.font = font;
    option.fontMetrics = QFontMetrics(font);
    option.features = QStyleOptionViewItem::HasDisplay;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    for (int i = 0; i < m_Titles.size() && i < samples.size(); ++i) {
        QString sample = samples[i];
        for (qsizetype k = sample.size() - 1; k >= 0 && sample[k] == QLatin1Char(' '); --k)
            sample[k] = QChar(0x00A0);
        option.text = sample;
        int width =
            m_List->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), m_List).width();
        if (titlesToo) width = std::max(width, header->sectionSizeHint(i));
        m_List->setColumnWidth(i, width);
    }
    header->setSortIndicatorShown(arrows);
}

// Widths are applied as they are read, so they stay even if the saved order is turned down
// afterwards. A missing or empty key ends the reading, and the columns from there on keep the
// widths they had.
void CListTable::ReadLayout(const std::string& section, const std::string& keyFormat) {
    const int columns = static_cast<int>(m_Titles.size());
    std::vector<int> positions;
    for (int i = 0; i < columns; ++i) {
        const std::string value = GetProfileString(section, StrFormat(keyFormat.c_str(), i), std::string());
        if (value.empty()) break;
        int width = 0, position = -1;
        // "80 2" reads two numbers; "80" reads one, which still sets the width but stores -1 as
        // the position, and that makes the order check below fail.
        const int read = std::sscanf(value.c_str(), "%d %d", &width, &position);
        if (read >= 1 && width > 0) m_List->setColumnWidth(i, width);
        positions.push_back(read == 2 ? position : -1);
    }
    if (static_cast<int>(positions.size()) != columns) return;
    // The order only when it is one (a damaged profile keeps the built order).
    std::vector<int> sorted = positions;
    std::sort(sorted.begin(), sorted.end());
    // Once sorted, a permutation of the columns is exactly 0, 1, 2 and so on; a duplicate, a gap
    // or a -1 breaks the sequence somewhere.
    for (int i = 0; i < columns; ++i)
        if (sorted[static_cast<size_t>(i)] != i) return;
    QHeaderView* header = m_List->header();
    // Filling the places from the left never disturbs one already filled, since a section moves
    // only leftwards to its place or stays. Positions 2, 0, 1 put column 1 first, then column 2,
    // then column 0. The visual index must be asked for anew each time because earlier moves shift
    // it.
    for (int place = 0; place < columns; ++place) {
        const int logical =
            static_cast<int>(std::find(positions.begin(), positions.end(), place) - positions.begin());
        header->moveSection(header->visualIndex(logical), place);
    }
}

void CListTable::WriteLayout(const std::string& section, const std::string& keyFormat) const {
    const QHeaderView* header = m_List->header();
    for (int i = 0; i < m_List->columnCount(); ++i)
        WriteProfileString(section, StrFormat(keyFormat.c_str(), i),
                           StrFormat("%d %d", m_List->columnWidth(i), header->visualIndex(i)));
}

void CListTable::SetRows(const std::vector<QStringList>& cells) {
    m_List->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(cells.size()));
    const int columns = static_cast<int>(m_Titles.size());
    for (size_t r = 0; r < cells.size(); ++r) {
        auto* item = new QTreeWidgetItem;
        for (int c = 0; c < columns && c < cells[r].size(); ++c)
            item->setText(c, cells[r][c]);
        // The index travels with the item because its place in the list changes with sorting.
        item->setData(0, Qt::UserRole, static_cast<int>(r));
        items.push_back(item);
    }
    m_List->addTopLevelItems(items);
    // SortItems reads these members, so they are reset before it runs.
    m_SortColumn = 0;
    m_SortDirection = 1;
    SortItems(true);
}

// Right after SetRows the list stands by column 0 in its own order, so a first click on that title
// already turns it round.
void CListTable::ClickColumn(int column) {
    if (column == m_SortColumn) {
        m_SortDirection = -m_SortDirection;
    } else {
        m_SortColumn = column;
        m_SortDirection = 1;
    }
    Sort();
}

void CListTable::SetSortState(int column, int direction) {
    m_SortColumn = column;
    m_SortDirection = direction < 0 ? -1 : 1;
    SortItems(true);
}

// The new row's index is the present item count, so its record must already stand at the end of
// the caller's records: the comparison is called with that index.
void CListTable::InsertRow(const QStringList& cells) {
    auto* item = new QTreeWidgetItem;
    const int columns = static_cast<int>(m_Titles.size());
    for (int c = 0; c < columns && c < cells.size(); ++c)
        item->setText(c, cells[c]);
    const int row = m_List->topLevelItemCount();
    item->setData(0, Qt::UserRole, row);
    if (!m_RefillOrder) {
        m_List->addTopLevelItem(item);
        SortItems(true);
        return;
    }
    // The first place whose row a refill puts after the new one (none is equal to it: its row
    // number is the highest).
    int lo = 0, hi = row;
    // Halves the range until lo is the first place whose row comes after the new one. Among four
    // rows, two of which come before it, the range 0..4 shrinks to 0..2, 1..2 and then 2..2, so
    // the row goes in at place 2. This needs the list to be in refill order.
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (BeforeInRefill(row, RowOf(m_List->topLevelItem(mid))))
            hi = mid;
        else
            lo = mid + 1;
    }
    m_List->insertTopLevelItem(lo, item);
}

// Gives in one comparison what the successive sorts of SortItems give, so the two must change
// together. With another column sorted in reverse, ties still follow column 0 in its own order;
// the direction affects column 0 only when it is the sort column. The row number decides last, so
// two different rows are never equal.
bool CListTable::BeforeInRefill(int rowA, int rowB) const {
    if (m_SortColumn != 0) {
        const int inColumn = m_Compare(rowA, rowB, m_SortColumn) * m_SortDirection;
        if (inColumn != 0) return inColumn < 0;
    }
    const int first = m_Compare(rowA, rowB, 0) * (m_SortColumn == 0 ? m_SortDirection : 1);
    if (first != 0) return first < 0;
    return rowA < rowB;
}

void CListTable::Sort() {
    SortItems(false);
}

void CListTable::SortItems(bool refillOrder) {
    QTreeWidgetItem* current = m_List->currentItem();
    // Every item at once: taken one by one, each would cost the view a notice and the list a move
    // of all the items after it (seconds for a list of tens of thousands of rows).
    const QList<QTreeWidgetItem*> taken = m_List->invisibleRootItem()->takeChildren();
    std::vector<std::pair<int, QTreeWidgetItem*>> rows;
    rows.reserve(static_cast<size_t>(taken.size()));
    for (QTreeWidgetItem* item : taken)
        rows.emplace_back(RowOf(item), item);
    // Multiplying by the direction turns a result of 1 into -1 for a reversed sort, while 0 stays
    // 0. Equal rows therefore keep their present order in both directions, which a reversal of the
    // finished list would not do.
    const auto sortBy = [&](int column, int direction) {
        std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
            return m_Compare(a.first, b.first, column) * direction < 0;
        });
    };
    const int column = m_SortColumn, direction = m_SortDirection;
    if (refillOrder) {
        // Starting from the row numbers makes the result independent of the order on screen. The
        // stable sorts after it then build up the ties: the last one decides, and the earlier ones
        // order what it finds equal.
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        sortBy(0, 1);
        if (column != 0) sortBy(column, 1);
        if (direction < 0) sortBy(column, -1);
    } else {
        sortBy(column, direction);
    }
    // A plain sort clears this, so the next InsertRow sorts the whole list again instead of
    // searching in it.
    m_RefillOrder = refillOrder;
    QList<QTreeWidgetItem*> items;
    items.reserve(taken.size());
    for (const auto& row : rows)
        items.push_back(row.second);
    m_List->addTopLevelItems(items);
    m_List->header()->setSortIndicatorShown(true);
    m_List->header()->setSortIndicator(column, direction > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
    // Taking the items out loses the current one. NoUpdate puts it back without changing the
    // selection.
    if (current) m_List->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
}

// A null item gives -1, which is no row's index.
int CListTable::RowOf(const QTreeWidgetItem* item) {
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

int CListTable::FirstSelectedRow() const {
    for (int i = 0; i < m_List->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_List->topLevelItem(i);
        if (item->isSelected()) return RowOf(item);
    }
    return -1;
}

std::vector<int> CListTable::SelectedRows() const {
    std::vector<int> rows;
    for (int i = 0; i < m_List->topLevelItemCount(); ++i)
        if (m_List->topLevelItem(i)->isSelected()) rows.push_back(RowOf(m_List->topLevelItem(i)));
    return rows;
}

std::vector<int> CListTable::RowsInListOrder() const {
    std::vector<int> rows;
    rows.reserve(static_cast<size_t>(m_List->topLevelItemCount()));
    for (int i = 0; i < m_List->topLevelItemCount(); ++i)
        rows.push_back(RowOf(m_List->topLevelItem(i)));
    return rows;
}

// Searches by the stored index, since a row's number is not its place once the list is sorted. The
// numbers are unique, so the first match ends the search.
void CListTable::SelectRow(int row) {
    for (int i = 0; i < m_List->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_List->topLevelItem(i);
        if (RowOf(item) != row) continue;
        m_List->setCurrentItem(item);
        item->setSelected(true);
        m_List->scrollToItem(item);
        return;
    }
}

// Cells are read by column number, so columns the user has dragged elsewhere still come out in the
// order of the titles.
QString CListTable::Text(const QString& heading, const QString& lineEnd) const {
    std::vector<QStringList> rows;
    const int columns = static_cast<int>(m_Titles.size());
    rows.reserve(static_cast<size_t>(m_List->topLevelItemCount()));
    for (int i = 0; i < m_List->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < columns; ++c)
            cells << m_List->topLevelItem(i)->text(c);
        rows.push_back(cells);
    }
    return FixedColumnText(heading, m_Titles, rows, lineEnd);
}
