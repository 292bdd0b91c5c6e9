/*
 * Takes the user from choosing a Jupiter event search to picking one of its results. The search
 * dialog, the progress window and the results window are run in that order by
 * RunJupiterEventSearch, and ShowJupiterEventResults can also reopen the last list alone. The
 * dialog and the results window work on one CJupiterEventSearch held by reference, so it must
 * outlive them. The dialog writes its settings there, the search is run on it, and the results
 * window sorts and lists its Events. A choice made with Go to comes back as a Julian date through
 * jdTT.
 */
#include "JupSatEventsDlg.h"

#include "DateEntry.h"
#include "DialogControls.h"
#include "DialogExchange.h"
#include "EventTableExport.h"
#include "MessageBox.h"
#include "ObserverDoc.h"
#include "UpDown.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// ---- The search dialog ----

CJupSatEventsDlg::CJupSatEventsDlg(CJupiterEventSearch& search, CObserverDoc& observer, QWidget* parent)
    : QDialog(parent), m_Search(search) {
    setObjectName(QStringLiteral("JupSatEventsDlg"));
    setWindowTitle(tr("Search for Jupiter Events"));
    m_Sat = MakeCheck(IDC_JUP_SATELLITES,
                      tr("Satellite phenomena (transits, eclipses, occultations and so on)"), this);
    m_GRS = MakeCheck(IDC_JUP_REDSPOT, tr("Great Red Spot transits"), this);
    m_Date = new CDateEntry({IDC_JUP_DAY, IDC_JUP_DAY_SPIN, IDC_JUP_MONTH, IDC_JUP_MONTH_SPIN, IDC_JUP_YEAR,
                             IDC_JUP_YEAR_SPIN, IDC_JUP_ERA, IDC_JUP_ERA_SPIN},
                            1, 9999, this);
    CUpDown* spin = nullptr;
    QWidget* length = NumberField(IDC_JUP_LENGTH, IDC_JUP_LENGTH_SPIN, 1, 999, this, m_Length, spin);
    m_Base[0] = MakeRadio(IDC_JUP_LMT, tr("LMT"), this);
    m_Base[1] = MakeRadio(IDC_JUP_UT, tr("UT"), this);
    m_Base[2] = MakeRadio(IDC_JUP_TDT, tr("TDT"), this);
    // The group makes the three buttons exclusive. Their order is the meaning of TimeBase: 0 is
    // LMT, 1 is UT and 2 is TDT.
    auto* group = new QButtonGroup(this);
    auto* bases = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        group->addButton(m_Base[i], i);
        bases->addWidget(m_Base[i]);
    }
    bases->addStretch();

    auto* form = new QFormLayout;
    form->addRow(tr("Start date"), m_Date);
    auto* lengthRow = new QHBoxLayout;
    lengthRow->addWidget(length);
    lengthRow->addWidget(new QLabel(tr("days"), this));
    lengthRow->addStretch();
    form->addRow(tr("Search length"), lengthRow);
    form->addRow(tr("Time base"), bases);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(tr("&Search"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("button1"));
    ok->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("button2"));
    // Connected to the accept() of this class, so Search passes through the checks there before
    // the dialog can close.
    connect(buttons, &QDialogButtonBox::accepted, this, &CJupSatEventsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Sat);
    layout->addWidget(m_GRS);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // Until a search has been accepted, the start date is the observer's local date. It is written
    // into the search at once, but DateChosen stays false on Cancel, so the next opening takes the
    // local date afresh.
    if (!m_Search.DateChosen) {
        int second, minute, hour, day, month, year;
        observer.GetLocalTime(second, minute, hour, day, month, year);
        m_Search.Year = year;
        m_Search.Month = month;
        m_Search.Day = day;
    }
    m_Sat->setChecked(m_Search.EventSat);
    m_GRS->setChecked(m_Search.EventGRS);
    m_Date->SetDate(m_Search.Year, m_Search.Month, m_Search.Day);
    m_Length->setText(QString::number(m_Search.CalcLength));
    // The clamp keeps the index inside m_Base whatever value was stored: a TimeBase of 7 checks
    // TDT, and -1 checks LMT.
    m_Base[std::clamp(m_Search.TimeBase, 0, 2)]->setChecked(true);
}

// Reads every entry into locals and checks them before touching m_Search. A failed check returns
// without reaching QDialog::accept, so the dialog stays open and the earlier settings remain
// whole.
void CJupSatEventsDlg::accept() {
    int year = 0, month = 0, day = 0, length = 0;
    if (!m_Date->TakeDate(year, month, day)) return;
    if (!TakeInt(m_Length, 1, 999, length)) return;
    if (!m_Sat->isChecked() && !m_GRS->isChecked()) {
        ShowMessage("You must select at least one type of event.", MsgIcon::Error);
        return;
    }
    m_Search.Year = year;
    m_Search.Month = month;
    m_Search.Day = day;
    m_Search.CalcLength = length;
    for (int i = 0; i < 3; ++i)
        if (m_Base[i]->isChecked()) m_Search.TimeBase = i;
    m_Search.EventSat = m_Sat->isChecked();
    m_Search.EventGRS = m_GRS->isChecked();
    // From now on the constructor shows this date instead of the observer's. The flag and all
    // fields are set before SaveSettings is called.
    m_Search.DateChosen = true;
    m_Search.SaveSettings();
    QDialog::accept();
}

// ---- The progress window ----

