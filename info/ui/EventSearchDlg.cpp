/*
 * Takes the user from search criteria to a chosen event time. The criteria dialog edits private
 * copies and writes them to the shared CEventSearch only when every check has passed. The search
 * then runs on the same thread as the windows, so the progress window has to process pending
 * events itself to stay painted and to notice Stop. The results window sorts the shared event list
 * in place and turns the picked event's time into UT. RunEventSearch goes through all of these
 * steps, and ShowEventResults starts at the last one with the events already held.
 */
#include "EventSearchDlg.h"

#include "AsteroidCatalog.h"
#include "CometCatalog.h"
#include "DateEntry.h"
#include "DialogExchange.h"
#include "EventTableExport.h"
#include "Format.h"
#include "MessageBox.h"
#include "ObserverDoc.h"
#include "SolarSystem.h"
#include "StringTable.h"
#include "UpDown.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <strings.h>
#include <algorithm>
#include <cmath>

namespace {

// The order must match the kSearch kind values, because a row of the kind combo is used directly
// as the kind.
const char* const kKindWords[kSearchKindCount] = {"Planet", "Comet", "Asteroid", "Star", "Deep-sky object"};

// The hook lives in a function-local static, so it is constructed on first use and can be set at
// any point of the program's start.
std::function<void(CEventProgressDlg&)>& ProgressHook() {
    static std::function<void(CEventProgressDlg&)> hook;
    return hook;
}

// The planets in the order of the name list: Mercury .. Pluto without the Sun, the Sun, the Moon.
const int kPlanetOrder[10] = {kBodyMercury, kBodyVenus,   kBodyMars,  kBodyJupiter, kBodySaturn,
                              kBodyUranus,  kBodyNeptune, kBodyPluto, kBodySun,     kBodyMoon};

// A numbered asteroid reads like "(4) Vesta", one without a number just by its name. ValidateSlot
// compares typed text with this whole string, so "Vesta" alone does not match the numbered entry.
std::string AsteroidDisplayName(const AsteroidPlace& place) {
    return place.number > 0 ? StrFormat("(%1d) %s", place.number, place.name) : std::string(place.name);
}

}  // namespace

void SetEventProgressHook(std::function<void(CEventProgressDlg&)> hook) {
    ProgressHook() = std::move(hook);
}

// ---- The search dialog ----

