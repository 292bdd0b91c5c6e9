/*
 * Computes and shows a table of night times for a range of dates and lets the user hand one
 * night's darkness back to the caller. The range buttons lead through OnButton, some by way of
 * ApplyToday or the options dialog, to SetRange, which stores the range, refills m_Rows and
 * rebuilds the page. WriteBody writes m_Rows in their own order, so the selected row number is
 * also the index into m_Rows that Set time uses. Years are astronomical inside the code and become
 * a year with an era only for display and entry.
 */
#include "DarkTimeDlg.h"

#include "Format.h"
#include "HtmlPage.h"
#include "MessageBox.h"
#include "ObserverDoc.h"
#include "SolarSystem.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Turns an astronomical year into the number people read: 2024 stays 2024, 0 becomes 1 (1 BC) and
// -4712 becomes 4713. The era is lost here, so the caller has to show it separately.
int DisplayYear(int year) {
    return year < 1 ? 1 - year : year;
}

QString MonthName(int month, QLocale::FormatType format) {
    return QLocale().monthName(month, format);
}

// Qt numbers the days Monday 1 .. Sunday 7; the calendar Sunday 0 .. Saturday 6.
QString DayName(int weekday) {
    return QLocale().dayName(weekday == 0 ? 7 : weekday, QLocale::ShortFormat);
}

// CalendarDate fills its arguments by reference; the time of day it also yields is dropped, so any
// moment within a day gives the same date.
DarkDate DateOfJD(double jd) {
    DarkDate date;
    int second, minute, hour;
    CObserverDoc::CalendarDate(jd, second, minute, hour, date.day, date.month, date.year);
    return date;
}

}  // namespace

// Day 5 of month 3 in year 0 gives "05 Mar 1 BC" in an English locale; a year of 1 or later
// carries no era.
QString DarkDateText(const DarkDate& date) {
    QString text = QStringLiteral("%1 %2 %3")
                       .arg(date.day, 2, 10, QLatin1Char('0'))
                       .arg(MonthName(date.month, QLocale::ShortFormat))
                       .arg(DisplayYear(date.year));
    if (date.year < 1) text += QStringLiteral(" BC");
    return text;
}

// The year is reduced after DisplayYear has made it positive, so the remainder cannot be negative:
// 2005 shows as "05", and -4712 goes through 4713 to "13".
QString DarkRowDateText(const DarknessRow& row) {
    return QStringLiteral("%1 %2 %3 %4")
        .arg(DayName(row.weekday))
        .arg(row.day, 2, 10, QLatin1Char('0'))
        .arg(MonthName(row.month, QLocale::ShortFormat))
        .arg(DisplayYear(row.year) % 100, 2, 10, QLatin1Char('0'));
}

CDarkTimeDlg::CDarkTimeDlg(CObserverDoc& observer, CSolarSystem& solar, QWidget* parent)
    : CHtmlReportDlg("DarkTime", parent, "CVX"), m_Observer(observer), m_Solar(solar) {
    setObjectName(QStringLiteral("DarkTimeDlg"));
    const struct {
        int id;
        const char* text;
    } ranges[] = {{IDC_DARK_CHART_DATE, "Chart &date"}, {IDC_DARK_TODAY, "&Today"},
                  {IDC_DARK_THIS_WEEK, "This &week"},   {IDC_DARK_NEXT_WEEK, "&Next week"},
                  {IDC_DARK_THIS_MONTH, "This &month"}, {IDC_DARK_NEXT_MONTH, "Ne&xt month"},
                  {IDC_DARK_THIS_YEAR, "This &year"},   {IDC_DARK_NEXT_YEAR, "Next y&ear"},
                  {IDC_DARK_OTHER, "&Other dates..."}};
    for (const auto& range : ranges)
        AddButton(range.id, tr(range.text), UpperLeft);
    // The range buttons stand above the page.
    if (auto* box = qobject_cast<QVBoxLayout*>(layout())) {
        // Finds the layout row that AddButton put the range buttons in by looking for one of them,
        // then moves that row to the top. The loop must stop after the move, because taking and
        // inserting an item shifts the indexes it runs over.
        for (int i = 0; i < box->count(); ++i) {
            QLayout* row = box->itemAt(i)->layout();
            if (row && row->indexOf(Button(IDC_DARK_CHART_DATE)) >= 0) {
                box->insertItem(0, box->takeAt(i));
                break;
            }
        }
    }
    AddReportButtons(LowerLeft);
    AddButton(IDC_REPORT_OK, tr("Close"), LowerRight);
    AddButton(IDC_DARK_SET_TIME, tr("Set t&ime"), LowerRight);
    resize(720, 520);
    // Starts with the chart's own night, so the window has a range and rows before it is first
    // shown. Called from a constructor, this runs the OnButton of this class and not that of a
    // class derived from it.
    OnButton(IDC_DARK_CHART_DATE);
}

