// The RA/Dec dialog: the epoch of the positions and the fields that give right ascension and
// declination in one of their formats. A format shows only the field choices it uses; the hidden
// ones keep their selections, which OK writes back too.
#pragma once

#include "CatalogDefinition.h"

#include <QDialog>

#include <array>

class CFieldChoice;
class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CRADecDlg : public QDialog {
    Q_OBJECT
public:
    explicit CRADecDlg(const CatalogDefinition& definition, QWidget* parent = nullptr);

    void ApplyTo(CatalogDefinition& definition) const;
    void accept() override;

    QLineEdit* EpochEdit() const { return m_Epoch; }
    QRadioButton* RAFormatButton(int format) const { return m_RAFormat[static_cast<size_t>(format)]; }
    QRadioButton* DecFormatButton(int format) const { return m_DecFormat[static_cast<size_t>(format)]; }
    // Hours (degrees for format 3), minutes, seconds.
    CFieldChoice* RAChoice(int i) const { return m_RAChoice[static_cast<size_t>(i)]; }
    // Sign, degrees, minutes, seconds.
    CFieldChoice* DecChoice(int i) const { return m_DecChoice[static_cast<size_t>(i)]; }
    QPushButton* OkButton() const { return m_Ok; }
    QPushButton* CancelButton() const { return m_Cancel; }

private:
    void EnableChoices();

    std::string m_OriginalEpoch;
    QLineEdit* m_Epoch = nullptr;
    QButtonGroup* m_RAGroup = nullptr;
    QButtonGroup* m_DecGroup = nullptr;
    std::array<QRadioButton*, 4> m_RAFormat{};
    std::array<QRadioButton*, 3> m_DecFormat{};
    std::array<CFieldChoice*, 3> m_RAChoice{};
    std::array<CFieldChoice*, 4> m_DecChoice{};
    QPushButton* m_Ok = nullptr;
    QPushButton* m_Cancel = nullptr;
};
