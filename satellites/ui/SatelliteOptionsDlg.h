// The satellite options: the distance and speed units of the satellite tables and the warning
// about old orbital elements. The program fills the four values before it opens and takes them
// after OK.
#pragma once

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QSpinBox;

class CSatelliteOptionsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSatelliteOptionsDlg(QWidget* parent = nullptr);
    void UpdateData(bool save);

    int SatSpeed = 0;     // 0 km/s, 1 km/h, 2 miles/s, 3 miles/h
    int SatDistance = 0;  // 0 km, 1 miles, 2 nautical miles
    int SatAge = 30;      // days, 1..9999
    int SatAgeWarn = 1;

private:
    QButtonGroup* m_Distance;
    QButtonGroup* m_Speed;
    QSpinBox* m_Age;
    QCheckBox* m_AgeWarn;
};
