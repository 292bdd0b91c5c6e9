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
    // Shows a chart's count (the box shows at most 999).
    void SetStepCount(int count);
    int StepUnit() const;
    void SetStepUnit(int unit);
    QSpinBox* CountBox() const { return m_Count; }
    QComboBox* UnitBox() const { return m_Unit; }

signals:
    // The user chose another unit, typed a count, or clicked the count's arrows (the count is then
    // the position plus the step, which may lie beyond the box's 1..999); the active chart takes
    // it. Setting the controls from a chart reports nothing.
    void stepUnitChanged(int unit);
    void stepCountChanged(int count);

private:
    QSpinBox* m_Count = nullptr;
    QComboBox* m_Unit = nullptr;
};
