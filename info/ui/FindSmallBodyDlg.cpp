/*
 * Shows asteroids or comets in a list and hands the pick back through Index, ChosenAction and
 * Targets. exec resets these results and fills the list from m_Rows; the action buttons end in
 * accept, which reaches done, where Index is read from the selection before an asteroid list is
 * emptied. Each list item carries its position in m_Rows, so sorting moves the items and not the
 * rows. m_Rows must therefore keep its order while the list is filled.
 */
#include "FindSmallBodyDlg.h"

#include "Codec.h"
#include "DialogControls.h"
#include "MessageBox.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>

namespace {

constexpr int kUnnumbered = 999999;

// 0 and negative numbers share one key, so unnumbered asteroids tie and the stable sort keeps
// their mutual order.
int NumberKey(int number) {
    return number <= 0 ? kUnnumbered : number;
}

// Compares byte by byte and puts the shorter name first when it is the start of the longer, so
// "Io" stands before "Iole". The cast to unsigned char is needed because tolower is undefined for
// the negative values that Windows-1252 letters above 127 have where char is signed.
int CompareNoCase(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const int x = std::tolower(static_cast<unsigned char>(a[i])),
                  y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

CFindSmallBodyDlg::CFindSmallBodyDlg(Kind kind, std::vector<Row> rows, QWidget* parent)
    : QDialog(parent), m_Kind(kind), m_Rows(std::move(rows)) {
    setWindowTitle(kind == kAsteroids ? tr("Find Asteroid") : tr("Find Comet"));
    m_List = new QTreeWidget(this);
    m_List->setObjectName("list1010");
    m_List->setRootIsDecorated(false);
    m_List->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_List->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_List->setAllColumnsShowFocus(true);
    m_List->setUniformRowHeights(true);
    m_List->setFont(QApplication::font());
    if (kind == kAsteroids) {
        m_List->setHeaderLabels({tr("Name"), tr("Number")});
        m_List->header()->setSectionsClickable(true);
        // The tree's own sorting stays off: it would compare the shown text, where "10" comes
        // before "9".
        connect(m_List->header(), &QHeaderView::sectionClicked, this,
                [this](int column) { SortByColumn(column); });
    } else {
        m_List->setHeaderLabels({tr("Name")});
    }
    connect(m_List, &QTreeWidget::itemDoubleClicked, this, [this] { OnAction(kGoTo); });

    QPushButton* goTo = MakeButton(455, tr("&Go To"), this);
    goTo->setDefault(true);
    m_Information = MakeButton(324, tr("&Information"), this);
    QPushButton* ephemeris = MakeButton(325, tr("&Ephemeris"), this);
    m_TargetList = MakeButton(725, tr("&Target List"), this);
    QPushButton* cancel = MakeButton(2, tr("Cancel"), this);
    connect(goTo, &QPushButton::clicked, this, [this] { OnAction(kGoTo); });
    connect(m_Information, &QPushButton::clicked, this, [this] { OnAction(kInformation); });
    connect(ephemeris, &QPushButton::clicked, this, [this] { OnAction(kEphemeris); });
    connect(m_TargetList, &QPushButton::clicked, this, &CFindSmallBodyDlg::OnTargetList);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {goTo, m_Information, ephemeris, m_TargetList, cancel})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_List, 1);
    layout->addLayout(buttons);
    resize(480, 360);
}

// Rebuilds the list at each call, since done empties an asteroid list on closing.
int CFindSmallBodyDlg::exec() {
    Index = -1;
    ChosenAction = kGoTo;
    Targets.clear();
    // Every opening sorts by number, going up.
    m_SortColumn = 1;
    m_SortDirection = 1;
    Fill();
    return QDialog::exec();
}

void CFindSmallBodyDlg::Fill() {
    m_List->clear();
    QList<QTreeWidgetItem*> items;
    for (size_t i = 0; i < m_Rows.size(); ++i) {
        const Row& row = m_Rows[i];
        auto* item = new QTreeWidgetItem;
        item->setText(0, FromCp1252(row.Name));
        if (m_Kind == kAsteroids)
            item->setText(1, row.Number <= 0 ? QStringLiteral("----") : QString::number(row.Number));
        // The position in m_Rows, not Row::Index: Sort, OnTargetList and done use it to get from
        // an item back to its row.
        item->setData(0, Qt::UserRole, static_cast<int>(i));
        items.push_back(item);
    }
    m_List->addTopLevelItems(items);
    if (isVisible()) FitColumns();
    if (m_Kind == kAsteroids) Sort();
    // Taken after sorting, so the selected row is the one now at the top. An empty list has no top
    // item, and nothing is selected.
    if (QTreeWidgetItem* first = m_List->topLevelItem(0)) {
        m_List->setCurrentItem(first);
        first->setSelected(true);
    }
    m_List->setFocus();
}

void CFindSmallBodyDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only now has the list the width the dialog's layout gives it; before, it had a widget's
    // first size, and two thirds of that cut every name to a few letters.
    if (layout()) layout()->activate();
    FitColumns();
}

