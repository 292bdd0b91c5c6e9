// The display page of the "Asteroids" sheet (dialog 3002): which asteroids are computed (radios
// 1007 the selected ones / 1008 the first N of edit 1020 / 1009 those whose a lies between edits
// 1021 and 1022), whether and which are shown (check 1016; radios 1011 all / 1012 brighter than
// edit 1010 / 1024 the star magnitude limit), their labels (checks 1023 number, 1018 name, 1019
// magnitude) and the level range (edits 1013 and 1015 with arrows 1014 and 1017, shown 1 to 10,
// 0 never).
#pragma once

#include <QWidget>

#include <cstdint>

class CUpDown;
class QCheckBox;
class QLineEdit;
class QRadioButton;

// What the page shows and takes; levels as shown (1 to 10, 0 never), the limit in magnitudes.
struct AsteroidDisplayValues {
    int32_t SelectionMethod = 1;
    int32_t NumberLimit = 100;
    double ALow = 0, AHigh = 99;
    int32_t Visible = 1;
    int16_t MagFilter = 2;
    double MagLimit = 12.0;
    int32_t LabelNumber = 1, LabelName = 1, LabelMag = 0;
    int LevelLow = 1, LevelHigh = 5;
};

class CAsterPageDisplay : public QWidget {
    Q_OBJECT
public:
    explicit CAsterPageDisplay(QWidget* parent = nullptr);

    void Show(const AsteroidDisplayValues& values);
    // False, with the field refused, when a number is out of its range.
    bool Take(AsteroidDisplayValues& values);
    // After Take: the method changed, or method 1's limit, or method 2's range.
    bool SelectionChanged() const { return m_SelectionChanged; }

private:
    AsteroidDisplayValues m_Initial;
    bool m_SelectionChanged = false;

    QRadioButton* m_Flagged = nullptr;
    QRadioButton* m_FirstN = nullptr;
    QRadioButton* m_Range = nullptr;
    QLineEdit* m_NumberLimit = nullptr;
    QLineEdit* m_ALow = nullptr;
    QLineEdit* m_AHigh = nullptr;
    QCheckBox* m_Visible = nullptr;
    QRadioButton* m_All = nullptr;
    QRadioButton* m_Brighter = nullptr;
    QRadioButton* m_StarLimit = nullptr;
    QLineEdit* m_MagLimit = nullptr;
    QCheckBox* m_LabelNumber = nullptr;
    QCheckBox* m_LabelName = nullptr;
    QCheckBox* m_LabelMag = nullptr;
    QLineEdit* m_Low = nullptr;
    QLineEdit* m_High = nullptr;
    CUpDown* m_LowSpin = nullptr;
    CUpDown* m_HighSpin = nullptr;
};
