/*
 * Maintains a list of user data catalogues, letting the user add, edit, delete and inspect
 * entries. The work is done directly on CatalogList, which the caller fills before exec; exec
 * builds one row per entry. Rows are sorted by name while entries keep their order in the vector,
 * so a row carries its entry's index as user data, and SelectedIndex and RowOf translate between
 * the two. Whatever changes the vector must keep these indexes matching, which is why OnDelete
 * renumbers the rows.
 */
#include "DataCatalogListDlg.h"

#include "Codec.h"
#include "DataCatalogEntryDlg.h"
#include "DataCatalogInfoDlg.h"
#include "DataCatalogReader.h"
#include "DialogControls.h"
#include "Format.h"
#include "LevelRangeDlg.h"
#include "MessageBox.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr const char* kSelectToEdit =
    "To edit a catalog, select it by clicking\non its name in the list, and then click\nthe \"Edit\" button.";
constexpr const char* kSelectToDelete =
    "To delete a catalog, select it by clicking\non its name in the list, and then click\nthe \"Delete\" "
    "button.";

// Rows sort by the catalogue's name without regard to case.
class CCatalogRow : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // sortItems orders the rows through this operator. It compares column 0 whatever column the
    // tree is sorted by.
    bool operator<(const QTreeWidgetItem& other) const override {
        return text(0).compare(other.text(0), Qt::CaseInsensitive) < 0;
    }
};

// The inverse of CatalogLevelText: a shown 1 is stored as 0, a shown 10 as 9, and a shown 0 as -1.
int16_t StoredLevel(int shown) {
    return static_cast<int16_t>(shown - 1);
}

}  // namespace

QString CatalogLevelText(int level) {
    return QString::number(level + 1);
}

CDataCatalogListDlg::CDataCatalogListDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("DataCatalogListDlg");
    setWindowTitle(tr("Data Catalogs"));
    m_List = MakeLevelList(tr("Catalog"), this);
    m_List->header()->setSectionsClickable(false);
    m_List->setMinimumWidth(360);

    QPushButton* add = MakeButton(274, tr("&Add..."), this);
    QPushButton* edit = MakeButton(275, tr("&Edit..."), this);
    QPushButton* remove = MakeButton(276, tr("&Delete"), this);
    QPushButton* info = MakeButton(324, tr("&Information..."), this);
    connect(add, &QPushButton::clicked, this, &CDataCatalogListDlg::OnAdd);
    connect(edit, &QPushButton::clicked, this, &CDataCatalogListDlg::OnEdit);
    connect(remove, &QPushButton::clicked, this, &CDataCatalogListDlg::OnDelete);
    connect(info, &QPushButton::clicked, this, &CDataCatalogListDlg::OnInformation);
    connect(m_List, &QTreeWidget::itemDoubleClicked, this, [this] { OnEdit(); });
    LayOutLevelListDlg(this, m_List, {add, edit, remove, info});
    // Every chart copies the list when it is made.
    auto* note = new QLabel(
        tr("New charts show the changes made here; charts already open keep their catalogs."), this);
    note->setObjectName("chartsNote");
    note->setWordWrap(true);
    // Position 1 places the note right after the layout's first item. The layout must exist by
    // now, so this follows LayOutLevelListDlg; for a layout of another kind the cast gives null
    // and nothing is inserted.
    if (auto* column = qobject_cast<QVBoxLayout*>(layout())) column->insertWidget(1, note);
}

int CDataCatalogListDlg::exec() {
    // Starting from an empty tree lets the same dialog object be run again without doubling its
    // rows.
    m_List->clear();
    for (size_t i = 0; i < CatalogList.size(); ++i)
        InsertRow(static_cast<int>(i));
    // The name takes two thirds of the width left beside a vertical scroll bar, each level a sixth.
    const int scroll = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The viewport may not have its final size before the dialog is shown, so the minimum width
    // serves as a floor. With 376 pixels and a scroll bar of 16, the columns get 240, 60 and 60.
    const int width = std::max(m_List->minimumWidth(), m_List->viewport()->width()) - scroll;
    m_List->setColumnWidth(0, width * 2 / 3);
    m_List->setColumnWidth(1, width / 6);
    m_List->setColumnWidth(2, width / 6);
    return QDialog::exec();
}

// The entry must already be in CatalogList at this index. The name is set before the row is added,
// because the sort that follows moves the row to its place by that text. The returned pointer
// stays good after the sort, whereas a row number would not.
QTreeWidgetItem* CDataCatalogListDlg::InsertRow(int index) {
    const CatalogListEntry& entry = CatalogList[static_cast<size_t>(index)];
    auto* row = new CCatalogRow;
    row->setText(0, FromCp1252(entry.Name));
    row->setData(0, Qt::UserRole, index);
    ShowLevels(row, entry);
    m_List->addTopLevelItem(row);
    m_List->sortItems(0, Qt::AscendingOrder);
    return row;
}

void CDataCatalogListDlg::ShowLevels(QTreeWidgetItem* row, const CatalogListEntry& entry) {
    row->setText(1, CatalogLevelText(entry.LevelLow));
    row->setText(2, CatalogLevelText(entry.LevelHigh));
}

