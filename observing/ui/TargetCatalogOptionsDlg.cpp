/*
 * Edits the range of view levels and the unobserved-only option of the target-list catalogue. The
 * caller sets the public members, exec copies them into the controls, and accept checks the fields
 * and copies them back. The controls show each level one higher than it is stored, so that 0 can
 * stand for a level that is not set.
 */
#include "TargetCatalogOptionsDlg.h"

#include "DialogControls.h"
#include "DialogExchange.h"
#include "UpDown.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

CTargetCatalogOptionsDlg::CTargetCatalogOptionsDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Target List Catalog Options"));
    m_Unobserved = MakeCheck(871, tr("Show only objects &not yet observed"), this);
    m_Low = MakeEdit(463, this);
    m_High = MakeEdit(464, this);
    m_LowSpin = MakeSpin(367, m_Low, 0, 10, this);
    m_HighSpin = MakeSpin(368, m_High, 0, 10, this);
    auto* form = new QFormLayout;
    form->addRow(tr("First level"), EditWithSpin(m_Low, m_LowSpin, this));
    form->addRow(tr("Last level"), EditWithSpin(m_High, m_HighSpin, this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CTargetCatalogOptionsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Unobserved);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

// The shift by one is undone in accept: a stored -1 shows as 0, 0 as 1 and 9 as 10.
void CTargetCatalogOptionsDlg::ShowValues() {
    m_Unobserved->setChecked(ShowUnobserved);
    ShowInt(m_Low, m_LowSpin, LevelLow + 1);
    ShowInt(m_High, m_HighSpin, LevelHigh + 1);
}

// The members are set after construction, so the controls are filled here, just before the dialog
// runs.
int CTargetCatalogOptionsDlg::exec() {
    ShowValues();
    return QDialog::exec();
}

// Both fields are parsed and checked before a member is written, so a refused entry leaves the old
// values whole and the dialog open. An entry of 0 is stored as -1, and 10 as 9.
void CTargetCatalogOptionsDlg::accept() {
    int low = 0, high = 0;
    if (!ParseEditInt(m_Low, low) || low < 0 || low > 10)
        return RefuseField(m_Low, "Please enter an integer between 0 and 10.");
    if (!ParseEditInt(m_High, high) || high < 0 || high > 10)
        return RefuseField(m_High, "Please enter an integer between 0 and 10.");
    LevelLow = low - 1;
    LevelHigh = high - 1;
    ShowUnobserved = m_Unobserved->isChecked();
    QDialog::accept();
}

// The row and the option change on OK alone; the result tells the caller whether they did.
bool EditTargetListLevelRow(QWidget* parent, CatalogLevelRow& row, uint8_t& option) {
    CTargetCatalogOptionsDlg dlg(parent);
    dlg.LevelLow = row.LevelLow;
    dlg.LevelHigh = row.LevelHigh;
    dlg.ShowUnobserved = option != 0;
    if (dlg.exec() != QDialog::Accepted) return false;
    row.LevelLow = static_cast<int16_t>(dlg.LevelLow);
    row.LevelHigh = static_cast<int16_t>(dlg.LevelHigh);
    option = dlg.ShowUnobserved ? 1 : 0;
    return true;
}
