/*
 * Builds and reads a modal form for up to three magnitude fields, tried in order. The constructor
 * loads the definition into the count buttons and field choices, EnableChoices follows the chosen
 * count, and accept lets OK through only when the counted fields are chosen. ApplyTo then copies
 * the controls into a definition the caller supplies.
 */
#include "MagnitudesDlg.h"

#include "DialogHelpers.h"
#include "ListChoice.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CMagnitudesDlg::CMagnitudesDlg(const CatalogDefinition& definition, QWidget* parent) : QDialog(parent) {
    setObjectName("MagnitudesDlg");
    setWindowTitle(tr("Magnitudes"));
    auto* layout = new QVBoxLayout(this);

    m_CountGroup = new QButtonGroup(this);
    layout->addWidget(MakeFieldCountBox(tr("Number of magnitude fields"), m_Count, m_CountGroup, this));

    auto* fieldsBox = new QGroupBox(tr("Fields tried in order for the magnitude"), this);
    auto* grid = new QGridLayout(fieldsBox);
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(tr("Magnitude %1:").arg(i + 1), fieldsBox), i, 0);
        m_Field[static_cast<size_t>(i)] = new CFieldChoice(definition.Fields, fieldsBox);
        m_Field[static_cast<size_t>(i)]->SetPosition(definition.MagnitudeFields[static_cast<size_t>(i)]);
        grid->addWidget(m_Field[static_cast<size_t>(i)], i, 1);
    }
    layout->addWidget(fieldsBox);
    // If no button has the stored count as its id, none is checked and checkedId stays -1.
    if (QAbstractButton* b = m_CountGroup->button(definition.MagnitudeCount)) b->setChecked(true);

    auto* buttons = new QDialogButtonBox(this);
    m_Ok = buttons->addButton(QDialogButtonBox::Ok);
    m_Cancel = buttons->addButton(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(m_Ok, &QPushButton::clicked, this, &CMagnitudesDlg::accept);
    connect(m_Cancel, &QPushButton::clicked, this, &CMagnitudesDlg::reject);
    connect(m_CountGroup, &QButtonGroup::idClicked, this, &CMagnitudesDlg::EnableChoices);
    // Sets the initial state, since setChecked does not emit idClicked.
    EnableChoices();
}

void CMagnitudesDlg::EnableChoices() {
    const int count = m_CountGroup->checkedId();
    // A count of 1 enables row 0 alone; 0 or -1 disables the three rows.
    for (int i = 0; i < 3; ++i)
        m_Field[static_cast<size_t>(i)]->setEnabled(i < count);
}

void CMagnitudesDlg::accept() {
    if (!CountedFieldsChosen(m_CountGroup->checkedId(), m_Field)) {
        RefuseEntry(m_Field[0], "Please choose the fields that give the magnitudes.");
        return;
    }
    QDialog::accept();
}

void CMagnitudesDlg::ApplyTo(CatalogDefinition& definition) const {
    // Without a checked button the definition's count is left as it was. The fields below are
    // written even for disabled rows, so lowering the count does not lose them.
    if (m_CountGroup->checkedId() >= 0) definition.MagnitudeCount = m_CountGroup->checkedId();
    for (size_t i = 0; i < 3; ++i)
        definition.MagnitudeFields[i] = m_Field[i]->Position();
}
