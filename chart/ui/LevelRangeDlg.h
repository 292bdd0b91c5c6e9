// The activation level range dialog (dialog 262), used by every list of level-ranged items: the
// lowest and highest view level at which an item switches on (edits 463 and 464 with arrows,
// 0 to 10). The values are levels as the user sees them, 1 to 10, with 0 for "never switched on
// by level"; callers add 1 to the stored 0-based levels and take 1 off again (so 0 stores -1).
#pragma once

#include <QDialog>

#include <cstdint>
#include <initializer_list>

class CUpDown;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class CLevelRangeDlg : public QDialog {
    Q_OBJECT
public:
    explicit CLevelRangeDlg(QWidget* parent = nullptr);

    int exec() override;
    // Refuses a minimum or maximum outside 0..10 and a minimum above the maximum with the
    // dialog's own messages; both 0 pass.
    void accept() override;

    int LevelLow = 0;
    int LevelHigh = 0;

private:
    QLineEdit* m_Low = nullptr;
    QLineEdit* m_High = nullptr;
    CUpDown* m_LowSpin = nullptr;
    CUpDown* m_HighSpin = nullptr;
};

// The dialog on a stored range (0-based levels, -1 for 0): true and the range changed on OK, false
// and the range as it was on Cancel.
bool EditStoredLevelRange(QWidget* parent, int16_t& low, int16_t& high);

// The list of level-ranged items ("list453"): whole rows selected one at a time, the system's
// general font, and the columns firstTitle, "Min Lvl" and "Max Lvl".
QTreeWidget* MakeLevelList(const QString& firstTitle, QWidget* parent);
// A level list dialog's layout: the list with the buttons beside it from the top, and OK and
// Cancel below, which accept and reject the dialog.
void LayOutLevelListDlg(QDialog* dialog, QTreeWidget* list, std::initializer_list<QPushButton*> buttons);
