// The Display page of the "Deep Sky Objects" sheet (dialog 3068): the name filter (edit 467, at
// most 31 characters); all objects (radio 237) or those brighter than the magnitude in edit 235
// (radio 164); all objects (238) or those larger than the size in edits 239 (minutes) and 240
// (seconds) (165); the labels: none (786), catalogue numbers (787), popular names (788) or both
// (789); and the show switch (check box 236).
//
// The magnitude is kept in hundredths and the size in arcseconds, both in 16 bits: the page takes
// magnitudes from -327 to 327 and sizes up to 546'07" (32767"), and refuses others with a message
// that names the range, keeping the page open.
#pragma once

#include "DeepSkySettings.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QRadioButton;

inline constexpr double kDeepSkyMagLimitRange = 327.0;

class CConfigDeepSkyDisplayPage : public QWidget {
    Q_OBJECT
public:
    explicit CConfigDeepSkyDisplayPage(QWidget* parent = nullptr);

    void Show(const DeepSkySettings& settings);
    // False, with the field refused, when a number is not within its range.
    bool Take(DeepSkySettings& settings);

private:
    QLineEdit* m_NameFilter = nullptr;
    QRadioButton* m_AllMagnitudes = nullptr;
    QRadioButton* m_BrighterThan = nullptr;
    QLineEdit* m_MagLimit = nullptr;
    QRadioButton* m_AllSizes = nullptr;
    QRadioButton* m_LargerThan = nullptr;
    QLineEdit* m_Minutes = nullptr;
    QLineEdit* m_Seconds = nullptr;
    QRadioButton* m_Labels[4] = {};
    QCheckBox* m_Show = nullptr;
};
