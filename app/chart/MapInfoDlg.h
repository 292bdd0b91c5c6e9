// The map information dialog: the time and place of a chart as its observer gives them (local
// time, UT, Delta T, Julian date, local apparent sidereal time, latitude and longitude), drawn as
// labelled lines. The chart fills the values and runs it.
#pragma once

#include <QDialog>
#include <QString>

#include <vector>

class CObserverDoc;

// One line of the map information: a bold label (a heading when the value is empty) and a value,
// then the gap below it in line heights.
struct MapInfoLine {
    QString label;
    QString value;
    double advance = 1.0;
};

// Dialog 163: the text is painted into control 185.
class CMapInfoDlg : public QDialog {
    Q_OBJECT
public:
    explicit CMapInfoDlg(QWidget* parent = nullptr);

    // The observer's values: sidereal time, Julian date and Delta T, the UT and local clock, the
    // place.
    void Fill(CObserverDoc& observer);
    // The lines drawn, in order.
    std::vector<MapInfoLine> Lines() const;

    double LAST = 0;    // local apparent sidereal time, hours
    double JD = 0;      // Julian date (UT)
    double DeltaT = 0;  // TT - UT, seconds
    int UT[6] = {};     // second, minute, hour, day, month, year
    int Local[6] = {};  // the same, local time
    int LatNorth = 1, LatDeg = 0, LatMin = 0, LatSec = 0;
    int LonWest = 1, LonDeg = 0, LonMin = 0, LonSec = 0;

protected:
    void showEvent(QShowEvent* event) override;
};