void CDarkTimeDlg::SetRange(const DarkDate& start, const DarkDate& end) {
    m_Start = start;
    m_End = end;
    ComputeRows();
}

// Recomputes the rows for m_Start to m_End and rebuilds the page. Whatever changes the range has
// to come through here, or the title, the rows and the selection would no longer belong together.
void CDarkTimeDlg::ComputeRows() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SetTitle((tr("Darkness times: %1 - %2").arg(DarkDateText(m_Start), DarkDateText(m_End))).toStdString());
    m_Rows = ComputeDarknessRows(m_Observer, m_Solar, m_Start.year, m_Start.month, m_Start.day, m_End.year,
                                 m_End.month, m_End.day);
    // The old selection is an index into the rows just replaced, so it would point at a different
    // night or past the end. It is cleared before the page is built because WriteBody reads it.
    SetSelectedRow(-1);
    QApplication::restoreOverrideCursor();
    BuildPage();
}

// "Today" is the computer's clock at the chart's place: the date the table's nights are counted in.
void CDarkTimeDlg::ApplyToday(int id) {
    // Works on a copy, so that setting the clock to now leaves the chart's own time alone.
    CObserverDoc clock = m_Observer;
    clock.TimeIsNow();
    int second, minute, hour, day, month, year;
    clock.GetLocalTime(second, minute, hour, day, month, year);
    const double today = CObserverDoc::JulianDate(year, month, day);
    // The quarter day moves the value off the start of the day, so that a small rounding error
    // cannot turn it into the date before. The other conversions below add it for the same reason.
    DarkDate start = DateOfJD(today + 0.25), end;
    switch (id) {
        case IDC_DARK_TODAY:
            // Before 6 in the morning the night still going on is the one that began the evening
            // before: at 02:00 on 10 May the row shown is 9 May, at 06:00 it is 10 May. The week,
            // month and year ranges go by the plain calendar date.
            start = DateOfJD(today + 0.25 - (hour < 6 ? 1 : 0));
            end = start;
            break;
        case IDC_DARK_THIS_WEEK:
        case IDC_DARK_NEXT_WEEK: {
            const int weekday = CObserverDoc::DayOfWeek(today + 0.25);
            // Weeks run from Sunday to Saturday. On a Wednesday, weekday is 3, so this week starts
            // 3 days back and next week 4 days ahead; the last day is 6 days after the Sunday.
            const double sunday = today - weekday + (id == IDC_DARK_NEXT_WEEK ? 7 : 0);
            start = DateOfJD(sunday + 0.25);
            end = DateOfJD(sunday + 6.25);
            break;
        }
        case IDC_DARK_THIS_MONTH:
        case IDC_DARK_NEXT_MONTH:
            // The month is advanced only for the next-month button, since && stops at the first
            // false test. From December it becomes 13, which wraps to January of the following
            // year.
            if (id == IDC_DARK_NEXT_MONTH && ++start.month > 12) {
                start.month = 1;
                ++start.year;
            }
            start.day = 1;
            end = start;
            // Taken after the month and year have settled, so that February gets the length it has
            // in that year.
            end.day = CObserverDoc::DaysInMonth(end.year, end.month);
            break;
        default:  // this year, next year
            start.year += id == IDC_DARK_NEXT_YEAR ? 1 : 0;
            start.month = start.day = 1;
            end = {start.year, 12, 31};
            break;
    }
    SetRange(start, end);
}

