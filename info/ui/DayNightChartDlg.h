// The day-and-night chart (dialog 239): a 24-hour bar of the observer's local date coloured by
// daylight, the three twilights and darkness, with an hour scale and a legend, and a close button.
// One paint function draws it in the dialog and into pictures.
#pragma once

#include "DayNightBands.h"
#include "SolarSystem.h"

#include <QColor>
#include <QDialog>
#include <QRect>

class QPainter;

// Draws the chart into `area` of a device of dpiX by dpiY dots per inch: the area erased with
// `background`, the bar's black frame, the hour scale (6-point labels), the bands, the legend
// (8 points). The font face is the program's string 1057. In colour mode 2 (red, night vision)
// it is red on black: the area erased black, the frame, scale and legend red.
void PaintDayNightChart(QPainter& painter, const QRect& area, int dpiX, int dpiY,
                        const DayNightChartData& data, const QColor& background, int colourMode);
// The fill of a band: daylight white, civil twilight light grey, nautical grey, astronomical dark
// grey, darkness black. In colour mode 2 dark reds stepping down from the day's RGB(64, 0, 0) to
// a black night, so that red lines and texts stand out from every band.
QColor DayNightBandColour(int band, int colourMode);

class CDayNightChartDlg : public QDialog {
    Q_OBJECT
public:
    explicit CDayNightChartDlg(const DayNightChartData& data, QWidget* parent = nullptr);
    const DayNightChartData& Data() const { return m_Data; }
    QWidget* ChartArea() const { return m_Area; }

private:
    DayNightChartData m_Data;
    QWidget* m_Area;
};

// Makes the day-and-night chart of the solar system's command show this dialog, owned by the
// active window (installing it again changes nothing).
void InstallDayNightChartWindow();
