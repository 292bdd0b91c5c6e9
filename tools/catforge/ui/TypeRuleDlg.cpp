/*
 * Edits one type rule in a form. The constructor fills the controls from the rule, and Rule()
 * builds a new rule from the same controls, so the caller's rule is never changed and has to be
 * replaced by the caller after OK. The controls are children of the dialog, so Rule() and the
 * accessors work only while it lives.
 */
#include "TypeRuleDlg.h"

#include "DialogHelpers.h"
#include "ListChoice.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

CTypeRuleDlg::CTypeRuleDlg(const TypeRule& rule, const CatalogDefinition& definition, QWidget* parent)
    : QDialog(parent), m_OriginalValue(rule.Value) {
    setObjectName("TypeRuleDlg");
    setWindowTitle(tr("Type Rule"));
    auto* form = new QFormLayout(this);
    m_Field = new CFieldChoice(definition.Fields, this);
    m_Field->SetPosition(rule.Field);
    m_Value = new QLineEdit(FileTextToEdit(rule.Value), this);
    m_Type = new CObjectTypeChoice(this);
    m_Type->SetPosition(rule.ObjectType);
    m_Symbol = new CSymbolChoice(definition.UserSymbols, this);
    m_Symbol->SetCode(rule.Symbol);
    form->addRow(tr("When the field:"), m_Field);
    form->addRow(tr("starts with:"), m_Value);
    form->addRow(tr("the object type is:"), m_Type);
    form->addRow(tr("and the symbol:"), m_Symbol);
    auto* buttons = new QDialogButtonBox(this);
    m_Ok = buttons->addButton(QDialogButtonBox::Ok);
    m_Cancel = buttons->addButton(QDialogButtonBox::Cancel);
    form->addRow(buttons);
    connect(m_Ok, &QPushButton::clicked, this, &CTypeRuleDlg::accept);
    connect(m_Cancel, &QPushButton::clicked, this, &CTypeRuleDlg::reject);
}

TypeRule CTypeRuleDlg::Rule() const {
    TypeRule rule;
    rule.Field = m_Field->Position();
    // The value as it came from the file goes along with the edited text, because the line edit
    // holds only the form converted by FileTextToEdit.
    rule.Value = EditTextToFile(m_Value->text(), m_OriginalValue);
    rule.ObjectType = m_Type->Position();
    rule.Symbol = m_Symbol->Code();
    return rule;
}
