#include "AddInListDlg.h"

#include "AddInItemDlg.h"
#include "Codec.h"
#include "Format.h"
#include "MessageBox.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr const char* kListFull =
    "The list already contains the maximum allowed\nnumber of add-ins. You must delete one of the\n"
    "existing add-ins before adding a new one.";
constexpr const char* kSelectFirst =
    "Please select an add-in from the list\nbefore clicking the \"%s\" button.";
constexpr const char* kConfirmDelete = "Do you really want to delete the selected add-in?";
constexpr const char* kNewItem = "<New Item>";

}  // namespace

CAddInListDlg::CAddInListDlg(std::vector<AddInEntry> entries, QWidget* parent)
    : QDialog(parent), m_Entries(std::move(entries)) {
    setObjectName("AddInListDlg");
    setWindowTitle(tr("Add-In Programs"));
    auto* layout = new QHBoxLayout(this);
    m_List = new QListWidget(this);
    m_List->setObjectName("list182");
    m_List->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(m_List, 1);
    connect(m_List, &QListWidget::itemDoubleClicked, this, [this] { OnEdit(); });

    auto* column = new QVBoxLayout;
    auto addButton = [&](const QString& text, int id, void (CAddInListDlg::*handler)()) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString("button%1").arg(id));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, handler);
        column->addWidget(b);
    };
    addButton(tr("Move &Up"), 881, &CAddInListDlg::OnMoveUp);
    addButton(tr("Move &Down"), 882, &CAddInListDlg::OnMoveDown);
    addButton(tr("&Add..."), 274, &CAddInListDlg::OnAdd);
    addButton(tr("&Edit..."), 275, &CAddInListDlg::OnEdit);
    addButton(tr("De&lete"), 276, &CAddInListDlg::OnDelete);
    column->addStretch(1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    layout->addLayout(column);

    EditItem = [this](AddInEntry& entry) {
        CAddInItemDlg dialog(this);
        dialog.Entry = entry;
        if (dialog.exec() != QDialog::Accepted) return false;
        entry = dialog.Entry;
        return true;
    };
    Fill(-1);
}

void CAddInListDlg::Fill(int select) {
    m_List->clear();
    for (const AddInEntry& entry : m_Entries)
        m_List->addItem(FromCp1252(entry.MenuText));
    if (select >= 0 && select < m_List->count()) m_List->setCurrentRow(select);
}

int CAddInListDlg::SelectedFor(const char* button) {
    const QList<QListWidgetItem*> selected = m_List->selectedItems();
    if (selected.isEmpty()) {
        ShowMessage(StrFormat(kSelectFirst, button), MsgIcon::Error);
        return -1;
    }
    return m_List->row(selected.first());
}

void CAddInListDlg::OnMoveUp() {
    const int row = SelectedFor("Move Up");
    if (row < 0) return;
    if (row == 0) {
        QApplication::beep();
        return;
    }
    std::swap(m_Entries[static_cast<size_t>(row)], m_Entries[static_cast<size_t>(row - 1)]);
    Fill(row - 1);
}

void CAddInListDlg::OnMoveDown() {
    const int row = SelectedFor("Move Down");
    if (row < 0) return;
    if (row + 1 >= static_cast<int>(m_Entries.size())) {
        QApplication::beep();
        return;
    }
    std::swap(m_Entries[static_cast<size_t>(row)], m_Entries[static_cast<size_t>(row + 1)]);
    Fill(row + 1);
}

void CAddInListDlg::OnAdd() {
    if (static_cast<int>(m_Entries.size()) >= AddInEntry::kMaxCount) {
        ShowMessage(kListFull, MsgIcon::Error);
        return;
    }
    AddInEntry entry{kNewItem, ""};
    if (!EditItem || !EditItem(entry)) return;
    m_Entries.push_back(std::move(entry));
    Fill(static_cast<int>(m_Entries.size()) - 1);
}

void CAddInListDlg::OnEdit() {
    const int row = SelectedFor("Edit");
    if (row < 0) return;
    AddInEntry entry = m_Entries[static_cast<size_t>(row)];
    if (!EditItem || !EditItem(entry)) return;
    m_Entries[static_cast<size_t>(row)] = std::move(entry);
    Fill(row);
}

void CAddInListDlg::OnDelete() {
    const int row = SelectedFor("Delete");
    if (row < 0) return;
    if (ShowMessage(kConfirmDelete, MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes) return;
    m_Entries.erase(m_Entries.begin() + row);
    Fill(std::min(row, static_cast<int>(m_Entries.size()) - 1));
}

void CAddInListDlg::accept() {
    if (KeepList && !KeepList(m_Entries)) return;
    QDialog::accept();
}
