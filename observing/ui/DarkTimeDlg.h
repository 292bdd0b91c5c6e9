// The darkness-times table: for every night of a range of dates, sunset, the end of evening
// twilight, the moonless astronomical darkness, the start of morning twilight and sunrise, as a
// page of the report window. A click on a date selects that night; Set time hands the start of its
// darkness back to the chart.
#pragma once

#include "HtmlReportDlg.h"
#include "Visibility.h"

#include <QDialog>
#include <QSpinBox>

#include <string>
#include <vector>

class CObserverDoc;
class CSolarSystem;

enum DarkTimeControl {
    IDC_DARK_SET_TIME = 308,
    IDC_DARK_CHART_DATE = 572,
    IDC_DARK_TODAY = 663,
    IDC_DARK_THIS_WEEK = 664,
    IDC_DARK_THIS_MONTH = 665,
    IDC_DARK_OTHER = 666,
    IDC_DARK_NEXT_WEEK = 667,
    IDC_DARK_NEXT_MONTH = 668,
    IDC_DARK_THIS_YEAR = 670,
    IDC_DARK_NEXT_YEAR = 671,
};

// A date of the darkness range (astronomical year: 0 is 1 BC).
struct DarkDate {
    int year = 2000, month = 1, day = 1;
};

// "dd Mon yyyy", with "BC" for years before 1 (shown as 1 - year); day names from the locale.
QString DarkDateText(const DarkDate& date);
// The table's date cell: abbreviated day name, day, abbreviated month name, the year's last two
// digits.
QString DarkRowDateText(const DarknessRow& row);

class CDarkTimeDlg : public CHtmlReportDlg {
    Q_OBJECT
public:
    CDarkTimeDlg(CObserverDoc& observer, CSolarSystem& solar, QWidget* parent = nullptr);

    void SetRange(const DarkDate& start, const DarkDate& end);
    const DarkDate& RangeStart() const { return m_Start; }
    const DarkDate& RangeEnd() const { return m_End; }
    const std::vector<DarknessRow>& Rows() const { return m_Rows; }
    // Set when Set time closed the window: the UT Julian date at which the night's darkness begins.
    bool TimeChosen() const { return m_TimeChosen; }
    double ChosenJD() const { return m_ChosenJD; }

    void OnButton(int id) override;
    void WriteHeading(CHtmlPage& page) override;
    void WriteBody(CHtmlPage& page) override;
    void OnLineLink(int row) override;

private:
    void ComputeRows();
    void ApplyToday(int id);

    CObserverDoc& m_Observer;
    CSolarSystem& m_Solar;
    DarkDate m_Start, m_End;
    std::vector<DarknessRow> m_Rows;
    bool m_TimeChosen = false;
    double m_ChosenJD = 0;
};

// A spin box that shows words for its values (month names, eras).
class CWordSpinBox : public QSpinBox {
public:
    CWordSpinBox(QStringList words, QWidget* parent = nullptr);

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& pos) const override;

private:
    QStringList m_Words;
};

// The other-dates dialog: start and end as day, month, year and era.
class CDarkTimeOptionsDlg : public QDialog {
    Q_OBJECT
public:
    CDarkTimeOptionsDlg(const DarkDate& start, const DarkDate& end, QWidget* parent = nullptr);
    DarkDate Start() const;
    DarkDate End() const;
    void accept() override;

    QSpinBox* DaySpin(int which) const { return m_Day[which]; }
    QSpinBox* MonthSpin(int which) const { return m_Month[which]; }
    QSpinBox* YearSpin(int which) const { return m_Year[which]; }
    QSpinBox* EraSpin(int which) const { return m_Era[which]; }

private:
    DarkDate DateOf(int which) const;
    bool CheckDate(int which);

    QSpinBox* m_Day[2] = {};
    QSpinBox* m_Month[2] = {};
    QSpinBox* m_Year[2] = {};
    QSpinBox* m_Era[2] = {};
};
