/*
 * Shows the four phase times of one lunation and moves between lunations. All ways of choosing
 * one, the observer's clock at the start, the step buttons and the typed month, end in
 * ShowLunation, which stores the number, the times and their texts. The step buttons count from
 * that stored number, and the copy uses the stored texts. The month and era arrows hold positions
 * from 0, and their fields show the choice at that position.
 */
#include "MoonPhaseDlg.h"

#include "DialogBuilders.h"
#include "DialogExchange.h"
#include "Format.h"
#include "MoonPhases.h"
#include "ObserverDoc.h"
#include "ObserverStrings.h"
#include "StringTable.h"
#include "UpDown.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using namespace ObserverDialogs;

// The year field counts within its era, so it has no zero or negative years. With the era on BC, 1
// to 8000 stand for the astronomical years 0 to -7999.
constexpr int kFirstYear = 1;
constexpr int kLastYear = 8000;

// The phase names as the dialog and the clipboard show them, padded to one width.
const char* const kPhaseNames[4] = {"New Moon", "First Quarter", "Full Moon", "Last Quarter"};
const char* const kClipboardLabels[4] = {
    "New Moon:      ", "First Quarter: ", "Full Moon:     ", "Last Quarter:  "};
// In the order of kPhaseNames, kClipboardLabels and m_PhaseTimes: one index serves them all, so a
// change of order must be made in each.
constexpr int kPhaseControls[4] = {IDC_PHASE_NEW, IDC_PHASE_FIRST, IDC_PHASE_FULL, IDC_PHASE_LAST};

}  // namespace

