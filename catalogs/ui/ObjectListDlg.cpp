#include "ObjectListDlg.h"

#include "Codec.h"
#include "DialogControls.h"
#include "FontConvert.h"
#include "Format.h"
#include "ListCopyText.h"
#include "MessageBox.h"
#include "Profile.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

CObjectListDlg::CObjectListDlg(Layout layout, const LogFont& listFont, QWidget* parent)
    : QDialog(parent), m_Layout(std::move(layout)), m_ListFont(listFont) {
    setWindowTitle(QString::fromStdString(m_Layout.Caption));
    m_List = new QTreeWidget(this);
    m_List->setObjectName("list453");
    m_List->setRootIsDecorated(false);
    m_List->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_List->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_List->setAllColumnsShowFocus(true);
    m_List->setUniformRowHeights(true);
    m_List->header()->setSectionsMovable(true);
    m_List->header()->setSectionsClickable(true);
    m_List->header()->setStretchLastSection(false);
    connect(m_List->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { SortByColumn(column); });
    connect(m_List, &QTreeWidget::itemDoubleClicked, this, [this] { OnInformation(); });

    QPushButton* copy = MakeButton(307, tr("&Copy"), this);
    QPushButton* info = MakeButton(324, tr("&Information"), this);
    QPushButton* target = MakeButton(725, tr("&Target List"), this);
    QPushButton* goTo = MakeButton(455, tr("&Go To"), this);
    connect(copy, &QPushButton::clicked, this, &CObjectListDlg::OnCopy);
    connect(info, &QPushButton::clicked, this, &CObjectListDlg::OnInformation);
    connect(target, &QPushButton::clicked, this, &CObjectListDlg::OnTargetList);
    connect(goTo, &QPushButton::clicked, this, &CObjectListDlg::OnGoTo);
    auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(ok, &QDialogButtonBox::accepted, this, &CObjectListDlg::accept);

    auto* buttons = new QVBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(ok), static_cast<QWidget*>(copy), static_cast<QWidget*>(info),
                       static_cast<QWidget*>(target), static_cast<QWidget*>(goTo)})
        buttons->addWidget(w);
    buttons->addStretch();
    auto* layoutBox = new QHBoxLayout(this);
    layoutBox->addWidget(m_List, 1);
    layoutBox->addLayout(buttons);
    resize(640, 420);
}

int CObjectListDlg::RowOf(const QTreeWidgetItem* item) {
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

int CObjectListDlg::exec() {
    Fill();
    return QDialog::exec();
}

void CObjectListDlg::Fill() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Action = 0;
    ChosenRow = -1;
    TargetRows.clear();
    const int columns = static_cast<int>(m_Layout.Titles.size());
    m_List->clear();
    m_List->setColumnCount(columns);
    QStringList titles;
    for (const std::string& t : m_Layout.Titles)
        titles << QString::fromStdString(t);
    m_List->setHeaderLabels(titles);
    for (int i = 0; i < columns; ++i)
        m_List->headerItem()->setTextAlignment(i, Qt::AlignLeft | Qt::AlignVCenter);
    const QFont font = FontFromLogFont(m_ListFont, logicalDpiY());
    m_List->setFont(font);
    const QFontMetrics metrics(font);
    for (int i = 0; i < columns; ++i) {
        const QString sample = QString::fromStdString(m_Layout.Samples[static_cast<size_t>(i)]);
        m_List->setColumnWidth(
            i, std::max(metrics.horizontalAdvance(titles[i]), metrics.horizontalAdvance(sample)));
    }
    ReadColumnKeys();

    QList<QTreeWidgetItem*> items;
    const int rows = RowCount();
    items.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        auto* item = new QTreeWidgetItem;
        const std::vector<std::string> cells = Cells(r);
        for (int c = 0; c < columns && c < static_cast<int>(cells.size()); ++c)
            item->setText(c, FromCp1252(cells[static_cast<size_t>(c)]));
        item->setData(0, Qt::UserRole, r);
        items.push_back(item);
    }
    m_List->addTopLevelItems(items);
    m_SortColumn = 0;
    m_SortDirection = 1;
    Sort();
    if (QTreeWidgetItem* first = m_List->topLevelItem(0)) {
        m_List->setCurrentItem(first);
        first->setSelected(true);
    }
    m_List->setFocus();
    QApplication::restoreOverrideCursor();
}

