// The daily-events options: whether the daily events list the beginning and end of twilight and
// the events of the planets. The daily-events window fills and reads the two switches.
#pragma once

#include <QDialog>

class QCheckBox;

// Dialog 354: check boxes 918 (twilight) and 919 (planet events).
class CDailyEventsOptionsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CDailyEventsOptionsDlg(QWidget* parent = nullptr);
    void UpdateData(bool save);
    void accept() override;

    int ShowTwilight = 0;
    int ShowPlanetEvents = 0;

    QCheckBox* TwilightBox() const { return m_Twilight; }
    QCheckBox* PlanetBox() const { return m_Planets; }

private:
    QCheckBox* m_Twilight = nullptr;
    QCheckBox* m_Planets = nullptr;
};