// Searches by the stored index, since sorting separates row positions from entry positions. The
// first match is returned, so no two rows may carry the same index.
QTreeWidgetItem* CDataCatalogListDlg::RowOf(int index) const {
    for (int i = 0; i < m_List->topLevelItemCount(); ++i)
        if (m_List->topLevelItem(i)->data(0, Qt::UserRole).toInt() == index) return m_List->topLevelItem(i);
    return nullptr;
}

// Returns a position in CatalogList, not a row number, or -1 when nothing is selected or the
// stored index is outside the list.
int CDataCatalogListDlg::SelectedIndex() const {
    const QList<QTreeWidgetItem*> selected = m_List->selectedItems();
    if (selected.isEmpty()) return -1;
    const int index = selected.front()->data(0, Qt::UserRole).toInt();
    return index >= 0 && index < static_cast<int>(CatalogList.size()) ? index : -1;
}

void CDataCatalogListDlg::OnAdd() {
    CDataCatalogEntryDlg dlg(tr("Add New Catalog"), this);
    dlg.MinLevel = 1;
    dlg.MaxLevel = 10;
    if (dlg.exec() != QDialog::Accepted) return;
    CatalogListEntry entry;
    // The header supplies the name and description. If it can't be read, the function leaves
    // before the list or the tree has changed.
    if (!ReadDataCatalogHeader(dlg.Path, entry.Name, entry.Description, true)) return;
    entry.Path = dlg.Path;
    entry.LevelLow = StoredLevel(dlg.MinLevel);
    entry.LevelHigh = StoredLevel(dlg.MaxLevel);
    CatalogList.push_back(entry);
    // The new entry is last in the vector, so the indexes held by the other rows remain right.
    InsertRow(static_cast<int>(CatalogList.size()) - 1);
}

void CDataCatalogListDlg::OnEdit() {
    const int index = SelectedIndex();
    if (index < 0) {
        ShowMessage(kSelectToEdit, MsgIcon::Error);
        return;
    }
    CatalogListEntry& entry = CatalogList[static_cast<size_t>(index)];
    CDataCatalogEntryDlg dlg(tr("Edit Catalog"), this);
    dlg.Path = entry.Path;
    dlg.MinLevel = entry.LevelLow + 1;
    dlg.MaxLevel = entry.LevelHigh + 1;
    if (dlg.exec() != QDialog::Accepted) return;
    // With the path unchanged the file is not read again: title and description stay, and so does
    // the row's place in the sort order.
    if (dlg.Path == entry.Path) {
        entry.LevelLow = StoredLevel(dlg.MinLevel);
        entry.LevelHigh = StoredLevel(dlg.MaxLevel);
        if (QTreeWidgetItem* row = RowOf(index)) ShowLevels(row, entry);
        return;
    }
    // Another file: it must be a data catalog, and its row takes the new title and its place.
    CatalogListEntry replaced;
    // The header is read into a separate entry, so a failed read leaves the old entry and its row
    // as they were.
    if (!ReadDataCatalogHeader(dlg.Path, replaced.Name, replaced.Description, true)) return;
    replaced.Path = dlg.Path;
    replaced.LevelLow = StoredLevel(dlg.MinLevel);
    replaced.LevelHigh = StoredLevel(dlg.MaxLevel);
    entry = replaced;
    // Deleting a tree item also takes it out of the tree. The old row goes first, because
    // otherwise two rows would carry this index. The entry keeps its position in CatalogList; only
    // its row moves, to where the new name sorts.
    delete RowOf(index);
    m_List->setCurrentItem(InsertRow(index));
}

void CDataCatalogListDlg::OnDelete() {
    const int index = SelectedIndex();
    if (index < 0) {
        ShowMessage(kSelectToDelete, MsgIcon::Error);
        return;
    }
    const std::string question =
        StrFormat("Do you want to delete catalog\n\"%s\"?",
                  Cp1252ToUtf8(CatalogList[static_cast<size_t>(index)].Name).c_str());
    if (ShowMessage(question, MsgIcon::Warning, MsgButtons::YesNo) != MsgAnswer::Yes) return;
    CatalogList.erase(CatalogList.begin() + index);
    // The row must go before the renumbering, while its index is still unique.
    delete RowOf(index);
    // The rows after the removed entry name entries one place earlier now.
    for (int i = 0; i < m_List->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_List->topLevelItem(i);
        const int data = row->data(0, Qt::UserRole).toInt();
        // After entry 2 of 0 to 4 is deleted, the rows holding 3 and 4 now hold 2 and 3, while 0
        // and 1 stay.
        if (data > index) row->setData(0, Qt::UserRole, data - 1);
    }
}

void CDataCatalogListDlg::OnInformation() {
    const int index = SelectedIndex();
    if (index < 0) {
        ShowMessage("Please select a catalog from the list.", MsgIcon::Error);
        return;
    }
    const CatalogListEntry& entry = CatalogList[static_cast<size_t>(index)];
    CDataCatalogInfoDlg dlg(entry.Name, entry.Description, this);
    dlg.exec();
}
