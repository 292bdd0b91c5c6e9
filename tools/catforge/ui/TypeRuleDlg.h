// One type rule: objects whose field starts with the value get this object type and symbol.
#pragma once

#include "CatalogDefinition.h"

#include <QDialog>

#include <string>
#include <vector>

class CFieldChoice;
class CObjectTypeChoice;
class CSymbolChoice;
class QLineEdit;
class QPushButton;

class CTypeRuleDlg : public QDialog {
    Q_OBJECT
public:
    // The definition gives the field names and the user symbols' names.
    CTypeRuleDlg(const TypeRule& rule, const CatalogDefinition& definition, QWidget* parent = nullptr);

    // The rule as entered (after OK); nothing is checked, so a rule may keep no field.
    TypeRule Rule() const;

    CFieldChoice* FieldChoice() const { return m_Field; }
    QLineEdit* ValueEdit() const { return m_Value; }
    CObjectTypeChoice* TypeChoice() const { return m_Type; }
    CSymbolChoice* SymbolChoice() const { return m_Symbol; }
    QPushButton* OkButton() const { return m_Ok; }
    QPushButton* CancelButton() const { return m_Cancel; }

private:
    std::string m_OriginalValue;
    CFieldChoice* m_Field = nullptr;
    QLineEdit* m_Value = nullptr;
    CObjectTypeChoice* m_Type = nullptr;
    CSymbolChoice* m_Symbol = nullptr;
    QPushButton* m_Ok = nullptr;
    QPushButton* m_Cancel = nullptr;
};
