// The time-increment dialog (dialog 351): how many units one time step moves the chart's clock
// (902 with arrows 903, 1 to 10000), the unit (drop-down list 904, the seven units of the time
// toolbar) and the seconds between animation steps (905 with arrows 906, 1 to 10000). On OK the
// three values are written to the profile section "AreaMap" as the defaults of new charts.
#pragma once

#include <QDialog>

class CUpDown;
class QComboBox;
class QLineEdit;

class CTimeIncrementDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMinValue = 1;
    static constexpr int kMaxValue = 10000;

    explicit CTimeIncrementDlg(QWidget* parent = nullptr);

    // Fills the controls from the data, then runs the dialog.
    int exec() override;
    void accept() override;

    // ---- Data ----
    int TimeNumber = 1;
    int TimeUnit = 3;
    int TimeUpdateInterval = 10;

private:
    QLineEdit* m_Number = nullptr;
    CUpDown* m_NumberSpin = nullptr;
    QComboBox* m_Unit = nullptr;
    QLineEdit* m_Interval = nullptr;
    CUpDown* m_IntervalSpin = nullptr;
};
