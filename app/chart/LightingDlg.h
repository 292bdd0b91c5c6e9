// The sky lighting dialog (dialog 218): whether the chart's background follows the Sun and the
// Moon, the two twilight limits, moonlight with its lowest altitude and smallest phase, and the
// view levels at which the rule applies (shown 1-based, 0 = never; stored 0-based, -1 = never).
//
// Controls: check 329 VaryLighting; 330 + arrows 381 LowerTwilight 0..90; 331 + 382 UpperTwilight
// 0..90; check 178 Moonlight; 327 + 383 MinMoonAlt -90..90; 328 + 384 MinMoonPhase 0..100;
// 463 + 401 and 464 + 403 the lighting levels 0..10. Values out of range are refused with the
// class library's messages; the order of the twilight limits and of the levels is not checked.
#pragma once

#include "SkyLighting.h"

#include <QDialog>

class CUpDown;
class QCheckBox;
class QLineEdit;

class CLightingDlg : public QDialog {
    Q_OBJECT
public:
    explicit CLightingDlg(QWidget* parent = nullptr);

    int exec() override;
    void accept() override;

    SkyLightingSettings Settings;

private:
    struct Field {
        QLineEdit* edit;
        CUpDown* spin;
        int low, high;
    };
    Field MakeField(int editId, int spinId, int low, int high);

    QCheckBox* m_Vary = nullptr;
    QCheckBox* m_Moonlight = nullptr;
    Field m_Lower{}, m_Upper{}, m_MoonAlt{}, m_MoonPhase{}, m_LevelLow{}, m_LevelHigh{};
};
