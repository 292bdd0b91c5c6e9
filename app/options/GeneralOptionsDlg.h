// The general options: the data CD's folder, how often a chart in real time moves its clock, how
// often the telescope's position is read, and switches for tooltips, new windows, zoom
// confirmation, the search marker and the optional items of the object menu. The application
// fills the values, runs the dialog and takes them after OK.
#pragma once

#include <QDialog>

#include <string>

class QCheckBox;
class QLineEdit;

// Dialog 266: edit 428 CD folder; edit 184 real-time period (seconds, 1 to 99999); edit 185 with
// up-down 724 quarter-second ticks between telescope updates (1 to 20); check boxes 877, 288-294.
class CGeneralOptionsDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxRealTimePeriod = 99999;
    static constexpr int kMinTickFreq = 1, kMaxTickFreq = 20;

    explicit CGeneralOptionsDlg(QWidget* parent = nullptr);

    // Values to the controls (false) or, checked, from them (true; false when a value is refused).
    bool UpdateData(bool save);
    void accept() override;

    QLineEdit* CDPathEdit() const { return m_CDPath; }
    QLineEdit* RealTimeEdit() const { return m_RealTime; }
    QLineEdit* TickEdit() const { return m_Ticks; }
    // The up-down arrows of the tick count: +1 or -1 within 1 to 20.
    void StepTicks(int step);

    std::string CDPath;  // any length
    int RealTimePeriod = 300;
    int TickFreq = 4;
    int DisplayTTInfo = 1, MaximizeMap = 1, ConfirmZoom = 1, ShowSearchMarker = 1;
    int MenuPicture = 1, MenuTargetList = 0, MenuQuery = 0, MenuLog = 0;

private:
    QLineEdit* m_CDPath = nullptr;
    QLineEdit* m_RealTime = nullptr;
    QLineEdit* m_Ticks = nullptr;
    QCheckBox *m_DisplayTTInfo = nullptr, *m_MaximizeMap = nullptr, *m_ConfirmZoom = nullptr,
              *m_ShowSearchMarker = nullptr, *m_MenuPicture = nullptr, *m_MenuTargetList = nullptr,
              *m_MenuQuery = nullptr, *m_MenuLog = nullptr;
};
