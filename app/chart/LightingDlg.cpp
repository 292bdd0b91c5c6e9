/*
 * Edits the sky lighting settings in a modal dialog. The constructor only builds the controls;
 * exec fills them from Settings, and accept writes them back once all six numbers have been taken.
 * Settings thus carries the values both ways and must be filled before exec is called.
 */
#include "LightingDlg.h"

#include "DialogControls.h"
#include "DialogExchange.h"
#include "UpDown.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

CLightingDlg::CLightingDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("LightingDlg");
    setWindowTitle(tr("Sky Lighting"));
    m_Vary = MakeCheck(329, tr("Vary the sky colour with the Sun and the Moon"), this);
    // The limits given here serve twice: for the spin control and for the check of typed text in
    // accept.
    m_Lower = MakeField(330, 381, 0, 90);
    m_Upper = MakeField(331, 382, 0, 90);
    m_Moonlight = MakeCheck(178, tr("A bright Moon lightens the sky"), this);
    m_MoonAlt = MakeField(327, 383, -90, 90);
    m_MoonPhase = MakeField(328, 384, 0, 100);
    m_LevelLow = MakeField(463, 401, 0, 10);
    m_LevelHigh = MakeField(464, 403, 0, 10);

    auto pair = [this](const Field& f) { return EditWithSpin(f.edit, f.spin, this); };
    auto* sun = new QGroupBox(tr("Sun"), this);
    auto* sunForm = new QFormLayout(sun);
    sunForm->addRow(tr("Day above (degrees below the horizon)"), pair(m_Lower));
    sunForm->addRow(tr("Twilight down to (degrees below the horizon)"), pair(m_Upper));
    auto* moon = new QGroupBox(tr("Moon"), this);
    auto* moonForm = new QFormLayout(moon);
    moonForm->addRow(m_Moonlight);
    moonForm->addRow(tr("Lowest altitude (degrees)"), pair(m_MoonAlt));
    moonForm->addRow(tr("Smallest phase (percent)"), pair(m_MoonPhase));
    auto* levels = new QGroupBox(tr("View levels"), this);
    auto* levelForm = new QFormLayout(levels);
    levelForm->addRow(tr("From level"), pair(m_LevelLow));
    levelForm->addRow(tr("To level"), pair(m_LevelHigh));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CLightingDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CLightingDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Vary);
    layout->addWidget(sun);
    layout->addWidget(moon);
    layout->addWidget(levels);
    layout->addWidget(buttons);
}

// The edit is made first because the spin control is attached to it. Both get the dialog as
// parent, and the limits stay in the Field for accept.
CLightingDlg::Field CLightingDlg::MakeField(int editId, int spinId, int low, int high) {
    QLineEdit* edit = MakeEdit(editId, this);
    return Field{edit, MakeSpin(spinId, edit, low, high, this), low, high};
}

// Filling the controls here rather than in the constructor lets the caller set Settings after
// construction, and a second exec shows the values as they then stand.
int CLightingDlg::exec() {
    const SkyLightingSettings& s = Settings;
    m_Vary->setChecked(s.VaryLighting != 0);
    m_Moonlight->setChecked(s.Moonlight != 0);
    ShowInt(m_Lower.edit, m_Lower.spin, s.LowerTwilight);
    ShowInt(m_Upper.edit, m_Upper.spin, s.UpperTwilight);
    ShowInt(m_MoonAlt.edit, m_MoonAlt.spin, s.MinMoonAlt);
    ShowInt(m_MoonPhase.edit, m_MoonPhase.spin, s.MinMoonPhase);
    // Levels are shown from 1; -1 (never) shows as 0.
    ShowInt(m_LevelLow.edit, m_LevelLow.spin, s.LightingLevelLow + 1);
    ShowInt(m_LevelHigh.edit, m_LevelHigh.spin, s.LightingLevelHigh + 1);
    return QDialog::exec();
}

void CLightingDlg::accept() {
    // The numbers go into a local array first. If TakeInt refuses one, the function returns with
    // the dialog still open and Settings untouched, so a half-taken set is never stored. The order
    // of the fields fixes the indices used below, so the two must change together.
    int values[6] = {};
    const Field* fields[6] = {&m_Lower, &m_Upper, &m_MoonAlt, &m_MoonPhase, &m_LevelLow, &m_LevelHigh};
    for (int i = 0; i < 6; ++i)
        if (!TakeInt(fields[i]->edit, fields[i]->low, fields[i]->high, values[i])) return;
    SkyLightingSettings& s = Settings;
    s.VaryLighting = m_Vary->isChecked() ? 1 : 0;
    s.Moonlight = m_Moonlight->isChecked() ? 1 : 0;
    // The field limits span -90 to 100, so the narrowing to 16 bits loses nothing.
    s.LowerTwilight = static_cast<int16_t>(values[0]);
    s.UpperTwilight = static_cast<int16_t>(values[1]);
    s.MinMoonAlt = static_cast<int16_t>(values[2]);
    s.MinMoonPhase = static_cast<int16_t>(values[3]);
    // Undoes the shift made in exec: an entry of 1 is stored as level 0, 10 as 9, and 0 as -1,
    // which means never.
    s.LightingLevelLow = static_cast<int16_t>(values[4] - 1);
    s.LightingLevelHigh = static_cast<int16_t>(values[5] - 1);
    // The base class closes the dialog with the Accepted result, so this comes after Settings is
    // complete.
    QDialog::accept();
}
