/*
 * Connects the planet command to the layer's settings sheet and redraws the chart under a wait
 * cursor, unless the sheet was cancelled.
 */
#include "PlanetCommands.h"

#include "ChartHost.h"
#include "CommandIds.h"
#include "PlanetLayer.h"

#include <QApplication>

void RegisterPlanetCommands(CChartHost& chart, CPlanetLayer& layer) {
    // The handler keeps these pointers, so chart and layer must outlive the command.
    CChartHost* host = &chart;
    CPlanetLayer* planets = &layer;
    AddChartCommand(chart, cmd::TObjectPlanet, [host, planets](int) {
        if (!planets->ConfigureDialog(host->DialogParent(), host->SolarSystem())) return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        host->Redraw();
        QApplication::restoreOverrideCursor();
    });
}
