/*
 * Fills a list with table titles once, in the constructor, and turns the selected row into a file
 * path on acceptance. Each item carries its index into m_Entries, which ties the visible row to
 * its path. The button and the double click both end in accept(), the one place that sets the
 * path.
 */
#include "TableIndexDlg.h"

#include "Codec.h"
#include "MessageBox.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CTableIndexDlg::CTableIndexDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TableIndexDlg"));
    setWindowTitle(tr("Data Tables"));
    m_List = new QListWidget(this);
    m_List->setObjectName(QStringLiteral("list%1").arg(IDC_TABLE_LIST));
    m_List->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* buttons = new QDialogButtonBox(this);
    m_View = buttons->addButton(tr("&View table"), QDialogButtonBox::AcceptRole);
    m_View->setObjectName(QStringLiteral("button1"));
    buttons->addButton(QDialogButtonBox::Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_List);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CTableIndexDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_List, &QListWidget::itemDoubleClicked, this, [this] { accept(); });

    // ListTables gives them in title order, as the sorted list showed them.
    m_Entries = ListTables();
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        auto* item = new QListWidgetItem(FromCp1252(m_Entries[i].title), m_List);
        item->setData(Qt::UserRole, static_cast<int>(i));
    }
    m_View->setEnabled(!m_Entries.empty());
    resize(360, 320);
}

void CTableIndexDlg::accept() {
    QListWidgetItem* item = m_List->currentItem();
    // Qt keeps the current item apart from the selection, so a current row may be unselected; both
    // are tested.
    if (!item || !item->isSelected()) {
        ShowMessage("Please choose a data table from the list.", MsgIcon::Warning);
        return;
    }
    // Stored before QDialog::accept() ends exec(), because the caller reads the path right after
    // that.
    m_ChosenPath = m_Entries.at(static_cast<size_t>(item->data(Qt::UserRole).toInt())).path;
    QDialog::accept();
}
