/*
 * Builds the page of star drawing options and magnitude label rules, and carries their values to
 * and from a StarSettings. Show turns stored hundredths of a magnitude into decimal numbers and
 * picks one of three radios from a stored index. Take first reads the five number fields into
 * locals and only then writes, so a refused field leaves the settings as they were.
 */
#include "StarPageOptions.h"

#include "DialogControls.h"
#include "DialogSupport.h"
#include "UpDown.h"
#include "Utility.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Applies to both signs. Stored in hundredths the limit is 9900, well inside the 16 bits of the
// settings fields.
constexpr double kMagnitudeRange = 99.0;
}

CStarPageOptions::CStarPageOptions(QWidget* parent) : QWidget(parent) {
    setObjectName("StarPageOptions");
    m_FlamsteedWithBayer = MakeCheck(531, tr("Show Flamsteed numbers with Bayer letters"), this);
    m_Doubles = MakeCheck(480, tr("Draw a line through double stars"), this);
    m_Variables = MakeCheck(481, tr("Draw variable stars as hollow circles"), this);
    m_PMLine = MakeEdit(565, this);
    // The range has to match the one Take passes to ReadIntegerField, or the arrows could reach a
    // number that OK refuses.
    m_PMLineSpin = MakeSpin(564, m_PMLine, 1, 9999, this);
    auto* pmRow = new QFormLayout;
    pmRow->addRow(tr("Proper-motion lines (years)"), EditWithSpin(m_PMLine, m_PMLineSpin, this));

    // The array index is the value stored in LabelMagOption: 0 for brighter than, 1 for between, 2
    // for fainter than. Show and Take both depend on this order.
    m_LabelOption[0] = MakeRadio(533, tr("Brighter than"), this);
    m_LabelOption[1] = MakeRadio(534, tr("Between"), this);
    m_LabelOption[2] = MakeRadio(535, tr("Fainter than"), this);
    // One explicit group keeps the three radios exclusive even though the layouts move them into
    // the group box.
    auto* group = new QButtonGroup(this);
    for (QRadioButton* r : m_LabelOption)
        group->addButton(r);
    m_Bright = MakeEdit(536, this);
    m_Between1 = MakeEdit(538, this);
    m_Between2 = MakeEdit(218, this);
    m_Faint = MakeEdit(219, this);
    auto* grid = new QGridLayout;
    grid->addWidget(m_LabelOption[0], 0, 0);
    grid->addWidget(m_Bright, 0, 1);
    grid->addWidget(m_LabelOption[1], 1, 0);
    grid->addWidget(m_Between1, 1, 1);
    grid->addWidget(new QLabel(tr("and"), this), 1, 2);
    grid->addWidget(m_Between2, 1, 3);
    grid->addWidget(m_LabelOption[2], 2, 0);
    grid->addWidget(m_Faint, 2, 1);
    m_VariableRanges = MakeCheck(539, tr("Show the magnitude ranges of variable stars"), this);
    auto* magBox = new QVBoxLayout;
    magBox->addLayout(grid);
    magBox->addWidget(m_VariableRanges);
    auto* magnitudes = new QGroupBox(tr("Magnitude labels for stars"), this);
    magnitudes->setLayout(magBox);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_FlamsteedWithBayer);
    layout->addWidget(m_Doubles);
    layout->addWidget(m_Variables);
    layout->addLayout(pmRow);
    layout->addWidget(magnitudes);
    layout->addStretch();
}

void CStarPageOptions::Show(const StarSettings& s) {
    m_FlamsteedWithBayer->setChecked(s.ShowFlamsteedWithBayer != 0);
    m_Doubles->setChecked(s.ShowDoubles != 0);
    m_Variables->setChecked(s.ShowVariables != 0);
    ShowInt(m_PMLine, m_PMLineSpin, s.PMLine);
    // Guards the array access below: a stored -1 or 3 has no radio and selects the first, and OK
    // then stores 0 in its place.
    const int option = s.LabelMagOption >= 0 && s.LabelMagOption <= 2 ? s.LabelMagOption : 0;
    // Checking one radio is enough, since the exclusive group clears the others.
    m_LabelOption[option]->setChecked(true);
    ShowDouble(m_Bright, s.LabelMagBright / 100.0);
    ShowDouble(m_Between1, s.LabelMagBetween1 / 100.0);
    ShowDouble(m_Between2, s.LabelMagBetween2 / 100.0);
    ShowDouble(m_Faint, s.LabelMagFaint / 100.0);
    m_VariableRanges->setChecked(s.LabelMagVar != 0);
}

bool CStarPageOptions::Take(StarSettings& s) {
    int pmLine = 0;
    double bright = 0, between1 = 0, between2 = 0, faint = 0;
    if (!ReadIntegerField(m_PMLine, 1, 9999, pmLine)) return false;
    // All four magnitudes are checked, also those beside radios that are not selected. Their
    // values are kept, so switching to another choice later finds them again, but a bad entry in
    // an unused field still stops OK.
    if (!TakeDouble(m_Bright, -kMagnitudeRange, kMagnitudeRange, bright)) return false;
    if (!TakeDouble(m_Between1, -kMagnitudeRange, kMagnitudeRange, between1)) return false;
    if (!TakeDouble(m_Between2, -kMagnitudeRange, kMagnitudeRange, between2)) return false;
    if (!TakeDouble(m_Faint, -kMagnitudeRange, kMagnitudeRange, faint)) return false;
    s.ShowFlamsteedWithBayer = m_FlamsteedWithBayer->isChecked() ? 1 : 0;
    s.ShowDoubles = m_Doubles->isChecked() ? 1 : 0;
    s.ShowVariables = m_Variables->isChecked() ? 1 : 0;
    s.PMLine = static_cast<int16_t>(pmLine);
    // Exactly one radio is checked after Show, so one pass writes the index. Were none checked,
    // the previous option would stay.
    for (int i = 0; i < 3; ++i)
        if (m_LabelOption[i]->isChecked()) s.LabelMagOption = static_cast<int16_t>(i);
    // Rounding makes up for decimal fractions that binary cannot hold: 0.29 * 100.0 comes out just
    // under 29 and would be cut to 28 by the cast alone.
    s.LabelMagBright = static_cast<int16_t>(NearestInt(bright * 100.0));
    s.LabelMagBetween1 = static_cast<int16_t>(NearestInt(between1 * 100.0));
    s.LabelMagBetween2 = static_cast<int16_t>(NearestInt(between2 * 100.0));
    s.LabelMagFaint = static_cast<int16_t>(NearestInt(faint * 100.0));
    s.LabelMagVar = m_VariableRanges->isChecked() ? 1 : 0;
    return true;
}
