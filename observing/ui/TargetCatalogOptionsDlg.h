// The target-list catalogue's options (dialog 344), opened from the catalogue-levels dialog's
// target-list row: the view levels the targets are shown at and whether only the targets not yet
// observed are drawn. Levels are shown 1-10 (0: not set) and stored 0-9 (-1: not set).
#pragma once

#include "CatalogLevelRow.h"

#include <QDialog>

#include <cstdint>

class CUpDown;
class QCheckBox;
class QLineEdit;

class CTargetCatalogOptionsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CTargetCatalogOptionsDlg(QWidget* parent = nullptr);

    int exec() override;
    // Refuses levels that are not integers from 0 to 10.
    void accept() override;
    // Shows the values (as exec does) without running the dialog.
    void ShowValues();

    int LevelLow = -1, LevelHigh = -1;  // stored levels
    bool ShowUnobserved = false;

    QLineEdit* LowEdit() const { return m_Low; }
    QLineEdit* HighEdit() const { return m_High; }
    QCheckBox* UnobservedCheck() const { return m_Unobserved; }

private:
    QCheckBox* m_Unobserved = nullptr;
    QLineEdit* m_Low = nullptr;
    QLineEdit* m_High = nullptr;
    CUpDown* m_LowSpin = nullptr;
    CUpDown* m_HighSpin = nullptr;
};

// The catalogue-levels dialog's editor for the target-list row: runs the options dialog on the
// row's levels and the show-only-unobserved option and stores all three back on OK.
bool EditTargetListLevelRow(QWidget* parent, CatalogLevelRow& row, uint8_t& option);
