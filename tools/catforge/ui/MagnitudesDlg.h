// The Magnitudes dialog: how many fields are tried, in order, for an object's magnitude, and which.
#pragma once

#include "CatalogDefinition.h"

#include <QDialog>

#include <array>

class CFieldChoice;
class QButtonGroup;
class QPushButton;
class QRadioButton;

class CMagnitudesDlg : public QDialog {
    Q_OBJECT
public:
    explicit CMagnitudesDlg(const CatalogDefinition& definition, QWidget* parent = nullptr);

    // Copies the controls into the definition without checking them; the check is made in accept,
    // so call this after OK.
    void ApplyTo(CatalogDefinition& definition) const;
    void accept() override;

    QRadioButton* CountButton(int count) const { return m_Count[static_cast<size_t>(count)]; }
    CFieldChoice* FieldChoice(int i) const { return m_Field[static_cast<size_t>(i)]; }
    QPushButton* OkButton() const { return m_Ok; }
    QPushButton* CancelButton() const { return m_Cancel; }

private:
    // Enables as many field choices as the checked count.
    void EnableChoices();

    QButtonGroup* m_CountGroup = nullptr;
    // Indexed by the count itself, 0 to 3, hence one more entry than the field choices.
    std::array<QRadioButton*, 4> m_Count{};
    std::array<CFieldChoice*, 3> m_Field{};
    QPushButton* m_Ok = nullptr;
    QPushButton* m_Cancel = nullptr;
};
