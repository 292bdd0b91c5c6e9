// The satellite options dialog. The application fills the four values before it opens and takes
// them after OK; what they select is the satellite subsystem's.
#pragma once

#include <QDialog>

class QSpinBox;
class QCheckBox;

class CSatelliteOptionsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSatelliteOptionsDlg(QWidget* parent = nullptr);
    void UpdateData(bool save);

    int SatSpeed = 0;
    int SatDistance = 0;
    int SatAge = 30;
    int SatAgeWarn = 1;

private:
    QSpinBox* m_Speed;
    QSpinBox* m_Distance;
    QSpinBox* m_Age;
    QCheckBox* m_AgeWarn;
};
