/*
 * Edits switches and level ranges on a working copy that the caller sees only after OK. exec
 * copies Items into m_Working and builds one list row for each entry; OnEdit changes the ranges in
 * m_Working at once, while the switches live in the rows' check boxes until accept collects them.
 * Row position is the only link between a row and its entry.
 */
#include "MiscItemLevelsDlg.h"

#include "DialogControls.h"
#include "LevelRangeDlg.h"
#include "MessageBox.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QResizeEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

CMiscItemLevelsDlg::CMiscItemLevelsDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("MiscItemLevelsDlg");
    setWindowTitle(tr("Miscellaneous Items"));
    m_List = MakeLevelList(tr("Item"), this);
    m_List->setMinimumWidth(300);
    // The columns share the viewport's width, so the filter watches the viewport and not the list
    // itself.
    m_List->viewport()->installEventFilter(this);
    QPushButton* edit = MakeButton(275, tr("&Edit..."), this);
    LayOutLevelListDlg(this, m_List, {edit});
    connect(edit, &QPushButton::clicked, this, &CMiscItemLevelsDlg::OnEdit);
    connect(m_List, &QTreeWidget::itemDoubleClicked, this, [this] { OnEdit(); });
}

// Stored levels count from 0 and the list from 1: -1 shows as 0 (never) and 4 as 5.
void CMiscItemLevelsDlg::ShowLevels(QTreeWidgetItem* row, const MiscLevelItem& item) {
    row->setText(1, QString::number(item.LevelLow + 1));
    row->setText(2, QString::number(item.LevelHigh + 1));
}

int CMiscItemLevelsDlg::exec() {
    // At most the first kMaxItems entries are taken; from here on row i stands for m_Working[i],
    // so the list must keep this order.
    m_Working.assign(Items.begin(), Items.begin() + std::min<size_t>(Items.size(), kMaxItems));
    m_List->clear();
    for (const MiscLevelItem& item : m_Working) {
        auto* row = new QTreeWidgetItem(m_List);
        row->setText(0, QString::fromStdString(item.Name));
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(0, item.On ? Qt::Checked : Qt::Unchecked);
        ShowLevels(row, item);
    }
    SizeColumns();
    return QDialog::exec();
}

// A viewport 300 wide gives 150, 60 and 60, which leaves a tenth free.
void CMiscItemLevelsDlg::SizeColumns() {
    const int width = m_List->viewport()->width();
    m_List->setColumnWidth(0, width / 2);
    m_List->setColumnWidth(1, width / 5);
    m_List->setColumnWidth(2, width / 5);
}

bool CMiscItemLevelsDlg::eventFilter(QObject* watched, QEvent* event) {
    // The list has its width only once it is laid out and shown, after the dialog was filled;
    // a new width (not a scroll bar across the bottom) shares it out again.
    if (watched == m_List->viewport() && event->type() == QEvent::Resize) {
        auto* resize = static_cast<QResizeEvent*>(event);
        if (resize->size().width() != resize->oldSize().width()) SizeColumns();
    }
    return QDialog::eventFilter(watched, event);
}

void CMiscItemLevelsDlg::OnEdit() {
    QTreeWidgetItem* row = m_List->currentItem();
    // A row can be current without being selected, so both are checked before its position is used
    // as an index.
    const int index = row && row->isSelected() ? m_List->indexOfTopLevelItem(row) : -1;
    if (index < 0 || index >= static_cast<int>(m_Working.size())) {
        ShowMessage(
            "To edit an item range, select it by clicking\non its name in the list, and then click\nthe "
            "\"Edit\" "
            "button.",
            MsgIcon::Error);
        return;
    }
    // A reference, so the range dialog's result lands in the working copy; when it returns false
    // the row needs no new text.
    MiscLevelItem& item = m_Working[static_cast<size_t>(index)];
    if (!EditStoredLevelRange(this, item.LevelLow, item.LevelHigh)) return;
    ShowLevels(row, item);
}

// Toggling a check box changes only its row, so the switches are read here; the ranges are in
// m_Working already.
void CMiscItemLevelsDlg::accept() {
    for (int i = 0; i < m_List->topLevelItemCount() && i < static_cast<int>(m_Working.size()); ++i)
        m_Working[static_cast<size_t>(i)].On = m_List->topLevelItem(i)->checkState(0) == Qt::Checked ? 1 : 0;
    Items = m_Working;
    QDialog::accept();
}