CEventSearchDlg::CEventSearchDlg(CEventSearch& search, EventSources& sources, QWidget* parent)
    : QDialog(parent), m_Search(search), m_Sources(sources) {
    RegisterSolarSystemStrings();
    setObjectName(QStringLiteral("EventSearchDlg"));
    setWindowTitle(tr("Search for Events"));

    m_Type = new QListWidget(this);
    m_Type->setObjectName(QStringLiteral("list%1").arg(IDC_EVENT_TYPE));
    m_Type->setSortingEnabled(true);
    for (int t = 0; t < kEventTypeCount; ++t) {
        auto* item = new QListWidgetItem(QString::fromUtf8(EventTypeTable[t].name));
        // The list is sorted by name, so a row says nothing about the type. The index into
        // EventTypeTable travels with the item and is read back by SelectedType.
        item->setData(Qt::UserRole, t);
        m_Type->addItem(item);
    }
    m_Type->sortItems();
    m_Type->setMinimumWidth(300);

    const int kindIds[2] = {IDC_EVENT_KIND1, IDC_EVENT_KIND2};
    const int nameIds[2] = {IDC_EVENT_NAME1, IDC_EVENT_NAME2};
    for (int slot = 0; slot < 2; ++slot) {
        m_Kind[slot] = new QComboBox(this);
        m_Kind[slot]->setObjectName(QStringLiteral("combo%1").arg(kindIds[slot]));
        for (const char* word : kKindWords)
            m_Kind[slot]->addItem(tr(word));
        m_Name[slot] = new QComboBox(this);
        m_Name[slot]->setObjectName(QStringLiteral("combo%1").arg(nameIds[slot]));
        m_Name[slot]->setEditable(true);
        // Typed text must not become a list entry: for comets and asteroids ValidateSlot returns
        // the row as the object's index, so the rows have to stay those of the catalogue.
        m_Name[slot]->setInsertPolicy(QComboBox::NoInsert);
        m_Name[slot]->setMinimumWidth(200);
    }

    m_Date = new CDateEntry({IDC_EVENT_DAY, IDC_EVENT_DAY_SPIN, IDC_EVENT_MONTH, IDC_EVENT_MONTH_SPIN,
                             IDC_EVENT_YEAR, IDC_EVENT_YEAR_SPIN, IDC_EVENT_ERA, IDC_EVENT_ERA_SPIN},
                            1, 9999, this);
    CUpDown* spin = nullptr;
    QWidget* years = NumberField(IDC_EVENT_YEARS, IDC_EVENT_YEARS_SPIN, 0, 999, this, m_Years, spin);
    QWidget* days = NumberField(IDC_EVENT_DAYS, IDC_EVENT_DAYS_SPIN, 0, 9999, this, m_Days, spin);
    QWidget* stepDays =
        NumberField(IDC_EVENT_STEP_DAYS, IDC_EVENT_STEP_DAYS_SPIN, 0, 9999, this, m_StepDays, spin);
    QWidget* stepHours =
        NumberField(IDC_EVENT_STEP_HOURS, IDC_EVENT_STEP_HOURS_SPIN, 0, 9999, this, m_StepHours, spin);

    auto* objects = new QGroupBox(tr("Objects"), this);
    auto* objectGrid = new QGridLayout(objects);
    objectGrid->addWidget(new QLabel(tr("First object"), objects), 0, 0);
    objectGrid->addWidget(m_Kind[0], 0, 1);
    objectGrid->addWidget(m_Name[0], 0, 2);
    objectGrid->addWidget(new QLabel(tr("Second object"), objects), 1, 0);
    objectGrid->addWidget(m_Kind[1], 1, 1);
    objectGrid->addWidget(m_Name[1], 1, 2);

    auto* period = new QGroupBox(tr("Period"), this);
    auto* form = new QFormLayout(period);
    form->addRow(tr("Start date"), m_Date);
    auto* duration = new QHBoxLayout;
    duration->addWidget(years);
    duration->addWidget(new QLabel(tr("years"), period));
    duration->addWidget(days);
    duration->addWidget(new QLabel(tr("days"), period));
    duration->addStretch();
    form->addRow(tr("Duration"), duration);
    auto* step = new QHBoxLayout;
    step->addWidget(stepDays);
    step->addWidget(new QLabel(tr("days"), period));
    step->addWidget(stepHours);
    step->addWidget(new QLabel(tr("hours"), period));
    step->addStretch();
    form->addRow(tr("Calculation step"), step);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("button1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("button2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CEventSearchDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* right = new QVBoxLayout;
    right->addWidget(objects);
    right->addWidget(period);
    right->addStretch();
    auto* top = new QHBoxLayout;
    auto* typeBox = new QVBoxLayout;
    typeBox->addWidget(new QLabel(tr("Event type"), this));
    typeBox->addWidget(m_Type);
    top->addLayout(typeBox);
    top->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);

    // The criteria.
    if (!m_Search.DateInitialised && m_Sources.observer) {
        // The first opening starts from the observer's local date. It goes straight into the
        // shared search, so it remains even if the dialog is cancelled, and later openings show
        // the stored date instead.
        int second, minute, hour, day, month, year;
        m_Sources.observer->GetLocalTime(second, minute, hour, day, month, year);
        m_Search.StartDay = day;
        m_Search.StartMonth = month;
        m_Search.StartYear = year;
        m_Search.DateInitialised = true;
    }
    m_Date->SetDate(m_Search.StartYear, m_Search.StartMonth, m_Search.StartDay);
    m_Years->setText(QString::number(m_Search.DurationYears));
    m_Days->setText(QString::number(m_Search.DurationExtraDays));
    m_StepDays->setText(QString::number(m_Search.StepDays));
    m_StepHours->setText(QString::number(m_Search.StepHours));
    // The texts are copied before the loop below, because FillNames puts them into the name
    // fields.
    for (int k = 0; k < kSearchKindCount; ++k)
        for (int slot = 0; slot < 2; ++slot)
            m_Texts[k][slot] = m_Search.SlotText[k][slot];
    // The kind signal is connected only after the index is set and the names are filled. Otherwise
    // restoring a saved kind such as 1 would run OnKindChanged while the name field is still
    // empty, and the saved text for that kind would be overwritten with nothing.
    for (int slot = 0; slot < 2; ++slot) {
        m_ShownKind[slot] = std::clamp(m_Search.SlotKind[slot], 0, kSearchKindCount - 1);
        m_Kind[slot]->setCurrentIndex(m_ShownKind[slot]);
        FillNames(slot);
        connect(m_Kind[slot], &QComboBox::currentIndexChanged, this, [this, slot] { OnKindChanged(slot); });
    }
    // The type is looked up by its name because sorting has moved the rows; the clamp keeps a
    // stored type outside the table from indexing past it.
    const QString typeName =
        QString::fromUtf8(EventTypeTable[std::clamp(m_Search.EventType, 0, kEventTypeCount - 1)].name);
    const auto matches = m_Type->findItems(typeName, Qt::MatchExactly);
    if (!matches.isEmpty()) m_Type->setCurrentItem(matches.first());
    // The selection, not the current row: a mouse click makes its row current before it selects
    // it, so the slots would be judged by a type not yet chosen.
    connect(m_Type, &QListWidget::itemSelectionChanged, this, &CEventSearchDlg::OnTypeChanged);
    // The initial selection was made before the signal was connected, so the object fields are
    // enabled or disabled here by hand.
    OnTypeChanged();
}

