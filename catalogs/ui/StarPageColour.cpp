/*
 * Builds the star colouring page and moves its values between the controls and a StarSettings.
 * Show fills the controls, and Take reads them back, writing to the settings only once every
 * number has been accepted. Levels are stored one below what the user sees, so the two methods
 * shift them in opposite directions, while the colour indices pass through unchanged.
 */
#include "StarPageColour.h"

#include "DialogControls.h"
#include "DialogSupport.h"
#include "UpDown.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr int kColourIndexRange = 9999;
}

CStarPageColour::CStarPageColour(QWidget* parent) : QWidget(parent) {
    setObjectName("StarPageColour");
    m_ShowColour = MakeCheck(769, tr("Show star colours"), this);
    m_Low = MakeEdit(463, this);
    m_High = MakeEdit(464, this);
    m_LowSpin = MakeSpin(401, m_Low, 0, 10, this);
    m_HighSpin = MakeSpin(403, m_High, 0, 10, this);
    auto* levels = new QFormLayout;
    levels->addRow(tr("Colours from level"), EditWithSpin(m_Low, m_LowSpin, this));
    levels->addRow(tr("to level"), EditWithSpin(m_High, m_HighSpin, this));

    // The position in this list is also the index into BV and the offset of the control ids, so
    // reordering the names alone would put a threshold under the wrong caption.
    const char* names[4] = {"Pure blue at", "Pure white at", "Pure yellow at", "Pure red at"};
    auto* indices = new QFormLayout;
    for (int i = 0; i < 4; ++i) {
        m_BV[i] = MakeEdit(770 + i, this);
        m_BVSpin[i] = MakeSpin(774 + i, m_BV[i], -kColourIndexRange, kColourIndexRange, this);
        indices->addRow(tr(names[i]), EditWithSpin(m_BV[i], m_BVSpin[i], this));
    }
    auto* bv = new QGroupBox(tr("Colour index B-V (thousandths of a magnitude)"), this);
    bv->setLayout(indices);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_ShowColour);
    layout->addLayout(levels);
    layout->addWidget(bv);
    layout->addStretch();
}

void CStarPageColour::Show(const StarSettings& s) {
    m_ShowColour->setChecked(s.ShowColour != 0);
    ShowInt(m_Low, m_LowSpin, s.LevelColourLow + 1);
    ShowInt(m_High, m_HighSpin, s.LevelColourHigh + 1);
    for (int i = 0; i < 4; ++i)
        ShowInt(m_BV[i], m_BVSpin[i], s.BV[static_cast<size_t>(i)]);
}

bool CStarPageColour::Take(StarSettings& s) {
    int low = 0, high = 0;
    std::array<int, 4> bv{};
    // Numbers go into locals first, so a refusal at the last index still leaves s untouched.
    if (!ReadIntegerField(m_Low, 0, 10, low)) return false;
    if (!ReadIntegerField(m_High, 0, 10, high)) return false;
    for (int i = 0; i < 4; ++i)
        if (!ReadIntegerField(m_BV[i], -kColourIndexRange, kColourIndexRange, bv[static_cast<size_t>(i)]))
            return false;
    s.ShowColour = m_ShowColour->isChecked() ? 1 : 0;
    // A shown 0 is stored as -1 and a shown 10 as 9; Show adds the 1 again.
    s.LevelColourLow = static_cast<int16_t>(low - 1);
    s.LevelColourHigh = static_cast<int16_t>(high - 1);
    for (int i = 0; i < 4; ++i)
        s.BV[static_cast<size_t>(i)] = static_cast<int16_t>(bv[static_cast<size_t>(i)]);
    return true;
}
