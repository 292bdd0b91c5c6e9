/*
 * Builds the view-map dialog and moves its values between Data and the controls. exec copies Data
 * into the controls before the modal loop starts, so the caller must fill Data first. The six
 * numbers of the position run through one index shared by the id tables, the widget arrays and the
 * local value arrays. On OK, accept checks the numbers, the field and then the epoch, returning at
 * the first refusal with the dialog still open. Data is written only after the last check, so a
 * refused or cancelled dialog leaves it whole.
 */
#include "ViewMapDlg.h"

#include "DialogControls.h"
#include "DialogExchange.h"
#include "ObserverStrings.h"
#include "ProgramStrings.h"
#include "UpDown.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Edits 210..215 with arrows 384..389: hours, minutes, seconds; degrees, arcminutes, arcseconds.
constexpr int kEditIds[6] = {210, 211, 212, 213, 214, 215};
constexpr int kSpinIds[6] = {384, 385, 386, 387, 388, 389};
// The highest values serve both the arrows and the check in accept; the lowest is 0 for all six.
// Index 3, for example, joins edit 213, arrows 387 and the limit of 90 degrees.
constexpr int kHighs[6] = {23, 59, 59, 90, 59, 59};
}  // namespace

CViewMapDlg::CViewMapDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("ViewMapDlg");
    setWindowTitle(tr("Chart Centre and Field"));
    for (int i = 0; i < 6; ++i) {
        m_Edits[i] = MakeEdit(kEditIds[i], this, 40);
        m_Spins[i] = MakeSpin(kSpinIds[i], m_Edits[i], 0, kHighs[i], this);
    }
    m_Hemisphere = MakeEdit(216, this, 56, true);
    // No edit is tied to these arrows because the field shows a word, not their number;
    // ShowHemisphere writes the word whenever the position changes.
    m_HemisphereSpin = MakeSpin(390, nullptr, 0, 1, this);
    m_HemisphereSpin->SetWrap(true);
    m_OfDate = MakeRadio(496, tr("Equinox of date"), this);
    m_OfEpoch = MakeRadio(497, tr("Epoch"), this);
    m_Epoch = MakeEdit(218, this, 72);
    m_Field = MakeEdit(217, this, 72);
    m_NewWindow = MakeCheck(401, tr("Open in a new window"), this);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Right ascension (h m s)"), this), 0, 0);
    grid->addWidget(new QLabel(tr("Declination (\u00b0 ' \")"), this), 1, 0);
    // Three fields go to a row after the label column: index 4, the arcminutes, lands in row 1,
    // column 2.
    for (int i = 0; i < 6; ++i)
        grid->addWidget(EditWithSpin(m_Edits[i], m_Spins[i], this), i / 3, 1 + i % 3);
    grid->addWidget(EditWithSpin(m_Hemisphere, m_HemisphereSpin, this), 1, 4);
    auto* epochBox = new QGroupBox(tr("Coordinates"), this);
    auto* epochRow = new QHBoxLayout(epochBox);
    epochRow->addWidget(m_OfDate);
    epochRow->addWidget(m_OfEpoch);
    epochRow->addWidget(m_Epoch);
    epochRow->addStretch();
    auto* fieldRow = new QHBoxLayout;
    fieldRow->addWidget(new QLabel(tr("Field (degrees)"), this));
    fieldRow->addWidget(m_Field);
    fieldRow->addStretch();
    fieldRow->addWidget(m_NewWindow);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CViewMapDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CViewMapDlg::reject);
    connect(m_HemisphereSpin, &CUpDown::positionChanged, this, &CViewMapDlg::ShowHemisphere);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(epochBox);
    layout->addLayout(fieldRow);
    layout->addWidget(buttons);
}

void CViewMapDlg::ShowHemisphere(int south) {
    m_Hemisphere->setText(QString::fromStdString(LoadResString(south ? IDS_SOUTH : IDS_NORTH)));
}

int CViewMapDlg::exec() {
    const ViewMapData& d = Data;
    const int values[6] = {d.RAHours, d.RAMinutes, d.RASeconds, d.DecDegrees, d.DecMinutes, d.DecSeconds};
    for (int i = 0; i < 6; ++i)
        ShowInt(m_Edits[i], m_Spins[i], values[i]);
    m_HemisphereSpin->SetPosition(d.South ? 1 : 0);
    // The word is written here directly, so it is right even if setting the position brought no
    // change to report.
    ShowHemisphere(m_HemisphereSpin->Position());
    m_OfDate->setChecked(d.EpochChoice == 0);
    m_OfEpoch->setChecked(d.EpochChoice == 1);
    m_Epoch->setText(QString::fromStdString(d.EpochText));
    ShowDouble(m_Field, d.Field);
    m_NewWindow->setChecked(d.NewWindow != 0);
    // Disabling the box keeps its mark, so accept hands back the caller's own choice.
    m_NewWindow->setEnabled(d.NewWindowAllowed != 0);
    m_Field->setFocus();
    m_Field->selectAll();
    return QDialog::exec();
}

void CViewMapDlg::accept() {
    int values[6] = {};
    for (int i = 0; i < 6; ++i)
        if (!TakeInt(m_Edits[i], 0, kHighs[i], values[i])) return;
    double field = 0;
    if (!TakeDouble(m_Field, kViewMapMinField, kViewMapMaxField, field)) return;
    // With neither button checked the choice is -1, and the epoch text is not tested.
    const int choice = m_OfEpoch->isChecked() ? 1 : m_OfDate->isChecked() ? 0 : -1;
    const std::string epoch = m_Epoch->text().trimmed().toStdString();
    if (choice == 1 && !IsEpochText(epoch)) {
        RefuseField(m_Epoch, "Please enter a Julian or Besselian epoch\nsuch as J2000.0 or B1950.0");
        return;
    }
    ViewMapData& d = Data;
    d.RAHours = values[0];
    d.RAMinutes = values[1];
    d.RASeconds = values[2];
    d.DecDegrees = values[3];
    d.DecMinutes = values[4];
    d.DecSeconds = values[5];
    // The hemisphere is kept apart from the degrees because a whole 0 cannot carry a sign: 0
    // degrees 30 minutes south is DecDegrees 0, DecMinutes 30, South 1.
    d.South = m_HemisphereSpin->Position();
    d.EpochChoice = choice;
    // The trimmed text is stored for either choice, but has passed the epoch test only when
    // EpochChoice is 1.
    d.EpochText = epoch;
    d.Field = field;
    d.NewWindow = m_NewWindow->isChecked() ? 1 : 0;
    QDialog::accept();
}