void CDarkTimeDlg::OnButton(int id) {
    switch (id) {
        case IDC_DARK_CHART_DATE: {
            DarkDate date;
            // Uses the time of the chart and not the computer's clock, and makes a range of a
            // single night.
            DarknessDefaultDate(m_Observer.JulianDate() - m_Observer.TimeDifference(), date.year, date.month,
                                date.day);
            SetRange(date, date);
            return;
        }
        case IDC_DARK_TODAY:
        case IDC_DARK_THIS_WEEK:
        case IDC_DARK_NEXT_WEEK:
        case IDC_DARK_THIS_MONTH:
        case IDC_DARK_NEXT_MONTH:
        case IDC_DARK_THIS_YEAR:
        case IDC_DARK_NEXT_YEAR:
            ApplyToday(id);
            return;
        case IDC_DARK_OTHER: {
            // Opens on the range now shown; when it is cancelled, the range, the rows and the
            // selection stay as they are.
            CDarkTimeOptionsDlg options(m_Start, m_End, this);
            if (options.exec() == QDialog::Accepted) SetRange(options.Start(), options.End());
            return;
        }
        case IDC_DARK_SET_TIME: {
            const int row = SelectedRow();
            // With nothing selected the row is -1, as ComputeRows leaves it. The check also guards
            // the two lookups in m_Rows below.
            if (row < 0 || row >= static_cast<int>(m_Rows.size())) {
                ShowMessage(tr("Please select a night by clicking on its date first.").toStdString(),
                            MsgIcon::Error);
                return;
            }
            // A negative start marks a night without moonless darkness. The window stays open so
            // that another night can be chosen.
            if (m_Rows[static_cast<size_t>(row)].darkStartJD < 0) {
                ShowMessage(tr("The selected night has no darkness free of the Moon.").toStdString(),
                            MsgIcon::Error);
                return;
            }
            // Both fields are set before accept closes the window, so the caller finds them ready.
            // m_TimeChosen tells this ending from the others, where m_ChosenJD is still 0.
            m_ChosenJD = m_Rows[static_cast<size_t>(row)].darkStartJD;
            m_TimeChosen = true;
            accept();
            return;
        }
        default:
            CHtmlReportDlg::OnButton(id);
    }
}

void CDarkTimeDlg::OnLineLink(int row) {
    // A link can only name a row of the table; anything else is ignored.
    if (row < 0 || row >= static_cast<int>(m_Rows.size())) return;
    CHtmlReportDlg::OnLineLink(row);
}

void CDarkTimeDlg::WriteHeading(CHtmlPage&) {
    // The caption carries the range; the page is the table alone.
}

void CDarkTimeDlg::WriteBody(CHtmlPage& page) {
    ReportTable table;
    for (const char* header :
         {"Date", "Sunset", "Twilight ends", "Dark (no Moon)", "Twilight begins", "Sunrise"})
        table.columns.push_back({tr(header).toStdString(), false});
    const std::string none = tr("None").toStdString();
    // One table row for one entry of m_Rows, with none left out, or the selected row would name
    // the wrong night. An empty darkness text is shown as "None"; the other times go in as they
    // stand.
    for (const DarknessRow& row : m_Rows)
        table.rows.push_back({DarkRowDateText(row).toStdString(), row.sunset, row.twilightEnd,
                              row.dark.empty() ? none : row.dark, row.twilightStart, row.sunrise});
    WriteReportTable(page, table, SelectedRow());
}

// ---- The other-dates dialog ----

CWordSpinBox::CWordSpinBox(QStringList words, QWidget* parent) : QSpinBox(parent), m_Words(std::move(words)) {
    setRange(0, static_cast<int>(m_Words.size()) - 1);
    setWrapping(true);
}

QString CWordSpinBox::textFromValue(int value) const {
    return value >= 0 && value < m_Words.size() ? m_Words[value] : QString();
}

// Takes whole words only, in upper or lower case. For a word not yet complete it returns the
// present value, so half-typed text does not change the choice.
int CWordSpinBox::valueFromText(const QString& text) const {
    for (int i = 0; i < m_Words.size(); ++i)
        if (m_Words[i].compare(text, Qt::CaseInsensitive) == 0) return i;
    return value();
}

// A full word is acceptable and the beginning of one is intermediate, so typing can go on: "Ma"
// may still become "Mar" or "May". An empty field counts as a beginning too. Text that begins no
// word is invalid, and the spin box refuses the keystroke.
QValidator::State CWordSpinBox::validate(QString& text, int&) const {
    for (const QString& word : m_Words) {
        if (word.compare(text, Qt::CaseInsensitive) == 0) return QValidator::Acceptable;
        if (word.startsWith(text, Qt::CaseInsensitive)) return QValidator::Intermediate;
    }
    return QValidator::Invalid;
}

