/*
 * Shows the log's result set as a table and runs the report, edit and delete commands on the
 * selected rows. Two kinds of number are in play: a row is a place in the current sort order, an
 * observation index is what the log takes. Commands read rows from the view, turn them into
 * indices with ObservationAt, and OnEdit turns an index back into a row with RowOf. After an edit
 * or a deletion the model is filled again, so rows read earlier no longer hold.
 */
#include "ObsSearchResultsDlg.h"

#include "DialogControls.h"
#include "Format.h"
#include "LogDialogSupport.h"
#include "LogResultsModel.h"
#include "MessageBox.h"
#include "NameCompare.h"
#include "ObservationDetailsDlg.h"
#include "ObservingLog.h"
#include "Profile.h"
#include "ReportItems.h"
#include "ReportTemplates.h"
#include "ReportWindows.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// Qt keeps override cursors on a stack, so each object pops the one it pushed however its scope is
// left. A copy would pop twice for one push, hence no copying.
class CWaitCursor {
public:
    CWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CWaitCursor() { QApplication::restoreOverrideCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

}  // namespace

CObsSearchResultsDlg::CObsSearchResultsDlg(CObservingLog& log, QWidget* parent)
    : QDialog(parent), m_Log(log), m_ReportItems(ReadDefaultReportItems(ReportKind::Observations)) {
    const CWaitCursor wait;
    setWindowTitle(tr("Observing Log Search Results"));
    m_Model = new CLogResultsModel(log, this);
    m_List = new QTableView(this);
    m_List->setObjectName(QStringLiteral("list%1").arg(IDC_LIST));
    m_List->setModel(m_Model);
    m_List->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_List->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_List->setShowGrid(false);
    m_List->setWordWrap(false);
    m_List->verticalHeader()->hide();
    m_List->verticalHeader()->setDefaultSectionSize(m_List->fontMetrics().height() + 4);
    m_List->horizontalHeader()->setSectionsMovable(true);
    m_List->horizontalHeader()->setSectionsClickable(true);
    m_List->horizontalHeader()->setSortIndicatorShown(true);
    m_List->horizontalHeader()->setStretchLastSection(true);
    const QFontMetrics metrics(m_List->font());
    // Measuring sample texts in the list's own font makes the starting widths of columns 0 to 2
    // follow the font size.
    const char* samples[] = {"0020 JAN 199900", "00NGC 8888A0000", "00Globular Cluster00"};
    for (int c = 0; c < 3; ++c)
        m_List->setColumnWidth(c, metrics.horizontalAdvance(QString::fromLatin1(samples[c])));
    m_List->setMinimumWidth(m_List->columnWidth(0) + m_List->columnWidth(1) + m_List->columnWidth(2) + 24);

    m_Model->Fill();
    // Direction +1 is newest first for dates and A to Z for names and types.
    const auto showOrder = [this] {
        // Column 0 with direction +1 gives true == true, so descending; column 1 with +1 gives
        // false == true, so ascending. Direction -1 reverses both.
        const bool descending = (m_Model->SortColumn() == 0) == (m_Model->SortDirection() > 0);
        m_List->horizontalHeader()->setSortIndicator(m_Model->SortColumn(),
                                                     descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    };
    showOrder();
    // The header flips its own arrow on a click, without knowing the model's order, so showOrder
    // sets it again once the model has handled the click. The lambda holds showOrder by value
    // because that local is gone when the constructor returns.
    connect(m_List->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, showOrder](int column) {
        const CWaitCursor busy;
        m_Model->HeaderClicked(column);
        showOrder();
    });
    connect(m_List, &QTableView::doubleClicked, this, [this] { OnDetails(); });

    m_Templates = MakeCombo(IDC_TEMPLATE, this);
    const std::string remembered = GetProfileString("ObsLog", "DefaultDetReport", "");
    int chosen = -1;
    for (const ReportTemplate& t : ListReportTemplates()) {
        // The count before addItem is the position the new entry will get: the third template
        // finds count 2. The first match wins, and -1 means that the remembered name is not in the
        // list.
        if (chosen < 0 && NamesEqualNoCase(t.name, remembered)) chosen = m_Templates->count();
        m_Templates->addItem(QString::fromStdString(t.name), QString::fromStdString(t.path));
    }
    // With no match the first template is chosen; with no templates the index stays -1, which
    // OnDetails refuses.
    m_Templates->setCurrentIndex(chosen >= 0 ? chosen : (m_Templates->count() > 0 ? 0 : -1));

    auto* details = MakeButton(IDC_DETAILS, tr("De&tailed Report"), this);
    auto* edit = MakeButton(IDC_EDIT, tr("&Info"), this);
    auto* remove = MakeButton(IDC_DELETE, tr("&Delete"), this);
    auto* listReport = MakeButton(IDC_LIST_REPORT, tr("&List Report"), this);
    connect(listReport, &QPushButton::clicked, this, &CObsSearchResultsDlg::OnListReport);
    auto* close = MakeButton(IDC_CLOSE, tr("Close"), this);
    connect(details, &QPushButton::clicked, this, &CObsSearchResultsDlg::OnDetails);
    connect(edit, &QPushButton::clicked, this, &CObsSearchResultsDlg::OnEdit);
    connect(remove, &QPushButton::clicked, this, &CObsSearchResultsDlg::OnDelete);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* templateRow = new QHBoxLayout;
    templateRow->addWidget(new QLabel(tr("Report template:"), this));
    templateRow->addWidget(m_Templates, 1);
    templateRow->addWidget(details);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {edit, remove, listReport})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_List, 1);
    layout->addLayout(templateRow);
    layout->addLayout(buttons);
    resize(520, 420);
    m_List->setFocus();
}

