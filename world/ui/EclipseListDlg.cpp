/*
 * Lets the user pick one eclipse from a list file and hands it back in Entry. exec() resets the
 * results, restores the last file and row from the profile and fills the list through ShowFile(),
 * which the radio buttons also call. m_Shown keeps the entries in row order, so a row number
 * indexes both. OK, a double click and the action buttons end in accept(), which saves the
 * position, reads the entry again and sets EntryRead, Entry and Action. accept() and reject() both
 * empty the list and put m_File back to 0 on closing.
 */
#include "EclipseListDlg.h"

#include "DialogControls.h"
#include "MessageBox.h"
#include "Profile.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {
// Index i belongs to list file i + 1. The last id breaks the sequence, so the ids are looked up
// rather than computed.
constexpr int kRadioIds[kEclipseListFiles] = {574, 575, 576, 577, 164};
}

CEclipseListDlg::CEclipseListDlg(bool solar, const QString& title, const std::vector<ActionButton>& actions,
                                 QWidget* parent)
    : QDialog(parent), m_Solar(solar), m_Section(solar ? "SolarEclipse" : "LunarEclipse") {
    setWindowTitle(title);
    m_List = new QTreeWidget(this);
    m_List->setObjectName("list182");
    m_List->setRootIsDecorated(false);
    m_List->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_List->setSelectionMode(QAbstractItemView::SingleSelection);
    m_List->setUniformRowHeights(true);
    m_List->setHeaderLabels({tr("Date"), tr("Type")});
    m_List->setFont(QApplication::font());
    connect(m_List, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });

    auto* files = new QVBoxLayout;
    for (int i = 0; i < kEclipseListFiles; ++i) {
        m_Files[i] = MakeRadio(kRadioIds[i], QString::fromLatin1(EclipseListFileRange(i + 1)), this);
        // The signal comes from the button switched off as well as from the one switched on; the
        // test leaves one ShowFile() call per change.
        connect(m_Files[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) ShowFile(i + 1);
        });
        files->addWidget(m_Files[i]);
    }
    files->addStretch();

    auto* buttons = new QVBoxLayout;
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    connect(box, &QDialogButtonBox::accepted, this, [this] {
        // accept() copies m_PendingAction into Action, so OK sets the code to 0 first.
        m_PendingAction = 0;
        accept();
    });
    connect(box, &QDialogButtonBox::rejected, this, &CEclipseListDlg::reject);
    buttons->addWidget(box);
    for (const ActionButton& a : actions) {
        QPushButton* b = MakeButton(a.id, tr(a.text), this);
        b->setAutoDefault(false);
        // The lambda outlives the constructor's argument, so it captures the code by value.
        const int code = a.action;
        connect(b, &QPushButton::clicked, this, [this, code] {
            m_PendingAction = code;
            accept();
        });
        buttons->addWidget(b);
    }
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(files);
    layout->addWidget(m_List, 1);
    layout->addLayout(buttons);
    resize(560, 380);
    // The columns take their shares of the list's own width, whatever room the radio buttons
    // and the action buttons leave it: the type never goes behind a horizontal scroll bar.
    m_List->viewport()->installEventFilter(this);
}

bool CEclipseListDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_List->viewport() && event->type() == QEvent::Resize) {
        // A viewport 300 pixels wide gives columns of 150 and 120, which leaves 30 unused.
        const int client = m_List->viewport()->width();
        m_List->setColumnWidth(0, client / 2);
        m_List->setColumnWidth(1, client * 2 / 5);
    }
    return QDialog::eventFilter(watched, event);
}

void CEclipseListDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (QTreeWidgetItem* item = m_List->currentItem())
        m_List->scrollToItem(item, QAbstractItemView::PositionAtCenter);
}

