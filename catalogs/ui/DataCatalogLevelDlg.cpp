/*
 * Shows the chart's catalogues as a table in which the user can switch them on or off and change
 * their activation levels. exec copies Rows and TargetListOption into working members and builds
 * the tree from them without sorting, so a row's position is also the position of its entry in
 * m_Working. Ticks reach m_Working through the itemChanged handler, new levels through OnEdit.
 * accept copies the working members back, so a caller fills Rows before exec and reads them once
 * it has returned Accepted.
 */
#include "DataCatalogLevelDlg.h"

#include "Codec.h"
#include "DataCatalogListDlg.h"
#include "DataFolderCatalogs.h"
#include "DialogControls.h"
#include "LevelRangeDlg.h"
#include "MessageBox.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

CDataCatalogLevelDlg::CDataCatalogLevelDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("DataCatalogLevelDlg");
    setWindowTitle(tr("Catalog Levels"));
    m_List = new QTreeWidget(this);
    m_List->setObjectName("list453");
    m_List->setRootIsDecorated(false);
    m_List->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_List->setSelectionMode(QAbstractItemView::SingleSelection);
    m_List->setAllColumnsShowFocus(true);
    m_List->setColumnCount(3);
    m_List->setHeaderLabels({tr("Catalog"), tr("Min Lvl"), tr("Max Lvl")});
    m_List->header()->setSectionsClickable(false);
    m_List->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    QPushButton* edit = MakeButton(275, tr("&Edit..."), this);
    connect(edit, &QPushButton::clicked, this, &CDataCatalogLevelDlg::OnEdit);
    // The clicked item is dropped because OnEdit works on the current row, just as it does for the
    // button.
    connect(m_List, &QTreeWidget::itemDoubleClicked, this, [this] { OnEdit(); });
    // The check box of a row is its switch.
    connect(m_List, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* row, int column) {
        const int i = m_List->indexOfTopLevelItem(row);
        // Writing the level texts emits this signal too, for columns 1 and 2, and only column 0
        // holds the check box. The index is -1 for an item that is not a top-level row of the
        // list.
        if (column != 0 || i < 0 || i >= static_cast<int>(m_Working.size())) return;
        m_Working[static_cast<size_t>(i)].Enabled = row->checkState(0) == Qt::Checked ? 1 : 0;
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDataCatalogLevelDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDataCatalogLevelDlg::reject);

    auto* side = new QVBoxLayout;
    side->addWidget(edit);
    side->addStretch();
    auto* row = new QHBoxLayout;
    row->addWidget(m_List);
    row->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

void CDataCatalogLevelDlg::ShowLevels(QTreeWidgetItem* row, const CatalogLevelRow& level) {
    row->setText(1, CatalogLevelText(level.LevelLow));
    row->setText(2, CatalogLevelText(level.LevelHigh));
}

int CDataCatalogLevelDlg::exec() {
    // Edits go to these copies, so leaving by Cancel needs no undo.
    m_Working = Rows;
    m_WorkingOption = TargetListOption;
    m_List->clear();
    {
        // The item is in the tree from its construction, so without the blocker the setText below
        // would already run the itemChanged handler. No check state is set at that point, so the
        // handler would write Enabled = 0 into the very entry being read, and the row would come
        // up unticked.
        const QSignalBlocker quiet(m_List);
        for (const CatalogLevelRow& level : m_Working) {
            auto* row = new QTreeWidgetItem(m_List);
            row->setText(0, FromCp1252(level.Name));
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
            // Only the value 1 shows as ticked. Another value stays in m_Working as it is until
            // the user toggles the row.
            row->setCheckState(0, level.Enabled == 1 ? Qt::Checked : Qt::Unchecked);
            ShowLevels(row, level);
            // Switched on, such a catalogue would show nothing: its row says why and cannot be
            // ticked, and its switch goes back as it came.
            if (level.NotInDataFolder) {
                row->setText(0, QStringLiteral("%1 (%2)").arg(FromCp1252(level.Name),
                                                              QString::fromUtf8(kNotInDataFolder)));
                row->setToolTip(0, tr("The files of this catalog are not in the data folder."));
                row->setFlags(row->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable));
            }
        }
    }
    // Widths of 40, 8 and 8 average characters of the list's font.
    const int average = QFontMetrics(m_List->font()).averageCharWidth();
    // A row is its check box and its name between the item's margins, and a row that says its
    // catalogue is not in the data folder is longer still: the column grows to show every row
    // whole.
    const int nameWidth =
        std::max(40 * average, static_cast<const QAbstractItemView*>(m_List)->sizeHintForColumn(0));
    m_List->setColumnWidth(0, nameWidth);
    m_List->setColumnWidth(1, 8 * average);
    m_List->setColumnWidth(2, 8 * average);
    // With an average width of 7 and names that fit in 280 pixels, the columns are 280, 56 and 56
    // wide and the minimum is 280 + 112 + 8 = 400.
    m_List->setMinimumWidth(nameWidth + 16 * average + 8);
    if (m_List->topLevelItemCount() > 0) {
        m_List->setCurrentItem(m_List->topLevelItem(0));
        m_List->topLevelItem(0)->setSelected(true);
    }
    m_List->setFocus();
    return QDialog::exec();
}

void CDataCatalogLevelDlg::OnEdit() {
    QTreeWidgetItem* row = m_List->currentItem();
    // A row can be current without being selected, and then it counts as no choice.
    const int index = row && row->isSelected() ? m_List->indexOfTopLevelItem(row) : -1;
    if (index < 0 || index >= static_cast<int>(m_Working.size())) {
        ShowMessage(
            "To edit a catalog, select it by clicking\non its name in the list, and then click\nthe \"Edit\" "
            "button.",
            MsgIcon::Error);
        return;
    }
    CatalogLevelRow& level = m_Working[static_cast<size_t>(index)];
    // The callback changes the entry and the working option in place, so only the row's texts need
    // renewing. If no callback is set, this row falls through to the level range dialog below.
    if (level.Kind == 1 && EditTargetListRow) {
        if (EditTargetListRow(this, level, m_WorkingOption)) ShowLevels(row, level);
        return;
    }
    CLevelRangeDlg range(this);
    // Levels are stored from 0 and edited from 1: stored 2 and 7 open as 3 and 8, and the
    // subtraction below turns them back.
    range.LevelLow = level.LevelLow + 1;
    range.LevelHigh = level.LevelHigh + 1;
    if (range.exec() != QDialog::Accepted) return;
    level.LevelLow = static_cast<int16_t>(range.LevelLow - 1);
    level.LevelHigh = static_cast<int16_t>(range.LevelHigh - 1);
    ShowLevels(row, level);
}

// The one place that writes the public members. Ticks and levels made since exec become visible to
// the caller here, all together.
void CDataCatalogLevelDlg::accept() {
    Rows = m_Working;
    TargetListOption = m_WorkingOption;
    QDialog::accept();
}
