/*
 * Lets the user enter a position and two epochs, converts the position to radians and the epochs
 * to Julian dates, and has the position carried from one equinox to the other. The constructor
 * builds the fields, fills them from the profile and wires the signals. OnCompute checks every
 * entry before it touches any member, then stores the result, shows it and enables the button that
 * accept() tests. The caller reads ResultRA, ResultDec and FinalJD once the dialog has been
 * accepted.
 */
#include "PrecessDlg.h"

#include "AstroHelpers.h"
#include "CalculationTools.h"
#include "DateEntry.h"
#include "DialogControls.h"
#include "DialogExchange.h"
#include "MessageBox.h"
#include "ObserverStrings.h"
#include "Profile.h"
#include "StringTable.h"
#include "UpDown.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <numbers>

namespace {

constexpr const char* kSection = "Tools";
// A full turn is 24 hours or 360 degrees, so one hour is pi/12 and one degree pi/180.
constexpr double kHourRad = std::numbers::pi / 12;
constexpr double kDegRad = std::numbers::pi / 180;

// Typed letters become capitals, the caret staying where it was.
void UpperCaseAsTyped(QLineEdit* edit) {
    // textEdited fires for the user's edits but not for setText, so the setText below does not
    // call this handler again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text) return;
        // Read before setText, which moves the caret to the end of the text.
        const int caret = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(caret);
    });
}

}  // namespace

CPrecessDlg::CPrecessDlg(CObserverDoc& observer, QWidget* parent) : QDialog(parent), m_Observer(observer) {
    RegisterObserverStrings();
    setObjectName(QStringLiteral("PrecessDlg"));
    setWindowTitle(tr("Precess Coordinates"));
    m_Initial = MakeEdit(IDC_PRECESS_INITIAL, this, 96);
    m_Final = MakeEdit(IDC_PRECESS_FINAL, this, 96);
    UpperCaseAsTyped(m_Initial);
    UpperCaseAsTyped(m_Final);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Initial equinox"), this), 0, 0);
    grid->addWidget(m_Initial, 0, 1);
    grid->addWidget(new QLabel(tr("Right ascension (h m s)"), this), 1, 0);
    grid->addWidget(new QLabel(tr("Declination (\u00b0 ' \")"), this), 2, 0);
    const int ids[6] = {IDC_PRECESS_RA_HOURS,    IDC_PRECESS_RA_MINUTES,  IDC_PRECESS_RA_SECONDS,
                        IDC_PRECESS_DEC_DEGREES, IDC_PRECESS_DEC_MINUTES, IDC_PRECESS_DEC_SECONDS};
    const int spinIds[4] = {384, 385, 387, 388};
    const int highs[4] = {23, 59, 90, 59};
    int spin = 0;
    // The index gives the grid cell: i = 4 is row 2, column 2, the minutes of declination. The
    // index spin advances only for the four whole-number fields, so it runs through spinIds, highs
    // and m_Spins without gaps for the seconds.
    for (int i = 0; i < 6; ++i) {
        const int row = 1 + i / 3, column = 1 + i % 3;
        if (i % 3 == 2) {  // seconds: a real number without arrows
            m_Fields[i] = MakeEdit(ids[i], this, 64);
            grid->addWidget(m_Fields[i], row, column);
            continue;
        }
        grid->addWidget(
            NumberField(ids[i], spinIds[spin], 0, highs[spin], this, m_Fields[i], m_Spins[spin], 40), row,
            column);
        ++spin;
    }
    m_Hemisphere = MakeEdit(IDC_PRECESS_HEMISPHERE, this, 56, true);
    m_HemisphereSpin = MakeSpin(IDC_PRECESS_HEMISPHERE_SPIN, nullptr, 0, 1, this);
    grid->addWidget(Packed(EditWithSpin(m_Hemisphere, m_HemisphereSpin, this)), 2, 4);
    grid->addWidget(new QLabel(tr("Final equinox"), this), 3, 0);
    grid->addWidget(m_Final, 3, 1);
    m_ResultRA = MakeEdit(IDC_PRECESS_RESULT_RA, this, 140, true);
    m_ResultDec = MakeEdit(IDC_PRECESS_RESULT_DEC, this, 140, true);
    grid->addWidget(new QLabel(tr("Result"), this), 4, 0);
    grid->addWidget(m_ResultRA, 4, 1, 1, 2);
    grid->addWidget(m_ResultDec, 4, 3, 1, 2);

    auto* compute = MakeButton(IDC_PRECESS_COMPUTE, tr("Co&mpute"), this);
    auto* buttons = new QDialogButtonBox(this);
    m_GoTo = buttons->addButton(tr("&Go to"), QDialogButtonBox::AcceptRole);
    m_GoTo->setObjectName(QStringLiteral("button1"));
    buttons->addButton(QDialogButtonBox::Cancel);
    auto* row = new QHBoxLayout;
    row->addWidget(compute);
    row->addStretch();
    row->addWidget(buttons);
    // Made with the dialog as parent, this becomes the dialog's own layout and takes ownership of
    // the grid and the button row.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(row);

    connect(compute, &QPushButton::clicked, this, &CPrecessDlg::OnCompute);
    connect(buttons, &QDialogButtonBox::accepted, this, &CPrecessDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_HemisphereSpin, &CUpDown::positionChanged, this, &CPrecessDlg::ShowHemisphere);

    for (int i = 0; i < 6; ++i)
        m_Fields[i]->setText(QStringLiteral("0"));
    // The text is filled by a direct call, so it does not depend on the spin sending a change
    // signal for position 0.
    m_HemisphereSpin->SetPosition(0);
    ShowHemisphere();
    m_Initial->setText(QString::fromStdString(GetProfileString(kSection, "PrecessInitialEpoch", "B1950.0")));
    m_Final->setText(QString::fromStdString(GetProfileString(kSection, "PrecessFinalEpoch", "J2000.0")));
    // There is no result to go to yet. Compute is made the default button instead, so Enter
    // calculates rather than closes.
    m_GoTo->setEnabled(false);
    m_GoTo->setDefault(false);
    compute->setDefault(true);
    m_Initial->setFocus();
    m_Initial->selectAll();
}

