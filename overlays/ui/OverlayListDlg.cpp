#include "OverlayListDlg.h"

#include "Codec.h"

#include <QDialogButtonBox>
#include <QTreeWidget>
#include <QVBoxLayout>

COverlayListDlg::COverlayListDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Overlays"));
    auto* layout = new QVBoxLayout(this);
    m_List = new QTreeWidget(this);
    m_List->setHeaderLabels({tr("Overlay"), tr("Min Lvl"), tr("Max Lvl")});
    m_List->setRootIsDecorated(false);
    layout->addWidget(m_List);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void COverlayListDlg::showEvent(QShowEvent* event) {
    m_List->clear();
    for (const ExternalFileEntry& e : OverlayList) {
        // Levels are shown 1-based; a stored -1 shows as 0.
        m_List->addTopLevelItem(new QTreeWidgetItem(
            {FromCp1252(e.title), QString::number(e.LevelLow + 1), QString::number(e.LevelHigh + 1)}));
    }
    QDialog::showEvent(event);
}