// Refills a slot's list for the kind in m_ShownKind, then puts back the text last typed for that
// kind and slot. Comets and asteroids are added in the order of Places(), which ValidateSlot
// relies on when it uses a row as an index. A missing catalogue gives an empty list.
void CEventSearchDlg::FillNames(int slot) {
    QComboBox* combo = m_Name[slot];
    combo->clear();
    switch (m_ShownKind[slot]) {
        case kSearchPlanet:
            for (int body : kPlanetOrder)
                combo->addItem(QString::fromStdString(LoadResString(kBodyNameStringBase + body)));
            break;
        case kSearchComet:
            if (m_Sources.comets)
                for (const CometPlace& place : m_Sources.comets->Places())
                    combo->addItem(QString::fromUtf8(place.name));
            break;
        case kSearchAsteroid:
            if (m_Sources.asteroids)
                for (const AsteroidPlace& place : m_Sources.asteroids->Places())
                    combo->addItem(QString::fromUtf8(AsteroidDisplayName(place).c_str()));
            break;
        // Stars and deep-sky objects have no list to choose from; their names are typed freely.
        default:
            break;
    }
    // Adding the first item to an empty combo box selects it, so the selection is cleared before
    // the remembered text is shown. That text may match no row at all.
    combo->setCurrentIndex(-1);
    combo->setEditText(QString::fromStdString(m_Texts[m_ShownKind[slot]][slot]));
}

// By now the kind combo already shows the new kind while the name field still holds the old kind's
// text, so the text is saved under m_ShownKind before that changes. Going from Planet (0) to Comet
// (1) with "Mars" typed in the first slot stores it in m_Texts[0][0], and switching back to Planet
// shows it again.
void CEventSearchDlg::OnKindChanged(int slot) {
    m_Texts[m_ShownKind[slot]][slot] = m_Name[slot]->currentText().toStdString();
    m_ShownKind[slot] = std::clamp(m_Kind[slot]->currentIndex(), 0, kSearchKindCount - 1);
    FillNames(slot);
}

int CEventSearchDlg::SelectedType() const {
    const QListWidgetItem* item = m_Type->currentItem();
    // A row can be current without being selected; that counts as no choice, and -1 is returned.
    if (!item || !item->isSelected()) return -1;
    return item->data(Qt::UserRole).toInt();
}

void CEventSearchDlg::OnTypeChanged() {
    const int type = SelectedType();
    const int objects = type >= 0 ? EventTypeTable[type].objects : 0;
    for (int slot = 0; slot < 2; ++slot) {
        // With a type that takes one object, slot 0 is enabled (1 > 0) and slot 1 is not (1 > 1 is
        // false). With no type selected the count is 0 and both slots are disabled.
        m_Kind[slot]->setEnabled(objects > slot);
        m_Name[slot]->setEnabled(objects > slot);
    }
}

