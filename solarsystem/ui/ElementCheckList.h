// The list of an element catalogue in the asteroid catalogue page and the comet catalogue dialog:
// one row per record with a check box for its selection flag, full-row selection, and the record's
// index in the dialog's array as the row's data. A click on a check box, or Space on the current
// row, toggles it; the row then becomes the current one and `toggled` tells the dialog.
#pragma once

#include <QTreeWidget>

class CElementCheckList : public QTreeWidget {
    Q_OBJECT
public:
    CElementCheckList(int id, QWidget* parent);

    // A new row (at the end, or at `position`) without a notice.
    QTreeWidgetItem* AddRow(const QStringList& texts, bool checked, int recordIndex, int position = -1);
    // The row that AddRow adds, not yet in the list: rows for thousands of records go in at once
    // (addTopLevelItems), many times quicker than one by one.
    QTreeWidgetItem* MakeRow(const QStringList& texts, bool checked, int recordIndex);
    // Sets a row's check box without a notice.
    void SetChecked(QTreeWidgetItem* item, bool checked);
    static bool IsChecked(const QTreeWidgetItem* item) { return item->checkState(0) == Qt::Checked; }
    static int RecordIndex(const QTreeWidgetItem* item);
    void SetRecordIndex(QTreeWidgetItem* item, int recordIndex);
    // Sets a row's texts without a notice.
    void SetTexts(QTreeWidgetItem* item, const QStringList& texts);
    // Makes the row current, selected and visible.
    void SelectRow(QTreeWidgetItem* item);

    // The row factory (a page whose rows sort by their own rule replaces it).
    virtual QTreeWidgetItem* NewItem() { return new QTreeWidgetItem; }

signals:
    // The user switched a row's check box.
    void toggled(QTreeWidgetItem* item, bool checked);

private:
    int m_Quiet = 0;
};
