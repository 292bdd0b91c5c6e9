// The date conversion tool (dialog 349): a Julian date (UT) to a calendar date and time (AD or BC)
// and back. It opens on the observer's present Julian date, converted. Set chart time closes it
// with the Julian date for the chart's clock; it is enabled after a conversion and disabled by any
// edit of the Julian date or of a date or time field (a month or era step, Midnight included), so
// the chart never takes a date that the fields no longer show.
#pragma once

#include "DateEntry.h"

#include <QDialog>

class CObserverDoc;
class QLineEdit;
class QPushButton;

enum DateConversionControl {
    IDC_DATE_JD = 240,
    IDC_DATE_TO_CALENDAR = 892,
    IDC_DATE_HOUR = 128,
    IDC_DATE_HOUR_SPIN = 380,
    IDC_DATE_MINUTE = 129,
    IDC_DATE_MINUTE_SPIN = 381,
    IDC_DATE_SECOND = 130,
    IDC_DATE_SECOND_SPIN = 382,
    IDC_DATE_DAY = 131,
    IDC_DATE_DAY_SPIN = 779,
    IDC_DATE_MONTH = 339,
    IDC_DATE_MONTH_SPIN = 370,
    IDC_DATE_YEAR = 134,
    IDC_DATE_YEAR_SPIN = 372,
    IDC_DATE_ERA = 122,
    IDC_DATE_ERA_SPIN = 371,
    IDC_DATE_MIDNIGHT = 823,
    IDC_DATE_TO_JULIAN = 893,
};

class CDateConversionDlg : public QDialog {
    Q_OBJECT
public:
    explicit CDateConversionDlg(CObserverDoc& observer, QWidget* parent = nullptr);

    void OnConvertToCalendar();
    void OnConvertToJulianDate();
    void OnMidnight();
    // The Julian date (UT) Set chart time closes with.
    double JulianDate = 0;

    QLineEdit* JulianDateEdit() const { return m_JD; }
    CDateEntry* DateEntry() const { return m_Date; }
    CTimeEntry* TimeEntry() const { return m_Time; }
    QPushButton* SetTimeButton() const { return m_SetTime; }

public slots:
    void accept() override;

private:
    void Disable();

    QLineEdit* m_JD;
    CDateEntry* m_Date;
    CTimeEntry* m_Time;
    QPushButton* m_SetTime;
};
