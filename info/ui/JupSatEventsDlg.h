// The windows of the Jupiter satellite events: the search dialog (357), the progress window
// (3079) and the results window (358), and the two commands that run them.
#pragma once

#include "EventSearchDlg.h"
#include "HtmlReportDlg.h"
#include "JupiterEvents.h"

#include <QDialog>

class CDateEntry;
class QCheckBox;
class QLineEdit;
class QRadioButton;

enum JupSatEventsControl {
    IDC_JUP_SATELLITES = 926,
    IDC_JUP_REDSPOT = 927,
    IDC_JUP_DAY = 131,
    IDC_JUP_DAY_SPIN = 383,
    IDC_JUP_MONTH = 498,
    IDC_JUP_MONTH_SPIN = 499,
    IDC_JUP_YEAR = 134,
    IDC_JUP_YEAR_SPIN = 500,
    IDC_JUP_ERA = 122,
    IDC_JUP_ERA_SPIN = 501,
    IDC_JUP_LENGTH = 924,
    IDC_JUP_LENGTH_SPIN = 925,
    IDC_JUP_LMT = 493,
    IDC_JUP_UT = 494,
    IDC_JUP_TDT = 495,
};

class CJupSatEventsDlg : public QDialog {
    Q_OBJECT
public:
    CJupSatEventsDlg(CJupiterEventSearch& search, CObserverDoc& observer, QWidget* parent = nullptr);
    void accept() override;
    CDateEntry* DateEntry() const { return m_Date; }
    QCheckBox* SatelliteCheck() const { return m_Sat; }
    QCheckBox* RedSpotCheck() const { return m_GRS; }

private:
    CJupiterEventSearch& m_Search;
    QCheckBox* m_Sat;
    QCheckBox* m_GRS;
    CDateEntry* m_Date;
    QLineEdit* m_Length;
    QRadioButton* m_Base[3];
};

class CJupSatEventProgressDlg : public CEventProgressDlg, public CJupiterProgress {
    Q_OBJECT
public:
    explicit CJupSatEventProgressDlg(QWidget* parent = nullptr);
    void SetPhase(int phase) override;
    void SetPosition(int percent) override { CEventProgressDlg::SetPosition(percent); }
    void SetCount(int events) override { CEventProgressDlg::SetCount(events); }
};

class CJupSatEventResultsDlg : public CHtmlReportDlg {
    Q_OBJECT
public:
    CJupSatEventResultsDlg(CJupiterEventSearch& search, CObserverDoc& observer, QWidget* parent = nullptr);
    void WriteBody(CHtmlPage& page) override;
    void OnButton(int id) override;
    void SortRows() override;
    void OnGoTo();
    void OnTable();
    bool WentTo() const { return m_GoTo; }
    double GoToJulianDate() const { return m_GoToJD; }  // TT

private:
    CJupiterEventSearch& m_Search;
    CObserverDoc& m_Observer;
    bool m_GoTo = false;
    double m_GoToJD = 0;
};

// Command 356: the dialog; on OK the search, then the results as command 359. True with the
// chosen event's TT Julian date when the results closed through Go to.
bool RunJupiterEventSearch(CJupiterEventSearch& search, CObserverDoc& observer, CJupiterStateSource& source,
                           QWidget* parent, double& jdTT);
// Command 359: "No events have been found" for an empty list, else the results window.
bool ShowJupiterEventResults(CJupiterEventSearch& search, CObserverDoc& observer, QWidget* parent,
                             double& jdTT);
