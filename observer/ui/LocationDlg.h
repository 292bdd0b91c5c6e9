// The location dialog (dialog 101): the observer's latitude and longitude, time zone, daylight
// saving, temperature, pressure and height, with a list of places from "Data\Location.dat".
//
// Every field is typed into (the signs as they are shown, "South" or only "s") or stepped within
// its range with its arrows or the Up and Down keys, and checked when OK is pressed: a value
// outside its range is reported and the dialog stays open.
#pragma once

#include "LocationList.h"

#include <QDialog>

class CUpDown;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// The dialog's data (integers; the sign flags are 1 for north, west and ahead of UT).
struct LocationDlgData {
    int north = 1, latDegrees = 0, latMinutes = 0, latSeconds = 0;
    int west = 1, lonDegrees = 0, lonMinutes = 0, lonSeconds = 0;
    int ahead = 1, zoneMinutes = 0;
    int dst = 0;
    int celsius = 10;
    int pressure = 1013;
    short height = 0;
};

// Control ids of dialog 101 (object names "ctl<id>").
enum LocationDlgControl {
    IDC_LAT_DEGREES = 102,
    IDC_LAT_MINUTES = 103,
    IDC_LAT_SECONDS = 104,
    IDC_LON_DEGREES = 105,
    IDC_LON_MINUTES = 108,
    IDC_LON_SECONDS = 109,
    IDC_TEMPERATURE = 114,
    IDC_PRESSURE = 115,
    IDC_HEIGHT = 116,
    IDC_ZONE_MINUTES = 117,
    IDC_DST = 120,
    IDC_ZONE_DIRECTION = 122,
    IDC_PLACES = 159,
    IDC_RESTORE_DEFAULTS = 349,
    IDC_ZONE_SPIN = 374,
    IDC_HEMISPHERE_SPIN = 375,
    IDC_HEMISPHERE = 376,
    IDC_SIDE = 377,
    IDC_SIDE_SPIN = 378,
    IDC_LAT_DEGREES_SPIN = 379,
    IDC_LAT_MINUTES_SPIN = 380,
    IDC_LAT_SECONDS_SPIN = 381,
    IDC_LON_DEGREES_SPIN = 382,
    IDC_LON_MINUTES_SPIN = 383,
    IDC_LON_SECONDS_SPIN = 384,
};

class CLocationDlg : public QDialog {
    Q_OBJECT
public:
    // Shows the data and reads the place list (found with LocateDataFile; none when missing).
    explicit CLocationDlg(const LocationDlgData& data, QWidget* parent = nullptr);

    // The data taken when OK succeeded.
    const LocationDlgData& Data() const { return m_data; }
    const LocationList& Places() const { return m_places; }

    // Checks every field and closes with OK only when all are in range.
    void accept() override;

private:
    void ShowData(const LocationDlgData& data);
    void ShowSignTexts();
    // The place the user selected in the list, or none.
    void OnSelchangePlace();
    void TakePlace(int row);
    void OnRestoreDefaults();

    LocationDlgData m_data;
    LocationList m_places;

    QLineEdit* m_latDegrees;
    QLineEdit* m_latMinutes;
    QLineEdit* m_latSeconds;
    QLineEdit* m_hemisphere;
    QLineEdit* m_lonDegrees;
    QLineEdit* m_lonMinutes;
    QLineEdit* m_lonSeconds;
    QLineEdit* m_side;
    QLineEdit* m_zoneMinutes;
    QLineEdit* m_zoneDirection;
    QLineEdit* m_temperature;
    QLineEdit* m_pressure;
    QLineEdit* m_height;
    CUpDown* m_latDegreesSpin;
    CUpDown* m_latMinutesSpin;
    CUpDown* m_latSecondsSpin;
    CUpDown* m_hemisphereSpin;
    CUpDown* m_lonDegreesSpin;
    CUpDown* m_lonMinutesSpin;
    CUpDown* m_lonSecondsSpin;
    CUpDown* m_sideSpin;
    CUpDown* m_zoneSpin;
    QCheckBox* m_dst;
    QListWidget* m_placeList;
    QPushButton* m_restoreDefaults;
};
