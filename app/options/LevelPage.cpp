/*
 * Converts one level between its stored form and a page of edits and radio buttons. ShowLevel runs
 * the definition through LevelToPage and spreads the result over the controls. TakeLevel goes the
 * other way: it reads the controls into a local LevelPageValues, checking each range on the way,
 * and PageToLevel makes the definition from it. The numbers given to MakeEdit and MakeRadio are
 * the control ids.
 */
#include "LevelPage.h"

#include "DialogControls.h"
#include "DialogExchange.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
constexpr double kMagnitudeLimit = 99.0;
}

CLevelPage::CLevelPage(QWidget* parent) : QWidget(parent) {
    m_Degrees = MakeEdit(402, this);
    m_Minutes = MakeEdit(184, this);
    m_StarLimit = MakeEdit(403, this);
    m_StarBright = MakeEdit(404, this);
    m_DeepSkyLimit = MakeEdit(405, this);
    m_SizeMinutes = MakeEdit(410, this);
    m_SizeSeconds = MakeEdit(411, this);
    m_AltAz = MakeRadio(727, tr("Altitude and azimuth fixed"), this);
    m_RADec = MakeRadio(728, tr("Right ascension and declination fixed"), this);

    // Puts two edits on one form row, each followed by its unit. Adding them to the row's layout
    // makes them children of the box instead of the page.
    auto pairOf = [this](QLineEdit* a, const QString& unitA, QLineEdit* b, const QString& unitB) {
        auto* box = new QWidget(this);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(a);
        row->addWidget(new QLabel(unitA, box));
        row->addWidget(b);
        row->addWidget(new QLabel(unitB, box));
        row->addStretch();
        return box;
    };
    auto* form = new QFormLayout;
    form->addRow(tr("Field (chart height)"), pairOf(m_Degrees, tr("deg"), m_Minutes, tr("min")));
    form->addRow(tr("Faintest star magnitude"), m_StarLimit);
    form->addRow(tr("Brightest star magnitude"), m_StarBright);
    form->addRow(tr("Faintest deep-sky magnitude"), m_DeepSkyLimit);
    form->addRow(tr("Smallest deep-sky size"), pairOf(m_SizeMinutes, tr("'"), m_SizeSeconds, tr("\"")));
    auto* scroll = new QGroupBox(tr("While the clock runs"), this);
    auto* scrollLayout = new QVBoxLayout(scroll);
    // Both buttons become children of the group box, and radio buttons with the same parent
    // exclude each other.
    scrollLayout->addWidget(m_AltAz);
    scrollLayout->addWidget(m_RADec);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(scroll);
    layout->addStretch();
}

void CLevelPage::ShowLevel(const LevelDefinition& level) {
    const LevelPageValues page = LevelToPage(level);
    ShowInt(m_Degrees, nullptr, page.FieldDegrees);
    ShowInt(m_Minutes, nullptr, page.FieldMinutes);
    ShowDouble(m_StarLimit, page.StarMagLimit);
    ShowDouble(m_StarBright, page.StarMagBright);
    ShowDouble(m_DeepSkyLimit, page.DSMagLimit);
    ShowInt(m_SizeMinutes, nullptr, page.DSSizeMinutes);
    ShowInt(m_SizeSeconds, nullptr, page.DSSizeSeconds);
    // Mode 0 is alt-azimuth; a stored value other than 0 shows as RA/Dec and is taken back as 1.
    m_AltAz->setChecked(page.ScrollMode == 0);
    m_RADec->setChecked(page.ScrollMode != 0);
}

// The level is assigned only after the last check, so a refusal at the first bad value leaves the
// caller's copy as it was.
bool CLevelPage::TakeLevel(LevelDefinition& level) {
    LevelPageValues page;
    if (!TakeInt(m_Degrees, 0, 180, page.FieldDegrees)) return false;
    if (!TakeInt(m_Minutes, 0, 59, page.FieldMinutes)) return false;
    // 0 degrees 30 minutes and 5 degrees 0 minutes both pass; only the two zeros together are
    // refused, which neither range check can catch.
    if (page.FieldDegrees == 0 && page.FieldMinutes == 0) {
        RefuseField(m_Degrees, "Please enter a field larger than zero.");
        return false;
    }
    if (!TakeDouble(m_StarLimit, -kMagnitudeLimit, kMagnitudeLimit, page.StarMagLimit)) return false;
    if (!TakeDouble(m_StarBright, -kMagnitudeLimit, kMagnitudeLimit, page.StarMagBright)) return false;
    if (!TakeDouble(m_DeepSkyLimit, -kMagnitudeLimit, kMagnitudeLimit, page.DSMagLimit)) return false;
    if (!TakeInt(m_SizeMinutes, 0, kMaxDSSizeMinutes, page.DSSizeMinutes)) return false;
    if (!TakeInt(m_SizeSeconds, 0, 59, page.DSSizeSeconds)) return false;
    page.ScrollMode = m_RADec->isChecked() ? 1 : 0;
    level = PageToLevel(page);
    return true;
}
