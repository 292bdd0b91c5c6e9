/*
 * Edits the settings of an eclipse search and hands them back in Settings. exec() spreads Settings
 * over the controls; accept() gathers the controls into a copy, has it checked and stores it only
 * if no error comes back. Years are held as one signed number but shown as a positive number with
 * an era, so ShowYear() and accept() must stay exact inverses of each other.
 */
#include "EclipseSearchOptionsDlg.h"

#include "DialogControls.h"
#include "MessageBox.h"
#include "UpDown.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Builds the four controls of one year. The era arrows have no edit attached; their position, 0 or
// 1, is shown by the label, which follows positionChanged.
CEclipseSearchOptionsDlg::Year CEclipseSearchOptionsDlg::MakeYear(int edit, int spin, int eraSpin,
                                                                  int eraText) {
    Year y;
    y.number = MakeEdit(edit, this);
    y.spin = MakeSpin(spin, y.number, 1, 3000, this);
    y.era = MakeSpin(eraSpin, nullptr, 0, 1, this);
    y.eraText = new QLabel(this);
    y.eraText->setObjectName(QStringLiteral("static%1").arg(eraText));
    // The lambda captures the two pointers rather than y, because y is a local that is gone once
    // this method returns.
    QLabel* text = y.eraText;
    CUpDown* era = y.era;
    connect(y.era, &CUpDown::positionChanged, this,
            [text, era] { text->setText(era->Position() ? QStringLiteral("BC") : QStringLiteral("AD")); });
    return y;
}

CEclipseSearchOptionsDlg::CEclipseSearchOptionsDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Eclipse Search"));
    m_Start = MakeYear(109, 893, 895, 894);
    m_End = MakeYear(110, 896, 898, 897);
    auto row = [this](const Year& y) {
        auto* box = new QHBoxLayout;
        box->addWidget(EditWithSpin(y.number, y.spin, this));
        box->addWidget(y.eraText);
        box->addWidget(y.era);
        box->addStretch();
        return box;
    };
    auto* years = new QFormLayout;
    years->addRow(tr("Start year:"), row(m_Start));
    years->addRow(tr("End year:"), row(m_End));
    m_Solar = MakeCheck(899, tr("S&olar eclipses"), this);
    m_Lunar = MakeCheck(900, tr("&Lunar eclipses"), this);
    m_Display[0] = MakeRadio(901, tr("Show &all eclipses"), this);
    m_Display[1] = MakeRadio(902, tr("Show all but &penumbral lunar eclipses"), this);
    m_Display[2] = MakeRadio(903, tr("Show only &total lunar eclipses and no partial solar eclipses"), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The button is renamed but keeps its Ok role, so it still emits accepted.
    buttons->button(QDialogButtonBox::Ok)->setText(tr("&Search"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName("button1");
    connect(buttons, &QDialogButtonBox::accepted, this, &CEclipseSearchOptionsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(years);
    layout->addWidget(m_Solar);
    layout->addWidget(m_Lunar);
    for (QRadioButton* r : m_Display)
        layout->addWidget(r);
    layout->addWidget(buttons);
}

// Zero and negative years are BC, counted without a gap: 1 shows as 1 AD, 0 as 1 BC and -584 as
// 585 BC.
void CEclipseSearchOptionsDlg::ShowYear(const Year& y, int year) {
    const bool bc = year <= 0;
    ShowInt(y.number, y.spin, bc ? 1 - year : year);
    y.era->SetPosition(bc ? 1 : 0);
    // Set directly, so the label is right even if the arrows were already in this position and
    // report no change.
    y.eraText->setText(bc ? QStringLiteral("BC") : QStringLiteral("AD"));
}

int CEclipseSearchOptionsDlg::exec() {
    ShowYear(m_Start, Settings.startYear);
    ShowYear(m_End, Settings.endYear);
    m_Solar->setChecked(Settings.solar != 0);
    m_Lunar->setChecked(Settings.lunar != 0);
    // A stored option outside 0 to 2 would index past m_Display, so it falls back to 0.
    const int option =
        Settings.displayOption >= 0 && Settings.displayOption <= 2 ? Settings.displayOption : 0;
    m_Display[option]->setChecked(true);
    return QDialog::exec();
}

void CEclipseSearchOptionsDlg::accept() {
    double start = 0, end = 0;
    if (!TakeDouble(m_Start.number, 1, 3000, start) || !TakeDouble(m_End.number, 1, 3000, end)) return;
    // Starting from a copy carries over whatever the controls do not set, and leaves Settings
    // untouched when a check below fails.
    EclipseSearchSettings s = Settings;
    // The cast drops a fraction, and BC turns the number back: 585 BC becomes 1 - 585 = -584.
    s.startYear = m_Start.era->Position() ? 1 - static_cast<int>(start) : static_cast<int>(start);
    s.endYear = m_End.era->Position() ? 1 - static_cast<int>(end) : static_cast<int>(end);
    s.solar = m_Solar->isChecked() ? 1 : 0;
    s.lunar = m_Lunar->isChecked() ? 1 : 0;
    for (int i = 0; i < 3; ++i)
        if (m_Display[i]->isChecked()) s.displayOption = i;
    const std::string error = EclipseSearchSettingsError(s);
    if (!error.empty()) {
        ShowMessage(error, MsgIcon::Error);
        return;
    }
    Settings = s;
    QDialog::accept();
}