void CFindSmallBodyDlg::FitColumns() {
    // Name two thirds of the list's width less the scroll bar, Number the rest of that; a comet's
    // one column the whole of it.
    const int client = m_List->contentsRect().width();
    const int scroll = m_List->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_List);
    if (m_Kind == kAsteroids) {
        // With a client width of 317 and a scroll bar of 17 the columns get 300 * 2 / 3 - 1 = 199
        // and 300 - 199 = 101. Neither goes below 40, even if the list is too narrow for both.
        const int name = std::max(40, (client - scroll) * 2 / 3 - 1);
        m_List->setColumnWidth(0, name);
        m_List->setColumnWidth(1, std::max(40, client - scroll - name));
    } else {
        m_List->setColumnWidth(0, std::max(40, client - scroll));
    }
}

void CFindSmallBodyDlg::SortByColumn(int column) {
    if (m_Kind != kAsteroids) return;
    // exec starts with column 1 going up, so the first click on Number already turns the order to
    // going down.
    if (column == m_SortColumn)
        m_SortDirection = -m_SortDirection;
    else {
        m_SortColumn = column;
        m_SortDirection = 1;
    }
    Sort();
}

void CFindSmallBodyDlg::Sort() {
    // The selection goes with its rows.
    const QList<QTreeWidgetItem*> selected = m_List->selectedItems();
    QTreeWidgetItem* current = m_List->currentItem();
    QList<QTreeWidgetItem*> items;
    // takeTopLevelItem detaches an item without deleting it, so the pointers in selected and
    // current stay valid until the items are added again.
    while (m_List->topLevelItemCount() > 0)
        items.push_back(m_List->takeTopLevelItem(0));
    auto rowOf = [this](const QTreeWidgetItem* item) -> const Row& {
        return m_Rows[static_cast<size_t>(item->data(0, Qt::UserRole).toInt())];
    };
    std::stable_sort(items.begin(), items.end(), [&](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        const Row& x = rowOf(a);
        const Row& y = rowOf(b);
        // For the numbers 5 and 0 the keys are 5 and 999999, so the order is 0 - 1 = -1 and the
        // numbered one comes first going up.
        const int order = m_SortColumn == 0 ? CompareNoCase(x.Name, y.Name)
                                            : (NumberKey(x.Number) > NumberKey(y.Number)) -
                                                  (NumberKey(x.Number) < NumberKey(y.Number));
        // Going down tests order > 0 instead of negating the result, so equal rows keep their
        // order in both directions and the comparison stays strict, as stable_sort requires.
        return m_SortDirection > 0 ? order < 0 : order > 0;
    });
    m_List->addTopLevelItems(items);
    // NoUpdate moves the current item without touching the selection, which the loop then
    // restores.
    if (current) m_List->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    for (QTreeWidgetItem* item : selected)
        item->setSelected(true);
}

void CFindSmallBodyDlg::OnAction(int action) {
    const QList<QTreeWidgetItem*> selected = m_List->selectedItems();
    if (selected.size() != 1) {
        ShowMessage("Please select one item from the list.", MsgIcon::Error);
        return;
    }
    ChosenAction = action;
    accept();
}

void CFindSmallBodyDlg::OnTargetList() {
    const int type = m_Kind == kAsteroids ? 102 : 101;
    Targets.clear();
    const bool several = m_List->selectedItems().size() > 1;
    // Walks the list and not m_Rows, so the targets come in the order shown on the screen.
    for (int i = 0; i < m_List->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_List->topLevelItem(i);
        if (several && !item->isSelected()) continue;
        const Row& row = m_Rows[static_cast<size_t>(item->data(0, Qt::UserRole).toInt())];
        std::string name = row.Name;
        if (name.size() > kVisibleObjectTextLength) name.resize(kVisibleObjectTextLength);
        Targets.push_back({name, static_cast<int16_t>(type)});
    }
    ChosenAction = kTargetList;
    accept();
}

// Both accept and reject of QDialog end here. The selection has to be read before the list is
// cleared, as afterwards no item is left to ask. With several rows selected the topmost counts;
// with none Index stays -1.
void CFindSmallBodyDlg::done(int result) {
    if (result == QDialog::Accepted) {
        Index = -1;
        for (int i = 0; i < m_List->topLevelItemCount() && Index < 0; ++i) {
            const QTreeWidgetItem* item = m_List->topLevelItem(i);
            if (!item->isSelected()) continue;
            const Row& row = m_Rows[static_cast<size_t>(item->data(0, Qt::UserRole).toInt())];
            Index = row.Index;
            if (ToolbarHistory) ToolbarHistory(row.Name);
        }
    }
    if (m_Kind == kAsteroids) {
        // A long list goes before the window does, without painting each row's removal.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_List->setUpdatesEnabled(false);
        m_List->clear();
        m_List->setUpdatesEnabled(true);
        QApplication::restoreOverrideCursor();
    }
    QDialog::done(result);
}
