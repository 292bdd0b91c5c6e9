/*
 * Runs a dialog that searches for satellite passes and lists them. Leaving the select page, by tab
 * or by OK, copies its controls into the stored date, selection and settings and then searches;
 * the search reads those stored values, not the controls. Filling the table is a separate step
 * that turns the pass list into rows, so switching between summary and full view needs no new
 * search. The step buttons move the stored date, search again and refill. The settings are the
 * sheet's own copy, so the caller has to fetch changes through the getters.
 */
#include "SatellitePassSheet.h"

#include "Codec.h"
#include "Format.h"
#include "MessageBox.h"
#include "ObserverDoc.h"
#include "SatelliteConstants.h"
#include "SatelliteObserver.h"
#include "SatelliteReportTable.h"
#include "SatelliteTables.h"
#include "SatelliteUiSupport.h"
#include "SolarSystem.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// CalendarDate counts months from 1 and the names are indexed from 0, so August reads months[7].
// No time difference is applied: the callers pass the chosen date itself, not a UT instant.
QString DateTitle(double jd, const MonthNames& months) {
    int second, minute, hour, day, month, year;
    CObserverDoc::CalendarDate(jd, second, minute, hour, day, month, year);
    return QString::fromStdString(
        StrFormat("%d %s %d", day, months[static_cast<size_t>(month - 1)].c_str(), year));
}

}  // namespace

// ---- The sheet ----

CSatellitePassSheet::CSatellitePassSheet(const std::vector<SatelliteElements>& satellites,
                                         CObserverDoc& observer, CSolarSystem& solarSystem,
                                         const SatelliteSettings& settings, int selection, int year,
                                         int month, int day, const FontTable& fonts, QWidget* parent)
    : QDialog(parent),
      m_Satellites(satellites),
      m_Observer(observer),
      m_SolarSystem(solarSystem),
      m_Settings(settings),
      m_Selection(selection),
      m_Year(year),
      m_Month(month),
      m_Day(day),
      m_Fonts(fonts) {
    // The satellites, the observer and the solar system are kept as references and must outlive
    // the sheet.
    setObjectName("SatellitePassSheet");
    setWindowTitle(tr("Pass Prediction"));
    auto* layout = new QVBoxLayout(this);
    m_Tabs = new QTabWidget(this);
    m_Tabs->addTab(MakeSelectPage(), tr("Select"));
    m_Tabs->addTab(MakeTablePage(), tr("Passes"));
    // Connected once both pages exist: QTabWidget emits currentChanged when its first tab is
    // added, and OnPageChange works on the widgets of both pages.
    connect(m_Tabs, &QTabWidget::currentChanged, this, &CSatellitePassSheet::OnPageChange);
    layout->addWidget(m_Tabs);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSatellitePassSheet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSatellitePassSheet::reject);
    layout->addWidget(buttons);
    SelectSatellite(m_List, m_Satellites, m_Selection);
}

// Defined here because the header only forward-declares CSatelliteReportTable, and unique_ptr
// needs the complete type to delete it.
CSatellitePassSheet::~CSatellitePassSheet() = default;

