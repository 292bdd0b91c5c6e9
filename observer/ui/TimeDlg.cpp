#include "TimeDlg.h"

#include "ComputerClock.h"
#include "DialogBuilders.h"
#include "DialogExchange.h"
#include "Format.h"
#include "MessageBox.h"
#include "ObserverDoc.h"
#include "ObserverStrings.h"
#include "StringTable.h"
#include "UpDown.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using namespace ObserverDialogs;

// The earliest BC year the dialog accepts (4713 BC = astronomical -4712, Julian date 0).
constexpr int kEarliestBCYear = 4713;

}  // namespace

CTimeDlg::CTimeDlg(const TimeDlgData& data, QWidget* parent) : QDialog(parent), m_data(data) {
    RegisterObserverStrings();
    setWindowTitle(tr("Date and Time"));
    setObjectName(QStringLiteral("TimeDlg"));

    m_hour = MakeEdit(IDC_HOUR, this);
    m_minute = MakeEdit(IDC_MINUTE, this);
    m_second = MakeEdit(IDC_SECOND, this);
    m_day = MakeEdit(IDC_DAY, this);
    // The month and the era are typed as they are shown (a month also by its number), or stepped.
    m_month = MakeEdit(IDC_MONTH, this, 64);
    m_year = MakeEdit(IDC_YEAR, this, 64);
    m_era = MakeEdit(IDC_ERA, this, 48);
    m_hourSpin = MakeSpin(IDC_HOUR_SPIN, m_hour, 0, 23, false, this);
    m_minuteSpin = MakeSpin(IDC_MINUTE_SPIN, m_minute, 0, 59, false, this);
    m_secondSpin = MakeSpin(IDC_SECOND_SPIN, m_second, 0, 59, false, this);
    m_daySpin = MakeSpin(IDC_DAY_SPIN, m_day, 0, 31, false, this);
    m_monthSpin = MakeSpin(IDC_MONTH_SPIN, m_month, 0, 11, true, this);
    m_yearSpin = MakeSpin(IDC_YEAR_SPIN, m_year, 0, 8000, false, this);
    m_eraSpin = MakeSpin(IDC_ERA_SPIN, m_era, 0, 1, true, this);
    QStringList months;
    for (int month = 1; month <= 12; ++month)
        months << QLocale().monthName(month, QLocale::ShortFormat);
    m_monthSpin->SetChoices(months, true);
    m_eraSpin->SetChoices(
        {QString::fromStdString(LoadResString(IDS_AD)), QString::fromStdString(LoadResString(IDS_BC))});
    m_dst = new QCheckBox(tr("Daylight saving time"), this);
    m_dst->setObjectName(ControlName(IDC_TIME_DST));

    // Made in the order they stand, which is the order Tab visits them.
    QPushButton* minusDay = MakeButton(IDC_MINUS_DAY, tr("-1 D&ay"), this);
    QPushButton* plusDay = MakeButton(IDC_PLUS_DAY, tr("+1 &Day"), this);
    QPushButton* midnight = MakeButton(IDC_MIDNIGHT, tr("&Midnight"), this);
    QPushButton* now = MakeButton(IDC_NOW, tr("&Now"), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Time (h m s)"), this), 0, 0);
    grid->addWidget(Pair(m_hour, m_hourSpin, this), 0, 1);
    grid->addWidget(Pair(m_minute, m_minuteSpin, this), 0, 2);
    grid->addWidget(Pair(m_second, m_secondSpin, this), 0, 3);
    grid->addWidget(new QLabel(tr("Date (d m y)"), this), 1, 0);
    grid->addWidget(Pair(m_day, m_daySpin, this), 1, 1);
    grid->addWidget(Pair(m_month, m_monthSpin, this), 1, 2);
    grid->addWidget(Pair(m_year, m_yearSpin, this), 1, 3);
    grid->addWidget(Pair(m_era, m_eraSpin, this), 1, 4);
    grid->addWidget(m_dst, 2, 1, 1, 3);

    auto* steps = new QHBoxLayout;
    for (QPushButton* b : {minusDay, plusDay, midnight, now})
        steps->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(steps);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &CTimeDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CTimeDlg::reject);
    connect(plusDay, &QPushButton::clicked, this, [this] { StepDay(+1); });
    connect(minusDay, &QPushButton::clicked, this, [this] { StepDay(-1); });
    connect(midnight, &QPushButton::clicked, this, &CTimeDlg::OnMidnight);
    connect(now, &QPushButton::clicked, this, &CTimeDlg::OnNow);
    connect(m_monthSpin, &CUpDown::positionChanged, this, &CTimeDlg::ShowMonthAndEra);
    connect(m_eraSpin, &CUpDown::positionChanged, this, &CTimeDlg::ShowMonthAndEra);

    ShowData(m_data);
}

void CTimeDlg::ShowData(const TimeDlgData& data) {
    const auto show = [](QLineEdit* edit, CUpDown* spin, int value) {
        edit->setText(QString::number(value));
        spin->SetPosition(value);
    };
    show(m_hour, m_hourSpin, data.hour);
    show(m_minute, m_minuteSpin, data.minute);
    show(m_second, m_secondSpin, data.second);
    show(m_day, m_daySpin, data.day);
    show(m_year, m_yearSpin, data.year);
    m_monthSpin->SetPosition(data.month - 1);
    m_eraSpin->SetPosition(data.ad ? 0 : 1);
    m_dst->setChecked(data.dst == 1);  // only 1 means daylight saving
    ShowMonthAndEra();
}

