/*
 * Each row keeps its check state and its record index in column 0, the index under Qt::UserRole.
 * QTreeWidget reports a change to an item in the list through itemChanged, whether the user or the
 * program made it. The methods that write to listed rows therefore raise m_Quiet around the write,
 * and the handler emits toggled only while the count is zero.
 */
#include "ElementCheckList.h"

#include <QFontDatabase>
#include <QHeaderView>

CElementCheckList::CElementCheckList(int id, QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("list%1").arg(id));
    setRootIsDecorated(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAllColumnsShowFocus(true);
    setUniformRowHeights(true);
    setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (m_Quiet || column != 0) return;
        SelectRow(item);
        emit toggled(item, IsChecked(item));
    });
}

// Until the item is in a tree it has no widget to notify, so its texts and check state are set
// here without raising m_Quiet.
QTreeWidgetItem* CElementCheckList::MakeRow(const QStringList& texts, bool checked, int recordIndex) {
    QTreeWidgetItem* item = NewItem();
    for (int column = 0; column < texts.size(); ++column)
        item->setText(column, texts[column]);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    SetRecordIndex(item, recordIndex);
    return item;
}

QTreeWidgetItem* CElementCheckList::AddRow(const QStringList& texts, bool checked, int recordIndex,
                                           int position) {
    // A count rather than a flag, because the calls nest: MakeRow calls SetRecordIndex, which
    // takes it to 2 and back to 1, and the insertion below still runs quietly.
    ++m_Quiet;
    QTreeWidgetItem* item = MakeRow(texts, checked, recordIndex);
    // A negative position, or one at or past the end, appends the row.
    if (position < 0 || position >= topLevelItemCount())
        addTopLevelItem(item);
    else
        insertTopLevelItem(position, item);
    --m_Quiet;
    return item;
}

void CElementCheckList::SetChecked(QTreeWidgetItem* item, bool checked) {
    ++m_Quiet;
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    --m_Quiet;
}

int CElementCheckList::RecordIndex(const QTreeWidgetItem* item) {
    return item->data(0, Qt::UserRole).toInt();
}

void CElementCheckList::SetRecordIndex(QTreeWidgetItem* item, int recordIndex) {
    ++m_Quiet;
    // The index is data of column 0, so without the quiet count this write would pass the
    // handler's column test and look like a toggle.
    item->setData(0, Qt::UserRole, recordIndex);
    --m_Quiet;
}

void CElementCheckList::SelectRow(QTreeWidgetItem* item) {
    if (!item) return;
    setCurrentItem(item);
    item->setSelected(true);
    scrollToItem(item);
}

void CElementCheckList::SetTexts(QTreeWidgetItem* item, const QStringList& texts) {
    ++m_Quiet;
    for (int column = 0; column < texts.size(); ++column)
        item->setText(column, texts[column]);
    --m_Quiet;
}