int CEclipseListDlg::exec() {
    Action = 0;
    EntryRead = false;
    // ShowFile() returns at once when asked for the file already in m_File. 0 matches no file, so
    // the call below does fill the list.
    m_File = 0;
    m_List->clear();
    const int file = GetProfileInt(m_Section, "FileNumber", -1);
    const int line = GetProfileInt(m_Section, "LineNumber", -1);
    const bool known = file >= 1 && file <= kEclipseListFiles;
    {
        // Checking one button unchecks another, so all five are blocked and the list is filled
        // once, by the explicit call below. That call is needed in its own right: a button that is
        // already checked emits no toggled signal.
        const QSignalBlocker block0(m_Files[0]), block1(m_Files[1]), block2(m_Files[2]), block3(m_Files[3]),
            block4(m_Files[4]);
        // File numbers start at 1 and the array at 0: a stored 3 checks m_Files[2], a stored 9 is
        // unknown and checks m_Files[4].
        m_Files[(known ? file : kEclipseListFiles) - 1]->setChecked(true);
    }
    ShowFile(known ? file : kEclipseListFiles);
    if (known && line >= 0 && line < m_List->topLevelItemCount()) {
        QTreeWidgetItem* item = m_List->topLevelItem(line);
        m_List->setCurrentItem(item);
        item->setSelected(true);
        m_List->scrollToItem(item);
    } else {
        SelectNearestToChartDate();
    }
    return QDialog::exec();
}

void CEclipseListDlg::SelectNearestToChartDate() {
    if (!ChartJulianDate || m_Shown.empty()) return;
    size_t nearest = 0;
    double best = std::abs(EclipseListJulianDate(m_Shown[0]) - *ChartJulianDate);
    for (size_t i = 1; i < m_Shown.size(); ++i) {
        const double distance = std::abs(EclipseListJulianDate(m_Shown[i]) - *ChartJulianDate);
        // The strict comparison keeps the earlier entry on a tie: distances 10, 3, 3 choose row 1.
        if (distance < best) {
            best = distance;
            nearest = i;
        }
    }
    QTreeWidgetItem* item = m_List->topLevelItem(static_cast<int>(nearest));
    if (!item) return;
    // Selected, not only focused: the action buttons (Alt+W, Alt+L, Alt+C) act on it at once, and
    // a click or the arrow keys choose another.
    m_List->setCurrentItem(item);
    item->setSelected(true);
    m_List->scrollToItem(item, QAbstractItemView::PositionAtCenter);
}

void CEclipseListDlg::ShowFile(int file) {
    if (file == m_File) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_File = file;
    m_List->setUpdatesEnabled(false);
    m_List->clear();
    QList<QTreeWidgetItem*> items;
    m_Shown = ReadEclipseListFile(m_Solar, file);
    for (const EclipseListEntry& e : m_Shown) {
        auto* item = new QTreeWidgetItem;
        item->setText(0, QString::fromLocal8Bit(EclipseListDateText(e.year, e.month, e.day)));
        item->setText(1, QString::fromLatin1(EclipseListTypeWord(m_Solar, e.type)));
        items.push_back(item);
    }
    // The items are built without a parent and added in one call. The list owns them from here on,
    // and its clear() deletes them.
    m_List->addTopLevelItems(items);
    m_List->setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
}

// Without a selection the dialog stays open and its list is untouched. Otherwise the row number
// and m_File must be used before the clearing at the end drops them. The dialog closes as accepted
// even if the second read yields too few entries, so callers test EntryRead before they use Entry.
void CEclipseListDlg::accept() {
    QTreeWidgetItem* item = nullptr;
    for (QTreeWidgetItem* selected : m_List->selectedItems())
        if (!item || m_List->indexOfTopLevelItem(selected) < m_List->indexOfTopLevelItem(item))
            item = selected;
    if (!item) {
        ShowMessage("Please select an eclipse from the list.", MsgIcon::Error);
        return;
    }
    const int line = m_List->indexOfTopLevelItem(item);
    WriteProfileInt(m_Section, "FileNumber", m_File);
    WriteProfileInt(m_Section, "LineNumber", line);
    const std::vector<EclipseListEntry> entries = ReadEclipseListFile(m_Solar, m_File);
    EntryRead = line < static_cast<int>(entries.size());
    if (EntryRead) Entry = entries[static_cast<size_t>(line)];
    Action = m_PendingAction;
    m_PendingAction = 0;
    m_List->clear();
    m_Shown.clear();
    m_File = 0;
    QDialog::accept();
}

// The profile keys are not written here, so the next exec() starts from the last accepted choice.
void CEclipseListDlg::reject() {
    m_List->clear();
    m_Shown.clear();
    m_File = 0;
    QDialog::reject();
}
