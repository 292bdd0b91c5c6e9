/*
 * Shows a working copy of the shortcut list as a two-column tree and changes that copy until OK
 * hands it to KeepList. Rows may be sorted either way while m_Entries keeps its table order, so
 * each row stores the position of its entry, and every handler goes from row to entry through that
 * number. The handlers must therefore keep rows and entries in step: adding appends an entry
 * before making its row, and removing renumbers the rows behind it. Sorting is explicit, so code
 * that fills, adds or edits rows calls Sort afterwards.
 */
#include "ShortcutListDlg.h"

#include "CommandIds.h"
#include "Format.h"
#include "MessageBox.h"
#include "ShortcutAssignDlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr const char* kAlreadyAssigned =
    "The keyboard shortcut \"%s\" is already\nassigned to the command \"%s\".\n"
    "Do you want to delete that shortcut from the list\nand reassign it to the command \"%s\"?";
constexpr const char* kSelectOneToEdit =
    "Please select a single item from the list\nbefore clicking the \"Edit\" button.";
constexpr const char* kSelectToDelete =
    "Please select the items to be deleted from the list\nbefore clicking the \"Delete\" button.";
constexpr const char* kDeleteOne = "Do you really want to delete the selected shortcut?";
constexpr const char* kDeleteMany = "Do you really want to delete the %1d selected shortcuts?";
constexpr const char* kRestoreDefaults =
    "Do you really want to discard the current keyboard shortcuts\nand restore the default list of "
    "shortcuts?";

// Both roles hold data that is not displayed: the entry's position, kept in column 0 only, and a
// sort value for each column.
constexpr int kIndexRole = Qt::UserRole;
constexpr int kSortRole = Qt::UserRole + 1;

// A row that sorts by the key code and modifiers in the first column and by the command name,
// without regard to case, in the second.
class CShortcutRow : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Comparing the displayed text of the first column would group rows by their "Alt+" or "Ctrl+"
    // prefix, so the stored number is compared instead.
    bool operator<(const QTreeWidgetItem& other) const override {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (column == 0) return data(0, kSortRole).toInt() < other.data(0, kSortRole).toInt();
        return QString::compare(data(1, kSortRole).toString(), other.data(1, kSortRole).toString(),
                                Qt::CaseInsensitive) < 0;
    }
};

// The wait cursor while the list is filled.
class CWaitCursor {
public:
    CWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CWaitCursor() { QApplication::restoreOverrideCursor(); }
    // Override cursors form a stack, and each object must pop exactly the one it pushed; a copy
    // would pop one too many.
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

}  // namespace

CShortcutListDlg::CShortcutListDlg(std::vector<ShortcutEntry> entries, QWidget* parent)
    : QDialog(parent), m_Entries(std::move(entries)) {
    setObjectName("ShortcutListDlg");
    setWindowTitle(tr("Keyboard Shortcuts"));
    auto* layout = new QHBoxLayout(this);
    m_List = new QTreeWidget(this);
    m_List->setObjectName("list182");
    m_List->setColumnCount(2);
    m_List->setHeaderLabels({tr("Shortcut"), tr("Function")});
    m_List->setRootIsDecorated(false);
    m_List->setUniformRowHeights(true);
    m_List->setAllColumnsShowFocus(true);
    m_List->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_List->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_List->header()->setSectionsClickable(true);
    m_List->header()->setSortIndicatorShown(true);
    m_List->header()->setStretchLastSection(false);
    m_List->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_List->setFont(QApplication::font());
    m_List->setMinimumSize(360, 300);
    layout->addWidget(m_List, 1);
    // The filter goes on the viewport, since that is the widget whose width the columns share.
    m_List->viewport()->installEventFilter(this);
    connect(m_List->header(), &QHeaderView::sectionClicked, this, &CShortcutListDlg::OnColumnClick);
    connect(m_List, &QTreeWidget::itemDoubleClicked, this, [this] { OnEdit(); });

    auto* column = new QVBoxLayout;
    auto addButton = [&](const QString& text, int id, void (CShortcutListDlg::*handler)()) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString("button%1").arg(id));
        // Push buttons in a dialog are auto-default, so Enter could trigger one of these when it
        // has the focus.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, handler);
        column->addWidget(b);
    };
    addButton(tr("&Add..."), 274, &CShortcutListDlg::OnAdd);
    addButton(tr("&Edit..."), 275, &CShortcutListDlg::OnEdit);
    addButton(tr("&Delete"), 276, &CShortcutListDlg::OnDelete);
    addButton(tr("De&fault"), 277, &CShortcutListDlg::OnDefault);
    column->addStretch(1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    // QDialog::accept is virtual, so OK reaches the override below and can be held back by
    // KeepList.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    layout->addLayout(column);

    // The entry is written only after OK, so a cancelled dialog leaves the caller's values
    // untouched.
    AssignShortcut = [this](ShortcutEntry& entry, bool hasKey) {
        CShortcutAssignDlg dialog(this);
        dialog.SetEntry(entry, hasKey);
        if (dialog.exec() != QDialog::Accepted) return false;
        entry = dialog.Entry();
        return true;
    };

    CWaitCursor wait;
    SizeColumns();
    Fill();
    Sort();
}

