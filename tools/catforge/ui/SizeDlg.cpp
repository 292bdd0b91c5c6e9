/*
 * Edits how a catalogue gives object sizes: which axes, in which unit, as radius or diameter, and
 * an optional position angle. Radio button ids double as the values stored in the definition, so
 * the order of the button texts is part of the data format. The size mode and the position angle
 * box decide which field choices are enabled, and accept requires those same choices to be filled.
 * ApplyTo writes the controls to a definition.
 */
#include "SizeDlg.h"

#include "DialogHelpers.h"
#include "ListChoice.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

// Builds a titled row of radio buttons with ids 0, 1, 2 and so on in text order. The new group is
// returned through the reference and belongs to parent. Buttons are appended to the vector, so a
// caller that reuses it must clear it first.
QGroupBox* RadioRow(const QString& title, QWidget* parent, QButtonGroup*& group,
                    std::initializer_list<const char*> texts, std::vector<QRadioButton*>& buttons) {
    auto* box = new QGroupBox(title, parent);
    auto* row = new QHBoxLayout(box);
    group = new QButtonGroup(parent);
    int id = 0;
    for (const char* text : texts) {
        auto* button = new QRadioButton(QObject::tr(text), box);
        group->addButton(button, id++);
        row->addWidget(button);
        buttons.push_back(button);
    }
    row->addStretch(1);
    return box;
}

}  // namespace

CSizeDlg::CSizeDlg(const CatalogDefinition& definition, QWidget* parent) : QDialog(parent) {
    setObjectName("SizeDlg");
    setWindowTitle(tr("Size"));
    auto* layout = new QVBoxLayout(this);

    std::vector<QRadioButton*> buttons;
    layout->addWidget(RadioRow(tr("Size fields"), this, m_ModeGroup,
                               {"No size fields", "Major axis only", "Major and minor axes"}, buttons));
    // m_Mode has room for three buttons, so the list of texts above must not grow without it.
    std::copy(buttons.begin(), buttons.end(), m_Mode.begin());
    // Without this the next copy would start with the mode buttons and write six pointers into the
    // three slots of m_Unit.
    buttons.clear();
    layout->addWidget(
        RadioRow(tr("Unit"), this, m_UnitGroup, {"Degrees", "Arcminutes", "Arcseconds"}, buttons));
    std::copy(buttons.begin(), buttons.end(), m_Unit.begin());
    // Needed so that indices 0 and 1 below are the radius and diameter buttons and not the first
    // two units.
    buttons.clear();
    // Button 0 is radius, button 1 diameter: the id is the flag that the sizes are diameters.
    layout->addWidget(RadioRow(tr("The values are"), this, m_DiameterGroup, {"Radius", "Diameter"}, buttons));
    m_Radius = buttons[0];
    m_Diameter = buttons[1];

    auto* fieldsBox = new QGroupBox(tr("Fields"), this);
    auto* form = new QFormLayout(fieldsBox);
    m_Major = new CFieldChoice(definition.Fields, fieldsBox);
    m_Major->SetPosition(definition.MajorAxisField);
    m_Minor = new CFieldChoice(definition.Fields, fieldsBox);
    m_Minor->SetPosition(definition.MinorAxisField);
    m_HasPositionAngle = new QCheckBox(tr("The data has a position angle field"), fieldsBox);
    // A nonzero value counts as set; ApplyTo stores it as 1.
    m_HasPositionAngle->setChecked(definition.HasPositionAngle != 0);
    m_PositionAngle = new CFieldChoice(definition.Fields, fieldsBox);
    m_PositionAngle->SetPosition(definition.PositionAngleField);
    form->addRow(tr("Major axis:"), m_Major);
    form->addRow(tr("Minor axis:"), m_Minor);
    form->addRow(m_HasPositionAngle);
    form->addRow(tr("Position angle (degrees):"), m_PositionAngle);
    layout->addWidget(fieldsBox);

    // A stored value that matches no id leaves its group unchecked.
    if (QAbstractButton* b = m_ModeGroup->button(definition.SizeMode)) b->setChecked(true);
    if (QAbstractButton* b = m_UnitGroup->button(definition.SizeUnit)) b->setChecked(true);
    if (QAbstractButton* b = m_DiameterGroup->button(definition.SizeIsDiameter)) b->setChecked(true);

    auto* box = new QDialogButtonBox(this);
    m_Ok = box->addButton(QDialogButtonBox::Ok);
    m_Cancel = box->addButton(QDialogButtonBox::Cancel);
    layout->addWidget(box);
    connect(m_Ok, &QPushButton::clicked, this, &CSizeDlg::accept);
    connect(m_Cancel, &QPushButton::clicked, this, &CSizeDlg::reject);
    connect(m_ModeGroup, &QButtonGroup::idClicked, this, &CSizeDlg::EnableChoices);
    connect(m_HasPositionAngle, &QCheckBox::toggled, this, &CSizeDlg::EnableChoices);
    // The connections come after the initial values were set, so no signal has adjusted the
    // choices yet.
    EnableChoices();
}

void CSizeDlg::EnableChoices() {
    const int mode = m_ModeGroup->checkedId();
    // Mode 0 and an unchecked group, id -1, both disable the two axes.
    m_Major->setEnabled(mode == 1 || mode == 2);
    m_Minor->setEnabled(mode == 2);
    m_PositionAngle->setEnabled(m_HasPositionAngle->isChecked());
}

void CSizeDlg::accept() {
    const int mode = m_ModeGroup->checkedId();
    // An unchecked mode group fails every branch and is refused. Mode 0 asks for no axis, mode 1
    // for the major one, mode 2 for both.
    bool ok = mode == 0 || (mode == 1 && m_Major->IsChosen()) ||
              (mode == 2 && m_Major->IsChosen() && m_Minor->IsChosen());
    // Applies in every mode: even with no size fields, a ticked box needs its field.
    if (ok && m_HasPositionAngle->isChecked()) ok = m_PositionAngle->IsChosen();
    if (!ok) {
        RefuseEntry(m_Major, "Please choose the fields that give the size and position angle.");
        return;
    }
    QDialog::accept();
}

void CSizeDlg::ApplyTo(CatalogDefinition& definition) const {
    // A group the definition left without a valid value, and the user did not set, keeps it.
    if (m_ModeGroup->checkedId() >= 0) definition.SizeMode = m_ModeGroup->checkedId();
    if (m_UnitGroup->checkedId() >= 0) definition.SizeUnit = m_UnitGroup->checkedId();
    if (m_DiameterGroup->checkedId() >= 0) definition.SizeIsDiameter = m_DiameterGroup->checkedId();
    definition.HasPositionAngle = m_HasPositionAngle->isChecked() ? 1 : 0;
    // Positions are stored even for choices that are disabled, so a reader must look at SizeMode
    // and HasPositionAngle to know which ones count.
    definition.MajorAxisField = m_Major->Position();
    definition.MinorAxisField = m_Minor->Position();
    definition.PositionAngleField = m_PositionAngle->Position();
}