// The month's abbreviated name in the user's language, and the era text.
void CTimeDlg::ShowMonthAndEra() {
    m_month->setText(m_monthSpin->Choices()[m_monthSpin->Position()]);
    m_era->setText(m_eraSpin->Choices()[m_eraSpin->Position()]);
}

bool CTimeDlg::TakeFields(TimeDlgData& data) {
    const QStringList& months = m_monthSpin->Choices();
    const std::string monthMessage =
        StrFormat("Please enter a month: %s to %s, or its number from 1 to 12.",
                  months.front().toStdString().c_str(), months.back().toStdString().c_str());
    int month = 0, era = 0;
    if (!TakeChoice(m_month, m_monthSpin, monthMessage.c_str(), month)) return false;
    if (!TakeChoice(m_era, m_eraSpin, EitherMessage(m_eraSpin).c_str(), era)) return false;
    data.month = month + 1;
    data.ad = era == 0 ? 1 : 0;
    data.dst = m_dst->isChecked() ? 1 : 0;
    return TakeInt(m_hour, 0, 23, data.hour) && TakeInt(m_minute, 0, 59, data.minute) &&
           TakeInt(m_second, 0, 59, data.second) && TakeInt(m_day, 0, 31, data.day) &&
           TakeInt(m_year, 1, 9999, data.year);
}

// Steps the shown date by whole days through Julian dates. A tenth of a second is added so that
// rounding to whole calendar seconds never falls a second short.
void CTimeDlg::StepDay(int step) {
    TimeDlgData d;
    if (!TakeFields(d)) return;
    const int year = d.ad ? d.year : 1 - d.year;
    const double jd = CObserverDoc::JulianDate(
                          year, d.month, d.day + d.hour / 24.0 + d.minute / 1440.0 + d.second / 86400.0) +
                      step + 1.0 / 864000.0;
    int y;
    CObserverDoc::CalendarDate(jd, d.second, d.minute, d.hour, d.day, d.month, y);
    d.ad = y > 0 ? 1 : 0;
    d.year = y > 0 ? y : 1 - y;
    ShowData(d);
}

void CTimeDlg::OnMidnight() {
    TimeDlgData d;
    if (!TakeFields(d)) return;
    d.hour = d.minute = d.second = 0;
    ShowData(d);
}

// The computer's clock in the observer's zone, with daylight saving as the box stands (so that
// OK gives the computer's UT whatever zone the computer is set to), AD; daylight saving is left
// as it is.
void CTimeDlg::OnNow() {
    const bool dst = m_dst->isChecked();
    const ClockDateTime t = ComputerClockAt(m_data.zone + (dst ? 60 : 0));
    TimeDlgData d;
    d.hour = t.hour;
    d.minute = t.minute;
    d.second = t.second;
    d.day = t.day;
    d.month = t.month;
    d.year = t.year;
    d.ad = 1;
    d.dst = dst ? 1 : 0;
    ShowData(d);
}

void CTimeDlg::accept() {
    TimeDlgData d;
    if (!TakeFields(d)) return;
    const int year = d.ad ? d.year : 1 - d.year;
    const std::string yearText =
        d.ad ? StrFormat("%1d", d.year) : StrFormat("%1d %s", d.year, LoadResString(IDS_BC).c_str());
    const int days = CObserverDoc::DaysInMonth(year, d.month);
    if (days < d.day) {
        const std::string month = QLocale().monthName(d.month, QLocale::LongFormat).toStdString();
        ShowMessage(StrFormat("There are only %1d days in\n%s %s", days, month.c_str(), yearText.c_str()),
                    MsgIcon::Error);
        return;
    }
    if (!d.ad && d.year >= kEarliestBCYear + 1) {
        ShowMessage("Please enter a date on or after Jan 1st, 4713 BC", MsgIcon::Error);
        return;
    }
    d.zone = m_data.zone;
    m_data = d;
    QDialog::accept();
}

// ---- CObserverDoc::TimeDlg ----

int CObserverDoc::TimeDlg(QWidget* parent) {
    TimeDlgData data;
    data.hour = m_Hour;
    data.minute = m_Minute;
    data.second = m_Second;
    data.day = m_Day;
    data.month = m_Month;
    data.ad = m_Year > 0 ? 1 : 0;
    data.year = m_Year > 0 ? m_Year : 1 - m_Year;
    data.dst = m_DST;
    data.zone = m_TimeDifference;

    CTimeDlg dlg(data, parent);
    if (dlg.exec() != QDialog::Accepted) return 0;
    const TimeDlgData& d = dlg.Data();
    m_Hour = static_cast<int16_t>(d.hour);
    m_Minute = static_cast<int16_t>(d.minute);
    m_Second = static_cast<int16_t>(d.second);
    m_Day = static_cast<int16_t>(d.day);
    m_Month = static_cast<int16_t>(d.month);
    m_Year = static_cast<int16_t>(d.ad ? d.year : 1 - d.year);
    m_DST = d.dst;
    InvalidateDerivedData();
    return 1;
}
