// The Label page of the "Stars" sheet (dialog 282): list 453 of the label classes (proper names,
// Bayer letters, Flamsteed numbers, magnitudes, distance, proper motion), each with its switch as
// a check box and its level range ("Min Lvl", "Max Lvl", as the user sees levels, 0 never). A
// click on a check box or Space toggles a class; Edit (275, also a double click) opens the level
// range dialog. Radios 151 and 152 label all stars or only those brighter than edit 153.
#pragma once

#include "StarSettings.h"

#include <QWidget>

class QLineEdit;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

class CStarPageLabel : public QWidget {
    Q_OBJECT
public:
    explicit CStarPageLabel(QWidget* parent = nullptr);

    void Show(const StarSettings& settings);
    bool Take(StarSettings& settings);
    void OnEdit();
    QTreeWidget* List() const { return m_List; }

private:
    void ShowLevels(int row);

    QTreeWidget* m_List = nullptr;
    QRadioButton* m_AllStars = nullptr;
    QRadioButton* m_BrighterThan = nullptr;
    QLineEdit* m_MagLimit = nullptr;
    std::array<int16_t, kStarLabelClassCount> m_Low{}, m_High{};
};
