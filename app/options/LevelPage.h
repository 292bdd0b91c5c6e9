// One page of the View Levels sheet (dialog 233): a level's full chart height in degrees (402,
// 0..180) and minutes (184, 0..59), the star magnitude limit (403), the brightest star magnitude
// (404) and the deep-sky magnitude limit (405), each -99..99, the smallest deep-sky size in
// minutes (410) and seconds (411, 0..59) of arc, and the scroll mode: alt-azimuth (727) or RA/Dec
// (728) centre fixed.
//
// The deep-sky size is kept in a 16-bit count of arcseconds, so its minutes stop at 546 (32767").
// A field of 0 degrees 0 minutes is refused: no chart can show it.
#pragma once

#include "LevelDefinition.h"

#include <QWidget>

class QLineEdit;
class QRadioButton;

class CLevelPage : public QWidget {
    Q_OBJECT
public:
    explicit CLevelPage(QWidget* parent = nullptr);

    void ShowLevel(const LevelDefinition& level);
    // The page's level; false, with a message and the field selected, when a value is refused.
    bool TakeLevel(LevelDefinition& level);

private:
    QLineEdit* m_Degrees = nullptr;
    QLineEdit* m_Minutes = nullptr;
    QLineEdit* m_StarLimit = nullptr;
    QLineEdit* m_StarBright = nullptr;
    QLineEdit* m_DeepSkyLimit = nullptr;
    QLineEdit* m_SizeMinutes = nullptr;
    QLineEdit* m_SizeSeconds = nullptr;
    QRadioButton* m_AltAz = nullptr;
    QRadioButton* m_RADec = nullptr;
};