// Turns a slot's text into what the search needs. A star or deep-sky object comes back as a
// trimmed name with index 0, and is only checked for being non-empty. The other kinds come back as
// an index with an empty name, and their text must equal a list entry apart from case and outer
// spaces. On failure the user has been told, the focus is on the field and false is returned.
bool CEventSearchDlg::ValidateSlot(int slot, int& kind, int& index, std::string& name) {
    kind = m_ShownKind[slot];
    const QString text = m_Name[slot]->currentText().trimmed();
    m_Texts[kind][slot] = m_Name[slot]->currentText().toStdString();
    name.clear();
    index = 0;
    if (kind == kSearchStar || kind == kSearchDeepSky) {
        if (text.isEmpty()) {
            ShowMessage(kind == kSearchStar ? "Please enter a star name."
                                            : "Please enter the name of a deep-sky object.",
                        MsgIcon::Error);
            m_Name[slot]->setFocus();
            return false;
        }
        name = text.toStdString();
        return true;
    }
    int row = -1;
    if (!text.isEmpty()) {
        // The loop runs to the end, so if several entries have the same text the last one is
        // taken.
        for (int i = 0; i < m_Name[slot]->count(); ++i)
            if (m_Name[slot]->itemText(i).compare(text, Qt::CaseInsensitive) == 0) row = i;
    }
    if (row >= 0) {
        m_Name[slot]->setCurrentIndex(row);
        if (kind == kSearchPlanet) {
            // The planet list has an order of its own, so the row is converted to a body index
            // through the entry's name. A name that is not recognised falls through to the message
            // below.
            index = CSolarSystem::BodyIndexFromName(m_Name[slot]->itemText(row).toStdString().c_str());
            if (index >= 0) return true;
        } else {
            index = row;
            return true;
        }
    }
    // Indexed by kind, which can only be planet, comet or asteroid here, since the two typed kinds
    // have already returned.
    static const char* const messages[3] = {"Please choose a planet name from the list.",
                                            "Please choose a comet name from the list.",
                                            "Please choose an asteroid name from the list."};
    ShowMessage(messages[kind], MsgIcon::Error);
    m_Name[slot]->setFocus();
    return false;
}

// The checks run in a fixed order and the first failure returns with the dialog still open.
// Nothing is written to m_Search until all of them have passed, so a refused or later cancelled
// dialog leaves the stored criteria from before.
void CEventSearchDlg::accept() {
    int year = 0, month = 0, day = 0, years = 0, days = 0, stepDays = 0, stepHours = 0;
    if (!m_Date->TakeDate(year, month, day)) return;
    if (!TakeInt(m_Years, 0, 999, years) || !TakeInt(m_Days, 0, 9999, days) ||
        !TakeInt(m_StepDays, 0, 9999, stepDays) || !TakeInt(m_StepHours, 0, 9999, stepHours))
        return;
    const int type = SelectedType();
    if (type < 0) {
        ShowMessage("Please choose an event type from the list.", MsgIcon::Error);
        m_Type->setFocus();
        return;
    }
    // Either field may be zero as long as the sum is not: 0 years and 10 days gives 10, while 0
    // and 0 is refused.
    if (years * 365.25 + days <= 0) {
        RefuseField(m_Years, "Please enter a search duration greater than zero.");
        return;
    }
    // The step is compared in hours, so 0 days and 6 hours gives 6 and is accepted.
    if (stepHours + 24 * stepDays <= 0) {
        RefuseField(m_StepDays, "Please enter a calculation step greater than zero.");
        return;
    }
    // Starting from the stored objects means that a slot the chosen type does not use keeps its
    // previous object, as only the used slots are validated and replaced.
    int kinds[2] = {m_Search.ObjectKind[0], m_Search.ObjectKind[1]};
    int indices[2] = {m_Search.ObjectIndex[0], m_Search.ObjectIndex[1]};
    std::string names[2] = {m_Search.ObjectNames[0], m_Search.ObjectNames[1]};
    for (int slot = 0; slot < EventTypeTable[type].objects; ++slot)
        if (!ValidateSlot(slot, kinds[slot], indices[slot], names[slot])) return;
    for (int slot = 0; slot < 2; ++slot) {
        // This also covers a slot that was not validated, so its visible text is remembered for
        // the next opening.
        m_Texts[m_ShownKind[slot]][slot] = m_Name[slot]->currentText().toStdString();
        m_Search.SlotKind[slot] = m_ShownKind[slot];
        m_Search.ObjectKind[slot] = kinds[slot];
        m_Search.ObjectIndex[slot] = indices[slot];
        m_Search.ObjectNames[slot] = names[slot];
    }
    for (int k = 0; k < kSearchKindCount; ++k)
        for (int slot = 0; slot < 2; ++slot)
            m_Search.SlotText[k][slot] = m_Texts[k][slot];
    m_Search.EventType = type;
    m_Search.StartYear = year;
    m_Search.StartMonth = month;
    m_Search.StartDay = day;
    m_Search.DurationYears = years;
    m_Search.DurationExtraDays = days;
    m_Search.StepDays = stepDays;
    m_Search.StepHours = stepHours;
    m_Search.DateInitialised = true;
    // Called after all the criteria have been copied, so that it works from the new values.
    m_Search.UpdateDerived();
    // The base class version closes the dialog; calling accept() here would run this override
    // again.
    QDialog::accept();
}

