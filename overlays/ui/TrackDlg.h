// The track dialog (dialog 171): when a track starts (the observer's local time of day, with a
// button for the chart's present time), the interval and number of positions, the tick marks and
// labels and their format, and whether the track follows right ascension and declination or
// altitude and azimuth.
//
// Controls: start hours 130 (spin 384, 0-23) and minutes 131 (385, 0-59), chart time 905; interval
// days 132 (386, 0-99), hours 128 (380, 0-23), minutes 129 (381, 0-59); positions 184 (382,
// 1-9999; focus, text selected); mark every 185 (383, 0-999) positions; label every 186 (387,
// 1-999) marks; date label 912, magnitude label 913 (cleared and disabled without magnitudes);
// horizontal 232 / vertical 233 labels; RA/Dec 726 / altitude-azimuth 727 track; date 908, time
// 911, date only on change 907, no midnight time 909, no year 910. Check 910 follows 908; 907 and
// 909 follow 908 and 911 together. The interval is shown in whole minutes.
#pragma once

#include <QDialog>

#include <cstdint>

class CObserverDoc;
class CUpDown;
class QCheckBox;
class QLineEdit;
class QRadioButton;

class CTrackDlg : public QDialog {
    Q_OBJECT
public:
    CTrackDlg(CObserverDoc& observer, bool noMagnitude, QWidget* parent = nullptr);

    int exec() override;
    void accept() override;

    int32_t StartTime = 0;  // minutes after local midnight
    double Interval = 1.0;  // days
    int32_t Points = 31, MarkInterval = 5, LabelInterval = 1;
    int32_t LabelDate = 1, LabelMag = 0, LabelDir = 1, TrackType = 0;
    int32_t LabelFormatDate = 1, LabelFormatTime = 0, LabelFormatDateOnlyOnChange = 1,
            LabelFormatNoMidnightTime = 1, LabelFormatNoYear = 0;

private:
    void UpdateFormatChecks();

    CObserverDoc& m_Observer;
    bool m_NoMagnitude;
    QLineEdit *m_StartHour, *m_StartMinute, *m_Days, *m_Hours, *m_Minutes, *m_Points, *m_Mark, *m_Label;
    CUpDown *m_StartHourSpin, *m_StartMinuteSpin, *m_DaysSpin, *m_HoursSpin, *m_MinutesSpin, *m_PointsSpin,
        *m_MarkSpin, *m_LabelSpin;
    QCheckBox *m_LabelDate, *m_LabelMag, *m_FormatDate, *m_FormatTime, *m_DateOnChange, *m_NoMidnight,
        *m_NoYear;
    QRadioButton *m_Horizontal, *m_Vertical, *m_RADec, *m_AltAz;
};
