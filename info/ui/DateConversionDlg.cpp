/*
 * Converts between a Julian date typed as text and a set of calendar and time fields, in either
 * direction. Each conversion reads one side, writes the other, stores JulianDate and enables the
 * Set chart time button. Edits reach Disable, which turns the button off until the next
 * conversion, so an enabled button means that both sides agree. On closing, accept reads the
 * Julian date text again and returns that value.
 */
#include "DateConversionDlg.h"

#include "CalculationTools.h"
#include "DialogControls.h"
#include "DialogExchange.h"
#include "ObserverDoc.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CDateConversionDlg::CDateConversionDlg(CObserverDoc& observer, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DateConversionDlg"));
    setWindowTitle(tr("Julian Day Conversion"));
    m_JD = MakeEdit(IDC_DATE_JD, this, 160);
    m_Time = new CTimeEntry({IDC_DATE_HOUR, IDC_DATE_HOUR_SPIN, IDC_DATE_MINUTE, IDC_DATE_MINUTE_SPIN,
                             IDC_DATE_SECOND, IDC_DATE_SECOND_SPIN},
                            this);
    // The year is entered without a sign, from 0 to 9999, and the era field tells which side it
    // belongs to.
    m_Date = new CDateEntry({IDC_DATE_DAY, IDC_DATE_DAY_SPIN, IDC_DATE_MONTH, IDC_DATE_MONTH_SPIN,
                             IDC_DATE_YEAR, IDC_DATE_YEAR_SPIN, IDC_DATE_ERA, IDC_DATE_ERA_SPIN},
                            0, 9999, this);
    auto* toCalendar = MakeButton(IDC_DATE_TO_CALENDAR, tr("Convert to cal&endar date"), this);
    auto* toJulian = MakeButton(IDC_DATE_TO_JULIAN, tr("Convert to &Julian date"), this);
    auto* midnight = MakeButton(IDC_DATE_MIDNIGHT, tr("&Midnight"), this);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Julian date (UT)"), this), 0, 0);
    grid->addWidget(m_JD, 0, 1);
    grid->addWidget(toCalendar, 0, 2);
    grid->addWidget(new QLabel(tr("Time (UT)"), this), 1, 0);
    grid->addWidget(m_Time, 1, 1);
    grid->addWidget(midnight, 1, 2);
    grid->addWidget(new QLabel(tr("Date"), this), 2, 0);
    grid->addWidget(m_Date, 2, 1);
    grid->addWidget(toJulian, 2, 2);

    auto* buttons = new QDialogButtonBox(this);
    m_SetTime = buttons->addButton(tr("&Set chart time"), QDialogButtonBox::AcceptRole);
    m_SetTime->setObjectName(QStringLiteral("button1"));
    buttons->addButton(QDialogButtonBox::Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    connect(toCalendar, &QPushButton::clicked, this, &CDateConversionDlg::OnConvertToCalendar);
    connect(toJulian, &QPushButton::clicked, this, &CDateConversionDlg::OnConvertToJulianDate);
    connect(midnight, &QPushButton::clicked, this, &CDateConversionDlg::OnMidnight);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDateConversionDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // textEdited is sent for typing but not for setText, so the text a conversion writes into this
    // edit does not disable the button.
    connect(m_JD, &QLineEdit::textEdited, this, &CDateConversionDlg::Disable);
    connect(m_Date, &CDateEntry::edited, this, &CDateConversionDlg::Disable);
    connect(m_Time, &CTimeEntry::edited, this, &CDateConversionDlg::Disable);

    // The conversion starts from the text just set, so JulianDate holds the value as shown, with
    // whatever rounding the text has.
    m_JD->setText(QString::fromStdString(JulianDateText(observer.JulianDate())));
    OnConvertToCalendar();
}

void CDateConversionDlg::Disable() {
    m_SetTime->setEnabled(false);
}

// Text that cannot be parsed is refused at its field, and the calendar fields, JulianDate and the
// button stay as they were.
void CDateConversionDlg::OnConvertToCalendar() {
    double jd = 0;
    std::string message;
    if (!ParseJulianDateText(m_JD->text().toStdString(), jd, message)) {
        RefuseField(m_JD, message.c_str());
        return;
    }
    const CalendarFields f = CalendarFieldsOf(jd);
    m_Time->SetTime(f.hour, f.minute, f.second);
    // SetDate expects an astronomical year, so the year and era are merged first: 44 BC goes in as
    // -43 and is shown as 44 BC again.
    m_Date->SetDate(AstronomicalYear(f.year, f.bc), f.month, f.day);
    JulianDate = jd;
    m_SetTime->setEnabled(true);
}

// The time is read before the date, and the first refused field ends the conversion with the
// Julian date unchanged. Fields that are valid one by one can still fail together as a date, and
// that message is put at the day field.
void CDateConversionDlg::OnConvertToJulianDate() {
    CalendarFields f;
    if (!m_Time->TakeTime(f.hour, f.minute, f.second)) return;
    if (!m_Date->TakeFields(f.year, f.bc, f.month, f.day)) return;
    double jd = 0;
    std::string message;
    if (!JulianDateOfFields(f, jd, message)) {
        RefuseField(m_Date->DayEdit(), message.c_str());
        return;
    }
    m_JD->setText(QString::fromStdString(ConvertedJulianDateText(jd)));
    JulianDate = jd;
    m_SetTime->setEnabled(true);
}

// Setting the time from code is not typing, so the button is disabled explicitly. The Julian date
// has to be converted anew before it can be used.
void CDateConversionDlg::OnMidnight() {
    m_Time->SetTime(0, 0, 0);
    Disable();
}

void CDateConversionDlg::accept() {
    // accept is a public slot and can be reached without the button, so the button's state is
    // checked here too.
    if (!m_SetTime->isEnabled()) return;
    double jd = 0;
    std::string message;
    if (!ParseJulianDateText(m_JD->text().toStdString(), jd, message)) {
        RefuseField(m_JD, message.c_str());
        return;
    }
    int hour, minute, second, year, month, day;
    bool bc;
    // The values taken are not used further. Reading them keeps the dialog open when a field does
    // not hold a valid entry.
    if (!m_Time->TakeTime(hour, minute, second) || !m_Date->TakeFields(year, bc, month, day)) return;
    // This replaces the value stored by the last conversion, so the caller gets the date as the
    // text shows it, not the unrounded result of the calculation.
    JulianDate = jd;
    QDialog::accept();
}
