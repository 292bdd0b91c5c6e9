// The miscellaneous item levels dialog (dialog 3005): up to ten chart items that have no settings
// dialog of their own (the compass rose, the Earth's shadow), each with an on/off switch and the
// view levels at which it switches on. The list (453) shows a check box, the name and the levels
// from 1 ("Min Lvl", "Max Lvl"; 0 = never); a click on the check box or Space toggles the switch;
// Edit (275) or a double click opens the level range dialog on the selected item.
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

struct MiscLevelItem {
    std::string Name;  // UTF-8
    int On = 0;
    int16_t LevelLow = -1, LevelHigh = -1;  // 0-based, -1 never
};

class CMiscItemLevelsDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxItems = 10;

    explicit CMiscItemLevelsDlg(QWidget* parent = nullptr);

    int exec() override;
    void accept() override;
    // The Edit button: the range dialog on the selected item, or a message when none is selected.
    void OnEdit();

    std::vector<MiscLevelItem> Items;
    QTreeWidget* List() const { return m_List; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowLevels(QTreeWidgetItem* row, const MiscLevelItem& item);
    // The name takes half the list's width, each level a fifth.
    void SizeColumns();

    QTreeWidget* m_List = nullptr;
    std::vector<MiscLevelItem> m_Working;
};
