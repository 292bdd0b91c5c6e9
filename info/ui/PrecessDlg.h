// The precession tool (dialog 346): a right ascension and declination precessed from one equinox
// to another, each given as an epoch "B1950.0" or "J2000.0" (Besselian or Julian; typed letters
// become capitals). Compute shows the result and enables Go to, which closes the dialog with the
// result and the final epoch's Julian date for the chart to centre on. The two epochs are kept in
// the profile section "Tools".
#pragma once

#include <QDialog>

class CObserverDoc;
class CUpDown;
class QLineEdit;
class QPushButton;

enum PrecessControl {
    IDC_PRECESS_INITIAL = 883,
    IDC_PRECESS_RA_HOURS = 210,
    IDC_PRECESS_RA_MINUTES = 211,
    IDC_PRECESS_RA_SECONDS = 212,
    IDC_PRECESS_DEC_DEGREES = 213,
    IDC_PRECESS_DEC_MINUTES = 214,
    IDC_PRECESS_DEC_SECONDS = 215,
    IDC_PRECESS_HEMISPHERE = 216,
    IDC_PRECESS_HEMISPHERE_SPIN = 390,
    IDC_PRECESS_FINAL = 884,
    IDC_PRECESS_RESULT_RA = 887,
    IDC_PRECESS_RESULT_DEC = 888,
    IDC_PRECESS_COMPUTE = 869,
};

class CPrecessDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPrecessDlg(CObserverDoc& observer, QWidget* parent = nullptr);

    void OnCompute();
    // The result (radians, of the final equinox) and the final epoch's Julian date (TT).
    double ResultRA = 0, ResultDec = 0;
    double FinalJD = 2451545.0;

    QPushButton* GoToButton() const { return m_GoTo; }
    CUpDown* HemisphereSpin() const { return m_HemisphereSpin; }

public slots:
    void accept() override;

private:
    void ShowHemisphere();

    CObserverDoc& m_Observer;
    QLineEdit* m_Initial;
    QLineEdit* m_Final;
    QLineEdit* m_Fields[6];
    CUpDown* m_Spins[4];
    QLineEdit* m_Hemisphere;
    CUpDown* m_HemisphereSpin;
    QLineEdit* m_ResultRA;
    QLineEdit* m_ResultDec;
    QPushButton* m_GoTo;
};