bool CShortcutListDlg::eventFilter(QObject* watched, QEvent* event) {
    // On the list's own new width: when the dialog is resized (or first shown) the list is not
    // laid out yet, and would share out the width it had before.
    if (watched == m_List->viewport() && event->type() == QEvent::Resize) {
        auto* resize = static_cast<QResizeEvent*>(event);
        // A change of height alone is passed over, which keeps column widths the user has dragged.
        if (resize->size().width() != resize->oldSize().width()) SizeColumns();
    }
    return QDialog::eventFilter(watched, event);
}

void CShortcutListDlg::SizeColumns() {
    // Two fifths of the width, less a vertical scroll bar, for the key; the rest for the command.
    const int width = m_List->viewport()->width();
    const int scrollBar = m_List->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // With a width of 500 and a scroll bar of 17, the first column gets 200 - 17 = 183 and the
    // second 500 - 183 - 17 = 300, which leaves 17 free. The minimum of 40 keeps both columns
    // visible in a very narrow list.
    const int first = std::max(40, width * 2 / 5 - scrollBar);
    m_List->setColumnWidth(0, first);
    m_List->setColumnWidth(1, std::max(40, width - first - scrollBar));
}

// Serves new and edited rows alike. It leaves the stored position alone and does not move the row,
// so the caller sorts.
void CShortcutListDlg::SetRowTexts(QTreeWidgetItem* item, const ShortcutEntry& entry) {
    item->setText(0, QString::fromStdString(ShortcutText(entry)));
    item->setData(0, kSortRole, ShortcutSortKey(entry));
    const char* name = CommandNameOf(entry.command);
    item->setText(1, QString::fromStdString(ShortcutCommandName(entry.command)));
    // A command without a name goes last.
    item->setData(1, kSortRole, QString::fromLatin1(name ? name : "zzz"));
}

// The entry must already be in m_Entries, as its texts are read from there. Constructing the row
// with the list as parent inserts it and gives the list ownership.
QTreeWidgetItem* CShortcutListDlg::AddRow(int index) {
    auto* item = new CShortcutRow(m_List);
    item->setData(0, kIndexRole, index);
    SetRowTexts(item, m_Entries[static_cast<size_t>(index)]);
    return item;
}

void CShortcutListDlg::Fill() {
    m_List->clear();
    for (int i = 0; i < static_cast<int>(m_Entries.size()); ++i)
        AddRow(i);
}