// Fills the controls from the stored date and settings; LeaveSelectPage is the way back.
QWidget* CSatellitePassSheet::MakeSelectPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    m_List = MakeSatelliteList(page, m_Satellites);
    connect(m_List, &QTreeWidget::itemDoubleClicked, this, [this] {
        ShowSelectedElements(this, m_List, m_Satellites, m_Fonts[kFontMessageTitle],
                             m_Fonts[kFontMessageText]);
    });
    layout->addWidget(m_List);
    layout->addWidget(MakeNoSatellitesNote(page, m_Satellites.empty()));
    auto* form = new QFormLayout;
    m_Date = new QDateEdit(QDate(m_Year, m_Month, m_Day), page);
    m_Date->setObjectName("startDate");
    m_Date->setDisplayFormat("dd MMM yyyy");
    m_Date->setCalendarPopup(true);
    form->addRow(tr("&Start date:"), m_Date);
    m_Interval = new QSpinBox(page);
    m_Interval->setObjectName("interval");
    m_Interval->setRange(1, 999);
    // A stored value outside the box's range moves to the nearest end: 0 becomes 1 and 5000
    // becomes 999.
    m_Interval->setValue(std::clamp(m_Settings.PassPosInterval, 1, 999));
    m_Interval->setSuffix(tr(" s"));
    form->addRow(tr("&Position interval:"), m_Interval);
    layout->addLayout(form);
    auto* option = new QHBoxLayout;
    m_OneSatellite = new QRadioButton(tr("The selected sa&tellite for"), page);
    m_OneSatellite->setObjectName("oneSatellite");
    m_Days = new QSpinBox(page);
    m_Days->setObjectName("days");
    m_Days->setRange(1, 999);
    m_Days->setValue(std::clamp(m_Settings.PassDuration, 1, 999));
    m_Days->setSuffix(tr(" days"));
    option->addWidget(m_OneSatellite);
    option->addWidget(m_Days);
    option->addStretch();
    layout->addLayout(option);
    // Both radio buttons have the page as parent, so Qt makes them exclusive although they sit in
    // different layouts. LeaveSelectPage therefore needs to look at this one alone.
    m_AllSatellites = new QRadioButton(tr("&All satellites for 24 hours"), page);
    m_AllSatellites->setObjectName("allSatellites");
    layout->addWidget(m_AllSatellites);
    (m_Settings.PassOption == 1 ? m_AllSatellites : m_OneSatellite)->setChecked(true);
    m_Visible = new QCheckBox(tr("&Visible passes only (satellite sunlit, observer in darkness)"), page);
    m_Visible->setObjectName("visible");
    m_Visible->setChecked(m_Settings.PassVisiblePasses != 0);
    layout->addWidget(m_Visible);
    auto* minimum = new QHBoxLayout;
    m_MinAltFlag = new QCheckBox(tr("Only passes reaching an altitude of at &least"), page);
    m_MinAltFlag->setObjectName("minAltFlag");
    m_MinAltFlag->setChecked(m_Settings.PassMinAltFlag != 0);
    m_MinAlt = new QSpinBox(page);
    m_MinAlt->setObjectName("minAlt");
    m_MinAlt->setRange(0, 90);
    m_MinAlt->setValue(std::clamp(m_Settings.PassMinAlt, 0, 90));
    m_MinAlt->setSuffix(QString::fromUtf8("\xc2\xb0"));
    minimum->addWidget(m_MinAltFlag);
    minimum->addWidget(m_MinAlt);
    minimum->addStretch();
    layout->addLayout(minimum);
    return page;
}

QWidget* CSatellitePassSheet::MakeTablePage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    // Titles and sample texts go together by position, six of each; the samples give the starting
    // column widths.
    m_Table = std::make_unique<CSatelliteReportTable>(
        page, "passes", QStringList{tr("Time"), "Alt", "Az", "Range", "Rate", "Vis"},
        QStringList{"10 Aug 1999 10:00:00  ", QString::fromUtf8("99.9\xc2\xb0  "),
                    QString::fromUtf8("999.9\xc2\xb0  "), "Range  ", "99.999  ", "UMB  "},
        m_Fonts, logicalDpiY(), "PassCol%1d");
    layout->addWidget(m_Table->List());
    auto* row = new QHBoxLayout;
    m_Summary = new QRadioButton(tr("S&ummary"), page);
    m_Summary->setObjectName("summary");
    m_AllPositions = new QRadioButton(tr("All &positions"), page);
    m_AllPositions->setObjectName("allPositions");
    (m_Settings.PassDisplayOption == 1 ? m_AllPositions : m_Summary)->setChecked(true);
    // One connection serves both buttons, since choosing either toggles the summary button. It is
    // made after the initial choice, so building the page does not fill the table.
    connect(m_Summary, &QRadioButton::toggled, this, [this](bool on) {
        m_Settings.PassDisplayOption = on ? 0 : 1;
        FillTable();
    });
    row->addWidget(m_Summary);
    row->addWidget(m_AllPositions);
    row->addStretch();
    // Stepping renews the pass list and the title but not the rows, hence the FillTable after it.
    AddRowButton(row, page, "-", "back", [this] {
        StepBack();
        FillTable();
    });
    AddRowButton(row, page, "+", "forward", [this] {
        StepForward();
        FillTable();
    });
    m_Table->AddCopyAndSave(row, page, this);
    layout->addLayout(row);
    return page;
}