CJupSatEventProgressDlg::CJupSatEventProgressDlg(QWidget* parent) : CEventProgressDlg(parent) {
    setObjectName(QStringLiteral("JupSatEventProgressDlg"));
    // The satellite search runs to its end: it has nothing to stop.
    StopButton()->hide();
}

// Phase 0 is the satellite search; any other value shows the Red Spot text.
void CJupSatEventProgressDlg::SetPhase(int phase) {
    SetText(phase == 0 ? tr("Searching for satellite events...")
                       : tr("Searching for Great Red Spot transits..."));
}

// ---- The results window ----

CJupSatEventResultsDlg::CJupSatEventResultsDlg(CJupiterEventSearch& search, CObserverDoc& observer,
                                               QWidget* parent)
    : CHtmlReportDlg("JupEvents", parent, "JUP"), m_Search(search), m_Observer(observer) {
    setObjectName(QStringLiteral("JupSatEventResultsDlg"));
    AddTitleEdit();
    AddButton(IDC_EVENT_TABLE, tr("&Table"), LowerLeft);
    AddReportButtons(LowerLeft);
    AddButton(IDC_REPORT_OK, tr("OK"), LowerRight);
    AddButton(IDC_EVENT_GOTO, tr("&Go to"), LowerRight);
    // Column 0 is the time. SortRows reads the column and direction set here, and WriteBody lists
    // the events as they stand, so both calls come before BuildPage.
    SetSort(0, 1);
    SortRows();
    // A title kept from an earlier showing is used again; the default fills in for an empty one.
    if (m_Search.Title.empty()) m_Search.Title = m_Search.DefaultTitle();
    SetTitle(m_Search.Title);
    BuildPage();
}

// Sorts the shared event list itself, not a copy. A row number on the page is therefore also an
// index into m_Search.Events, which OnGoTo relies on.
void CJupSatEventResultsDlg::SortRows() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SortJupiterEvents(m_Search.Events, SortColumn(), SortDirection());
    QApplication::restoreOverrideCursor();
}

void CJupSatEventResultsDlg::WriteBody(CHtmlPage& page) {
    page.BeginReportTable();
    // The numbers 0 to 2 are the sort columns that SortRows passes on to SortJupiterEvents, so the
    // two must agree.
    page.SortHeadCell(0, m_Search.TimeHeader());
    page.SortHeadCell(1, "Sat");
    page.SortHeadCell(2, "Event");
    page.EndReportHead();
    for (size_t r = 0; r < m_Search.Events.size(); ++r) {
        const int row = static_cast<int>(r);
        const JupiterEvent& e = m_Search.Events[r];
        page.BeginBodyRow(row == SelectedRow());
        page.BodyLinkCell(row, m_Search.TimeText(e.JD, m_Observer, false));
        page.BodyCell(JupiterSatelliteText(e.satellite));
        page.BodyCell(JupiterEventName(e.type));
        page.EndRow();
    }
    page.EndReportTable();
}

void CJupSatEventResultsDlg::OnButton(int id) {
    switch (id) {
        case IDC_EVENT_GOTO:
            OnGoTo();
            return;
        case IDC_EVENT_TABLE:
            OnTable();
            return;
        default:
            CHtmlReportDlg::OnButton(id);
    }
}

void CJupSatEventResultsDlg::OnGoTo() {
    const int row = SelectedRow();
    // With no valid selection the window stays open and m_GoTo stays false.
    if (row < 0 || row >= static_cast<int>(m_Search.Events.size())) {
        ShowMessage("Please choose an item from the list before pressing Go to.", MsgIcon::Error);
        return;
    }
    // The date is kept in the window because the caller reads it after the window has closed.
    m_GoToJD = m_Search.Events[row].JD;
    m_GoTo = true;
    accept();
}

void CJupSatEventResultsDlg::OnTable() {
    // The rows go out in the order last sorted, and the edited title serves both as the file name
    // and in the table text.
    ExportTableFile(this, Title() + ".tbl", m_Search.TableText(Title(), m_Search.Events, m_Observer));
}

// ---- The commands ----

bool ShowJupiterEventResults(CJupiterEventSearch& search, CObserverDoc& observer, QWidget* parent,
                             double& jdTT) {
    // An empty list opens no window and leaves jdTT unchanged.
    if (search.Events.empty()) {
        ShowMessage("No events have been found", MsgIcon::Information);
        return false;
    }
    CJupSatEventResultsDlg results(search, observer, parent);
    results.DoModal();
    // Stored however the window was closed, so an edited title is there at the next showing.
    search.Title = results.Title();
    if (!results.WentTo()) return false;
    jdTT = results.GoToJulianDate();
    return true;
}

// Returns true just when the results were left through Go to. Cancelling the dialog returns before
// the search starts and keeps the previous events.
bool RunJupiterEventSearch(CJupiterEventSearch& search, CObserverDoc& observer, CJupiterStateSource& source,
                           QWidget* parent, double& jdTT) {
    {
        CJupSatEventsDlg dialog(search, observer, parent);
        if (dialog.exec() != QDialog::Accepted) return false;
    }
    {
        // The inner block destroys the progress window before the results open. Search runs within
        // this call, so pending events are processed first to let the window appear before the
        // work begins.
        CJupSatEventProgressDlg progress(parent);
        progress.adjustSize();
        progress.show();
        progress.raise();
        QCoreApplication::processEvents();
        search.Search(observer, source, &progress);
    }
    return ShowJupiterEventResults(search, observer, parent, jdTT);
}
