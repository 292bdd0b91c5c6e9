/*
 * Edits a copy of the user symbols and records where each original symbol ends up. OnAdd, OnEdit
 * and OnDelete change m_Symbols and the rows together; a row finds its symbol by an index stored
 * in it, not by its place in the list. OnDelete also keeps m_NewIndexOfOld in step. The caller's
 * definition stays untouched until ApplyTo, which is to be called on a definition still numbered
 * by the list given to the constructor.
 */
#include "UserSymbolsDlg.h"

#include "Codec.h"
#include "MessageBox.h"
#include "SymbolDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <numeric>

namespace {

constexpr int kSymbolIndexRole = Qt::UserRole;
constexpr int kListWidth = 280;

}  // namespace

CUserSymbolsDlg::CUserSymbolsDlg(const std::vector<UserSymbol>& symbols, QWidget* parent)
    : QDialog(parent), m_Symbols(symbols), m_NewIndexOfOld(symbols.size()) {
    setObjectName("UserSymbolsDlg");
    setWindowTitle(tr("User-Defined Symbols"));
    // At the start every old symbol is at its own position: three symbols give {0, 1, 2}.
    std::iota(m_NewIndexOfOld.begin(), m_NewIndexOfOld.end(), 0);
    auto* layout = new QHBoxLayout(this);
    m_List = new QTreeWidget(this);
    m_List->setRootIsDecorated(false);
    m_List->setSelectionMode(QAbstractItemView::SingleSelection);
    m_List->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_List->setHeaderLabels({tr("Name")});
    m_List->setMinimumSize(kListWidth, 200);
    // Room is left for the frame and a vertical scroll bar, so the bar can appear without the
    // column needing a horizontal one.
    m_List->setColumnWidth(
        0, kListWidth - 2 * m_List->frameWidth() - style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    layout->addWidget(m_List, 1);
    for (int i = 0; i < static_cast<int>(m_Symbols.size()); ++i)
        AddRow(i);

    auto* side = new QVBoxLayout;
    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    m_Ok = buttons->addButton(QDialogButtonBox::Ok);
    m_Cancel = buttons->addButton(QDialogButtonBox::Cancel);
    side->addWidget(buttons);
    side->addSpacing(12);
    m_Add = new QPushButton(tr("&Add..."), this);
    m_Edit = new QPushButton(tr("&Edit..."), this);
    m_Delete = new QPushButton(tr("&Delete"), this);
    for (QPushButton* b : {m_Add, m_Edit, m_Delete}) {
        // In a dialog push buttons are auto-default; without this, Enter could press one of these
        // instead of OK.
        b->setAutoDefault(false);
        side->addWidget(b);
    }
    side->addStretch(1);
    layout->addLayout(side);

    connect(m_Ok, &QPushButton::clicked, this, &CUserSymbolsDlg::accept);
    connect(m_Cancel, &QPushButton::clicked, this, &CUserSymbolsDlg::reject);
    connect(m_Add, &QPushButton::clicked, this, &CUserSymbolsDlg::OnAdd);
    connect(m_Edit, &QPushButton::clicked, this, &CUserSymbolsDlg::OnEdit);
    connect(m_Delete, &QPushButton::clicked, this, &CUserSymbolsDlg::OnDelete);
    connect(m_List, &QTreeWidget::itemDoubleClicked, this, [this] { OnEdit(); });
}

// The new row goes to the end of the list, whatever the index.
void CUserSymbolsDlg::AddRow(int symbolIndex) {
    auto* item = new QTreeWidgetItem(m_List);
    item->setText(0, FromCp1252(m_Symbols[static_cast<size_t>(symbolIndex)].Name));
    item->setData(0, kSymbolIndexRole, symbolIndex);
}

QTreeWidgetItem* CUserSymbolsDlg::SelectedRow() const {
    const QList<QTreeWidgetItem*> selected = m_List->selectedItems();
    return selected.isEmpty() ? nullptr : selected.front();
}

void CUserSymbolsDlg::OnAdd() {
    CSymbolDlg dialog(UserSymbol{"<New Symbol>", ""}, this);
    if (dialog.exec() != QDialog::Accepted) return;
    m_Symbols.push_back(dialog.Symbol());
    AddRow(static_cast<int>(m_Symbols.size()) - 1);
}

void CUserSymbolsDlg::OnEdit() {
    QTreeWidgetItem* item = SelectedRow();
    if (!item) {
        ShowMessage("Please choose an item from the list.", MsgIcon::Error);
        return;
    }
    const int index = item->data(0, kSymbolIndexRole).toInt();
    CSymbolDlg dialog(m_Symbols[static_cast<size_t>(index)], this);
    if (dialog.exec() != QDialog::Accepted) return;
    m_Symbols[static_cast<size_t>(index)] = dialog.Symbol();
    // The row is replaced, so an edited symbol moves to the bottom of the list while its place in
    // m_Symbols stays. From then on row order and symbol order differ.
    delete item;
    AddRow(index);
}

void CUserSymbolsDlg::OnDelete() {
    QTreeWidgetItem* item = SelectedRow();
    if (!item) {
        ShowMessage("Please choose an item from the list.", MsgIcon::Error);
        return;
    }
    // Read before the row is deleted, since the index lives in it.
    const int index = item->data(0, kSymbolIndexRole).toInt();
    m_Symbols.erase(m_Symbols.begin() + index);
    delete item;
    // Nothing stays chosen, so a second Delete does not take the next row unasked.
    m_List->setCurrentItem(nullptr);
    m_List->clearSelection();
    // All rows are visited, not just those below, because a higher index may stand in any row.
    for (int row = 0; row < m_List->topLevelItemCount(); ++row) {
        QTreeWidgetItem* other = m_List->topLevelItem(row);
        const int data = other->data(0, kSymbolIndexRole).toInt();
        if (data > index) other->setData(0, kSymbolIndexRole, data - 1);
    }
    // Later symbols move up one place; the deleted one leaves the old list's numbering.
    for (int& position : m_NewIndexOfOld) {
        // Deleting index 1 of four old symbols turns {0, 1, 2, 3} into {0, -1, 1, 2}; deleting
        // index 1 again gives {0, -1, -1, 1}. A -1 stays, as no index is negative. Added symbols
        // have no entry here, and deleting one shifts no old symbol, since they come after all the
        // old ones.
        if (position == index)
            position = -1;
        else if (position > index)
            --position;
    }
}

// Call it once per definition: a second call would apply the old numbering's map to codes already
// renumbered.
void CUserSymbolsDlg::ApplyTo(CatalogDefinition& definition) const {
    definition.UserSymbols = m_Symbols;
    RenumberUserSymbolCodes(definition, m_NewIndexOfOld);
}