// The signal arrives when the tab has already changed, so m_Page remembers the page being left.
// Each move from the select page to the table searches again, even with unchanged controls.
void CSatellitePassSheet::OnPageChange(int index) {
    if (m_Page == 0 && index != 0 && !LeaveSelectPage()) {
        // Blocking the tab widget's signals stops the return to page 0 from entering this handler
        // again. m_Page is still 0, so the next attempt is checked as well.
        const QSignalBlocker block(m_Tabs);
        m_Tabs->setCurrentIndex(0);
        return;
    }
    m_Page = index;
    if (index == 1) {
        // Tells accept and reject that there is a column layout worth saving.
        m_TableShown = true;
        FillTable();
    } else {
        SelectSatellite(m_List, m_Satellites, m_Selection);
    }
}

bool CSatellitePassSheet::LeaveSelectPage() {
    const int option = m_AllSatellites->isChecked() ? 1 : 0;
    const int row = SelectedSatellite(m_List);
    // With no satellites, "all satellites" would search nothing as well.
    if (m_Satellites.empty() || (option == 0 && row < 0)) {
        AskForSatellite(m_Satellites.empty());
        return false;
    }
    // With all satellites chosen there may be no selected row; the earlier selection then stays.
    if (row >= 0) m_Selection = row;
    const QDate date = m_Date->date();
    m_Year = date.year();
    m_Month = date.month();
    m_Day = date.day();
    // Everything must be stored before ComputePasses, which takes its input and the window title
    // from these members.
    m_Settings.PassOption = option;
    m_Settings.PassPosInterval = m_Interval->value();
    m_Settings.PassDuration = m_Days->value();
    m_Settings.PassVisiblePasses = m_Visible->isChecked() ? 1 : 0;
    m_Settings.PassMinAltFlag = m_MinAltFlag->isChecked() ? 1 : 0;
    m_Settings.PassMinAlt = m_MinAlt->value();
    ComputePasses();
    return true;
}

void CSatellitePassSheet::UpdateTitle() {
    const MonthNames months = LocaleMonthNames();
    const double jd = CObserverDoc::JulianDate(m_Year, m_Month, m_Day);
    const bool visible = m_Settings.PassVisiblePasses != 0;
    QString title;
    if (m_Settings.PassOption == 1) {
        title = visible ? "Visible passes " : "Passes ";
        title += DateTitle(jd, months) + " to " + DateTitle(jd + 1, months);
    } else {
        title = visible ? "Visible passes of " : "Passes of ";
        // A selection outside the list gives an empty name instead of an invalid access.
        const bool known = m_Selection >= 0 && static_cast<size_t>(m_Selection) < m_Satellites.size();
        title += (known ? FromCp1252(m_Satellites[static_cast<size_t>(m_Selection)].name) : QString()) + " ";
        // The end date is the start plus the duration: 10 August with 5 days reads to 15 August.
        // The branch for all satellites adds one day.
        title += DateTitle(jd, months) + " to " + DateTitle(jd + m_Settings.PassDuration, months);
    }
    setWindowTitle(title);
}

void CSatellitePassSheet::ComputePasses() {
    SatelliteWaitCursor wait;
    UpdateTitle();
    // Cleared before any search, so the list stays empty when there is no dark window to search.
    m_Passes.clear();
    // UT of local noon of the chosen date.
    const double start = CObserverDoc::JulianDate(m_Year, m_Month, m_Day + 0.5) + m_Observer.TimeDifference();
    const GeodeticPoint place = ObserverGeodeticPoint(m_Observer);
    CSgp4PassModel model(m_Satellites, place);
    PassSearchSettings settings;
    settings.visibleOnly = m_Settings.PassVisiblePasses != 0;
    settings.minAltitudeFlag = m_Settings.PassMinAltFlag != 0;
    settings.minAltitudeDeg = m_Settings.PassMinAlt;
    settings.positionInterval = m_Settings.PassPosInterval;
    CSatellitePassSearch search(model, m_Satellites, settings);
    PassSearchStatus status = PassSearchStatus::Done;
    // One satellite is followed from local noon for the chosen number of days; all satellites are
    // searched over a single noon-to-noon day, which holds one whole night.
    if (m_Settings.PassOption == 0) {
        status = search.SearchSelected(m_Selection, start, m_Settings.PassDuration, AgeCheck(), m_Passes);
    } else {
        double from = start, to = start + 1.0;
        bool any = true;
        if (settings.visibleOnly) {
            double morning[3], evening[3], nextMorning[3], nextEvening[3];
            // The night after this noon starts with today's evening twilight and ends with
            // tomorrow's morning twilight, so both days are computed. Only evening[0] and
            // nextMorning[0] are used, together with the sun's elevation at start + 0.5, which is
            // local midnight.
            m_SolarSystem.TwilightTimes(start, m_Observer, morning, evening);
            m_SolarSystem.TwilightTimes(start + 1.0, m_Observer, nextMorning, nextEvening);
            any = DarkWindow(start, evening[0], nextMorning[0], model.SunElevation(start + 0.5), from, to);
        }
        // When DarkWindow returns false the search is skipped and status remains Done, so the
        // table is empty and no message appears.
        if (any) status = search.SearchAll(start, from, to, AgeCheck(), m_Passes);
    }
    if (status == PassSearchStatus::TooLong) ShowMessage(kPassListTooLong, MsgIcon::Error);
}