// ---- The progress window ----

CEventProgressDlg::CEventProgressDlg(QWidget* parent, const QString& text) : QDialog(parent) {
    setObjectName(QStringLiteral("EventProgressDlg"));
    setWindowTitle(tr("Searching"));
    setWindowModality(Qt::ApplicationModal);
    m_Text = new QLabel(text.isEmpty() ? tr("Searching for events...") : text, this);
    m_Bar = new QProgressBar(this);
    m_Bar->setObjectName(QStringLiteral("progress%1").arg(IDC_EVENT_PROGRESS));
    m_Bar->setRange(0, 100);
    m_Bar->setValue(0);
    m_Count = new QLabel(QStringLiteral("0"), this);
    m_Count->setObjectName(QStringLiteral("static%1").arg(IDC_EVENT_COUNT));
    m_Stop = new QPushButton(tr("&Stop"), this);
    m_Stop->setObjectName(QStringLiteral("button%1").arg(IDC_EVENT_STOP));
    // The click only sets a flag. The search learns of it the next time it calls StopRequested,
    // and disabling the button shows that the request was taken.
    connect(m_Stop, &QPushButton::clicked, this, [this] {
        m_StopRequested = true;
        m_Stop->setEnabled(false);
    });
    auto* count = new QHBoxLayout;
    count->addWidget(new QLabel(tr("Events found:"), this));
    count->addWidget(m_Count);
    count->addStretch();
    count->addWidget(m_Stop);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Text);
    layout->addWidget(m_Bar);
    layout->addLayout(count);
    setMinimumWidth(320);
    // StopRequested reads the elapsed time, so the timer has to be running before the search first
    // asks.
    m_SinceRepaint.start();
}

void CEventProgressDlg::SetText(const QString& text) {
    m_Text->setText(text);
    Repaint();
}

void CEventProgressDlg::Repaint() {
    // The window is application-modal: other windows get no input while the search runs; this one
    // keeps its Stop button.
    QCoreApplication::processEvents();
    // Restarted after the events are handled, so the 100 ms in StopRequested are counted from the
    // end of a repaint and not from its beginning.
    m_SinceRepaint.restart();
    if (OnRepaint) OnRepaint(*this);
}

void CEventProgressDlg::SetPosition(int percent) {
    m_Bar->setValue(std::clamp(percent, 0, 100));
    Repaint();
}

void CEventProgressDlg::SetCount(int events) {
    m_Count->setText(QString::number(events));
    Repaint();
}

bool CEventProgressDlg::StopRequested() {
    // A long step between marks still answers Stop within a fraction of a second.
    if (m_SinceRepaint.elapsed() > 100) Repaint();
    // Read after the possible repaint, so a click delivered by that repaint already counts in this
    // call.
    return m_StopRequested;
}

