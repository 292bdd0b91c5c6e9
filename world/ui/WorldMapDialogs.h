// The world map's small dialogs: the map settings (dialog 301, two point-thinning qualities), the
// latitude/longitude grid (dialog 3010), the place of "local circumstances here" (dialog 3009) and
// the map's centre and field (dialog 3008). Each holds its values in public members that the
// caller fills before exec and reads after OK; controls are named after their ids ("edit606").
#pragma once

#include "DmsAngle.h"

#include <QDialog>

class CUpDown;
class QCheckBox;
class QLineEdit;
class QRadioButton;

// Dialog 301: screen quality (edit 606) and printer quality (edit 607), 10 to 9999.
class CWorldMapSettingsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CWorldMapSettingsDlg(QWidget* parent = nullptr);
    int exec() override;
    void accept() override;

    int ScreenQuality = 150, PrintQuality = 500;

private:
    QLineEdit* m_Screen = nullptr;
    QLineEdit* m_Print = nullptr;
};

// Dialog 3010: lines shown (check 602), labels shown (check 233), automatic or manual intervals
// (radios 259, 260), the latitude interval (edit 598, arrows 599, 1 to 90) and the longitude
// interval (edit 600, arrows 601, 1 to 180), and the levels from which and to which the grid shows
// (edits 463 and 464, arrows 401 and 403, 0 to 10, one higher than stored).
class CLatLongGridDlg : public QDialog {
    Q_OBJECT
public:
    explicit CLatLongGridDlg(QWidget* parent = nullptr);
    int exec() override;
    void accept() override;

    bool Visible = true, LabelVisible = true;
    int Method = 0;
    int LatInterval = 10, LongInterval = 10;
    int LevelLow = 0, LevelHigh = 5;  // stored levels, 0-based

private:
    QCheckBox* m_Visible = nullptr;
    QCheckBox* m_Labels = nullptr;
    QRadioButton* m_Automatic = nullptr;
    QRadioButton* m_Manual = nullptr;
    QLineEdit* m_Edits[4] = {};
    CUpDown* m_Spins[4] = {};
};

// The latitude and longitude rows that dialogs 3008 and 3009 share: degrees, minutes, seconds
// and the hemisphere letter, each with its arrows; the letters follow their arrows at once.
class CWorldPlaceRows;

// Dialog 3009: the place (longitude 578/579, 580/581, 582/583 and "W"/"E" 218 with 391; latitude
// 584/585, 587/586, 588/589 and "N"/"S" 590 with 591), the height (184, -32000 to 32000), the time
// difference from UT (593, 0 to 780 minutes) with its direction before or after UT (219 with 392),
// and daylight saving (check 592).
class CWorldLocationDlg : public QDialog {
    Q_OBJECT
public:
    explicit CWorldLocationDlg(QWidget* parent = nullptr);
    ~CWorldLocationDlg() override;
    int exec() override;
    void accept() override;

    DmsAngle Longitude, Latitude;  // negative: east, south
    int Height = 0;
    int TimeDifference = 0;  // minutes, 0..780
    int AfterUT = 0;         // 1: the time difference is after UT
    bool DaylightSaving = false;

private:
    CWorldPlaceRows* m_Place = nullptr;
    QLineEdit* m_Height = nullptr;
    QLineEdit* m_TimeDiff = nullptr;
    QLineEdit* m_Direction = nullptr;
    CUpDown* m_DirectionSpin = nullptr;
    QCheckBox* m_Dst = nullptr;
};

// Dialog 3008: the centre's latitude and longitude as in dialog 3009, and the full field of view
// in degrees (edit 251, 0.001 to 180), which has the focus with its text selected on opening.
class CWorldViewMapDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr double kMinField = 0.001;
    static constexpr double kMaxField = 180.0;

    explicit CWorldViewMapDlg(QWidget* parent = nullptr);
    ~CWorldViewMapDlg() override;
    int exec() override;
    void accept() override;

    DmsAngle Longitude, Latitude;
    double Field = 90.0;

private:
    CWorldPlaceRows* m_Place = nullptr;
    QLineEdit* m_Field = nullptr;
};
