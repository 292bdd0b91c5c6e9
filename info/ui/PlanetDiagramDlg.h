// The apparent disc of Mercury, Venus, Mars, Jupiter or Saturn as the observer sees it, north up
// and east to the left: limb and terminator by the phase and the position angle of the bright
// limb, Mars's and Jupiter's axes and equators, Saturn's globe between the back and front halves
// of its rings, with a north mark and a scale bar of the disc's diameter.
#pragma once

#include "SolarSystem.h"

#include <QDialog>

#include <string>

class QPainter;
class QRect;

// Paints the diagram into the area; every output (the dialog, tests) uses it. red: the night
// colours (everything red); dpiX, dpiY: the device's resolution (fonts, tick lengths, pixel
// aspect). A body without a diagram leaves the area as it is.
void PaintPlanetDiagram(QPainter& painter, const QRect& area, const PlanetInfo& info, bool red, double dpiX,
                        double dpiY);

class CPlanetDiagramDlg : public QDialog {
    Q_OBJECT
public:
    // The caption is the body's name followed by "diagram".
    CPlanetDiagramDlg(const PlanetInfo& info, const std::string& bodyName, QWidget* parent = nullptr);
    QWidget* DrawingArea() const { return m_Area; }

private:
    const PlanetInfo& m_Info;
    QWidget* m_Area = nullptr;
};