// ---- The results window ----

CEventResultsDlg::CEventResultsDlg(CEventSearch& search, EventSources& sources, QWidget* parent)
    : CHtmlReportDlg("EventResults", parent, "EVT"), m_Search(search), m_Sources(sources) {
    setObjectName(QStringLiteral("EventResultsDlg"));
    RegisterSolarSystemStrings();  // the planets' names in the title
    AddTitleEdit();
    AddButton(IDC_EVENT_TABLE, tr("&Table"), LowerLeft);
    AddReportButtons(LowerLeft);
    AddButton(IDC_REPORT_OK, tr("OK"), LowerRight);
    AddButton(IDC_EVENT_GOTO, tr("&Go to"), LowerRight);
    // The columns depend on the search's criteria and must be known before the sorting and page
    // building below, which both use m_Kinds.
    m_Flags = ResultColumnFlags(m_Search);
    m_Kinds = DisplayedColumnKinds(m_Flags);
    // A title stored by an earlier results window is kept when the list is shown again.
    // RunEventSearch clears it, so a new search gets a title made from its type and objects.
    std::string title = m_Search.ResultsTitle;
    if (title.empty())
        title = EventResultsTitle(m_Search.EventType, m_Search.ObjectName(m_Sources, 0),
                                  m_Search.ObjectName(m_Sources, 1));
    SetTitle(title);
    SetSort(0, 1);
    // No cells exist yet on this first sort, so only the events are put in order; the page is
    // built afterwards from the sorted list.
    SortRows();
    BuildPage();
}

// Reorders the shared event list itself, not a view of it, so a row number on the page is also an
// index into m_Search.Events, as OnGoTo assumes.
void CEventResultsDlg::SortRows() {
    const int column = std::clamp(SortColumn(), 0, static_cast<int>(m_Kinds.size()) - 1);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::vector<AstroEvent>& events = m_Search.Events;
    const std::vector<uint32_t> order = EventSortOrder(events, m_Kinds[column], SortDirection());
    ReorderEvents(events, order);
    // The formatted rows stay where they are; only their order follows the events.
    if (m_RowCells.size() == events.size()) {
        std::vector<uint32_t> rows(order.size());
        // Each entry of order is the old row of the event now at r, so the link to its cells moves
        // along with it. With m_RowCells {2, 0, 1} and order {1, 0, 2} the result is {0, 2, 1}.
        for (size_t r = 0; r < order.size(); ++r)
            rows[r] = m_RowCells[order[r]];
        m_RowCells = std::move(rows);
    }
    QApplication::restoreOverrideCursor();
}

void CEventResultsDlg::WriteBody(CHtmlPage& page) {
    CObserverDoc& observer = *m_Sources.observer;
    page.BeginReportTable();
    for (size_t c = 0; c < m_Kinds.size(); ++c)
        page.SortHeadCell(static_cast<int>(c), EventColumnHeader(m_Kinds[c]));
    page.EndReportHead();
    const std::vector<AstroEvent>& events = m_Search.Events;
    const size_t columns = m_Kinds.size();
    // Formatting and escaping are most of the cost of writing a long page, and a sort only moves
    // the rows: the cells are made once, and the rows are written in the events' order. Nothing
    // the window lets the user change (title, sort, selection) changes a cell.
    if (m_RowCells.size() != events.size()) {
        m_Cells.clear();
        m_Cells.reserve(events.size() * columns);
        m_RowCells.resize(events.size());
        for (size_t r = 0; r < events.size(); ++r) {
            // When the cells are made, event r owns cell row r; later sorts permute only these
            // numbers.
            m_RowCells[r] = static_cast<uint32_t>(r);
            for (size_t c = 0; c < columns; ++c)
                m_Cells.emplace_back(EventCellText(m_Kinds[c], events[r], observer, false));
        }
    }
    page.ReserveRows(events.size(), columns);
    for (size_t r = 0; r < events.size(); ++r) {
        const int row = static_cast<int>(r);
        // The cells lie in one flat array, one row after another. With 6 columns and m_RowCells[r]
        // equal to 4, this event's cells start at 24 and end at 29.
        const HtmlCellText* cells = m_Cells.data() + m_RowCells[r] * columns;
        page.BeginBodyRow(row == SelectedRow());
        for (size_t c = 0; c < columns; ++c) {
            if (c == 0)
                page.BodyLinkCell(row, cells[c]);
            else
                page.BodyCell(cells[c]);
        }
        page.EndRow();
    }
    page.EndReportTable();
}

