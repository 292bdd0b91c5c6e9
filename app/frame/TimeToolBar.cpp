/*
 * Builds the step count and unit controls and keeps the user's choices apart from values shown for
 * a chart. Arrow steps are reported through OnStep and typed numbers through valueChanged. Until
 * CreateStepControls has run, the getters answer 1 and hour, and the setters do nothing.
 */
#include "TimeToolBar.h"

#include "CommandIds.h"
#include "ProgramStrings.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QWidget>

#include <functional>

namespace {
// The number's arrows: every click is reported with the number it asks for (the position plus the
// step), also when the box already stands at its end and shows no change.
class CStepCountBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;
    void stepBy(int steps) override {
        // Matches the box's own arithmetic only while its single step is Qt's default of 1. At 999
        // a click up asks for 1000 and the box stays at 999.
        const int wanted = value() + steps;
        // The base class emits valueChanged inside stepBy; the flag lets the listener skip it, or
        // one click would be reported twice.
        m_Stepping = true;
        QSpinBox::stepBy(steps);
        m_Stepping = false;
        if (OnStep) OnStep(wanted);
    }
    bool Stepping() const { return m_Stepping; }
    std::function<void(int)> OnStep;

private:
    bool m_Stepping = false;
};
}  // namespace

CTimeToolBar::CTimeToolBar(const QString& caption, QWidget* parent) : QToolBar(caption, parent) {}

void CTimeToolBar::CreateStepControls(int dpiX, int dpiY) {
    // The derived pointer is kept because m_Count, a plain QSpinBox, has neither OnStep nor
    // Stepping.
    auto* count = new CStepCountBox(this);
    m_Count = count;
    m_Count->setObjectName(QString("spin%1").arg(ctl::TimeStepSpin));
    m_Count->setRange(1, 999);
    m_Count->setValue(1);
    m_Count->setAlignment(Qt::AlignCenter);
    m_Count->setMinimumWidth(45 + 20);
    m_Count->setToolTip(tr("Time step"));
    addWidget(m_Count);

    auto* gap = new QWidget(this);
    gap->setFixedWidth(8);
    addWidget(gap);

    m_Unit = new QComboBox(this);
    m_Unit->setObjectName(QString("combo%1").arg(ctl::TimeStepUnit));
    m_Unit->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    // The string ids must run in the order of the Unit enum: a list index is used directly as a
    // Unit value.
    for (int id = IDS_TIMEUNIT_YEAR; id <= IDS_TIMEUNIT_YEAR + static_cast<int>(kSiderealDay); ++id)
        m_Unit->addItem(QString::fromStdString(LoadResString(id)));
    m_Unit->setCurrentIndex(kHour);
    m_Unit->setMinimumWidth(dpiX * 3 / 4);
    m_Unit->setMaxVisibleItems(7);
    m_Unit->setToolTip(tr("Time step unit"));
    addWidget(m_Unit);

    // Qt emits activated only for a choice by the user, so SetStepUnit needs no signal blocker.
    connect(m_Unit, &QComboBox::activated, this, &CTimeToolBar::stepUnitChanged);
    // A typed number counts when it is entered; each click of the arrows at once.
    m_Count->setKeyboardTracking(false);
    count->OnStep = [this](int wanted) { emit stepCountChanged(wanted); };
    connect(m_Count, &QSpinBox::valueChanged, this, [this, count](int value) {
        if (!count->Stepping()) emit stepCountChanged(value);
    });

    auto* gap2 = new QWidget(this);
    gap2->setFixedWidth(12);
    addWidget(gap2);
}

int CTimeToolBar::StepCount() const {
    return m_Count ? m_Count->value() : 1;
}

void CTimeToolBar::SetStepCount(int count) {
    if (!m_Count) return;
    // Without the blocker, showing a chart's count would come back as if typed by the user. The
    // range still applies: 1500 is shown, and then read, as 999.
    const QSignalBlocker quiet(m_Count);
    m_Count->setValue(count);
}

int CTimeToolBar::StepUnit() const {
    return m_Unit ? m_Unit->currentIndex() : kHour;
}

void CTimeToolBar::SetStepUnit(int unit) {
    // An index of -1 would clear the selection, and StepUnit would then return -1.
    if (m_Unit && unit >= 0 && unit < m_Unit->count()) m_Unit->setCurrentIndex(unit);
}
