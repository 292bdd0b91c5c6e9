/*
 * Offers two check boxes whose states are exchanged with two public integers. The constructor does
 * not fill the boxes, so a caller sets the integers and calls UpdateData(false) before showing the
 * dialog. OK copies the boxes back through accept, while Cancel leaves the integers untouched.
 */
#include "DailyEventsOptionsDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

CDailyEventsOptionsDlg::CDailyEventsOptionsDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("DailyEventsOptionsDlg");
    setWindowTitle(tr("Daily Events Options"));
    auto* layout = new QVBoxLayout(this);
    m_Twilight = new QCheckBox(tr("Show the beginning and end of &twilight"), this);
    m_Twilight->setObjectName("check918");
    layout->addWidget(m_Twilight);
    m_Planets = new QCheckBox(tr("Show the events of the &planets"), this);
    m_Planets->setObjectName("check919");
    layout->addWidget(m_Planets);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDailyEventsOptionsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// True copies from the boxes to the integers, false the other way. Any nonzero integer checks its
// box, but what comes back is 0 or 1.
void CDailyEventsOptionsDlg::UpdateData(bool save) {
    if (save) {
        ShowTwilight = m_Twilight->isChecked() ? 1 : 0;
        ShowPlanetEvents = m_Planets->isChecked() ? 1 : 0;
    } else {
        m_Twilight->setChecked(ShowTwilight != 0);
        m_Planets->setChecked(ShowPlanetEvents != 0);
    }
}

void CDailyEventsOptionsDlg::accept() {
    UpdateData(true);
    QDialog::accept();
}
