/*
 * Binds the display dialog to its chart command. The handler keeps plain pointers, so chart and
 * layer must outlive it.
 */
#include "BkImageCommands.h"

#include "BkImageLayer.h"
#include "ChartHost.h"
#include "CommandIds.h"

void RegisterBkImageCommands(CChartHost& chart, CBkImageLayer& layer) {
    CChartHost* host = &chart;
    CBkImageLayer* images = &layer;
    AddChartCommand(chart, cmd::TObjectBkImage, [host, images](int) {
        if (images->ConfigureDisplay(host->DialogParent())) host->Reproject();
    });
}