CMoonPhaseDlg::CMoonPhaseDlg(QWidget* parent) : QDialog(parent) {
    RegisterObserverStrings();
    setWindowTitle(tr("Moon Phases"));
    setObjectName(QStringLiteral("MoonPhaseDlg"));

    auto* times = new QGroupBox(tr("Phase times (UT)"), this);
    auto* grid = new QGridLayout(times);
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(tr(kPhaseNames[i]) + QLatin1Char(':'), times), i, 0);
        m_phaseLabels[i] = new QLabel(times);
        m_phaseLabels[i]->setObjectName(ControlName(kPhaseControls[i]));
        m_phaseLabels[i]->setMinimumWidth(160);
        grid->addWidget(m_phaseLabels[i], i, 1);
    }
    auto* previous = MakeButton(IDC_PHASE_PREVIOUS, tr("&Previous"), this);
    auto* next = MakeButton(IDC_PHASE_NEXT, tr("&Next"), this);
    auto* copy = MakeButton(IDC_PHASE_COPY, tr("&Copy"), this);
    auto* steps = new QHBoxLayout;
    steps->addWidget(previous);
    steps->addWidget(next);
    steps->addWidget(copy);

    auto* monthBox = new QGroupBox(tr("Month"), this);
    // The month and the era are typed as they are shown (a month also by its number), or stepped
    // with their arrows or the Up and Down keys.
    m_month = MakeEdit(IDC_PHASE_MONTH, monthBox, 64, false);
    m_yearEdit = MakeEdit(IDC_PHASE_YEAR, monthBox, 64, false);
    m_era = MakeEdit(IDC_PHASE_ERA, monthBox, 48, false);
    m_monthSpin = MakeSpin(IDC_PHASE_MONTH_SPIN, m_month, 0, 11, false, monthBox);
    m_yearSpin = MakeSpin(IDC_PHASE_YEAR_SPIN, m_yearEdit, kFirstYear, kLastYear, false, monthBox);
    m_eraSpin = MakeSpin(IDC_PHASE_ERA_SPIN, m_era, 0, 1, false, monthBox);
    QStringList months;
    for (int month = 1; month <= 12; ++month)
        months << QString::fromStdString(MonthAbbreviationText(month));
    // The choices must be set before ShowMonthName or ShowEra runs, since both index the list by
    // the arrows' position.
    m_monthSpin->SetChoices(months, true);
    m_eraSpin->SetChoices(
        {QString::fromStdString(LoadResString(IDS_AD)), QString::fromStdString(LoadResString(IDS_BC))});
    auto* set = MakeButton(IDC_PHASE_SET, tr("&Set"), monthBox);
    auto* monthRow = new QHBoxLayout(monthBox);
    monthRow->addWidget(Pair(m_month, m_monthSpin, monthBox));
    monthRow->addWidget(Pair(m_yearEdit, m_yearSpin, monthBox));
    monthRow->addWidget(Pair(m_era, m_eraSpin, monthBox));
    monthRow->addWidget(set);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(times);
    layout->addLayout(steps);
    layout->addWidget(monthBox);
    layout->addWidget(buttons);

    connect(previous, &QPushButton::clicked, this, &CMoonPhaseDlg::OnPrevious);
    connect(next, &QPushButton::clicked, this, &CMoonPhaseDlg::OnNext);
    connect(copy, &QPushButton::clicked, this, &CMoonPhaseDlg::OnCopy);
    connect(set, &QPushButton::clicked, this, &CMoonPhaseDlg::OnSet);
    // Stepping the month or era arrows changes a position, and these handlers turn it into the
    // text of the field.
    connect(m_monthSpin, &CUpDown::positionChanged, this, [this](int) { ShowMonthName(); });
    connect(m_eraSpin, &CUpDown::positionChanged, this, [this](int) { ShowEra(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
}

CMoonPhaseDlg::~CMoonPhaseDlg() = default;

// Fills the fields before the dialog opens. The result is 1 after OK and 2 after any other way of
// closing, such as Escape.
int CMoonPhaseDlg::DoModal() {
    OnInitDialog();
    return exec() == QDialog::Accepted ? 1 : 2;
}

void CMoonPhaseDlg::OnInitDialog() {
    // Without an observer the fields and phase labels stay unfilled, though DoModal still opens
    // the dialog.
    if (m_pObserver == nullptr) return;
    int second, minute, hour, day, month, year;
    m_pObserver->GetUTC(second, minute, hour, day, month, year);
    m_monthSpin->SetPosition(month - 1);
    // The observer's year is astronomical, with a year 0 before year 1. Year 0 becomes 1 BC and
    // year -4 becomes 5 BC (1 + 4), with era position 1.
    m_eraSpin->SetPosition(year <= 0 ? 1 : 0);
    m_Year = year <= 0 ? 1 - year : year;
    m_yearSpin->SetPosition(m_Year);
    m_yearEdit->setText(QString::number(m_Year));
    // Called directly, so that both texts are filled even if setting the position above brought no
    // positionChanged.
    ShowMonthName();
    ShowEra();
    const double jde = m_pObserver->JulianDateTDT();
    // The search starts from the lunation number of 15 days ago, about half a lunation back, but
    // the time it must end after is the clock's own.
    ShowLunation(FirstLunationEndingAfter(LunationNumber(jde - 15), jde));
}

// Stores k before anything else, so that Previous and Next go on from the lunation on show. The
// times are computed even without an observer, but their texts are then empty because the
// formatting needs one.
void CMoonPhaseDlg::ShowLunation(int k) {
    m_Lunation = k;
    LunationPhases(k, m_PhaseTimes);
    for (int i = 0; i < 4; ++i) {
        m_PhaseText[i] = m_pObserver
                             ? QString::fromStdString(FormatMoonPhaseTime(m_PhaseTimes[i], *m_pObserver))
                             : QString();
        m_phaseLabels[i]->setText(m_PhaseText[i]);
    }
}

void CMoonPhaseDlg::ShowMonthName() {
    m_month->setText(m_monthSpin->Choices()[m_monthSpin->Position()]);
}

void CMoonPhaseDlg::ShowEra() {
    m_era->setText(m_eraSpin->Choices()[m_eraSpin->Position()]);
}

void CMoonPhaseDlg::OnPrevious() {
    ShowLunation(m_Lunation - 1);
}

void CMoonPhaseDlg::OnNext() {
    ShowLunation(m_Lunation + 1);
}

// Takes month, year and era in turn and stops at the first that is refused. Nothing of the
// dialog's state has changed by then, so the lunation on show stays.
void CMoonPhaseDlg::OnSet() {
    const QStringList& months = m_monthSpin->Choices();
    const std::string monthMessage =
        StrFormat("Please enter a month: %s to %s, or its number from 1 to 12.",
                  months.front().toStdString().c_str(), months.back().toStdString().c_str());
    int month = 0, year = 0, era = 0;
    if (!TakeChoice(m_month, m_monthSpin, monthMessage.c_str(), month)) return;
    if (!TakeInt(m_yearEdit, kFirstYear, kLastYear, year)) return;
    if (!TakeChoice(m_era, m_eraSpin, EitherMessage(m_eraSpin).c_str(), era)) return;
    // Keeps the year as typed, before the era turns it into an astronomical one.
    m_Year = year;
    // Era position 1 is BC: 5 BC becomes -4 and 1 BC becomes 0, the reverse of the conversion in
    // OnInitDialog.
    if (era) year = 1 - year;
    // Day 0 of the month: the last day of the month before, at 0 h.
    const double jd = CObserverDoc::JulianDate(year, month + 1, 0);
    ShowLunation(FirstLunationEndingAfter(LunationNumber(jd), jd));
}

// Joins the texts ShowLunation stored, so the copy matches the labels on show. Without an observer
// only the phase names are left.
QString CMoonPhaseDlg::ClipboardText() const {
    QString text;
    for (int i = 0; i < 4; ++i)
        text += QLatin1String(kClipboardLabels[i]) + m_PhaseText[i] + QStringLiteral("\r\n");
    return text;
}

void CMoonPhaseDlg::OnCopy() {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(ClipboardText());
}