// QDate carries the step over month and year ends: 28 December plus 5 days is 2 January.
void CSatellitePassSheet::MoveStart(int days) {
    const QDate date = QDate(m_Year, m_Month, m_Day).addDays(days);
    m_Year = date.year();
    m_Month = date.month();
    m_Day = date.day();
    // Keeps the select page in step; otherwise going back to it and leaving again would restore
    // the old date.
    m_Date->setDate(date);
    ComputePasses();
}

// Moves by the length of the period searched, so successive periods join up: 5 days from 10 August
// continue at 15 August.
void CSatellitePassSheet::StepForward() {
    MoveStart(m_Settings.PassOption == 1 ? 1 : m_Settings.PassDuration);
}

void CSatellitePassSheet::StepBack() {
    MoveStart(m_Settings.PassOption == 1 ? -1 : -m_Settings.PassDuration);
}

// Rebuilds all rows from m_Passes without searching. Times are shown with the observer's time
// difference, and units are read afresh on each call.
void CSatellitePassSheet::FillTable() {
    SatelliteWaitCursor wait;
    const SatelliteUnits units = ReadSatelliteUnits();
    const MonthNames months = LocaleMonthNames();
    const double td = m_Observer.TimeDifference();
    std::vector<QStringList> rows;
    const auto add = [&](const SatellitePassRecord& r) {
        const auto cells = PassTableCells(r, td, months, units.distance, units.speed);
        QStringList row;
        for (const std::string& c : cells)
            row << QString::fromStdString(c);
        rows.push_back(row);
    };
    for (size_t h : PassHeaders(m_Passes)) {
        const SatellitePassRecord& header = m_Passes[h];
        const bool known =
            header.satellite >= 0 && static_cast<size_t>(header.satellite) < m_Satellites.size();
        // A heading row has the satellite's name in the first column and five empty cells to match
        // the six titles.
        rows.push_back(
            {known ? FromCp1252(m_Satellites[static_cast<size_t>(header.satellite)].name) : QString(), "", "",
             "", "", ""});
        if (m_Settings.PassDisplayOption == 1) {
            // A header stores its number of positions negated: -3 in the header at index 10 means
            // records 11 to 13. Widening before the sign change avoids overflow at the lowest
            // value.
            const size_t n = static_cast<size_t>(-static_cast<int64_t>(header.countOrState));
            for (size_t i = h + 1; i <= h + n; ++i)
                add(m_Passes[i]);
        } else {
            // The summary picks some records of the same list by index, so both views format them
            // alike.
            for (size_t i : PassSummaryRows(m_Passes, h))
                add(m_Passes[i]);
        }
    }
    m_Table->SetRows(std::move(rows));
}

CListTable* CSatellitePassSheet::Table() const {
    return m_Table->Table();
}

// The window title serves as caption, so the text names the period last computed.
QString CSatellitePassSheet::TableText(const QString& lineEnd) const {
    return m_Table->Text(windowTitle(), lineEnd);
}

void CSatellitePassSheet::CopyToClipboard() const {
    m_Table->CopyToClipboard(windowTitle());
}

bool CSatellitePassSheet::SaveToFile(const std::string& path) const {
    return m_Table->SaveToFile(path, windowTitle());
}

void CSatellitePassSheet::SaveColumns() const {
    m_Table->SaveLayout();
}

void CSatellitePassSheet::accept() {
    // OK on the select page also validates, stores and searches; if the page is refused, the
    // dialog stays open.
    if (m_Tabs->currentIndex() == 0 && !LeaveSelectPage()) return;
    if (m_TableShown) SaveColumns();
    QDialog::accept();
}

void CSatellitePassSheet::reject() {
    // Column widths are kept on Cancel too, provided the table page was opened.
    if (m_TableShown) SaveColumns();
    QDialog::reject();
}