void CShortcutListDlg::Sort() {
    // This also sets the header's sort indicator, whose column the row comparison gets back from
    // sortColumn().
    m_List->sortItems(m_SortColumn, m_Ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

// From the initial ascending order on column 0, a click on 0 gives descending, then a click on 1
// gives ascending by name, and another on 0 is ascending again.
void CShortcutListDlg::OnColumnClick(int column) {
    if (column == m_SortColumn) {
        m_Ascending = !m_Ascending;
    } else {
        m_SortColumn = column;
        m_Ascending = true;
    }
    Sort();
}

std::vector<int> CShortcutListDlg::RowOrder() const {
    std::vector<int> order;
    for (int row = 0; row < m_List->topLevelItemCount(); ++row)
        order.push_back(m_List->topLevelItem(row)->data(0, kIndexRole).toInt());
    return order;
}

QTreeWidgetItem* CShortcutListDlg::RowOf(int index) const {
    for (int row = 0; row < m_List->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = m_List->topLevelItem(row);
        if (item->data(0, kIndexRole).toInt() == index) return item;
    }
    return nullptr;
}

void CShortcutListDlg::RemoveEntry(int index) {
    // Deleting the item also takes it out of the tree. The row has to be found before the
    // renumbering, while its number is still unique: after removing 2 of 0 to 4, the rows numbered
    // 3 and 4 become 2 and 3.
    delete RowOf(index);
    m_Entries.erase(m_Entries.begin() + index);
    for (int row = 0; row < m_List->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = m_List->topLevelItem(row);
        const int i = item->data(0, kIndexRole).toInt();
        if (i > index) item->setData(0, kIndexRole, i - 1);
    }
}

void CShortcutListDlg::OnAdd() {
    ShortcutEntry entry{-1, 0, 0, 0, 0};
    if (!AssignShortcut || !AssignShortcut(entry, false)) return;

    // The last entry already bound to that key combination, if any, gives way after a question.
    int taken = -1;
    for (int i = 0; i < static_cast<int>(m_Entries.size()); ++i) {
        const ShortcutEntry& e = m_Entries[static_cast<size_t>(i)];
        if (e.key == entry.key && e.ctrl == entry.ctrl && e.alt == entry.alt && e.shift == entry.shift)
            taken = i;
    }
    if (taken >= 0) {
        const std::string keyText = ShortcutText(entry);
        const std::string current = ShortcutCommandName(m_Entries[static_cast<size_t>(taken)].command);
        const std::string wanted = ShortcutCommandName(entry.command);
        // Any answer but Yes drops the new shortcut, with list and rows still unchanged.
        if (ShowMessage(StrFormat(kAlreadyAssigned, keyText.c_str(), current.c_str(), wanted.c_str()),
                        MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::No) != MsgAnswer::Yes)
            return;
        // This comes before the append, because it shifts later positions: with 71 entries the
        // list shrinks to 70, and the new one then gets position 70.
        RemoveEntry(taken);
    }
    m_Entries.push_back(entry);
    QTreeWidgetItem* item = AddRow(static_cast<int>(m_Entries.size()) - 1);
    Sort();
    m_List->clearSelection();
    item->setSelected(true);
    // NoUpdate moves the keyboard focus row without touching the selection just made.
    m_List->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    m_List->scrollToItem(item);
}

void CShortcutListDlg::OnEdit() {
    const QList<QTreeWidgetItem*> selected = m_List->selectedItems();
    if (selected.size() != 1) {
        ShowMessage(kSelectOneToEdit, MsgIcon::Error);
        return;
    }
    QTreeWidgetItem* item = selected.first();
    const int index = item->data(0, kIndexRole).toInt();
    // Editing works on a copy, so a cancelled dialog changes nothing. The result goes back to the
    // same position, which matters because CShortcutTable's lookups take the first match.
    ShortcutEntry entry = m_Entries[static_cast<size_t>(index)];
    if (!AssignShortcut || !AssignShortcut(entry, true)) return;
    m_Entries[static_cast<size_t>(index)] = entry;
    SetRowTexts(item, entry);
    Sort();
    m_List->scrollToItem(item);
}

void CShortcutListDlg::OnDelete() {
    const QList<QTreeWidgetItem*> selected = m_List->selectedItems();
    if (selected.isEmpty()) {
        ShowMessage(kSelectToDelete, MsgIcon::Error);
        return;
    }
    const std::string question =
        selected.size() == 1 ? kDeleteOne : StrFormat(kDeleteMany, static_cast<int>(selected.size()));
    if (ShowMessage(question, MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::No) return;
    // From the last entry back, so that the positions still to remove stay valid.
    std::vector<int> indices;
    // All positions are collected before the first removal, since RemoveEntry deletes the very
    // items that selected points to.
    for (QTreeWidgetItem* item : selected)
        indices.push_back(item->data(0, kIndexRole).toInt());
    // Sorting through reverse iterators gives descending order, so 1, 6, 4 are removed as 6, 4, 1
    // and no removal shifts a position still waiting.
    std::sort(indices.rbegin(), indices.rend());
    for (int index : indices)
        RemoveEntry(index);
}

void CShortcutListDlg::OnDefault() {
    if (ShowMessage(kRestoreDefaults, MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::No) != MsgAnswer::Yes)
        return;
    // Created only after the question, so the wait cursor does not show over the message box. Only
    // the working copy is replaced here; Cancel still discards the defaults.
    CWaitCursor wait;
    m_List->clear();
    m_Entries = DefaultShortcuts();
    Fill();
    Sort();
}

void CShortcutListDlg::accept() {
    // KeepList gets the list while the dialog is still open, so a refusal loses no changes. With
    // no KeepList set, OK simply closes and the caller can read Entries().
    if (KeepList && !KeepList(m_Entries)) return;
    QDialog::accept();
}
