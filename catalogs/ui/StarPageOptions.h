// The Options page of the "Stars" sheet (dialog 281): Flamsteed numbers beside Bayer letters
// (531), a line through double stars (480), hollow circles for variable stars (481), the length
// of proper-motion lines (565 with arrows 564, 1 to 9999), which stars get magnitude labels
// (radios 533, 534, 535 with the magnitudes in 536, 538 and 218, 219) and the magnitude ranges
// of variable stars (539).
#pragma once

#include "StarSettings.h"

#include <QWidget>

class CUpDown;
class QCheckBox;
class QLineEdit;
class QRadioButton;

class CStarPageOptions : public QWidget {
    Q_OBJECT
public:
    explicit CStarPageOptions(QWidget* parent = nullptr);

    void Show(const StarSettings& settings);
    bool Take(StarSettings& settings);

private:
    QCheckBox* m_FlamsteedWithBayer = nullptr;
    QCheckBox* m_Doubles = nullptr;
    QCheckBox* m_Variables = nullptr;
    QLineEdit* m_PMLine = nullptr;
    CUpDown* m_PMLineSpin = nullptr;
    QRadioButton* m_LabelOption[3] = {};
    QLineEdit* m_Bright = nullptr;
    QLineEdit* m_Between1 = nullptr;
    QLineEdit* m_Between2 = nullptr;
    QLineEdit* m_Faint = nullptr;
    QCheckBox* m_VariableRanges = nullptr;
};
