/*
 * Builds the controls of the page in two groups, fills them from a set of values and reads them
 * back. Show comes first: it fills the controls and keeps the values as the baseline from which
 * Take decides whether the choice of asteroids to compute has changed. Take gathers the fields in
 * a copy and hands it to the caller only when each number was accepted. SelectionChanged therefore
 * describes the last successful Take since Show.
 */
#include "AsterPageDisplay.h"

#include "DialogControls.h"
#include "DialogSupport.h"
#include "UpDown.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Both level fields use these bounds twice, for their arrows and again in Take, so stepping and
// typing keep to the same range.
constexpr int kLowestLevel = 0, kHighestLevel = 10;
}

CAsterPageDisplay::CAsterPageDisplay(QWidget* parent) : QWidget(parent) {
    setObjectName("AsterPageDisplay");
    auto* selection = new QGroupBox(tr("Asteroids to compute"), this);
    // The radios get their group box as parent. Qt makes sibling radio buttons exclude one
    // another, so this choice stays independent of the radios in the display group.
    m_Flagged = MakeRadio(1007, tr("The selected asteroids"), selection);
    m_FirstN = MakeRadio(1008, tr("The first"), selection);
    m_NumberLimit = MakeEdit(1020, selection, 64);
    m_Range = MakeRadio(1009, tr("Asteroids with a between"), selection);
    m_ALow = MakeEdit(1021, selection, 64);
    m_AHigh = MakeEdit(1022, selection, 64);
    auto* firstRow = new QHBoxLayout;
    firstRow->addWidget(m_FirstN);
    firstRow->addWidget(m_NumberLimit);
    firstRow->addWidget(new QLabel(tr("asteroids"), selection), 1);
    auto* rangeRow = new QHBoxLayout;
    rangeRow->addWidget(m_Range);
    rangeRow->addWidget(m_ALow);
    rangeRow->addWidget(new QLabel(tr("and"), selection));
    rangeRow->addWidget(m_AHigh);
    rangeRow->addWidget(new QLabel(tr("AU"), selection), 1);
    auto* selectionLayout = new QVBoxLayout(selection);
    selectionLayout->addWidget(m_Flagged);
    selectionLayout->addLayout(firstRow);
    selectionLayout->addLayout(rangeRow);

    auto* display = new QGroupBox(tr("Display"), this);
    m_Visible = MakeCheck(1016, tr("Show asteroids on the chart"), display);
    m_All = MakeRadio(1011, tr("All asteroids"), display);
    m_Brighter = MakeRadio(1012, tr("Asteroids brighter than"), display);
    m_MagLimit = MakeEdit(1010, display, 64);
    m_StarLimit = MakeRadio(1024, tr("Use the star magnitude limit"), display);
    auto* brighterRow = new QHBoxLayout;
    brighterRow->addWidget(m_Brighter);
    brighterRow->addWidget(m_MagLimit);
    brighterRow->addStretch(1);
    m_LabelNumber = MakeCheck(1023, tr("Number"), display);
    m_LabelName = MakeCheck(1018, tr("Name"), display);
    m_LabelMag = MakeCheck(1019, tr("Magnitude"), display);
    auto* labels = new QHBoxLayout;
    labels->addWidget(new QLabel(tr("Labels:"), display));
    labels->addWidget(m_LabelNumber);
    labels->addWidget(m_LabelName);
    labels->addWidget(m_LabelMag);
    labels->addStretch(1);
    m_Low = MakeEdit(1013, display, 40);
    m_High = MakeEdit(1015, display, 40);
    m_LowSpin = MakeSpin(1014, m_Low, kLowestLevel, kHighestLevel, display);
    m_HighSpin = MakeSpin(1017, m_High, kLowestLevel, kHighestLevel, display);
    auto* levels = new QFormLayout;
    levels->addRow(tr("Minimum level"), EditWithSpin(m_Low, m_LowSpin, display));
    levels->addRow(tr("Maximum level"), EditWithSpin(m_High, m_HighSpin, display));
    auto* displayLayout = new QVBoxLayout(display);
    displayLayout->addWidget(m_Visible);
    displayLayout->addWidget(m_All);
    displayLayout->addLayout(brighterRow);
    displayLayout->addWidget(m_StarLimit);
    displayLayout->addLayout(labels);
    displayLayout->addLayout(levels);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(selection);
    layout->addWidget(display);
    layout->addStretch(1);
}