void CEventResultsDlg::OnButton(int id) {
    switch (id) {
        case IDC_EVENT_GOTO:
            OnGoTo();
            return;
        case IDC_EVENT_TABLE:
            OnTable();
            return;
        case IDC_REPORT_OK:
            // OK and Go to both store the edited title, so the list opens with it next time. OK
            // leaves m_GoTo false, and the caller then does not move the chart.
            m_Search.ResultsTitle = Title();
            accept();
            return;
        default:
            CHtmlReportDlg::OnButton(id);
    }
}

void CEventResultsDlg::OnGoTo() {
    const int row = SelectedRow();
    if (row < 0 || row >= static_cast<int>(m_Search.Events.size())) {
        ShowMessage("Please choose an event from the list before pressing Go to.", MsgIcon::Error);
        return;
    }
    const double jd = m_Search.Events[row].JD;
    // DeltaT is in seconds and the event's time is ahead of UT by that amount, so it is converted
    // to days and subtracted. A DeltaT of 69.12 s takes off 0.0008 day.
    m_GoToJD = jd - m_Sources.observer->DeltaT(jd) / 86400.0;
    m_GoTo = true;
    m_Search.ResultsTitle = Title();
    accept();
}

// Exports the events in their present sort order with the columns shown, and suggests the current
// title as the file name. The window stays open whether or not a file was written.
void CEventResultsDlg::OnTable() {
    const std::string text =
        EventTableText(Title(), m_Search.EventType, m_Kinds, m_Search.Events, *m_Sources.observer);
    ExportTableFile(this, Title() + ".tbl", text);
}

// ---- The commands ----

bool ShowEventResults(CEventSearch& search, EventSources& sources, QWidget* parent, double& jdUT) {
    CEventResultsDlg results(search, sources, parent);
    results.DoModal();
    // OK and Go to both accept the dialog, so its result cannot tell them apart and WentTo is
    // asked instead. Without Go to, jdUT is left untouched.
    if (!results.WentTo()) return false;
    jdUT = results.GoToJulianDate();
    return true;
}

bool RunEventSearch(CEventSearch& search, EventSources& sources, QWidget* parent, double& jdUT) {
    {
        // The inner scope destroys the criteria dialog before the search starts.
        CEventSearchDlg dialog(search, sources, parent);
        if (dialog.exec() != QDialog::Accepted) return false;
    }
    search.ResultsTitle.clear();
    if (search.EventType < 0 || search.EventType >= kEventTypeCount) {
        // The old events are dropped, so showing the list again cannot present them as results of
        // these criteria.
        search.Events.clear();
        ShowMessage(CEventSearch::kUnknownTypeMessage, MsgIcon::Error);
        return false;
    }
    bool found = false;
    {
        // This scope ends before any message or results window opens, because the progress window
        // is application-modal and would otherwise still block input to other windows.
        CEventProgressDlg progress(parent);
        progress.adjustSize();
        if (parent) {
            const QRect frame = parent->window()->frameGeometry();
            // move() takes the top-left corner, so half the window's size is subtracted from the
            // parent's centre; adjustSize has to come first. For a parent centred at (800, 500)
            // and a 320 by 120 window, the corner goes to (641, 441).
            progress.move(frame.center() - progress.rect().center());
        }
        progress.show();
        progress.raise();
        if (ProgressHook()) ProgressHook()(progress);
        // Gives the window a chance to be drawn before the search occupies the thread.
        QCoreApplication::processEvents();
        found = search.Search(sources, &progress);
    }
    if (!found) {
        ShowMessage(CEventSearch::kNoEventMessage, MsgIcon::Information);
        return false;
    }
    return ShowEventResults(search, sources, parent, jdUT);
}
