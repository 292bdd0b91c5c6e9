/*
 * Builds and reads a modal form for up to three label fields with a prefix each. The constructor
 * copies the definition's values into the controls, a click on a count button enables that many
 * rows, and OK passes through accept, which refuses an incomplete choice. The caller's definition
 * changes only when ApplyTo is called, which reads the controls back.
 */
#include "LabelsDlg.h"

#include "DialogHelpers.h"
#include "ListChoice.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CLabelsDlg::CLabelsDlg(const CatalogDefinition& definition, QWidget* parent)
    : QDialog(parent), m_OriginalPrefixes(definition.LabelPrefixes) {
    setObjectName("LabelsDlg");
    setWindowTitle(tr("Labels"));
    auto* layout = new QVBoxLayout(this);

    m_CountGroup = new QButtonGroup(this);
    layout->addWidget(MakeFieldCountBox(tr("Number of label fields"), m_Count, m_CountGroup, this));

    auto* fieldsBox = new QGroupBox(tr("Fields tried in order for the label"), this);
    auto* grid = new QGridLayout(fieldsBox);
    grid->addWidget(new QLabel(tr("Field"), fieldsBox), 0, 1);
    grid->addWidget(new QLabel(tr("Prefix"), fieldsBox), 0, 2);
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(tr("Label %1:").arg(i + 1), fieldsBox), i + 1, 0);
        m_Field[static_cast<size_t>(i)] = new CFieldChoice(definition.Fields, fieldsBox);
        m_Field[static_cast<size_t>(i)]->SetPosition(definition.LabelFields[static_cast<size_t>(i)]);
        grid->addWidget(m_Field[static_cast<size_t>(i)], i + 1, 1);
        m_Prefix[static_cast<size_t>(i)] =
            new QLineEdit(FileTextToEdit(definition.LabelPrefixes[static_cast<size_t>(i)]), fieldsBox);
        grid->addWidget(m_Prefix[static_cast<size_t>(i)], i + 1, 2);
    }
    layout->addWidget(fieldsBox);
    // A stored count without a button of that id leaves the group unchecked; checkedId is then -1,
    // which disables the three rows and makes ApplyTo keep the stored count.
    if (QAbstractButton* b = m_CountGroup->button(definition.LabelCount)) b->setChecked(true);

    auto* buttons = new QDialogButtonBox(this);
    m_Ok = buttons->addButton(QDialogButtonBox::Ok);
    m_Cancel = buttons->addButton(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(m_Ok, &QPushButton::clicked, this, &CLabelsDlg::accept);
    connect(m_Cancel, &QPushButton::clicked, this, &CLabelsDlg::reject);
    connect(m_CountGroup, &QButtonGroup::idClicked, this, &CLabelsDlg::EnableChoices);
    // Needed once by hand, because idClicked reports user clicks and not the setChecked above.
    EnableChoices();
}

// Rows below the count are usable: with count 2, rows 0 and 1 are enabled and row 2 is greyed.
void CLabelsDlg::EnableChoices() {
    const int count = m_CountGroup->checkedId();
    for (int i = 0; i < 3; ++i) {
        m_Field[static_cast<size_t>(i)]->setEnabled(i < count);
        m_Prefix[static_cast<size_t>(i)]->setEnabled(i < count);
    }
}

void CLabelsDlg::accept() {
    // Returning without the base accept keeps the dialog open with the entries intact.
    if (!CountedFieldsChosen(m_CountGroup->checkedId(), m_Field)) {
        RefuseEntry(m_Field[0], "Please choose the fields that give the object labels.");
        return;
    }
    QDialog::accept();
}

void CLabelsDlg::ApplyTo(CatalogDefinition& definition) const {
    if (m_CountGroup->checkedId() >= 0) definition.LabelCount = m_CountGroup->checkedId();
    // The three rows are written whatever the count, so a disabled row keeps its field and prefix
    // for a later, higher count.
    for (size_t i = 0; i < 3; ++i) {
        definition.LabelFields[i] = m_Field[i]->Position();
        definition.LabelPrefixes[i] = EditTextToFile(m_Prefix[i]->text(), m_OriginalPrefixes[i]);
    }
}