// Finds the button by its object name, "button" and the id; the result is null when no child has
// that name.
QPushButton* CObsSearchResultsDlg::Button(int id) const {
    return findChild<QPushButton*>(QStringLiteral("button%1").arg(id));
}

std::vector<int> CObsSearchResultsDlg::SelectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& i : m_List->selectionModel()->selectedRows())
        rows.push_back(i.row());
    // The selection model promises no order for its rows, so they are sorted to follow the list
    // from top to bottom.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// A row outside the list leaves the selection and the focus as they are, so callers may pass the
// result of a lookup unchecked.
void CObsSearchResultsDlg::SelectRow(int row) {
    if (row < 0 || row >= m_Model->rowCount()) return;
    const QModelIndex index = m_Model->index(row, 0);
    m_List->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_List->scrollTo(index);
    m_List->setFocus();
}

// Unlike the other commands this one accepts an empty selection. Both lists hold observation
// indices in the order shown, so the report gets the current sorting.
void CObsSearchResultsDlg::OnListReport() {
    std::vector<int> inOrder, selected;
    for (int row = 0; row < m_Model->rowCount(); ++row)
        inOrder.push_back(m_Model->ObservationAt(row));
    for (int row : SelectedRows())
        selected.push_back(m_Model->ObservationAt(row));
    RunObsTabularReport(m_Log, inOrder, selected, m_ReportItems, m_ReportTitle, this);
}

void CObsSearchResultsDlg::OnDetails() {
    if (m_Templates->currentIndex() < 0) {
        ShowMessage("Please select a report template.", MsgIcon::Error);
        return;
    }
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) {
        ShowMessage("Please select an observation to display.", MsgIcon::Error);
        return;
    }
    if (rows.size() > 1) {
        ShowMessage(
            "You can display a detailed report for a single observation\nat a time. Please select one "
            "item from the list, then\nclick the \"Detailed Report\" button.",
            MsgIcon::Error);
        return;
    }
    // Stored only once all checks have passed, and by name, which is what the constructor compares
    // when the next window opens.
    WriteProfileString("ObsLog", "DefaultDetReport", m_Templates->currentText().toStdString());
    const std::string path = m_Templates->currentData().toString().toStdString();

    CObservationDetailsDlg report(this);
    int row = rows.front();
    // Each pass shows one observation in the same report window and ends when that window closes.
    // Of five rows, row 0 offers only the next one and row 4 only the previous one. Closing
    // without a step, or a step past either end, leaves the loop.
    for (;;) {
        const int count = m_Model->rowCount();
        report.SetInputs(path, &m_Log, m_Model->ObservationAt(row), row > 0, row < count - 1);
        report.Run();
        const int step = report.Navigation() == 1 ? -1 : (report.Navigation() == 2 ? 1 : 0);
        if (step == 0 || row + step < 0 || row + step >= count) break;
        row += step;
        // The list follows the report, so the observation shown last is the one selected
        // afterwards.
        SelectRow(row);
    }
}

void CObsSearchResultsDlg::OnEdit() {
    const std::vector<int> rows = SelectedRows();
    if (rows.size() != 1) {
        ShowMessage(rows.empty()
                        ? "To display an observation, select the observation\nin the list, then click the "
                          "\"Info\" button."
                        : "You can display information about a single observation\nat a time. Please "
                          "select one item from the list, then\nclick the \"Info\" button.",
                    MsgIcon::Error);
        return;
    }
    const int row = rows.front();
    bool changed = false;
    int newIndex = -1;
    m_Log.EditObservation(m_Model->ObservationAt(row), row > 0, row < m_Model->rowCount() - 1, changed,
                          newIndex);
    // The refill comes before RowOf because an edit can move the observation in the sort order.
    // The editor's newIndex is an observation index, so it must be converted before SelectRow.
    if (changed) m_Model->Fill();
    SelectRow(m_Model->RowOf(newIndex));
}

void CObsSearchResultsDlg::OnDelete() {
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) {
        ShowMessage(
            "To delete an observation from the database, select it\nin the list before clicking the "
            "\"Delete\" button.",
            MsgIcon::Error);
        return;
    }
    const std::string question =
        rows.size() == 1
            ? std::string(
                  "WARNING: Deleting an observation will permanently remove it from\nthe observing log "
                  "database and CANNOT be reversed.\nProceed with deletion?")
            : StrFormat(
                  "There are currently %1d items selected in the list.\nDo you want to delete all the "
                  "selected "
                  "observations\nfrom the observing log database?\n\nWARNING: Deleting a record CANNOT be "
                  "reversed!",
                  static_cast<int>(rows.size()));
    if (ShowMessage(question, MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::No) != MsgAnswer::Yes) return;
    // All rows are converted before anything is deleted, and the log gets them in one call, so no
    // row is looked up in a result set that has already changed.
    std::vector<int> indices;
    for (int row : rows)
        indices.push_back(m_Model->ObservationAt(row));
    m_Log.DeleteObservations(std::move(indices));
    m_Model->Fill();
}
