// The time dialog (dialog 105): the observer's local date and time and daylight saving. Years are
// shown with an era (AD or BC) and kept astronomically (1 BC = year 0). Buttons step the date by
// whole days, set midnight or take the computer's clock (its UTC in the observer's zone).
//
// Every field is typed into (the month by its name as shown or its number, the era as AD or BC)
// or stepped with its arrows or the Up and Down keys, and checked when OK is pressed; a day beyond
// the month's length or a date before 4713 BC is reported and the dialog stays open.
#pragma once

#include <QDialog>

class CUpDown;
class QCheckBox;
class QLineEdit;
class QPushButton;

// The dialog's data: month 1..12, year as shown (positive) with ad = 1 for AD, 0 for BC. The
// zone (minutes east of UT, daylight saving excluded) is the observer's, which the dialog does not
// change: Now shows the computer's clock in it.
struct TimeDlgData {
    int hour = 0, minute = 0, second = 0;
    int day = 1, month = 1, year = 2000;
    int ad = 1;
    int dst = 0;
    int zone = 0;
};

// Control ids of dialog 105 (object names "ctl<id>").
enum TimeDlgControl {
    IDC_NOW = 3,
    IDC_MIDNIGHT = 4,
    IDC_PLUS_DAY = 5,
    IDC_MINUS_DAY = 6,
    IDC_TIME_DST = 120,
    IDC_ERA = 122,
    IDC_HOUR = 128,
    IDC_MINUTE = 129,
    IDC_SECOND = 130,
    IDC_DAY = 131,
    IDC_YEAR = 134,
    IDC_MONTH = 339,
    IDC_MONTH_SPIN = 370,
    IDC_ERA_SPIN = 371,
    IDC_YEAR_SPIN = 372,
    IDC_HOUR_SPIN = 380,
    IDC_MINUTE_SPIN = 381,
    IDC_SECOND_SPIN = 382,
    IDC_DAY_SPIN = 383,
};

class CTimeDlg : public QDialog {
    Q_OBJECT
public:
    explicit CTimeDlg(const TimeDlgData& data, QWidget* parent = nullptr);

    // The data taken when OK succeeded.
    const TimeDlgData& Data() const { return m_data; }

    // Checks the fields, the month's length and the 4713 BC limit; closes only when all pass.
    void accept() override;

private:
    void ShowData(const TimeDlgData& data);
    void ShowMonthAndEra();
    // The field values (range-checked, with the message on failure); month and era from spins.
    bool TakeFields(TimeDlgData& data);
    void StepDay(int step);
    void OnMidnight();
    void OnNow();

    TimeDlgData m_data;
    QLineEdit* m_hour;
    QLineEdit* m_minute;
    QLineEdit* m_second;
    QLineEdit* m_day;
    QLineEdit* m_month;
    QLineEdit* m_year;
    QLineEdit* m_era;
    CUpDown* m_hourSpin;
    CUpDown* m_minuteSpin;
    CUpDown* m_secondSpin;
    CUpDown* m_daySpin;
    CUpDown* m_monthSpin;
    CUpDown* m_yearSpin;
    CUpDown* m_eraSpin;
    QCheckBox* m_dst;
};
