// The Moon phases dialog (dialog 219): the new moon, first quarter, full moon and last quarter of
// one lunation in UT, with steps to the previous and next lunation, a jump to the lunation of a
// chosen month and a copy of the four times to the clipboard.
//
// The caller sets m_pObserver before DoModal; the dialog opens on the first lunation whose last
// quarter is not yet past for the observer's clock. The month (by its abbreviated name or its
// number), the year and the era are typed into their fields or stepped with their arrows or the
// Up and Down keys; Set refuses a month or an era that its field does not name.
#pragma once

#include <QDialog>
#include <QString>

class CObserverDoc;
class CUpDown;
class QLabel;
class QLineEdit;
class QPushButton;

// Control ids of dialog 219 (object names "ctl<id>").
enum MoonPhaseDlgControl {
    IDC_PHASE_COPY = 307,
    IDC_PHASE_SET = 310,
    IDC_PHASE_PREVIOUS = 331,
    IDC_PHASE_NEXT = 332,
    IDC_PHASE_NEW = 333,
    IDC_PHASE_FIRST = 334,
    IDC_PHASE_FULL = 335,
    IDC_PHASE_LAST = 336,
    IDC_PHASE_MONTH = 339,
    IDC_PHASE_YEAR = 340,
    IDC_PHASE_ERA = 341,
    IDC_PHASE_MONTH_SPIN = 370,
    IDC_PHASE_ERA_SPIN = 371,
    IDC_PHASE_YEAR_SPIN = 372,
};

class CMoonPhaseDlg : public QDialog {
    Q_OBJECT
public:
    explicit CMoonPhaseDlg(QWidget* parent = nullptr);
    ~CMoonPhaseDlg() override;

    // Fills the dialog from the observer's clock and runs it modally.
    int DoModal();
    // The start: month and year of the observer's UT date, the first lunation not yet past.
    void OnInitDialog();

    // Previous (331), Next (332), Set (310), Copy (307).
    void OnPrevious();
    void OnNext();
    void OnSet();
    void OnCopy();

    // The four lines the copy puts on the clipboard ("\r\n" after each).
    QString ClipboardText() const;

    CObserverDoc* m_pObserver = nullptr;
    int m_Lunation = 0;
    double m_PhaseTimes[4] = {0, 0, 0, 0};  // JDE: new moon, first quarter, full moon, last quarter
    QString m_PhaseText[4];
    int m_Year = 2000;  // the year field, 1..8000

private:
    void ShowLunation(int k);
    void ShowMonthName();
    void ShowEra();

    QLabel* m_phaseLabels[4];
    QLineEdit* m_month;
    QLineEdit* m_yearEdit;
    QLineEdit* m_era;
    CUpDown* m_monthSpin;
    CUpDown* m_yearSpin;
    CUpDown* m_eraSpin;
};
