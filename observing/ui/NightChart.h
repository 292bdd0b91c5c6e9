// The small chart of the night above both planning lists: the hours from local noon of day 1 to
// local noon of day 2 across, altitude 0 to 90 degrees up; the twilight bands behind, the Moon's
// phase symbol and altitude curve, the focused target's altitude curve and vertical markers.
#pragma once

#include "DeviceMetrics.h"
#include "Visibility.h"

#include <QFrame>

#include <array>
#include <vector>

class QPainter;

struct NightChartInputs {
    const NightData* night = nullptr;
    bool targetCurve = false;  // on once a target has been focused
    std::array<double, 25> target{};
    std::vector<double> markers;  // night-axis times
};

// Paints the chart on a client area of metrics.widthPixels by metrics.heightPixels at metrics'
// resolution; aspect is the device's pixel aspect (height of a pixel over its width). In colour
// mode 2 (red, night vision) it is red on black: the bands in dark reds stepping down to black,
// the lines and labels in red; any other mode draws the chart's own colours (its bands already
// black and white).
void DrawNightChart(QPainter& painter, const DeviceMetrics& metrics, double aspect,
                    const NightChartInputs& inputs, int colourMode);

// The frame the pages show the chart in: it paints the chart with its inputs, in the program's
// colour state for pages (red in the night scheme).
class CNightChartFrame : public QFrame {
public:
    explicit CNightChartFrame(QWidget* parent = nullptr);
    NightChartInputs& Inputs() { return m_Inputs; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    NightChartInputs m_Inputs;
};
