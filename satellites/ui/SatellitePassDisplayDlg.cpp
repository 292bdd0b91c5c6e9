/*
 * Lists satellite passes with check boxes and records the user's choice in the dialog's own copy
 * of the pass list. That copy is flat: m_Headers holds the index of each pass's header record, and
 * the table row number selects an entry of m_Headers. Sorting moves the items but not these row
 * numbers, so code that starts from an item asks CListTable::RowOf before it touches m_Passes. A
 * check mark changed by the user reaches the header's selected flag through the itemChanged
 * handler, while SelectAll sets the flags first and then redraws the marks from them.
 */
#include "SatellitePassDisplayDlg.h"

#include "Codec.h"
#include "FontConvert.h"
#include "ListTable.h"
#include "SatelliteTables.h"
#include "SatelliteUiSupport.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

// The satellites are kept by reference, so the caller's vector must outlive the dialog.
CSatellitePassDisplayDlg::CSatellitePassDisplayDlg(const std::vector<SatelliteElements>& satellites,
                                                   SatellitePassList passes, int markInterval,
                                                   double timeDifference, const LogFont& listFont,
                                                   QWidget* parent)
    : QDialog(parent), m_Satellites(satellites), m_Passes(std::move(passes)) {
    setObjectName("SatellitePassDisplayDlg");
    setWindowTitle(tr("Display Passes"));
    auto* layout = new QVBoxLayout(this);
    m_List = new QTreeWidget(this);
    m_List->setObjectName("passes");
    m_List->setRootIsDecorated(false);
    m_List->setMinimumSize(380, 300);
    m_List->installEventFilter(this);
    // The comparison looks rows up through m_Headers, which must therefore be filled before the
    // table is sorted.
    m_Table = new CListTable(m_List, {tr("Satellite"), tr("Pass Start")},
                             [this](int a, int b, int column) { return ComparePasses(a, b, column); });
    m_Table->SetWidthsFromSamples(FontFromLogFont(listFont, logicalDpiY()),
                                  {"ATLAS CENTAUR R/B  ", "10 Aug 1999 10:00:00  "}, true);
    layout->addWidget(m_List);

    const MonthNames months = LocaleMonthNames();
    std::vector<QStringList> rows;
    m_Headers = PassHeaders(m_Passes);
    for (size_t h : m_Headers) {
        const SatellitePassRecord& header = m_Passes[h];
        const bool known =
            header.satellite >= 0 && static_cast<size_t>(header.satellite) < m_Satellites.size();
        // The start shown is taken from the record after the header, so each header index needs a
        // following record in the list.
        SatellitePassRecord first = m_Passes[h + 1];
        const std::string start = PassTableCells(first, timeDifference, months, 0, 0)[0];
        rows.push_back(
            {known ? FromCp1252(m_Satellites[static_cast<size_t>(header.satellite)].name) : QString(),
             QString::fromStdString(start)});
    }
    // The order matters: the rows must exist before they can be sorted, and SetChecks needs the
    // finished items to set their marks.
    m_Filling = true;
    m_Table->SetRows(rows);
    m_Table->ClickColumn(1);  // by start time
    SetChecks();
    m_Filling = false;
    connect(m_List, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        // Changes made by SetChecks are ignored, as the flags already hold those values; only
        // column 0 carries a check box.
        if (m_Filling || column != 0) return;
        const int row = CListTable::RowOf(item);
        if (row < 0 || static_cast<size_t>(row) >= m_Headers.size()) return;
        m_Passes[m_Headers[static_cast<size_t>(row)]].selected = item->checkState(0) == Qt::Checked ? 1 : 0;
        // Making the changed row current lets a following Space act on the same pass.
        m_List->setCurrentItem(item);
    });

    auto* row = new QHBoxLayout;
    auto* all = new QPushButton(tr("Select &All"), this);
    all->setObjectName("selectAll");
    connect(all, &QPushButton::clicked, this, [this] { SelectAll(true); });
    auto* none = new QPushButton(tr("Select &None"), this);
    none->setObjectName("selectNone");
    connect(none, &QPushButton::clicked, this, [this] { SelectAll(false); });
    row->addWidget(all);
    row->addWidget(none);
    row->addStretch();
    auto* intervalCaption = new QLabel(tr("&Time marks every"), this);
    row->addWidget(intervalCaption);
    m_Interval = new QSpinBox(this);
    intervalCaption->setBuddy(m_Interval);
    m_Interval->setObjectName("interval");
    m_Interval->setRange(0, 9999);
    // A stored interval outside the range is pulled to the nearest end: 12000 becomes 9999. Zero
    // is accepted.
    m_Interval->setValue(std::clamp(markInterval, 0, 9999));
    m_Interval->setSuffix(tr(" s"));
    row->addWidget(m_Interval);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

int CSatellitePassDisplayDlg::MarkInterval() const {
    return m_Interval->value();
}

int CSatellitePassDisplayDlg::ComparePasses(int a, int b, int column) const {
    const SatellitePassRecord& pa = m_Passes[m_Headers[static_cast<size_t>(a)]];
    const SatellitePassRecord& pb = m_Passes[m_Headers[static_cast<size_t>(b)]];
    if (column == 0) {
        const auto name = [this](const SatellitePassRecord& p) {
            // An unknown satellite index compares as an empty name, matching its empty cell, so
            // such passes sort before the named ones.
            return p.satellite >= 0 && static_cast<size_t>(p.satellite) < m_Satellites.size()
                       ? FromCp1252(m_Satellites[static_cast<size_t>(p.satellite)].name)
                       : QString();
        };
        return QString::compare(name(pa), name(pb), Qt::CaseInsensitive);
    }
    // Comparing the header times keeps the order chronological; as text, "10 Aug 1999" would come
    // before "11 Jul 1999".
    return pa.time < pb.time ? -1 : pa.time > pb.time ? 1 : 0;
}

void CSatellitePassDisplayDlg::SetChecks() {
    for (int i = 0; i < m_List->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_List->topLevelItem(i);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // After a sort, position i on screen is no longer the row number, so the row is read from
        // the item.
        const int row = CListTable::RowOf(item);
        item->setCheckState(
            0, m_Passes[m_Headers[static_cast<size_t>(row)]].selected ? Qt::Checked : Qt::Unchecked);
    }
}

void CSatellitePassDisplayDlg::ToggleItem(int row) {
    for (int i = 0; i < m_List->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_List->topLevelItem(i);
        // The row is a table row, not a screen position, so the items are searched for it; a row
        // that is not found changes nothing.
        if (CListTable::RowOf(item) != row) continue;
        m_List->setCurrentItem(item);
        item->setSelected(true);
        // Only the mark is set here; the itemChanged handler then writes the pass's selected flag.
        item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        return;
    }
}

void CSatellitePassDisplayDlg::SelectAll(bool on) {
    for (size_t h : m_Headers)
        m_Passes[h].selected = on ? 1 : 0;
    // Without this guard each changed mark would run the itemChanged handler and move the current
    // row down the list.
    m_Filling = true;
    SetChecks();
    m_Filling = false;
}

bool CSatellitePassDisplayDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_List && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        if (QTreeWidgetItem* item = m_List->currentItem()) ToggleItem(CListTable::RowOf(item));
        // Returning true stops the tree from handling Space too, which could toggle the check box
        // a second time and undo the change.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
