// The date and time fields the chart's dialogs share: a day edit, a month shown by its name,
// typed by its name or number or stepped with arrows, a year edit and an era (AD or BC) stepped
// with arrows; and hour, minute and second edits. The ephemeris options, the date conversion tool
// and the event searches use them with their own control ids.
//
// The fields are read on OK the way dialog fields always were: a field that is not an integer in
// its range, or a month text that names no month, is reported with the class library's message,
// gets the focus with its text selected, and the dialog stays open. TakeDate then checks the date
// itself: a day beyond the month's last ("There are only %1d days in\n%s %s") and a date before
// 4713 BC are refused in the same way (day 0, the last day of the month before, is accepted).
//
// Years handed in and out are astronomical (0 = 1 BC); the year field shows 1 - year with BC for
// years 0 and below. Typing in a field or stepping an arrow sends edited().
#pragma once

#include <QWidget>

class CUpDown;
class QLineEdit;

// Control ids; a spin id of 0 gives an unnamed spin.
struct DateEntryIds {
    int day = 0, daySpin = 0;
    int month = 0, monthSpin = 0;  // the month's name and its arrows
    int year = 0, yearSpin = 0;
    int era = 0, eraSpin = 0;  // "AD" or "BC" (read-only) and its arrows
};

struct TimeEntryIds {
    int hour = 0, hourSpin = 0;
    int minute = 0, minuteSpin = 0;
    int second = 0, secondSpin = 0;
};

class CDateEntry : public QWidget {
    Q_OBJECT
public:
    // The year field takes yearLow..yearHigh (the era gives the side of year 0).
    CDateEntry(const DateEntryIds& ids, int yearLow, int yearHigh, QWidget* parent = nullptr);

    // Shows an astronomical date.
    void SetDate(int year, int month, int day);
    // Reads the fields (the class library's messages) and checks the date; false when refused.
    bool TakeDate(int& year, int& month, int& day);
    // Reads the fields only: the year as entered and its era.
    bool TakeFields(int& enteredYear, bool& bc, int& month, int& day);

    int MonthPosition() const;  // 0..11
    bool IsBC() const;
    QLineEdit* DayEdit() const { return m_Day; }
    QLineEdit* MonthEdit() const { return m_Month; }
    QLineEdit* YearEdit() const { return m_Year; }
    QLineEdit* EraEdit() const { return m_Era; }
    CUpDown* MonthSpin() const { return m_MonthSpin; }
    CUpDown* EraSpin() const { return m_EraSpin; }

signals:
    void edited();

private:
    void ShowMonth();
    void ShowEra();

    int m_YearLow, m_YearHigh;
    QLineEdit* m_Day;
    QLineEdit* m_Month;
    QLineEdit* m_Year;
    QLineEdit* m_Era;
    CUpDown* m_DaySpin;
    CUpDown* m_MonthSpin;
    CUpDown* m_YearSpin;
    CUpDown* m_EraSpin;
};

class CTimeEntry : public QWidget {
    Q_OBJECT
public:
    explicit CTimeEntry(const TimeEntryIds& ids, QWidget* parent = nullptr);

    void SetTime(int hour, int minute, int second);
    // Reads the fields (hour 0..23, minute and second 0..59); false when one is refused.
    bool TakeTime(int& hour, int& minute, int& second);
    QLineEdit* HourEdit() const { return m_Edits[0]; }
    QLineEdit* MinuteEdit() const { return m_Edits[1]; }
    QLineEdit* SecondEdit() const { return m_Edits[2]; }

signals:
    void edited();

private:
    QLineEdit* m_Edits[3];
    CUpDown* m_Spins[3];
};

// A field that keeps its own width in a row of fields.
QWidget* Packed(QWidget* field);
// An edit for a whole number with its arrows (an unnamed spin for spin id 0), in one widget.
QWidget* NumberField(int editId, int spinId, int low, int high, QWidget* parent, QLineEdit*& edit,
                     CUpDown*& spin, int width = 48);