CDarkTimeOptionsDlg::CDarkTimeOptionsDlg(const DarkDate& start, const DarkDate& end, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("DarkTimeOptionsDlg"));
    setWindowTitle(tr("Darkness Times"));
    QStringList months;
    for (int m = 1; m <= 12; ++m)
        months << MonthName(m, QLocale::ShortFormat);
    const QStringList eras = {tr("AD"), tr("BC")};
    auto* grid = new QGridLayout(this);
    const int dayIds[2] = {131, 132}, monthIds[2] = {718, 502}, yearIds[2] = {134, 135},
              eraIds[2] = {122, 123};
    const DarkDate dates[2] = {start, end};
    // Index 0 is the start date and 1 the end date, in the arrays here as in the member arrays,
    // DateOf and CheckDate.
    for (int which = 0; which < 2; ++which) {
        grid->addWidget(new QLabel(which == 0 ? tr("From:") : tr("To:"), this), which, 0);
        m_Day[which] = new QSpinBox(this);
        m_Day[which]->setRange(1, 31);
        m_Month[which] = new CWordSpinBox(months, this);
        m_Year[which] = new QSpinBox(this);
        m_Year[which]->setRange(which == 0 ? 0 : 1, 9999);
        m_Era[which] = new CWordSpinBox(eras, this);
        m_Day[which]->setObjectName(QStringLiteral("ctl%1").arg(dayIds[which]));
        m_Month[which]->setObjectName(QStringLiteral("ctl%1").arg(monthIds[which]));
        m_Year[which]->setObjectName(QStringLiteral("ctl%1").arg(yearIds[which]));
        m_Era[which]->setObjectName(QStringLiteral("ctl%1").arg(eraIds[which]));
        const DarkDate& d = dates[which];
        m_Day[which]->setValue(d.day);
        // The month box counts from 0, so March (3) is stored as 2; DateOf and CheckDate add the 1
        // again.
        m_Month[which]->setValue(d.month - 1);
        m_Year[which]->setValue(DisplayYear(d.year));
        m_Era[which]->setValue(d.year < 1 ? 1 : 0);
        grid->addWidget(m_Day[which], which, 1);
        grid->addWidget(m_Month[which], which, 2);
        grid->addWidget(m_Year[which], which, 3);
        grid->addWidget(m_Era[which], which, 4);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDarkTimeOptionsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDarkTimeOptionsDlg::reject);
    grid->addWidget(buttons, 2, 0, 1, 5);
}

// Reverses the split into year and era made in the constructor: 4713 BC gives 1 - 4713 = -4712,
// and 1 BC gives 0.
DarkDate CDarkTimeOptionsDlg::DateOf(int which) const {
    DarkDate date;
    date.day = m_Day[which]->value();
    date.month = m_Month[which]->value() + 1;
    const int year = m_Year[which]->value();
    date.year = m_Era[which]->value() == 1 ? 1 - year : year;
    return date;
}

DarkDate CDarkTimeOptionsDlg::Start() const {
    return DateOf(0);
}
DarkDate CDarkTimeOptionsDlg::End() const {
    return DateOf(1);
}

// Checks one date by itself; on a problem it shows a message, puts the focus in the field to
// correct and returns false. Result 1 is a day past the end of the month, with the month's length
// in days (31 April: 30); result 2 is a date too early.
bool CDarkTimeOptionsDlg::CheckDate(int which) {
    const bool bc = m_Era[which]->value() == 1;
    const int year = m_Year[which]->value();
    int days = 0;
    switch (DarknessDateProblem(m_Day[which]->value(), m_Month[which]->value() + 1, year, bc, days)) {
        case 1: {
            const QString yearText =
                bc ? QStringLiteral("%1 %2").arg(year).arg(tr("BC")) : QString::number(year);
            ShowMessage(
                StrFormat("There are only %1d days in\n%s %s", days,
                          MonthName(m_Month[which]->value() + 1, QLocale::LongFormat).toUtf8().constData(),
                          yearText.toUtf8().constData()),
                MsgIcon::Error);
            m_Day[which]->setFocus();
            return false;
        }
        case 2:
            ShowMessage("Please enter a date on or after Jan 1st, 4713 BC", MsgIcon::Error);
            m_Year[which]->setFocus();
            return false;
        default:
            return true;
    }
}

// Closes the dialog only when both dates exist and form a valid range. The single dates are
// checked first, so the range test works on real dates, and the user sees one message at a time.
// Each early return leaves the dialog open with the entries kept.
void CDarkTimeOptionsDlg::accept() {
    if (!CheckDate(0) || !CheckDate(1)) return;
    const DarkDate start = Start(), end = End();
    switch (CheckDarknessRange(start.year, start.month, start.day, end.year, end.month, end.day)) {
        case 1:
            ShowMessage(
                tr("The end date lies before the start date.\nPlease enter the dates again.").toStdString(),
                MsgIcon::Error);
            return;
        case 2:
            ShowMessage(tr("Please enter an interval shorter than three years.").toStdString(),
                        MsgIcon::Error);
            return;
        default:
            QDialog::accept();
    }
}
