// The Colour page of the "Stars" sheet (dialog 3055): whether stars are coloured (769), the level
// range of the colours (463, 464 with arrows 401, 403; levels as the user sees them, 0 never), and
// the colour indices in thousandths of a magnitude at which a star is pure blue, white, yellow and
// red (770 to 773 with arrows 774 to 777, -9999 to 9999).
#pragma once

#include "StarSettings.h"

#include <QWidget>

class CUpDown;
class QCheckBox;
class QLineEdit;

class CStarPageColour : public QWidget {
    Q_OBJECT
public:
    explicit CStarPageColour(QWidget* parent = nullptr);

    void Show(const StarSettings& settings);
    bool Take(StarSettings& settings);

private:
    QCheckBox* m_ShowColour = nullptr;
    QLineEdit* m_Low = nullptr;
    QLineEdit* m_High = nullptr;
    CUpDown* m_LowSpin = nullptr;
    CUpDown* m_HighSpin = nullptr;
    QLineEdit* m_BV[4] = {};
    CUpDown* m_BVSpin[4] = {};
};
