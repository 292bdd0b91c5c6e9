// The time toolbar: how many units one time step moves the charts' clocks (1 to 999), the unit
// (year, month, day, hour, minute, second, sidereal day), and the buttons of real time, time
// set-up, animation and stepping.
#pragma once

#include <QToolBar>

class QComboBox;
class QSpinBox;

class CTimeToolBar : public QToolBar {
    Q_OBJECT
public:
    enum Unit { kYear, kMonth, kDay, kHour, kMinute, kSecond, kSiderealDay };

    explicit CTimeToolBar(const QString& caption, QWidget* parent = nullptr);

    // Puts in the step count (with its up-down arrows) and the unit list.
    void CreateStepControls(int dpiX, int dpiY);

    int StepCount() const;
    void SetStepCount(int count);
    int StepUnit() const;
    void SetStepUnit(int unit);
    QSpinBox* CountBox() const { return m_Count; }
    QComboBox* UnitBox() const { return m_Unit; }

signals:
    // The user chose another unit or count (the active chart takes it).
    void stepUnitChanged(int unit);
    void stepCountChanged(int count);

private:
    QSpinBox* m_Count = nullptr;
    QComboBox* m_Unit = nullptr;
};
