// The option sheets of the two planning pages: "Best Visibility Options" (what to list, and the
// observing window) and "Current Visibility Options" (what to list, and the moment). The pages
// only exchange values with their fields; the calling page copies its settings in and takes them
// back on OK. Each sheet opens on the page last active in it during the run.
#pragma once

#include "Visibility.h"

#include <QDialog>
#include <QSpinBox>

class CObserverDoc;
class QCheckBox;
class QComboBox;
class QRadioButton;
class QTabWidget;

// A whole-number field with arrows: the arrows stay within its range, typing may leave it, and
// CheckRange refuses a value outside it with the range message.
class CRangeSpinBox : public QSpinBox {
public:
    CRangeSpinBox(int minimum, int maximum, QWidget* parent = nullptr);
    void stepBy(int steps) override;
    // True when the value lies within the range; otherwise the message, focus on the field.
    bool CheckRange();
    int Minimum() const { return m_Minimum; }
    int Maximum() const { return m_Maximum; }

private:
    int m_Minimum, m_Maximum;
};

// What the planning pages list.
struct ListFilters {
    bool showUnobserved = false;  // only targets not yet observed
    bool hideInvisible = true;    // hide never-rising targets
    bool altitudeFilter = true;   // hide targets below the minimum altitude
    int minAltitude = 30;         // degrees
};

class CVisibilityOptionsSheet : public QDialog {
    Q_OBJECT
public:
    enum Kind { Best, Current };
    // Best: filters and the observing window; Current: filters and the moment (hour, minute,
    // second), the observer for the chart-time button.
    CVisibilityOptionsSheet(Kind kind, CObserverDoc* observer, QWidget* parent = nullptr);

    void SetFilters(const ListFilters& filters);
    ListFilters Filters() const;
    void SetWindow(const WindowOptions& window);
    WindowOptions Window() const;
    void SetMoment(int hour, int minute, int second);
    void GetMoment(int& hour, int& minute, int& second) const;

    void accept() override;
    QTabWidget* Tabs() const { return m_Tabs; }
    // The page each kind of sheet opens on (the last one active in it).
    static int& StartPage(Kind kind);

    // The fields, by their roles.
    QCheckBox* m_ShowUnobserved = nullptr;
    QCheckBox* m_HideInvisible = nullptr;
    QCheckBox* m_AltitudeFilter = nullptr;
    CRangeSpinBox* m_MinAltitude = nullptr;
    QRadioButton* m_StartEvent = nullptr;
    QRadioButton* m_StartFixed = nullptr;
    QComboBox* m_StartCombo = nullptr;
    CRangeSpinBox* m_StartHour = nullptr;
    CRangeSpinBox* m_StartMin = nullptr;
    QRadioButton* m_EndEvent = nullptr;
    QRadioButton* m_EndFixed = nullptr;
    QComboBox* m_EndCombo = nullptr;
    CRangeSpinBox* m_EndHour = nullptr;
    CRangeSpinBox* m_EndMin = nullptr;
    CRangeSpinBox* m_Hour = nullptr;
    CRangeSpinBox* m_Minute = nullptr;
    CRangeSpinBox* m_Second = nullptr;

    // The time page's buttons: the chart's clock, and midnight.
    void OnChartTime();
    void OnMidnight();

private:
    bool CheckFields();

    Kind m_Kind;
    CObserverDoc* m_Observer;
    QTabWidget* m_Tabs = nullptr;
    int m_MomentHour = 0, m_MomentMinute = 0, m_MomentSecond = 0;
};