void CObjectListDlg::ReadColumnKeys() {
    const int columns = static_cast<int>(m_Layout.Titles.size());
    std::vector<int> positions;
    for (int i = 0; i < columns; ++i) {
        const std::string value =
            GetProfileString(m_Layout.Section, StrFormat(m_Layout.KeyFormat.c_str(), i), std::string());
        int width = 0, position = 0;
        if (value.empty() || std::sscanf(value.c_str(), "%d %d", &width, &position) != 2) break;
        if (width >= 0) m_List->setColumnWidth(i, width);
        positions.push_back(position);
    }
    if (static_cast<int>(positions.size()) != columns) return;
    // The order only when it is one (a damaged profile keeps the built order).
    std::vector<int> sorted = positions;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < columns; ++i)
        if (sorted[static_cast<size_t>(i)] != i) return;
    QHeaderView* header = m_List->header();
    for (int place = 0; place < columns; ++place) {
        const int logical =
            static_cast<int>(std::find(positions.begin(), positions.end(), place) - positions.begin());
        header->moveSection(header->visualIndex(logical), place);
    }
}

void CObjectListDlg::WriteColumnKeys() const {
    const QHeaderView* header = m_List->header();
    for (int i = 0; i < m_List->columnCount(); ++i)
        WriteProfileString(m_Layout.Section, StrFormat(m_Layout.KeyFormat.c_str(), i),
                           StrFormat("%d %d", m_List->columnWidth(i), header->visualIndex(i)));
}

void CObjectListDlg::SortByColumn(int column) {
    if (column == m_SortColumn) {
        m_SortDirection = -m_SortDirection;
    } else {
        m_SortColumn = column;
        m_SortDirection = 1;
    }
    Sort();
}

void CObjectListDlg::Sort() {
    QTreeWidgetItem* current = m_List->currentItem();
    QList<QTreeWidgetItem*> items;
    while (m_List->topLevelItemCount() > 0)
        items.push_back(m_List->takeTopLevelItem(0));
    const int column = m_SortColumn, direction = m_SortDirection;
    std::stable_sort(items.begin(), items.end(), [&](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        return CompareRows(RowOf(a), RowOf(b), column) * direction < 0;
    });
    m_List->addTopLevelItems(items);
    m_List->header()->setSortIndicatorShown(true);
    m_List->header()->setSortIndicator(column, direction > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
    if (current) m_List->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
}

int CObjectListDlg::FirstSelectedRow() const {
    for (int i = 0; i < m_List->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_List->topLevelItem(i);
        if (item->isSelected()) return RowOf(item);
    }
    return -1;
}

std::string CObjectListDlg::CopyText() const {
    std::vector<std::vector<std::string>> rows;
    rows.reserve(static_cast<size_t>(m_List->topLevelItemCount()));
    for (int i = 0; i < m_List->topLevelItemCount(); ++i)
        rows.push_back(Cells(RowOf(m_List->topLevelItem(i))));
    return ListCopyText(m_Layout.CopyHeading, m_Layout.Titles, rows);
}

void CObjectListDlg::OnCopy() {
    QGuiApplication::clipboard()->setText(FromCp1252(CopyText()));
}

void CObjectListDlg::OnInformation() {
    const int row = FirstSelectedRow();
    if (row < 0) return;
    ShowInformation(row);
}

void CObjectListDlg::OnTargetList() {
    int selected = 0;
    for (int i = 0; i < m_List->topLevelItemCount(); ++i)
        if (m_List->topLevelItem(i)->isSelected()) ++selected;
    TargetRows.clear();
    for (int i = 0; i < m_List->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_List->topLevelItem(i);
        // One selected row stands for the whole list.
        if (selected < 2 || item->isSelected()) TargetRows.push_back(TargetOf(RowOf(item)));
    }
    Action = 2;
    accept();
}

void CObjectListDlg::OnGoTo() {
    const int row = FirstSelectedRow();
    if (row < 0) {
        ShowMessage("No object is currently selected", MsgIcon::Warning, MsgButtons::Ok, "Error");
        return;
    }
    ChosenRow = row;
    Action = 1;
    accept();
}

void CObjectListDlg::accept() {
    WriteColumnKeys();
    QDialog::accept();
}
