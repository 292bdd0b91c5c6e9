#include "SatelliteOptionsDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

CSatelliteOptionsDlg::CSatelliteOptionsDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Satellite Options"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_Speed = new QSpinBox(this);
    m_Speed->setRange(0, 99);
    form->addRow(tr("&Speed unit:"), m_Speed);
    m_Distance = new QSpinBox(this);
    m_Distance->setRange(0, 99);
    form->addRow(tr("&Distance unit:"), m_Distance);
    m_Age = new QSpinBox(this);
    m_Age->setRange(0, 9999);
    form->addRow(tr("Element &age limit (days):"), m_Age);
    m_AgeWarn = new QCheckBox(tr("&Warn about old elements"), this);
    form->addRow(m_AgeWarn);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CSatelliteOptionsDlg::UpdateData(bool save) {
    if (save) {
        SatSpeed = m_Speed->value();
        SatDistance = m_Distance->value();
        SatAge = m_Age->value();
        SatAgeWarn = m_AgeWarn->isChecked() ? 1 : 0;
    } else {
        m_Speed->setValue(SatSpeed);
        m_Distance->setValue(SatDistance);
        m_Age->setValue(SatAge);
        m_AgeWarn->setChecked(SatAgeWarn != 0);
    }
}
