/*
 * Offers two sets of radio buttons for units and an age limit with its own check box. The
 * constructor only builds the controls; UpdateData carries values between them and the public
 * fields. Neither the constructor nor the OK button calls it, so the caller must use
 * UpdateData(false) after setting the fields and UpdateData(true) after OK.
 */
#include "SatelliteOptionsDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

CSatelliteOptionsDlg::CSatelliteOptionsDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("SatelliteOptionsDlg");
    setWindowTitle(tr("Satellite Options"));
    auto* layout = new QVBoxLayout(this);
    // Each button's id is its position in the labels, and that id is the value stored in
    // SatDistance or SatSpeed. Reordering the labels would therefore change the meaning of stored
    // settings.
    const auto group = [this, layout](const QString& title, const QStringList& labels, const char* name) {
        auto* box = new QGroupBox(title, this);
        auto* column = new QVBoxLayout(box);
        auto* buttons = new QButtonGroup(box);
        for (int i = 0; i < labels.size(); ++i) {
            auto* radio = new QRadioButton(labels[i], box);
            radio->setObjectName(QString("%1%2").arg(name).arg(i));
            buttons->addButton(radio, i);
            column->addWidget(radio);
        }
        layout->addWidget(box);
        return buttons;
    };
    m_Distance = group(tr("Distances"), {tr("&Kilometres"), tr("M&iles"), tr("&Nautical miles")}, "distance");
    m_Speed = group(tr("Speeds"), {tr("km/&s"), tr("km/&h"), tr("Miles/s&ec"), tr("Miles/ho&ur")}, "speed");
    auto* row = new QHBoxLayout;
    m_AgeWarn = new QCheckBox(tr("&Warn when the elements are older than"), this);
    m_AgeWarn->setObjectName("ageWarn");
    row->addWidget(m_AgeWarn);
    m_Age = new QSpinBox(this);
    m_Age->setObjectName("age");
    m_Age->setRange(1, 9999);
    m_Age->setSuffix(tr(" days"));
    row->addWidget(m_Age);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CSatelliteOptionsDlg::UpdateData(bool save) {
    if (save) {
        // checkedId returns -1 when no button is checked; max turns that into 0, the first unit.
        SatDistance = std::max(0, m_Distance->checkedId());
        SatSpeed = std::max(0, m_Speed->checkedId());
        SatAge = m_Age->value();
        SatAgeWarn = m_AgeWarn->isChecked() ? 1 : 0;
        return;
    }
    // An id outside the group gives a null button and is skipped: SatSpeed 7 checks nothing.
    if (QAbstractButton* b = m_Distance->button(SatDistance)) b->setChecked(true);
    if (QAbstractButton* b = m_Speed->button(SatSpeed)) b->setChecked(true);
    // The spin box limits the value to its range, so 0 is shown, and later saved, as 1.
    m_Age->setValue(SatAge);
    m_AgeWarn->setChecked(SatAgeWarn != 0);
}