// Position 0 is north and 1 is south, the same test OnCompute uses for the sign.
void CPrecessDlg::ShowHemisphere() {
    m_Hemisphere->setText(
        QString::fromStdString(LoadResString(m_HemisphereSpin->Position() ? IDS_SOUTH : IDS_NORTH)));
}

void CPrecessDlg::OnCompute() {
    int hours = 0, raMinutes = 0, degrees = 0, decMinutes = 0;
    double raSeconds = 0, decSeconds = 0;
    // The chain stops at the first entry that is refused, so the fields after it are not looked
    // at.
    if (!TakeInt(m_Fields[0], 0, 23, hours) || !TakeInt(m_Fields[1], 0, 59, raMinutes) ||
        !TakeDouble(m_Fields[2], 0, 60, raSeconds) || !TakeInt(m_Fields[3], 0, 90, degrees) ||
        !TakeInt(m_Fields[4], 0, 59, decMinutes) || !TakeDouble(m_Fields[5], 0, 60, decSeconds))
        return;
    const std::string initial = m_Initial->text().toStdString();
    const std::string final = m_Final->text().toStdString();
    double fromJD = 0, toJD = 0;
    // Both epochs are parsed before anything is stored; a refused one leaves the earlier result
    // and the profile as they were.
    if (!EpochTextToJD(initial.c_str(), fromJD)) {
        RefuseField(m_Initial, "Please enter a valid initial equinox such as \"B1950.0\" or \"J2000.0\".");
        return;
    }
    if (!EpochTextToJD(final.c_str(), toJD)) {
        RefuseField(m_Final, "Please enter a valid final equinox such as \"B1950.0\" or \"J2000.0\".");
        return;
    }
    // 6h 30m 0s is 6.5 hours, or about 1.7017 radians.
    double ra = (hours + raMinutes / 60.0 + raSeconds / 3600.0) * kHourRad;
    double dec = (degrees + decMinutes / 60.0 + decSeconds / 3600.0) * kDegRad;
    // The sign is applied to the finished sum, so that 0 degrees 30 minutes south gives -0.5
    // degrees; a sign on the zero degrees alone would be lost.
    if (m_HemisphereSpin->Position()) dec = -dec;
    // The call works on ra and dec in place: they go in for the initial equinox and are read
    // afterwards as the result for the final one.
    PrecessBetweenEpochs(m_Observer, fromJD, toJD, ra, dec);
    ResultRA = ra;
    ResultDec = dec;
    FinalJD = toJD;
    m_ResultRA->setText(QString::fromStdString(PrecessedRAText(ra)));
    m_ResultDec->setText(QString::fromStdString(PrecessedDecText(dec)));
    m_GoTo->setEnabled(true);
    // Reached only after both texts were parsed, so an entry that was refused is not remembered
    // for the next time.
    WriteProfileString(kSection, "PrecessInitialEpoch", initial);
    WriteProfileString(kSection, "PrecessFinalEpoch", final);
}

// Guards every route to acceptance, not just the button: without a computed result the dialog
// stays open.
void CPrecessDlg::accept() {
    if (m_GoTo->isEnabled()) QDialog::accept();
}