// Restarts the comparison: the values become the new baseline and the result of an earlier Take is
// cleared. A SelectionMethod other than 0 or 2 checks the first-N radio and a MagFilter other than
// 0 or 1 the star limit, so each group ends with a radio checked whatever the numbers are.
void CAsterPageDisplay::Show(const AsteroidDisplayValues& v) {
    m_Initial = v;
    m_SelectionChanged = false;
    (v.SelectionMethod == 0 ? m_Flagged : v.SelectionMethod == 2 ? m_Range : m_FirstN)->setChecked(true);
    m_NumberLimit->setText(QString::number(v.NumberLimit));
    ShowDouble(m_ALow, v.ALow);
    ShowDouble(m_AHigh, v.AHigh);
    m_Visible->setChecked(v.Visible != 0);
    (v.MagFilter == 0 ? m_All : v.MagFilter == 1 ? m_Brighter : m_StarLimit)->setChecked(true);
    ShowDouble(m_MagLimit, v.MagLimit);
    m_LabelNumber->setChecked(v.LabelNumber != 0);
    m_LabelName->setChecked(v.LabelName != 0);
    m_LabelMag->setChecked(v.LabelMag != 0);
    ShowInt(m_Low, m_LowSpin, v.LevelLow);
    ShowInt(m_High, m_HighSpin, v.LevelHigh);
}

// The first refused field ends the reading, and v and m_SelectionChanged then keep what they held.
// That is why the fields go into the copy t, which is assigned to v only at the end.
bool CAsterPageDisplay::Take(AsteroidDisplayValues& v) {
    AsteroidDisplayValues t = v;
    int limit = 0;
    if (!ReadIntegerField(m_NumberLimit, 1, 99999, limit)) return false;
    if (!TakeDouble(m_ALow, 0, 999, t.ALow) || !TakeDouble(m_AHigh, 0.001, 999, t.AHigh)) return false;
    if (!TakeDouble(m_MagLimit, -99, 99, t.MagLimit)) return false;
    if (!ReadIntegerField(m_Low, kLowestLevel, kHighestLevel, t.LevelLow)) return false;
    if (!ReadIntegerField(m_High, kLowestLevel, kHighestLevel, t.LevelHigh)) return false;
    t.NumberLimit = limit;
    // The codes must mirror those in Show; the first-N radio is the fallback in both places.
    t.SelectionMethod = m_Flagged->isChecked() ? 0 : m_Range->isChecked() ? 2 : 1;
    t.Visible = m_Visible->isChecked() ? 1 : 0;
    t.MagFilter = static_cast<int16_t>(m_All->isChecked() ? 0 : m_Brighter->isChecked() ? 1 : 2);
    t.LabelNumber = m_LabelNumber->isChecked() ? 1 : 0;
    t.LabelName = m_LabelName->isChecked() ? 1 : 0;
    t.LabelMag = m_LabelMag->isChecked() ? 1 : 0;
    // A number counts only under the method that uses it. Changing the limit from 100 to 200 is a
    // change with method 1 but not with method 0. The baseline stays as Show left it, so a second
    // Take still compares with the values first shown.
    m_SelectionChanged = t.SelectionMethod != m_Initial.SelectionMethod ||
                         (t.SelectionMethod == 1 && t.NumberLimit != m_Initial.NumberLimit) ||
                         (t.SelectionMethod == 2 && (t.ALow != m_Initial.ALow || t.AHigh != m_Initial.AHigh));
    v = t;
    return true;
}
