// The Labels dialog: how many fields are tried, in order, for an object's name, which fields they
// are and the text put in front of each.
#pragma once

#include "CatalogDefinition.h"

#include <QDialog>

#include <array>
#include <string>

class CFieldChoice;
class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CLabelsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CLabelsDlg(const CatalogDefinition& definition, QWidget* parent = nullptr);

    void ApplyTo(CatalogDefinition& definition) const;
    void accept() override;

    QRadioButton* CountButton(int count) const { return m_Count[static_cast<size_t>(count)]; }
    CFieldChoice* FieldChoice(int i) const { return m_Field[static_cast<size_t>(i)]; }
    QLineEdit* PrefixEdit(int i) const { return m_Prefix[static_cast<size_t>(i)]; }
    QPushButton* OkButton() const { return m_Ok; }
    QPushButton* CancelButton() const { return m_Cancel; }

private:
    void EnableChoices();

    std::array<std::string, 3> m_OriginalPrefixes;
    QButtonGroup* m_CountGroup = nullptr;
    std::array<QRadioButton*, 4> m_Count{};
    std::array<CFieldChoice*, 3> m_Field{};
    std::array<QLineEdit*, 3> m_Prefix{};
    QPushButton* m_Ok = nullptr;
    QPushButton* m_Cancel = nullptr;
};
