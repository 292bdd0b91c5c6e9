// The Size dialog: whether objects have a major axis, or a major and a minor axis, in which unit,
// whether the values are radii or diameters, and whether a field gives a position angle.
#pragma once

#include "CatalogDefinition.h"

#include <QDialog>

#include <array>

class CFieldChoice;
class QButtonGroup;
class QCheckBox;
class QPushButton;
class QRadioButton;

class CSizeDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSizeDlg(const CatalogDefinition& definition, QWidget* parent = nullptr);

    void ApplyTo(CatalogDefinition& definition) const;
    void accept() override;

    QRadioButton* ModeButton(int mode) const { return m_Mode[static_cast<size_t>(mode)]; }
    QRadioButton* UnitButton(int unit) const { return m_Unit[static_cast<size_t>(unit)]; }
    QRadioButton* RadiusButton() const { return m_Radius; }
    QRadioButton* DiameterButton() const { return m_Diameter; }
    QCheckBox* PositionAngleBox() const { return m_HasPositionAngle; }
    CFieldChoice* MajorChoice() const { return m_Major; }
    CFieldChoice* MinorChoice() const { return m_Minor; }
    CFieldChoice* PositionAngleChoice() const { return m_PositionAngle; }
    QPushButton* OkButton() const { return m_Ok; }
    QPushButton* CancelButton() const { return m_Cancel; }

private:
    void EnableChoices();

    QButtonGroup* m_ModeGroup = nullptr;
    QButtonGroup* m_UnitGroup = nullptr;
    QButtonGroup* m_DiameterGroup = nullptr;
    std::array<QRadioButton*, 3> m_Mode{};
    std::array<QRadioButton*, 3> m_Unit{};
    QRadioButton* m_Radius = nullptr;
    QRadioButton* m_Diameter = nullptr;
    QCheckBox* m_HasPositionAngle = nullptr;
    CFieldChoice* m_Major = nullptr;
    CFieldChoice* m_Minor = nullptr;
    CFieldChoice* m_PositionAngle = nullptr;
    QPushButton* m_Ok = nullptr;
    QPushButton* m_Cancel = nullptr;
};
